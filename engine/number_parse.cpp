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

constexpr bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
constexpr bool IsDigit(char ch) { return static_cast<unsigned char>(ch - '0') < 10; }

// Long or far-scaled texts: the C library's conversion is correctly rounded. The text built
// here has no decimal point, so the locale plays no part.
long double SlowConvert(std::string_view intPart, std::string_view fracPart, long long exponent, bool& overflow) {
    std::string digits;
    digits.reserve(intPart.size() + fracPart.size() + 8);
    for (char ch : intPart) digits += ch;
    for (char ch : fracPart) digits += ch;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    digits.erase(0, first);
    // The digits read as one integer must fit the extended range (about 4933 digits).
    if (digits.size() > 4933 || (digits.size() == 4933 && std::isinf(std::strtold(digits.c_str(), nullptr)))) {
        overflow = true;
        return 0;
    }
    digits += 'e';
    digits += std::to_string(exponent - static_cast<long long>(fracPart.size()));
    return std::strtold(digits.c_str(), nullptr);
}

}  // namespace

ParseResult ParseNumber(std::string_view s, char sep) {
    const ParseResult bad{0, ParseError::Syntax};
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p < end && IsBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';

    // The significant digits accumulate in m while they fit; trailing zeros are counted apart
    // so that "1000" stays one digit with a scale.
    std::uint64_t m = 0;
    int sig = 0;             // significant digits in m
    long long zeros = 0;     // zeros after the last nonzero digit, not yet in m
    long long scale = 0;     // value = m x 10^scale (before the exponent)
    bool fits = true;
    auto take = [&](char ch) {
        if (ch == '0') {
            if (sig > 0) ++zeros;
            return;
        }
        if (sig + zeros + 1 > 19) { fits = false; return; }
        sig += static_cast<int>(zeros) + 1;
        for (; zeros > 0; --zeros) m *= 10;
        m = m * 10 + static_cast<std::uint64_t>(ch - '0');
    };

    const char* intBegin = p;
    while (p < end && IsDigit(*p)) take(*p++);
    const char* intEnd = p;
    const char* fracBegin = p;
    const char* fracEnd = p;
    bool sawMantissa = intEnd != intBegin;
    if (p < end && *p == sep) {
        ++p;
        sawMantissa = true;
        fracBegin = p;
        while (p < end && IsDigit(*p)) take(*p++);
        fracEnd = p;
    }
    if (!sawMantissa) return bad;

    long long exponent = 0;
    if (p < end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool expNegative = false;
        if (p < end && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
        if (p >= end || !IsDigit(*p)) return bad;
        while (p < end && IsDigit(*p) && exponent < 500) exponent = exponent * 10 + (*p++ - '0');
        if (p < end && IsDigit(*p)) return bad;  // the exponent stopped taking digits
        if (expNegative) exponent = -exponent;
    }
    while (p < end && IsBlank(*p)) ++p;
    if (p != end) return bad;

    long double value;
    // Trailing zeros count among the digits of the integer too ("1." and 4933 zeros is beyond
    // the range as much as "1." and 4932 zeros and a 1): the slow path makes that check.
    if (fits && sig + zeros < 4933) {
        scale = zeros + exponent - (fracEnd - fracBegin);
        if (m == 0) {
            value = 0;
        } else if (scale >= -27 && scale <= 27) {
            // One exact integer and one exact power of ten: a single, correctly rounded step.
            const auto mv = static_cast<long double>(m);
            value = scale >= 0 ? mv * kExactPow10[scale] : mv / kExactPow10[-scale];
        } else {
            bool overflow = false;
            value = SlowConvert({intBegin, static_cast<std::size_t>(intEnd - intBegin)},
                                {fracBegin, static_cast<std::size_t>(fracEnd - fracBegin)}, exponent, overflow);
            if (overflow) return {0, ParseError::Overflow};
        }
    } else {
        bool overflow = false;
        value = SlowConvert({intBegin, static_cast<std::size_t>(intEnd - intBegin)},
                            {fracBegin, static_cast<std::size_t>(fracEnd - fracBegin)}, exponent, overflow);
        if (overflow) return {0, ParseError::Overflow};
    }
    if (std::isinf(value)) return {0, ParseError::Overflow};
    return {negative ? -value : value, ParseError::None};
}

}  // namespace calvorex
