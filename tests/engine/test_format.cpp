// SPDX-License-Identifier: GPL-3.0-or-later
// The general, exponent and fixed forms, and the indicator text built from them.
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "number_format.h"
#include "number_parse.h"

using namespace calvorex;

namespace {

long double V(const char* text) { return ParseNumber(text, '.').Value; }

}  // namespace

TEST(FormatGeneral, FifteenDigitsAndScientificOutsideTheRange) {
    const struct {
        long double X;
        const char* Text;
    } cases[] = {
        {1234.5L, "1234,5"},
        {1000, "1000"},
        {1.0L / 3, "0,333333333333333"},
        {2.0L / 3, "0,666666666666667"},
        {V("1e15"), "1E15"},
        {V("999999999999999"), "999999999999999"},
        {V("1.5e20"), "1,5E20"},
        {V("1e-5"), "1E-5"},
        {V("2.5e-7"), "2,5E-7"},
        {V("0.05"), "0,05"},
        {V("0.0001"), "0,0001"},
        {V("-0.0001"), "-0,0001"},
        {-0.0L, "0"},
        {LDBL_TRUE_MIN, "0"},  // subnormals convert as zero
        {V("9.999999999999999e14"), "1E15"},  // rounding carries into a new digit
        {V("1.18973149535723176502e4932"), "1,18973149535723E4932"},
        {std::numeric_limits<long double>::infinity(), "INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.X, ','), c.Text);
}

TEST(ExponentForm, ThirteenDigitsWithSignedExponent) {
    EXPECT_EQ(ExponentForm(V("1e15"), ','), "1,000000000000E+15");
    EXPECT_EQ(ExponentForm(V("1.2345678901234567e16"), ','), "1,234567890123E+16");
    EXPECT_EQ(ExponentForm(V("-1e-16"), ','), "-1,000000000000E-16");
    EXPECT_EQ(ExponentForm(LDBL_TRUE_MIN * 8, ','), "0,000000000000E+0");
}

TEST(FixedForm, RoundsHalfAwayAndDropsTheSignOfZero) {
    FormatOptions o;
    o.Sep = ',';
    o.GroupSep = " ";
    EXPECT_EQ(FixedForm(V("-0.004"), 18, 2, o), "0,00");
    EXPECT_EQ(FixedForm(V("0.06"), 18, 1, o), "0,1");
    EXPECT_EQ(FixedForm(V("0.04"), 18, 1, o), "0,0");
    EXPECT_EQ(FixedForm(V("9.96"), 18, 1, o), "10,0");
    EXPECT_EQ(FixedForm(123, 2, 0, o), "1,2E2");  // more integer digits than the precision
    o.ThouSepOn = true;
    EXPECT_EQ(FixedForm(V("1234567.25"), 18, 2, o), "1 234 567,25");
    EXPECT_EQ(FixedForm(V("-123456"), 18, 0, o), "-123 456");
    o.GroupSep = "\u00A0";  // a locale's no-break space
    EXPECT_EQ(FixedForm(1234, 18, 0, o), "1\u00A0234");
}

TEST(Indicate, TakesTheDecimalsFromTheEntryText) {
    FormatOptions o;
    o.Sep = ',';
    o.GroupSep = " ";
    o.ThouSepOn = true;
    const struct {
        long double X;
        const char* Entry;
        bool Point;
        const char* Shown;
    } cases[] = {
        {0.5L, "0,50", true, "0,50"},
        {1234, "1234", false, "1 234"},
        {12, "12,", true, "12"},
        {0, "0,000", true, "0,000"},
        {0, "0,00000000000000000000", true, "0,00000000000000000"},  // cut to 19 characters
        {0, "", false, "0"},
        {V("1e-5"), "1E-5", false, "1E-5"},
        {V("1e15"), "1E15", false, "1,000000000000E+15"},
        {V("1e-15"), "0,000000000000001", true, "1,000000000000E-15"},
        {V("1.5e-15"), "1,5E-15", false, "1,5E-15"},
        {V("1.23456789012345678e-4"), "0,000123456789012346", false, "0,0001234567890123"},
        {V("999999999999999"), "999999999999999", false, "999 999 999 999 999"},
        {V("-2.5"), "-2,5", false, "-2,5"},
        {1, "0000000000000000000001", false, "1"},  // a pasted text with more digits than shown
    };
    for (const auto& c : cases) EXPECT_EQ(Indicate(c.X, c.Entry, c.Point, o), c.Shown) << c.Entry;
}

TEST(DecimalConvert, EighteenDigitsRoundedHalfAway) {
    const DecimalRecord d = DecimalConvert(V("1234.5"), 18, 9999);
    EXPECT_EQ(std::string(d.Digits, static_cast<std::size_t>(d.Count)), "12345");
    EXPECT_EQ(d.E, 4);
    const DecimalRecord z = DecimalConvert(V("0.05"), 18, 9999);
    EXPECT_EQ(std::string(z.Digits, static_cast<std::size_t>(z.Count)), "5");
    EXPECT_EQ(z.E, -1);
    const DecimalRecord r = DecimalConvert(V("0.6"), 18, 0);  // keeps no digit: rounds up to 1
    EXPECT_EQ(std::string(r.Digits, static_cast<std::size_t>(r.Count)), "1");
    EXPECT_EQ(r.E, 1);
}

// Fewer digits are rounded from the exact value, not from its 18 digits: a value whose 18 digits
// end in 5 and zeros only by rounding up lies below the half and rounds down.
TEST(DecimalConvert, NoSecondRoundingAtTheHalf) {
    struct Row {
        const char* Value;
        const char* General;
    };
    const Row rows[] = {
        {"0.1234567890123444998", "0.123456789012344"},  // its 18 digits: ...4450 rounded up
        {"0.1234567890123445002", "0.123456789012345"},
        {"0.1234567890123445", "0.123456789012345"},  // the half itself (as near as held) rounds away
        {"4444444444444449999", "4.44444444444445E18"},  // above 10^18 too
        {"4444444444444444999", "4.44444444444444E18"},
    };
    for (const Row& r : rows) EXPECT_EQ(FormatGeneral(V(r.Value), '.'), r.General) << r.Value;
    FormatOptions opt;
    opt.ThouSepOn = true;
    opt.GroupSep = " ";
    opt.Sep = ',';
    // A typed entry of 20 characters gets 18 characters of precision: 7 decimals.
    EXPECT_EQ(Indicate(ParseNumber("6100050051,421044045", ',').Value, "6100050051,421044045", true, opt),
              "6 100 050 051,4210440");
    EXPECT_EQ(ExponentForm(V("4444444444444499999"), '.'), "4.444444444444E+18");
    // Far from 1, where the 18 digits come from extended arithmetic, the value itself decides.
    // The values lie 3e-19 of themselves from the half: farther than the spacing of extended
    // values, nearer than a unit of the 18th digit.
    const Row far[] = {
        {"1.2345678901234449996E-300", "1.23456789012344E-300"},
        {"1.2345678901234450004E-300", "1.23456789012345E-300"},
        {"1.2345678901234449996E300", "1.23456789012344E300"},
        {"1.2345678901234450004E300", "1.23456789012345E300"},
        {"7.7777777777777449997E-4000", "7.77777777777774E-4000"},
        {"7.7777777777777450003E4000", "7.77777777777775E4000"},
    };
    for (const Row& r : far) EXPECT_EQ(FormatGeneral(V(r.Value), '.'), r.General) << r.Value;
}

// Far below 1 the estimate of the decimal exponent can be one too large; the digits must still
// start with a nonzero one (9.16e-4374 once showed as "0.916203452915E-4373").
TEST(DecimalConvert, FirstDigitIsNeverZeroOverTheRange) {
    for (int e = -16382; e <= 16383; ++e) {
        for (const long double m : {1.0L, 1.9999999999999999999L, 1.4142135623730950488L}) {
            const long double x = std::ldexp(m, e);
            const DecimalRecord d = DecimalConvert(x, 18, 9999);
            ASSERT_GT(d.Count, 0) << e;
            ASSERT_NE(d.Digits[0], '0') << "2^" << e << " x " << static_cast<double>(m);
        }
    }
    const long double x = V("9.1620345291536661576e-4374");
    EXPECT_EQ(FormatGeneral(x, '.'), "9.16203452915367E-4374");
    EXPECT_EQ(ExponentForm(x, '.'), "9.162034529154E-4374");
}

TEST(IsZero, OnlyTheSmallestSubnormalCountsAsZero) {
    EXPECT_TRUE(IsZero(0.0L));
    EXPECT_TRUE(IsZero(-0.0L));
    EXPECT_TRUE(IsZero(LDBL_TRUE_MIN));
    EXPECT_FALSE(IsZero(LDBL_TRUE_MIN * 2));
}

// The general form keeps 15 significant digits over the whole range, whichever way the digits
// were produced (in integers for ordinary magnitudes, in extended arithmetic beyond).
TEST(FormatGeneral, RoundTripsToFifteenDigitsEverywhere) {
    std::mt19937_64 rng(1222);
    std::uniform_int_distribution<int> ex(-16380, 16380);
    std::uniform_real_distribution<long double> m(1.0L, 2.0L);
    for (int i = 0; i < 20000; ++i) {
        const int e = i % 2 ? ex(rng) : ex(rng) / 200;
        const long double x = std::ldexp(m(rng), e) * (i % 3 ? 1 : -1);
        const std::string g = FormatGeneral(x, '.');
        const ParseResult back = ParseNumber(g, '.');
        ASSERT_TRUE(back.ok()) << g;
        EXPECT_LE(std::fabs(back.Value - x), std::fabs(x) * 5.1e-15L) << g;
    }
}

// A result's two texts made from one conversion are the texts of the two conversions in turn.
TEST(FormatResult, MatchesTheGeneralFormThenIndicate) {
    std::mt19937_64 rng(2212);
    std::uniform_int_distribution<int> ex(-60, 60), wide(-16380, 16380);
    std::uniform_real_distribution<long double> m(1.0L, 2.0L);
    std::uniform_int_distribution<long long> n(0, 99999999);
    FormatOptions plain;
    FormatOptions grouped;
    grouped.Sep = ',';
    grouped.GroupSep = std::string("\xC2\xA0");  // a no-break space
    grouped.ThouSepOn = true;
    std::uniform_int_distribution<int> digits(0, 17);
    for (int i = 0; i < 30000; ++i) {
        long double x;
        switch (i % 5) {
            case 0: x = std::ldexp(m(rng), ex(rng)); break;
            case 1: x = std::ldexp(m(rng), wide(rng)); break;
            case 2: x = static_cast<long double>(n(rng)) / static_cast<long double>(n(rng) + 1); break;
            case 3: x = static_cast<long double>(n(rng)) / 1000; break;
            default: {
                // Integers of every length up to past 10^15, with trailing zeros and nines, and
                // their neighbours just off an integer.
                x = std::floor(std::pow(10.0L, digits(rng)) * m(rng) / 2);
                if (i % 7 == 0) x = std::pow(10.0L, digits(rng)) - 1;
                if (i % 11 == 0) x = std::pow(10.0L, digits(rng)) * (1 + n(rng) % 9);
                if (i % 13 == 0) x = std::nextafter(x, 2 * x + 1);
                break;
            }
        }
        if (i % 3 == 0) x = -x;
        for (const FormatOptions* o : {&plain, &grouped}) {
            const bool point = i % 5 == 0;
            std::string entry, shown;
            FormatResultInto(entry, shown, x, point, *o);
            const std::string general = FormatGeneral(x, o->Sep);
            ASSERT_EQ(entry, general);
            ASSERT_EQ(shown, Indicate(x, general, point, *o)) << general;
        }
    }
    std::string entry, shown;
    FormatResultInto(entry, shown, 0.0L, true, plain);
    EXPECT_EQ(shown, "0");
}

// The number being typed is found again as a result only where its entry is its general form:
// not with leading zeros, decimals, an exponent, more than 15 digits, or an entry that is not
// the value's.
TEST(FormatResult, TypedNumberIsFoundAgainAsItsResultText) {
    const FormatOptions grouped{.Sep = '.', .GroupSep = ",", .ThouSepOn = true};
    struct Row {
        const char* Entry;
        long double Value;
        bool Point;
    };
    const Row rows[] = {{"7", 7, false},       {"1000", 1000, false},         {"-42", -42, false},
                        {"007", 7, false},     {"999999999999999", 999999999999999.0L, false},
                        {"1234567890123456", 1234567890123456.0L, false},     {"12.50", 12.5L, true},
                        {"12", 12.5L, false},  {"3", 4, false},               {"1E3", 1000, false}};
    std::string entry, want, shown;
    for (const Row& r : rows) {
        FormatResultInto(entry, want, r.Value, false, grouped);
        for (const long double other : {1.5L, 2.5L, 3.5L, 4.5L}) FormatResultInto(entry, shown, other, false, grouped);
        IndicateInto(shown, r.Value, r.Entry, r.Point, grouped);
        EXPECT_EQ(std::string(ResultText(r.Value, grouped)), want) << r.Entry;
    }
}

// A result's text found again is its text under the options asked for, whichever options it
// was last shown with (a separator too long to keep included).
TEST(FormatResult, TextFoundAgainIsTheTextUnderTheOptionsAskedFor) {
    const FormatOptions formats[] = {{}, {.Sep = ',', .GroupSep = " ", .ThouSepOn = true},
                                     {.Sep = '.', .GroupSep = "\u2009\u2009\u2009", .ThouSepOn = true},  // 9 bytes
                                     {.Sep = '.', .GroupSep = "\u2009", .ThouSepOn = true},
                                     {.Sep = '.', .GroupSep = "\u2009", .ThouSepOn = false}};
    const long double values[] = {1234567.5L,      -42, 0, 1.0L / 3, 1e15L, 999999999999999.0L, -123456789012345.678L,
                                  std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::quiet_NaN()};
    std::string entry, text;
    std::vector<std::vector<std::string>> want;
    for (const long double v : values) {
        want.emplace_back();
        for (const FormatOptions& f : formats) {
            FormatResultInto(entry, text, v, false, f);
            want.back().push_back(text);
        }
    }
    for (std::size_t i = 0; i < std::size(values); ++i)
        for (const FormatOptions& shown : formats) {
            FormatResultInto(entry, text, values[i], false, shown);  // the indicator shows the value
            for (std::size_t j = 0; j < std::size(formats); ++j)
                for (std::size_t k = 0; k <= i; ++k)  // this value and the ones before it
                    ASSERT_EQ(std::string(ResultText(values[k], formats[j])), want[k][j]) << k << " under " << j;
        }
}
