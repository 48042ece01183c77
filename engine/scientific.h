// Scientific functions: angle units, trigonometric, hyperbolic, powers, roots, logarithms.
#pragma once
#include <optional>

#include "calculator.h"

namespace calvorex {

// base^exponent; nullopt on a fault (overflow, 0 to a negative power, a negative base with a
// non-integer exponent).
std::optional<long double> Power(long double base, long double exponent);

// Logarithm of x to base y; nullopt for x <= 0, y <= 0 or y = 1.
std::optional<long double> LogXY(long double x, long double y);

void PressScientificKey(Calculator& c, Key k);

}  // namespace calvorex
