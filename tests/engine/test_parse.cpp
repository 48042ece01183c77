// SPDX-License-Identifier: GPL-3.0-or-later
// Text to value: the accepted syntax, its errors, and correct rounding checked against MPFR.
#include <gmp.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "number_parse.h"

using namespace calvorex;

namespace {

// The extended value nearest to a decimal text, subnormals included.
long double Nearest(const std::string& text) {
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    mpfr_t x;
    mpfr_init2(x, 64);
    const int t = mpfr_strtofr(x, text.c_str(), nullptr, 10, MPFR_RNDN);
    mpfr_subnormalize(x, t, MPFR_RNDN);
    const long double v = mpfr_get_ld(x, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return v;
}

struct SyntaxCase {
    const char* Text;
    char Sep;
    ParseError Error;
    long double Value;
};

}  // namespace

TEST(ParseNumber, AcceptsTheFormAndRefusesTheRest) {
    const SyntaxCase cases[] = {
        {"12", '.', ParseError::None, 12},
        {"  -3.5e-2  ", '.', ParseError::None, -0.035L},
        {"+5", '.', ParseError::None, 5},
        {",", ',', ParseError::None, 0},  // the separator alone is zero
        {"12,", ',', ParseError::None, 12},
        {",5", ',', ParseError::None, 0.5L},
        {"1E+3", '.', ParseError::None, 1000},
        {"1e499", '.', ParseError::None, 1e499L},
        {"", '.', ParseError::Syntax, 0},
        {"-", '.', ParseError::Syntax, 0},
        {"   ", '.', ParseError::Syntax, 0},
        {"1,5", '.', ParseError::Syntax, 0},   // the other separator
        {"1.2.3", '.', ParseError::Syntax, 0},
        {"1E", '.', ParseError::Syntax, 0},
        {"E5", '.', ParseError::Syntax, 0},
        {"12a", '.', ParseError::Syntax, 0},
        {"1e5000", '.', ParseError::Syntax, 0},  // the exponent stops at 500: a digit is left
        {"1e4999", '.', ParseError::Overflow, 0},
        {"1e-99999", '.', ParseError::Syntax, 0},
        {"1e-4999", '.', ParseError::None, 0},  // underflow is no error
    };
    for (const auto& c : cases) {
        const ParseResult r = ParseNumber(c.Text, c.Sep);
        EXPECT_EQ(r.Error, c.Error) << '"' << c.Text << '"';
        if (c.Error == ParseError::None) {
            EXPECT_EQ(r.Value, c.Value) << '"' << c.Text << '"';
        }
    }
}

TEST(ParseNumber, DigitsBeyondTheRangeOverflow) {
    EXPECT_EQ(ParseNumber(std::string(4934, '9'), '.').Error, ParseError::Overflow);
    // Leading zeros and a separator do not count as digits of the integer.
    const std::string small = "0." + std::string(5000, '0') + "1";
    EXPECT_TRUE(ParseNumber(small, '.').ok());
    EXPECT_EQ(ParseNumber("0." + std::string(4940, '1'), '.').Error, ParseError::Overflow);
    // Trailing zeros are digits of that integer as well, after the separator too.
    EXPECT_TRUE(ParseNumber("1." + std::string(4932, '0'), '.').ok());
    EXPECT_EQ(ParseNumber("1." + std::string(4933, '0'), '.').Error, ParseError::Overflow);
    EXPECT_EQ(ParseNumber("2." + std::string(4932, '0'), '.').Error, ParseError::Overflow);
    EXPECT_EQ(ParseNumber("1" + std::string(4933, '0') + ".", '.').Error, ParseError::Overflow);
}

TEST(ParseNumber, SubtractingTypedDecimalsCancelsExactly) {
    const long double a = ParseNumber("0.9", '.').Value, b = ParseNumber("0.2", '.').Value,
                      c = ParseNumber("0.7", '.').Value;
    EXPECT_EQ(a - b - c, 0.0L);
}

TEST(ParseNumber, IsCorrectlyRoundedEverywhere) {
    std::mt19937_64 rng(20261222);
    std::uniform_int_distribution<int> ndig(1, 30), digit(0, 9), expo(-4960, 4930), pointAt(0, 30);
    for (int i = 0; i < 20000; ++i) {
        std::string d;
        const int n = ndig(rng);
        for (int k = 0; k < n; ++k) d += static_cast<char>('0' + digit(rng));
        const int p = pointAt(rng);
        if (p < n) d.insert(static_cast<std::size_t>(p), 1, '.');
        // Mostly ordinary magnitudes, some at the edges of the range.
        const int e = i % 4 == 0 ? expo(rng) : expo(rng) / 200;
        const std::string text = d + "e" + std::to_string(e);
        const long double expect = Nearest(text);
        const ParseResult r = ParseNumber(text, '.');
        if (std::isinf(expect)) {
            EXPECT_EQ(r.Error, ParseError::Overflow) << text;
        } else {
            ASSERT_TRUE(r.ok()) << text;
            EXPECT_EQ(r.Value, expect) << text;
        }
    }
}

// A nonzero digit after a run of zeros that leaves the first 19 digits: the digits kept for the
// fast conversion must still be the leading 38 ("1", 19 zeros, "8..." was read as 1e37).
TEST(ParseNumber, ZerosInsideALongMantissaKeepItsLeadingDigits) {
    for (int zeros = 1; zeros <= 40; ++zeros) {
        for (const char* rest : {"8", "800000030568145625", "5", "49999999999999999999999"}) {
            const std::string text = "1" + std::string(static_cast<std::size_t>(zeros), '0') + rest;
            const ParseResult r = ParseNumber(text, '.');
            ASSERT_TRUE(r.ok()) << text;
            EXPECT_EQ(r.Value, Nearest(text)) << text;
        }
    }
}

// Texts exactly at a midpoint between two extended values (ties to even) and a hair above or below
// one (10^-150 of it, in 200 digits): long mantissas whose last digits decide the rounding.
TEST(ParseNumber, RoundsTextsAtAndNextToATie) {
    std::mt19937_64 rng(20261224);
    std::uniform_int_distribution<int> binade(-120, 120);
    mpfr_t mid, near, factor;
    mpfr_inits2(2000, mid, near, factor, nullptr);
    char digits[256];
    for (int i = 0; i < 3000; ++i) {
        const auto m = static_cast<long double>(rng() | (std::uint64_t{1} << 63));
        const long double v = std::ldexp(m, binade(rng) - 63);
        mpfr_set_ld(mid, v, MPFR_RNDN);
        mpfr_set_ld(near, std::nextafter(v, HUGE_VALL), MPFR_RNDN);
        mpfr_add(mid, mid, near, MPFR_RNDN);
        mpfr_div_2ui(mid, mid, 1, MPFR_RNDN);  // exact
        for (int side = -1; side <= 1; ++side) {
            mpfr_set_ui(factor, 10, MPFR_RNDN);
            mpfr_pow_si(factor, factor, -150, MPFR_RNDN);
            mpfr_mul_si(factor, factor, side, MPFR_RNDN);
            mpfr_add_ui(factor, factor, 1, MPFR_RNDN);
            mpfr_mul(near, mid, factor, MPFR_RNDN);
            mpfr_exp_t e = 0;
            mpfr_get_str(digits, &e, 10, 200, near, MPFR_RNDN);
            const std::string text = std::string("0.") + digits + "e" + std::to_string(e);
            const ParseResult r = ParseNumber(text, '.');
            ASSERT_TRUE(r.ok()) << text;
            EXPECT_EQ(r.Value, Nearest(text)) << text;
        }
    }
    mpfr_clears(mid, near, factor, nullptr);
}

// Numbers grouped in threes, as spreadsheets, web pages and the indicator write them.
TEST(ReadNumber, TakesGroupedNumbersAndRefusesWrongGroups) {
    struct Case {
        const char* Text;
        char Sep;
        const char* Group;  // the indicator's group separator
        bool Ok;
        long double Value;
    };
    const Case cases[] = {
        {"1,234.50", '.', ",", true, 1234.5L},
        {"1 234.50", '.', ",", true, 1234.5L},
        {"1'234.50", '.', ",", true, 1234.5L},
        {"1\u00A0234.50", '.', ",", true, 1234.5L},  // no-break space
        {"1\u202F234.50", '.', ",", true, 1234.5L},  // narrow no-break space
        {"1\u2009234.50", '.', ",", true, 1234.5L},  // thin space
        {"-12,345,678", '.', ",", true, -12345678},
        {"1,234", '.', ",", true, 1234},
        {"  1,234.5  ", '.', ",", true, 1234.5L},
        {"1_234.5", '.', "_", true, 1234.5L},  // the indicator's own separator, whatever it is
        {"1 234,50", ',', " ", true, 1234.5L},
        {"1.234,50", ',', " ", true, 1234.5L},
        {"1.234.567", ',', " ", true, 1234567},
        {"1'234,5", ',', " ", true, 1234.5L},
        {"1234.5", '.', ",", true, 1234.5L},  // ungrouped as before
        {"1,5", ',', " ", true, 1.5L},        // the separator is never a group
        {"1,23.4", '.', ",", false, 0},
        {"12,34", '.', ",", false, 0},
        {"1234,567", '.', ",", false, 0},  // four digits before a group
        {"1,234,5", '.', ",", false, 0},
        {",234", '.', ",", false, 0},
        {"1,,234", '.', ",", false, 0},
        {"1,234 567", '.', ",", false, 0},     // two kinds of groups
        {"1.234,50", '.', ",", false, 0},      // the separators the other way round
        {"1,234.567.8", '.', ",", false, 0},
        {"1.234.567", '.', ",", false, 0},
        {"1,234.5e3", '.', ",", false, 0},
        {"1,234%", '.', ",", false, 0},
        {"1,234.", '.', ",", true, 1234},
        {"1, 234", '.', ",", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.Text + "\" with " + c.Sep);
        const ParseResult r = ReadNumber(c.Text, c.Sep, c.Group);
        EXPECT_EQ(r.ok(), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(r.Value, c.Value);
        }
    }
}
