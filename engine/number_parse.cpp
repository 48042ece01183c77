// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_parse.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "wide_functions.h"

namespace calvorex {

namespace {

// 10^0 .. 10^27 are exact in the 64-bit significand (5^27 < 2^64).
constexpr long double kExactPow10[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

constexpr bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
constexpr bool IsDigit(char ch) { return static_cast<unsigned char>(ch - '0') < 10; }

// The eight characters at p as a number, when they are all digits: their bytes in one word
// (little-endian, as on every machine with the x87 format), checked and combined pairwise (two
// digits, four, eight) by multiplications.
bool EightDigits(const char* p, std::uint64_t& value) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    if (((w & 0xF0F0F0F0F0F0F0F0U) | (((w + 0x0606060606060606U) & 0xF0F0F0F0F0F0F0F0U) >> 4)) !=
        0x3333333333333333U)
        return false;
    w = ((w & 0x0F0F0F0F0F0F0F0FU) * 2561) >> 8;
    w = ((w & 0x00FF00FF00FF00FFU) * 6553601) >> 16;
    value = ((w & 0x0000FFFF0000FFFFU) * 42949672960001U) >> 32;
    return true;
}

// The significant digits of a text: the first up to 19 in Head while they fit (trailing zeros
// counted apart, so that "1000" stays one digit with a scale), the next up to 19 in Tail, and a
// count of the rest.
struct Digits {
    std::uint64_t Head = 0;
    int HeadDigits = 0;
    long long Zeros = 0;  // zeros after the last nonzero digit, not yet in Head
    std::uint64_t Tail = 0;
    int TailDigits = 0;
    long long Beyond = 0;
    bool Fits = true;  // every digit is in Head and Zeros

    // One digit while they fit.
    void Take(char ch) {
        const int d = ch - '0';
        if (d == 0) {
            if (HeadDigits > 0) ++Zeros;
        } else if (HeadDigits + Zeros + 1 > 19) {
            Fits = false;
            // Head takes the zeros it has room for, so that Head and Tail hold the leading 38
            // digits: with the zeros all in Tail, a digit after 19 of them was counted as beyond.
            for (; Zeros > 0 && HeadDigits < 19; --Zeros, ++HeadDigits) Head *= 10;
            for (; Zeros > 0; --Zeros) More(0);
            More(d);
        } else {
            HeadDigits += static_cast<int>(Zeros) + 1;
            for (; Zeros > 0; --Zeros) Head *= 10;
            Head = Head * 10 + static_cast<std::uint64_t>(d);
        }
    }
    // The digits from p on once they no longer fit, eight at a time where they can be.
    void Rest(const char*& p, const char* end) {
        const char* q = p;
        std::uint64_t tail = Tail, eight = 0;
        int count = TailDigits;
        while (count <= 11 && end - q >= 8 && EightDigits(q, eight)) {
            tail = tail * 100000000 + eight;
            count += 8;
            q += 8;
        }
        for (; q < end && IsDigit(*q) && count < 19; ++q, ++count) tail = tail * 10 + static_cast<std::uint64_t>(*q - '0');
        const char* const first = q;
        while (end - q >= 8 && EightDigits(q, eight)) q += 8;
        while (q < end && IsDigit(*q)) ++q;
        Tail = tail;
        TailDigits = count;
        Beyond += q - first;
        p = q;
    }
    void More(int d) {
        if (TailDigits < 19) {
            Tail = Tail * 10 + static_cast<std::uint64_t>(d);
            ++TailDigits;
        } else {
            ++Beyond;
        }
    }
    long long Count() const { return HeadDigits + Zeros + TailDigits + Beyond; }
};

// (Head 10^TailDigits + Tail) 10^s, the leading 38 digits as one exact integer of two parts,
// times 10^s from a pair table, to about 2^-120; the digits beyond the 38th move the value by
// less than 10^-37 of it. When that interval rounds to one extended value (Ziv's test), it is the
// correctly rounded result; a value at or next to a tie, a subnormal or overflowing one, and a
// text of 4933 digits or more are left to the exact conversion below.
std::optional<long double> FastConvert(const Digits& d, long long s) {
    using namespace wide;
    if (d.Count() >= 4933) return std::nullopt;
    const auto head = static_cast<long double>(d.Head);
    Wide m = d.TailDigits == 0 ? Wide{head, 0}
                               : Add(TwoProd(head, kExactPow10[d.TailDigits]), static_cast<long double>(d.Tail));
    const fast::ScaledPair* p = nullptr;
    if (s >= -64 && s <= 64) {
        p = &fast::kPow10Near[s + 64];
    } else {
        // 10^s = 10^(28 q) 10^r with 0 <= r < 28
        const long long q = (s >= 0 ? s : s - 27) / 28;
        if (q < fast::kPow10FirstQ || q >= fast::kPow10FirstQ + fast::kPow10Entries) return std::nullopt;
        m = Mul(m, kExactPow10[s - 28 * q]);
        p = &fast::kPow10Table[q - fast::kPow10FirstQ];
    }
    return RoundIfDecided(Mul(m, p->M), 0x1p-110L, p->E);
}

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

// The value of the digits times 10^exponent (the digits' value times 10^s on the fast path);
// false when the digits read as one integer overflow. The digits come by value: a Digits whose
// address never escapes stays in registers while ParseNumber reads the text.
bool Convert(Digits d, long long s, std::string_view intPart, std::string_view fracPart, long long exponent,
             long double& value) {
    if (const auto v = FastConvert(d, s)) {
        value = *v;
        return true;
    }
    bool overflow = false;
    value = SlowConvert(intPart, fracPart, exponent, overflow);
    return !overflow;
}

}  // namespace

ParseResult ParseNumber(std::string_view s, char sep) {
    const ParseResult bad{0, ParseError::Syntax};
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p < end && IsBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';

    Digits digits;
    const char* intBegin = p;
    while (p < end && IsDigit(*p) && digits.Fits) digits.Take(*p++);
    if (!digits.Fits) digits.Rest(p, end);
    const char* intEnd = p;
    const char* fracBegin = p;
    const char* fracEnd = p;
    bool sawMantissa = intEnd != intBegin;
    if (p < end && *p == sep) {
        ++p;
        sawMantissa = true;
        fracBegin = p;
        while (p < end && IsDigit(*p) && digits.Fits) digits.Take(*p++);
        if (!digits.Fits) digits.Rest(p, end);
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

    const std::string_view intPart{intBegin, static_cast<std::size_t>(intEnd - intBegin)};
    const std::string_view fracPart{fracBegin, static_cast<std::size_t>(fracEnd - fracBegin)};
    const long long fracDigits = fracEnd - fracBegin;
    long double value;
    // Trailing zeros count among the digits of the integer too ("1." and 4933 zeros is beyond
    // the range as much as "1." and 4932 zeros and a 1): the slow path makes that check.
    if (digits.Fits && digits.HeadDigits + digits.Zeros < 4933) {
        const long long scale = digits.Zeros + exponent - fracDigits;  // value = Head x 10^scale
        if (digits.Head == 0) {
            value = 0;
        } else if (scale >= -27 && scale <= 27) {
            // One exact integer and one exact power of ten: a single, correctly rounded step.
            const auto mv = static_cast<long double>(digits.Head);
            value = scale >= 0 ? mv * kExactPow10[scale] : mv / kExactPow10[-scale];
        } else if (!Convert(digits, scale, intPart, fracPart, exponent, value)) {
            return {0, ParseError::Overflow};
        }
    } else if (!Convert(digits, exponent - fracDigits + digits.Beyond, intPart, fracPart, exponent, value)) {
        return {0, ParseError::Overflow};
    }
    if (std::isinf(value)) return {0, ParseError::Overflow};
    return {negative ? -value : value, ParseError::None};
}

namespace {

// The group separator at the start of s, empty for none.
std::string_view GroupSeparatorAt(std::string_view s, char sep, std::string_view group) {
    if (!group.empty() && !(group.size() == 1 && group[0] == sep) && s.starts_with(group)) return s.substr(0, group.size());
    static constexpr std::string_view kOthers[] = {".", ",", " ", "'", "\u00A0", "\u202F", "\u2009"};
    for (const std::string_view g : kOthers)
        if (!(g.size() == 1 && g[0] == sep) && s.starts_with(g)) return g;
    return {};
}

std::size_t DigitRun(std::string_view s, std::size_t from) {
    std::size_t i = from;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i - from;
}

}  // namespace

std::string Ungrouped(std::string_view text, char sep, std::string_view group) {
    std::string out;
    std::size_t i = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) out += text[i++];
    std::size_t run = DigitRun(text, i);
    if (run == 0 || run > 3) return {};
    out += text.substr(i, run);
    i += run;
    std::string_view kind;  // the separator the groups use
    while (i < text.size() && text[i] != sep) {
        const std::string_view g = GroupSeparatorAt(text.substr(i), sep, group);
        if (g.empty() || (!kind.empty() && g != kind)) return {};
        kind = g;
        i += g.size();
        if (DigitRun(text, i) != 3) return {};
        out += text.substr(i, 3);
        i += 3;
    }
    if (kind.empty()) return {};
    if (i < text.size()) {
        run = DigitRun(text, i + 1);
        if (i + 1 + run != text.size()) return {};
        out += text.substr(i);
    }
    return out;
}

ParseResult ReadNumber(std::string_view text, char sep, std::string_view group, std::string* read) {
    const ParseResult r = ParseNumber(text, sep);
    if (r.Error != ParseError::Syntax) return r;
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return r;
    std::string plain = Ungrouped(text.substr(first, text.find_last_not_of(" \t") - first + 1), sep, group);
    if (plain.empty()) return r;
    const ParseResult ungrouped = ParseNumber(plain, sep);
    if (read != nullptr) *read = std::move(plain);
    return ungrouped;
}

}  // namespace calvorex
