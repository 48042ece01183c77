// SPDX-License-Identifier: GPL-3.0-or-later
// The units an angle is measured in: the scientific functions take one, the calculator keeps one.
#pragma once
#include <cstdint>

namespace calvorex {

enum class AngleUnit : std::uint8_t { Radians, Degrees, Grads, Cycles };

}  // namespace calvorex
