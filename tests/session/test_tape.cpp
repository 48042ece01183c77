// SPDX-License-Identifier: GPL-3.0-or-later
// The tape: what each key line writes down, the stored file read back, and the recalled result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_actions.h"
#include "key_runner.h"
#include "key_tokens.h"
#include "tape.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

using Lines = std::vector<std::string>;

Lines TapeOf(std::string_view keys, const RunOptions& o = {}) {
    const Session s = RunSession(keys, o);
    return {s.Tape.Lines.begin(), s.Tape.Lines.end()};
}

struct TapeCase {
    const char* Keys;
    Lines Expected;
};

void PrintTo(const TapeCase& c, std::ostream* os) { *os << c.Keys; }

class TapeEntries : public ::testing::TestWithParam<TapeCase> {};

TEST_P(TapeEntries, KeyLineWritesItsSteps) { EXPECT_EQ(TapeOf(GetParam().Keys), GetParam().Expected); }

// With immediate execution a chain is a sequence of steps, each an entry.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, TapeEntries,
    ::testing::Values(
        TapeCase{"12 + 3 * 4 =", {"12 + 3 = 15", "15 \u00D7 4 = 60"}},
        TapeCase{"2 * 3 = = =", {"2 \u00D7 3 = 6", "6 \u00D7 3 = 18", "18 \u00D7 3 = 54"}},
        TapeCase{"200 + 5 %", {"200 + 5 % = 210"}},
        TapeCase{"200 - 5 %", {"200 - 5 % = 190"}},
        TapeCase{"5 / 0 =", {"5 \u00F7 0 = It is impossible to divide into a zero!"}},
        TapeCase{"1.50 + 2. =", {"1.5 + 2 = 3.5"}},                 // numbers in their general form
        TapeCase{"7 =", {}},                                         // nothing pending: nothing computed
        TapeCase{"2 x^y 10 =", {"2 ^ 10 = 1024"}},
        TapeCase{"8 logxy 2 =", {"log\u2082 8 = 3"}},                // the base in subscript, as on the key
        TapeCase{"8 logxy 2.5 =", {"log\u2082.\u2085 8 = 2.26941239209809"}},
        TapeCase{"8 +/- logxy 10 =", {"log\u2081\u2080 (-8) = Floating point overflow"}},
        TapeCase{"paste:1E4000 * paste:1E4000 =",
                 {"1.000000000000E+4000 \u00D7 1.000000000000E+4000 = Floating point overflow"}},
        TapeCase{"9999999.8 * 1000000000 =", {"9999999.8 \u00D7 1000000000 = 9.999999800000E+15"}},  // as the indicator
        TapeCase{"5 + 3 C CE 1 + 1 =", {"1 + 1 = 2"}}),              // C and CE write nothing
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// A one-argument key: its name, the argument, and for angles the unit.
INSTANTIATE_TEST_SUITE_P(
    Functions, TapeEntries,
    ::testing::Values(
        TapeCase{"Deg 30 sin", {"sin(30 Deg) = 0.5"}},
        TapeCase{"Deg 0.5 arcsin", {"arcsin(0.5) = 30 Deg"}},
        TapeCase{"9 sqrt", {"\u221A9 = 3"}},
        TapeCase{"4 +/- sqrt", {"\u221A(-4) = It is impossible to take a square root from a negative number!"}},
        TapeCase{"4 1/x", {"1/4 = 0.25"}},
        TapeCase{"3 +/- x^2", {"(-3)\u00B2 = 9"}},
        TapeCase{"5 n!", {"5! = 120"}},
        TapeCase{"27 cbrt", {"\u221B27 = 3"}},
        TapeCase{"pi", {"\u03C0 = 3.14159265358979"}},
        TapeCase{"1.5 arcsin", {"arcsin(1.5) = The value of variable must be <= 1 !"}},
        TapeCase{"0 ln", {"ln(0) = The function is not defined for this number!"}},  // the fault guard changes nothing
        // A function result becomes the first operand, and the tape says so.
        TapeCase{"2 + 9 sqrt =", {"\u221A9 = 3", "3 + 0 = 3"}}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// Memory keys name the cell; statistics results their key; a paste is the operand of what follows.
INSTANTIATE_TEST_SUITE_P(
    MemoryStatisticsPaste, TapeEntries,
    ::testing::Values(
        TapeCase{"5 M+ 3 M+", {"M1 + 5 = 5", "M1 + 3 = 8"}},
        TapeCase{"5 M+ 2 M-", {"M1 + 5 = 5", "M1 - 2 = 3"}},
        TapeCase{"5 M+ C MR", {"M1 + 5 = 5", "MR M1 = 5"}},
        TapeCase{"5 M+ MC", {"M1 + 5 = 5", "MC M1 = 0"}},
        TapeCase{"M3 4 M+", {"M3 + 4 = 4"}},
        TapeCase{"2 + 3 M+", {"2 + 3 = 5", "M1 + 5 = 5"}},           // the pending sum is completed first
        TapeCase{"paste:1E4932 M+ M+", {"M1 + 1.000000000000E+4932 = 1.000000000000E+4932",
                                        "M1 + 1.000000000000E+4932 = Floating point overflow"}},
        TapeCase{"2 StatEnter 4 StatEnter N Mean", {"N = 2", "x\u0304 = 3"}},  // Enter computes nothing
        TapeCase{"2 StatEnter 4 StatEnter Sum Sum2 SigmaN", {"\u03A3x = 6", "\u03A3x\u00B2 = 20", "\u03C3n = 1"}},
        TapeCase{"SigmaN1", {"\u03C3n-1 = The list is empty!"}},
        TapeCase{"paste:12.5 * 2 =", {"12.5 \u00D7 2 = 25"}}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// Every key its row calls a function writes one line in its own notation, with a result or the
// error in place of one; a row whose key writes nothing, or writes it without its notation, fails.
TEST(Tape, EveryFunctionKeyWritesItsLine) {
    int keys = 0;
    for (const KeyAction& a : KeyActions()) {
        if (!IsFunctionKey(a.K)) continue;
        ++keys;
        const std::string token(TokenOfKey(a.K));
        const Lines lines = TapeOf("2 StatEnter 0.5 " + token);
        ASSERT_EQ(lines.size(), 1u) << token;
        const std::string& line = lines.front();
        EXPECT_NE(line.find(a.Tape.Text), std::string::npos) << token << ": " << line;
        EXPECT_NE(line.find(" = "), std::string::npos) << token << ": " << line;
        EXPECT_EQ(line.find('?'), std::string::npos) << token << ": " << line;
    }
    EXPECT_GT(keys, 0);
}

TEST(Tape, ConversionNamesBothUnits) {
    EXPECT_EQ(TapeOf("100 conv:4:0:2"), Lines{"100 Celsius' degree = 212 Fahrenheit's degree"});
    EXPECT_EQ(TapeOf("100 conv:4:0:2", {.Language = Lang::Russian}),
              Lines{"100 Градус Цельсия = 212 Градус Фаренгейта"});
    EXPECT_EQ(TapeOf("300 +/- conv:4:0:2"),
              Lines{"-300 Celsius' degree = The temperature in Celsius' degrees can not be lower than  -273.15 !"});
    // The categories after the first ten, the angle's own rounding included.
    EXPECT_EQ(TapeOf("1 conv:energy:kWh:MJ"), Lines{"1 Kilowatt-hour = 3.6 Megajoule"});
    EXPECT_EQ(TapeOf("90 conv:13:0:3", {.Language = Lang::Russian}), Lines{"90 Градус = 0.25 Оборот"});
}

// Numbers as the indicator writes them at that moment: its separators and its grouping.
TEST(Tape, SeparatorsAndGroupingOfTheIndicator) {
    EXPECT_EQ(TapeOf("1234567,5 + 1 =", {.Sep = ',', .GroupSep = " ", .Grouping = true}),
              Lines{"1 234 567,5 + 1 = 1 234 568,5"});
    EXPECT_EQ(TapeOf("4262.66865 M+ MR", {.Grouping = true}), (Lines{"M1 + 4,262.66865 = 4,262.66865", "MR M1 = 4,262.66865"}));
    EXPECT_EQ(TapeOf("1234 +/- x^2", {.Grouping = true}), Lines{"(-1,234)\u00B2 = 1,522,756"});
    // The same values again under other options: each line in the options of its moment.
    EXPECT_EQ(TapeOf("1234 + 1 =", {.Grouping = true}), Lines{"1,234 + 1 = 1,235"});
    EXPECT_EQ(TapeOf("1234 + 1 ="), Lines{"1234 + 1 = 1235"});
    EXPECT_EQ(TapeOf("1234 + 1 =", {.Sep = ',', .GroupSep = ".", .Grouping = true}), Lines{"1.234 + 1 = 1.235"});
}

TEST(Tape, KeepsTheLastThousandLines) {
    Tape t;
    for (int i = 0; i < 1005; ++i) t.Add(std::to_string(i));
    ASSERT_EQ(t.Lines.size(), Tape::kKept);
    EXPECT_EQ(t.Lines.front(), "5");
    EXPECT_EQ(t.Lines.back(), "1004");
    EXPECT_EQ(TapeFileText(t).substr(0, 4), "5\n6\n");
}


TEST(Tape, RecalledResultIsTheNumberAfterTheLastEquals) {
    struct Row {
        const char* Line;
        const char* Result;
    };
    for (const Row& r : {Row{"12 + 3 = 15", "15"}, Row{"sin(30 Deg) = 0.5", "0.5"}, Row{"arcsin(0.5) = 30 Deg", "30"},
                         Row{"100 Celsius' degree = 212 Fahrenheit's degree", "212"}, Row{"1 \u00F7 3 = 3.3E-5", "3.3E-5"},
                         Row{"5 \u00F7 0 = It is impossible to divide into a zero!", ""}, Row{"no entry", ""},
                         Row{"2 + 2 = -4", "-4"}, Row{"1 \u00D7 1E+16 = 1.000000000000E+16", "1.000000000000E+16"},
                         Row{"MR M1 = 4,262.66865", "4262.66865"}, Row{"1,000 km = 1,000,000 m", "1000000"},
                         Row{"1 + 1 = 2,", ""}, Row{"5 = 5 is", "5"}})
        EXPECT_EQ(TapeResultText(r.Line, FormatOptions{}), r.Result) << r.Line;
    const FormatOptions blank{.Sep = ',', .GroupSep = " "};
    EXPECT_EQ(TapeResultText("1,5 + 1 = 2,5", blank), "2,5");
    EXPECT_EQ(TapeResultText("1 000 + 234 = 1 234 Fahrenheit's degree", blank), "1234");
}

}  // namespace
