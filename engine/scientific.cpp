#include "scientific.h"

#include <cmath>

namespace calvorex {

std::optional<long double> Power(long double base, long double exponent) {
    if (base == 0) {
        if (exponent == 0) return 1.0L;
        if (exponent < 0) return std::nullopt;  // a division by zero
        return 0.0L;
    }
    if (base < 0 && std::nearbyint(exponent) != exponent) return std::nullopt;
    const long double r = std::pow(base, exponent);
    if (!std::isfinite(r)) return std::nullopt;
    return r;
}

std::optional<long double> LogXY(long double x, long double y) {
    if (!(x > 0) || !(y > 0) || y == 1) return std::nullopt;
    const long double r = std::log2(x) / std::log2(y);
    if (!std::isfinite(r)) return std::nullopt;
    return r;
}

void PressScientificKey(Calculator&, Key) {}

}  // namespace calvorex
