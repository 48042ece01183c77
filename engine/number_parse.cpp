#include "number_parse.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace calvorex {

namespace {

// 10^0 .. 10^27 are exact in the 64-bit significand (5^27 < 2^64).
constexpr long double kExactPow10[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

ParseResult ParseNumber(std::string_view s, char sep) {
    ParseResult bad{0, ParseError::Syntax};
    std::size_t i = 0, n = s.size();
    while (i < n && IsBlank(s[i])) ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    // Significant digits, with leading zeros dropped; trailing zeros are folded into the scale.
    std::string digits;
    long long scale = 0;        // value = digits x 10^scale
    bool sawMantissa = false;   // a digit or the separator
    std::size_t pendingZeros = 0;
    auto take = [&](char ch, bool fraction) {
        if (fraction) --scale;
        if (ch == '0') {
            if (!digits.empty()) ++pendingZeros;
            return;
        }
        digits.append(pendingZeros, '0');
        pendingZeros = 0;
        digits.push_back(ch);
    };
    while (i < n && IsDigit(s[i])) { take(s[i++], false); sawMantissa = true; }
    if (i < n && s[i] == sep) {
        ++i;
        sawMantissa = true;
        while (i < n && IsDigit(s[i])) take(s[i++], true);
    }
    if (!sawMantissa) return bad;
    scale += static_cast<long long>(pendingZeros);

    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        if (i >= n || !IsDigit(s[i])) return bad;
        long long e = 0;
        while (i < n && IsDigit(s[i]) && e < 500) e = e * 10 + (s[i++] - '0');
        if (i < n && IsDigit(s[i])) return bad;  // the exponent stopped taking digits
        scale += expNegative ? -e : e;
    }
    while (i < n && IsBlank(s[i])) ++i;
    if (i != n) return bad;

    if (digits.empty()) return {negative ? -0.0L : 0.0L, ParseError::None};

    // The digits read as one integer must fit the extended range (about 4933 digits).
    const long long intDigits = static_cast<long long>(digits.size() + pendingZeros);
    if (intDigits > 4933) return {0, ParseError::Overflow};

    long double value;
    if (digits.size() <= 19 && scale >= -27 && scale <= 27) {
        // One exact integer and one exact power of ten: a single, correctly rounded operation.
        std::uint64_t m = 0;
        for (char ch : digits) m = m * 10 + static_cast<std::uint64_t>(ch - '0');
        const auto mv = static_cast<long double>(m);
        value = scale >= 0 ? mv * kExactPow10[scale] : mv / kExactPow10[-scale];
    } else {
        // Long or far-scaled texts: the C library's conversion is correctly rounded. The text
        // built here has no decimal point, so the locale plays no part.
        if (intDigits == 4933) {
            std::string whole = digits;
            whole.append(pendingZeros, '0');
            if (std::isinf(std::strtold(whole.c_str(), nullptr))) return {0, ParseError::Overflow};
        }
        std::string text = digits;
        text += 'e';
        text += std::to_string(scale);
        value = std::strtold(text.c_str(), nullptr);
    }
    if (std::isinf(value)) return {0, ParseError::Overflow};
    return {negative ? -value : value, ParseError::None};
}

}  // namespace calvorex
