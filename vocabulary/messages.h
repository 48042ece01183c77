// SPDX-License-Identifier: GPL-3.0-or-later
// Names of the messages the engine asks the window to show; texts live in the language tables.
#pragma once
#include <cstdint>

namespace calvorex {

enum class Msg : std::uint8_t {
    None,
    DivZero,
    NegRoot,
    TempCelsius,
    TempKelvin,
    TempFahrenheit,
    TempReaumur,
    TempRankine,
    NotAboveOne,
    NotZero,
    FloatOverflow,
    InvalidOperation,  // a fault guard abandoned a key: no value at this argument
    ListLineNotNumber,  // a statistics key over a list line that is no number (KeyReport::HintLine)
    ListEmpty,          // a statistics key that needs values, over an empty list
    NoNumberPasted,     // a pasted text that is no number
};

}  // namespace calvorex
