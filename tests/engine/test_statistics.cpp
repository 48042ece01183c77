// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics keys as token lines; the deviations checked against MPFR.
#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "key_cases.h"
#include "number_parse.h"
#include "statistics.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

// "stat:2 stat:4 ..." for a list of entries.
std::string List(const std::vector<std::string>& lines) {
    // Each entry becomes one token followed by a blank, so a key can be appended directly, as in
    // `kEight + "N"`. An entry must therefore hold no blank itself, while an empty one still gives
    // the token "stat:".
    std::string keys;
    for (const std::string& l : lines) keys += "stat:" + l + " ";
    return keys;
}

// The mean is 40 / 8 = 5 and the squared deviations add up to 9 + 1 + 1 + 1 + 0 + 0 + 4 + 16 = 32.
// SigmaN is thus √(32/8) = 2 and SigmaN1 is √(32/7).
const std::string kEight = List({"2", "4", "4", "4", "5", "5", "7", "9"});
// 0.1 has no exact binary form, so a rounded sum of ten could leave a tiny deviation; the cases
// below demand a plain 0.
const std::string kTenTenths = List(std::vector<std::string>(10, "0.1"));

constexpr const char* kEmpty = "The list is empty!";

class StatKeys : public ::testing::TestWithParam<KeyCase> {};

// A fault changes nothing but the hint, which says what it was.
TEST_P(StatKeys, ShowTheStatistic) {
    CheckSteps(GetParam());
}

const KeyCase kValues[] = {
    {"7 N", "0"},
    {"7 Sum", "0"},
    {"7 Sum2", "0"},
    {"7 Mean", "7", {.Hint = kEmpty}},  // 0 / 0 changes nothing
    {"7 SigmaN", "7", {.Hint = kEmpty}},
    {"7 SigmaN1", "7", {.Hint = kEmpty}},
    {"7 stat:5 N", "1"},
    {"7 stat:5 Sum", "5"},
    {"7 stat:5 Sum2", "25"},
    {"7 stat:5 Mean", "5"},
    {"7 stat:5 SigmaN", "0"},
    {"7 stat:5 SigmaN1", "7", {.Hint = "The function is not defined for this number!"}},
    {kEight + "N", "8"},
    {kEight + "Sum", "40"},
    {kEight + "Sum2", "232"},
    {kEight + "Mean", "5"},
    {kEight + "SigmaN", "2"},
    {kEight + "SigmaN1", "2.1380899352994"},  // sqrt(32/7)
    {"stat:-1.5 stat:0.5 Mean", "-0.5"},
    {"stat:-3 stat:1 Sum2", "10"},
    {kTenTenths + "SigmaN", "0"},
    {kTenTenths + "SigmaN1", "0"},
    {kTenTenths + "Mean", "0.1"},
    {"stat:1e4931 stat:1e4931 SigmaN", "0"},
};
INSTANTIATE_TEST_SUITE_P(Values, StatKeys, ::testing::ValuesIn(kValues));

// Results are chosen so that a wrong operand shows. In "2 * 5 = Sum =" the 10 stays the first
// operand and 3 becomes the second, giving 30. In "2 + Sum * 3 =" the sum equals the first
// operand, so * replaces + and 2 * 3 = 6; completing the addition first would give 12. C empties
// the list, while CE and BACK leave it.
const KeyCase kOperands[] = {
    {"C 1 StatEnter 2 StatEnter 2 + Sum =", "5"},
    {"12 StatEnter", "12"},
    {"12 StatEnter 3", "3"},  // typing starts a new number
    {"12 . 5 StatEnter . 5", "0.5"},
    {"12 StatEnter StatEnter N", "2"},
    {"stat:3 2 + Sum =", "5"},          // the statistic is the second operand
    {"stat:3 2 + Sum * 4 =", "20"},     // and completes the pending sum
    {"stat:3 2 * 5 = Sum =", "30"},     // it does not become the first operand
    {"C stat:3 Sum + 4 =", "7"},
    {"stat:2 2 + Sum * 3 =", "6"},      // equal to the first operand: the operation is replaced
    {"stat:3 Sum 4", "4"},
    {"stat:3 Sum .", "0."},
    {"stat:5 C N", "0"},
    {"stat:5 CE BACK N", "1"},
    {"12 StatEnter C Sum", "0"},
};
INSTANTIATE_TEST_SUITE_P(Operands, StatKeys, ::testing::ValuesIn(kOperands));

const KeyCase kBadLines[] = {
    {"7 stat:abc N", "1"},  // every line counts
    {"7 stat: N", "1"},
    {"7 stat:abc Sum 5", "75"},  // typing goes on after the fault
    {"7 stat:1 stat: stat:2 Mean", "7", {.Hint = "Line 2 of the list is not a number!"}},
    {"7 stat:1,5 Sum", "7", {.Hint = "Line 1 of the list is not a number!"}},
    {"7 stat:1e5000 Sum", "7", {.Hint = "Line 1 of the list is not a number!"}},
    {"7 stat:1,234.5 stat:1'000 Sum", "2234.5"},  // grouped as a spreadsheet writes them
};
INSTANTIATE_TEST_SUITE_P(BadLines, StatKeys, ::testing::ValuesIn(kBadLines));

struct FaultCase {
    std::string Lines;
    std::vector<Key> Faulting;
    Msg Hint;
    std::uint32_t Line = 0;  // the list line the hint names
};

// A fault leaves every register, flag and the indicator; the hint says what it was.
TEST(StatFaults, LeaveRegistersFlagsAndIndicator) {
    const std::vector<Key> all = {Key::StatSum, Key::StatSum2, Key::StatMean, Key::StatSigmaN, Key::StatSigmaN1};
    const FaultCase cases[] = {
        {"stat:abc", all, Msg::ListLineNotNumber, 1},
        {"stat:1 stat: stat:2", all, Msg::ListLineNotNumber, 2},
        {"stat:2.5 stat:1,5", all, Msg::ListLineNotNumber, 2},
        {"stat:1 stat:2 stat:1,23.4 stat:x", all, Msg::ListLineNotNumber, 3},  // the first bad line
        {"stat:1e5000", all, Msg::ListLineNotNumber, 1},
        {"", {Key::StatMean, Key::StatSigmaN, Key::StatSigmaN1}, Msg::ListEmpty},
        // The sums are beyond the range; the mean and the deviations fit and are given.
        {"stat:1e4932 stat:1e4932", {Key::StatSum, Key::StatSum2}, Msg::FloatOverflow},
        {"stat:1e2467", {Key::StatSum2}, Msg::FloatOverflow},
        {"stat:1e2467", {Key::StatSigmaN1}, Msg::InvalidOperation},  // one entry has no sample deviation
        {"stat:1e2500 stat:-1e2500", {Key::StatSum2}, Msg::FloatOverflow},
        {"stat:1.18e4932 stat:-1.18e4932", {Key::StatSum2, Key::StatSigmaN1}, Msg::FloatOverflow},  // σn−1 = 1.18e4932·√2
    };
    for (const FaultCase& fc : cases) {
        for (Key k : fc.Faulting) {
            SCOPED_TRACE(fc.Lines + " then key " + std::to_string(static_cast<int>(k)));
            Session s = RunSession(fc.Lines + " 2 + 7.5");
            const Calculator before = s.Calc;
            Perform(s.Calc, s.Conv, Command::Press(k));
            const CalcRegisters &a = before.Reg, &b = s.Calc.Reg;
            EXPECT_EQ(b.CurValue, a.CurValue);
            EXPECT_EQ(b.AccValue, a.AccValue);
            EXPECT_EQ(b.EntryText, a.EntryText);
            EXPECT_EQ(b.OpCode, a.OpCode);
            EXPECT_EQ(b.Entering, a.Entering);
            EXPECT_EQ(b.PointEntered, a.PointEntered);
            EXPECT_EQ(b.OperandHeld, a.OperandHeld);
            EXPECT_EQ(b.CanEqual, a.CanEqual);
            EXPECT_EQ(s.Calc.IndicatorText, before.IndicatorText);
            EXPECT_EQ(s.Calc.StatLines.Entries(), before.StatLines.Entries());
            EXPECT_EQ(s.Calc.Report.Hint, fc.Hint);
            EXPECT_EQ(s.Calc.Report.HintLine, fc.Line);
            EXPECT_TRUE(s.Calc.Report.Guarded);
        }
    }
}

TEST(StatEnter, AppendsTheGeneralFormOfTheValue) {
    Session s = RunSession("1 / 3 = StatEnter");
    // The list keeps text of fifteen digits, not the long double. Sum therefore reads back
    // 0.333333333333333, which differs from the 1.0L / 3 still held in CurValue just before.
    ASSERT_EQ(s.Calc.StatLines.Entries(), std::vector<std::string>{"0.333333333333333"});
    EXPECT_TRUE(s.Calc.Report.StatListChanged);
    EXPECT_EQ(s.Calc.Reg.CurValue, 1.0L / 3);  // the value itself stays
    Perform(s.Calc, s.Conv, Command::Press(Key::StatSum));
    EXPECT_EQ(s.Calc.Reg.CurValue, ParseNumber("0.333333333333333", '.').Value);

    RunOptions o;
    o.Sep = ',';
    o.GroupSep = " ";
    o.Grouping = true;
    s = RunSession("1234567,5 StatEnter", o);
    EXPECT_EQ(s.Calc.IndicatorText, "1 234 567,5");
    EXPECT_EQ(s.Calc.StatLines.Entries(), std::vector<std::string>{"1234567,5"});  // no group separators
    // C both empties the list and reports the change; without the flag a caller relying on the
    // report would not learn that the entries are gone.
    s = RunSession("12 StatEnter C");
    EXPECT_TRUE(s.Calc.StatLines.Entries().empty());
    EXPECT_TRUE(s.Calc.Report.StatListChanged);
}

TEST(StatLinesFromText, AnEmptyLastLineIsNoEntry) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(StatLinesFromText(""), Lines{});
    EXPECT_EQ(StatLinesFromText("5"), Lines{"5"});
    EXPECT_EQ(StatLinesFromText("5\n"), Lines{"5"});
    EXPECT_EQ(StatLinesFromText("\n"), Lines{""});
    EXPECT_EQ(StatLinesFromText("5\n\n"), (Lines{"5", ""}));
    EXPECT_EQ(StatLinesFromText("1\n\n2"), (Lines{"1", "", "2"}));
    EXPECT_EQ(StatLinesFromText("1\r\n2\r\n"), (Lines{"1", "2"}));
    EXPECT_EQ(StatLinesFromText("1\r\n2\r"), (Lines{"1", "2"}));  // a text cut inside its last break
    EXPECT_EQ(StatLinesFromText(" 1 \nab"), (Lines{" 1 ", "ab"}));
}

// The deviation of the parsed values, computed exactly and then rounded once.
long double ExactSigma(const std::vector<std::string>& lines, bool sample) {
    mpfr_t sum, mean, d, sq;
    mpfr_inits2(2048, sum, mean, d, sq, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_zero(sum, 1);
    for (const std::string& l : lines) {
        mpfr_set_ld(d, ParseNumber(l, '.').Value, MPFR_RNDN);
        mpfr_add(sum, sum, d, MPFR_RNDN);
    }
    mpfr_div_ui(mean, sum, static_cast<unsigned long>(lines.size()), MPFR_RNDN);
    mpfr_set_zero(sq, 1);
    for (const std::string& l : lines) {
        mpfr_set_ld(d, ParseNumber(l, '.').Value, MPFR_RNDN);
        mpfr_sub(d, d, mean, MPFR_RNDN);
        mpfr_sqr(d, d, MPFR_RNDN);
        mpfr_add(sq, sq, d, MPFR_RNDN);
    }
    mpfr_div_ui(sq, sq, static_cast<unsigned long>(lines.size() - (sample ? 1 : 0)), MPFR_RNDN);
    mpfr_sqrt(sq, sq, MPFR_RNDN);
    const long double r = mpfr_get_ld(sq, MPFR_RNDN);
    mpfr_clears(sum, mean, d, sq, static_cast<mpfr_ptr>(nullptr));
    return r;
}

// Within n + 8 units in the last place: the rounding of n squared deviations adds up.
void ExpectCloseSigma(const std::vector<std::string>& lines, bool sample, long double got) {
    const long double exact = ExactSigma(lines, sample);
    // Zero has no exponent to derive a tolerance from, and a zero deviation has to be met exactly.
    if (exact == 0) {
        EXPECT_EQ(got, 0.0L);
        return;
    }
    // A long double with a 64-bit significand has its last place 63 bits below the leading one.
    // For an exact value of 2 the unit is 2^(1−63) = 2^−62, and eight entries allow 16 units, or
    // 2^−58.
    const long double ulp = std::ldexp(1.0L, std::ilogb(exact) - 63);
    EXPECT_LE(std::fabs(got - exact), static_cast<long double>(lines.size() + 8) * ulp)
        << "got " << static_cast<double>(got) << " exact " << static_cast<double>(exact);
}

TEST(StatDeviation, NearlyEqualEntriesKeepTheirDigits) {
    // Lists where Σx² − (Σx)²/N rounds below zero.
    const std::vector<std::string> lists[] = {
        {"39.9571428571429", "39.9571428571428"},
        {"118.671428571428", "118.671428571429"},
        {"85.6714285714287", "85.6714285714286", "85.6714285714287", "85.6714285714286"},
        {"96.3857142857144", "96.3857142857143", "96.3857142857144", "96.3857142857143", "96.3857142857144"},
    };
    for (const auto& lines : lists) {
        for (Key k : {Key::StatSigmaN, Key::StatSigmaN1}) {
            SCOPED_TRACE(List(lines));
            // The typed 7 is a marker: if the key faulted, the indicator would still show it.
            Session s = RunSession(List(lines) + "7");
            Perform(s.Calc, s.Conv, Command::Press(k));
            EXPECT_NE(s.Calc.IndicatorText, "7");
            ExpectCloseSigma(lines, k == Key::StatSigmaN1, s.Calc.Reg.CurValue);
        }
    }
}

TEST(StatDeviation, EqualEntriesGiveExactlyZero) {
    for (const char* v : {"0.1", "0.3", "-2.5", "3.14159265358979", "1E-300", "9.99999999999999E+100"}) {
        // Long lists matter because the rounded sum divided by n may miss the common value
        // slightly. Comparing the optional with 0.0L also fails when no value is returned.
        for (std::size_t n : {2u, 3u, 10u, 99u, 1000u, 100000u}) {
            SCOPED_TRACE(std::string(v) + " x " + std::to_string(n));
            const std::vector<std::string> lines(n, v);
            EXPECT_EQ(StatSigma(lines, '.', false), 0.0L);
            EXPECT_EQ(StatSigma(lines, '.', true), 0.0L);
        }
    }
}

TEST(StatDeviation, MatchesExactOverRandomLists) {
    // The fixed seed repeats the same lists on every run of a build, so a failing trial can be
    // found again.
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (std::size_t n : {2u, 3u, 10u, 100u, 1000u}) {
        for (int trial = 0; trial < 40; ++trial) {
            // A centre anywhere from 1e-12 to 1e12, spread from as wide as the centre down to
            // its 15th digit.
            const long double centre = std::ldexp(static_cast<long double>(unit(rng)), static_cast<int>(rng() % 80) - 40);
            // At the largest spread, 51, an entry lies at most about 4.4e-16 of the centre away
            // from it. Formatting to fifteen digits then makes many entries equal or neighbours,
            // where cancellation is hardest.
            const int spread = static_cast<int>(rng() % 52);
            std::vector<std::string> lines;
            for (std::size_t i = 0; i < n; ++i)
                lines.push_back(FormatGeneral(centre + centre * std::ldexp(static_cast<long double>(unit(rng)), -spread), '.'));
            for (bool sample : {false, true}) {
                SCOPED_TRACE("n " + std::to_string(n) + " trial " + std::to_string(trial));
                const auto got = StatSigma(lines, '.', sample);
                ASSERT_TRUE(got.has_value());
                ExpectCloseSigma(lines, sample, *got);
            }
        }
    }
}

// Results that fit are given even when a sum, a square or a deviation on the way does not; only
// a result beyond the range is a fault.
TEST(StatRange, MeanAndDeviationsThatFitAreGiven) {
    const std::vector<std::vector<std::string>> lists = {
        {"1E4932", "1E4932"},
        {"4", "1E3444"},
        {"-5E4931", "5E4931"},
        {"1E4932", "1E4932", "-1E4932", "-1E4932", "8"},  // the small entry still counts
        {"1E2500", "3E2500", "-2E2500"},                  // squares beyond the range
        {"1.18E4932", "1.18E4932", "1.18E4932", "1.17E4932"},
        {"1E-4000", "3E-4000"},  // squares below the range
        {"6E-4963", "1E-2468"},  // squares among the subnormals
    };
    for (const auto& lines : lists) {
        SCOPED_TRACE(List(lines));
        mpfr_t sum, d;
        mpfr_inits2(2048, sum, d, static_cast<mpfr_ptr>(nullptr));
        mpfr_set_zero(sum, 1);
        for (const std::string& l : lines) {
            mpfr_set_ld(d, ParseNumber(l, '.').Value, MPFR_RNDN);
            mpfr_add(sum, sum, d, MPFR_RNDN);
        }
        mpfr_div_ui(sum, sum, static_cast<unsigned long>(lines.size()), MPFR_RNDN);
        const long double exactMean = mpfr_get_ld(sum, MPFR_RNDN);
        mpfr_clears(sum, d, static_cast<mpfr_ptr>(nullptr));

        const auto mean = StatMean(lines, '.');
        ASSERT_TRUE(mean.has_value());
        EXPECT_LE(std::fabs(*mean - exactMean), std::ldexp(std::fabs(exactMean), -60)) << static_cast<double>(*mean);
        for (bool sample : {false, true}) {
            const auto sigma = StatSigma(lines, '.', sample);
            ASSERT_TRUE(sigma.has_value()) << sample;
            ExpectCloseSigma(lines, sample, *sigma);
        }
    }
    EXPECT_EQ(StatSigma({"1E4932", "1E4932"}, '.', false), 0.0L);
    const auto spread = StatSigma({"4", "1E3444"}, '.', false);
    ASSERT_TRUE(spread.has_value());
    EXPECT_EQ(FormatGeneral(*spread, '.'), "5E3443");

    // Through the key: the mean of two values at the top of the range is shown.
    Session s = RunSession(List({"1E4932", "1E4932"}) + "7");
    Perform(s.Calc, s.Conv, Command::Press(Key::StatMean));
    EXPECT_EQ(s.Calc.Reg.CurValue, ParseNumber("1E4932", '.').Value);
}

TEST(StatRange, OnlyAResultBeyondTheRangeIsAFault) {
    // σn−1 of ±1.18e4932 is 1.18e4932·√2, beyond the range; σn is 1.18e4932.
    const std::vector<std::string> lines = {"1.18E4932", "-1.18E4932"};
    // 1.18e4932·√2 is about 1.67e4932, while the largest long double is about 1.19e4932; dividing
    // by n instead of n − 1 brings the same list back into range.
    EXPECT_EQ(StatSigma(lines, '.', true), std::nullopt);
    const auto n = StatSigma(lines, '.', false);
    ASSERT_TRUE(n.has_value());
    ExpectCloseSigma(lines, false, *n);
    EXPECT_EQ(SummaX({"1E4932", "1E4932"}, '.'), std::nullopt);  // a sum is its own result
}

}  // namespace
