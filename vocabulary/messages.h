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
    InvalidOperation,  // no hint in the window: a console names the key a fault abandoned
};

}  // namespace calvorex
