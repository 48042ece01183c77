// SPDX-License-Identifier: GPL-3.0-or-later
// Scientific keys as token lines, the fault guard, the domain hints, and the constants the
// functions are built on.
#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "key_cases.h"
#include "key_tokens.h"
#include "scimath.h"
#include "wide_functions.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

constexpr const char* kNotAboveOne = "The value of variable must be <= 1 !";
constexpr const char* kNotZero = "The value of variable must not be 0 !";
constexpr const char* kUndefined = "The function is not defined for this number!";
constexpr const char* kOverflow = "Floating point overflow";
constexpr const char* kTiny = "0.0000000000000000000000001";  // 1e-25 typed

class ScientificKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ScientificKeys, ShowWhatTheyShould) {
    CheckSteps(GetParam());
}

const KeyCase kTrigonometry[] = {
    {"Deg 30 sin", "0.5"},
    {"Deg 45 tg", "1"},
    {"Deg 0.5 arcsin", "30"},
    {"Deg 1 arcsin", "90"},
    {"Deg 1 +/- arccos", "180"},
    {"Deg 1 arctg", "45"},
    {"Deg 1 +/- arcctg", "-45"},  // the range stays between -90 and 90
    {"Rad 1 +/- arcctg", "-0.785398163397448"},
    {"Grad 1 arctg", "50"},
    {"Cycle 0.5 arccos", "0.166666666666667"},
    // exact quarter turns give exact results, whatever the unit
    {"Deg 90 cos", "0"},
    {"Deg 180 sin", "0"},
    {"Deg 90 ctg", "0"},
    {"Deg 270 cos", "0"},
    {"Deg 720 +/- sin", "0"},
    {"Grad 100 cos", "0"},
    {"Cycle 0.5 sin", "0"},
    {"Cycle 0.25 cos", "0"},
    {"Cycle 0.25 sin", "1"},
    {"Deg 120 cos", "-0.5"},
    {"Deg 210 sin", "-0.5"},
    {"Deg 30 sin - 0.5 =", "0"},  // exactly a half, not a neighbour
    {"Deg 45 tg - 1 =", "0"},
    {"Deg 0.5 arcsin - 30 =", "0"},
    {"Deg 3600000000000000090 sin", "1"},  // reduced by whole turns without loss
    // poles change nothing but the hint, and the typed number goes on
    {"Deg 90 tg", "90", {.Hint = kUndefined}},
    {"Deg 90 tg 5", "905"},
    {"Deg 270 sec", "270", {.Hint = kUndefined}},
    {"Deg 180 ctg", "180", {.Hint = kUndefined}},
    {"Deg 180 cosec", "180", {.Hint = kUndefined}},
    {"Grad 100 tg", "100", {.Hint = kUndefined}},
    {"Cycle 0.5 ctg", "0.5", {.Hint = kUndefined}},
    {"0 ctg", "0", {.Hint = kUndefined}},
    {"Deg 0 cosec", "0", {.Hint = kUndefined}},
    // radians: the true value for huge arguments
    {"10 x^y 19 = sin", "-0.92706316604865"},
    {"10 x^y 19 = cos", "-0.374905169550718"},
    {"10 x^y 19 = tg", "2.47279376584653"},
    {"pi sin", "-5.016557612668E-20"},
    {"Deg", "0"},
    {"Deg 30 sin Rad", "0.5"},  // a unit switch converts nothing
    {"1 Deg sin", "0.0174524064372835"},
    {std::string("Deg ") + kTiny + " sin", "1.745329251994E-27"},
    {std::string("Deg ") + kTiny + " tg", "1.745329251994E-27"},
    {std::string(kTiny) + " arcsin", "1.000000000000E-25"},
    // the result is the first operand, and typing starts afresh
    {"Deg 30 sin + 1 =", "1.5"},
    {"2 + Deg 30 sin =", "1"},
    {"Deg 30 sin 7", "7"},
    // refused arguments: only the hint
    {"1.5 arcsin", "1.5", {.Hint = kNotAboveOne}},
    {"1.5 arcsin 2", "1.52"},
    {"1.5 +/- arccos", "-1.5", {.Hint = kNotAboveOne}},
    {"1 arcsin", "1.5707963267949"},
    {"0 arcctg", "0", {.Hint = kNotZero}},
    {"0. arcctg 5", "0.5"},
};
INSTANTIATE_TEST_SUITE_P(Trigonometry, ScientificKeys, ::testing::ValuesIn(kTrigonometry));

const KeyCase kHyperbolic[] = {
    {"0 sh", "0"},
    {"0 ch", "1"},
    {"0 th", "0"},
    {"0 sech", "1"},
    {"0 cth", "0", {.Hint = kUndefined}},
    {"0 cosech 5", "5"},  // nothing changed, typing goes on
    {"10000 th", "1"},
    {"10000 +/- th", "-1"},
    {"100000 sh", "100000", {.Hint = kOverflow}},
    {"100000 +/- ch", "-100000", {.Hint = kOverflow}},
    {"11357 ch", "9.580782467130E+4931"},  // fits although e^11357 does not
    {"11357 +/- sh", "-9.580782467130E+4931"},
    {"11358 ch", "11358", {.Hint = kOverflow}},
    {"11000 sech", "1.152733885834E-4777"},
    {"20000 +/- cosech", "0"},
    {std::string(kTiny) + " sh", "1.000000000000E-25"},
    {std::string(kTiny) + " th", "1.000000000000E-25"},
    {std::string(kTiny) + " cosech", "1.000000000000E+25"},
    {std::string(kTiny) + " cth", "1.000000000000E+25"},
    {"1 Arsh", "0.881373587019543"},
    {"1 +/- Arsh", "-0.881373587019543"},
    {"10 x^y 11 = Arsh", "26.0215832034944"},
    {"2 Arch", "1.31695789692482"},
    {"1 Arch", "0"},
    {"0.5 Arch", "0.5", {.Hint = kUndefined}},
    {"5 +/- Arch", "-5", {.Hint = kUndefined}},
    {"0.5 Arth", "0.549306144334055"},
    {"1 Arth", "1", {.Hint = kUndefined}},
    {"2 +/- Arth", "-2", {.Hint = kUndefined}},
    {"2 Arcth", "0.549306144334055"},
    {"2 +/- Arcth", "-0.549306144334055"},
    {"1 Arcth", "1", {.Hint = kUndefined}},
    {"0.5 Arcth", "0.5", {.Hint = kUndefined}},
    {"1 +/- Arcth", "-1", {.Hint = kUndefined}},
};
INSTANTIATE_TEST_SUITE_P(Hyperbolic, ScientificKeys, ::testing::ValuesIn(kHyperbolic));

const KeyCase kPowers[] = {
    {"5 n!", "120"},
    {"0 n!", "1"},
    {"1 n!", "1"},
    {"3 +/- n!", "-3", {.Hint = kUndefined}},  // a negative factorial is a fault
    {"0.4 +/- n!", "1"},  // rounds to 0
    {"4.5 n!", "24"},
    {"5.5 n!", "720"},
    {"170 n!", "7.257415615308E+306"},
    {"1754 n!", "1.979261890105E+4930"},
    {"1755 n!", "1755", {.Hint = kOverflow}},
    {"0 ln", "0", {.Hint = kUndefined}},
    {"1 +/- lg", "-1", {.Hint = kUndefined}},
    {"1 ln", "0"},
    {"1000 lg", "3"},
    {"1000 lg - 3 =", "0"},
    {"1 Exp ln", "1"},
    {"100000 Exp", "100000", {.Hint = kOverflow}},
    {"100000 +/- Exp", "0"},
    {"27 cbrt", "3"},
    {"27 cbrt - 3 =", "0"},
    {"8 +/- cbrt", "-2"},
    {"0 cbrt", "0"},
    {"2 x^2", "4"},
    {"3 +/- x^3", "-27"},
    {"10 x^y 2467 = x^2", "1.000000000000E+2467", {.Hint = kOverflow}},  // overflow: unchanged
    {"10 x^y 2467 = x^2 1", "1"},
    {"2 x^y 10 =", "1024"},
    {"2 +/- x^y 3 =", "-8"},
    {"2 +/- x^y 2 =", "4"},
    {"8 +/- x^y 0.5 =", "-8", {.Red = true}},  // a negative base needs a whole exponent
    {"0 x^y 0 =", "1"},
    {"0 x^y 1 +/- =", "0", {.Red = true}},
    {"0 x^y 2 =", "0"},
    {"10 x^y 4000 = * =", "1.000000000000E+4000", {.Red = true}},
    {"2 x^y x^y 3 =", "8"},  // the second x^y evaluates nothing
    {"2 + x^y 3 =", "8"},    // and replaces a pending +
    {"2 x^y 3 + 1 =", "9"},
    {"8 logxy 2 =", "3"},
    {"1000 logxy 10 = - 3 =", "0"},
    {"8 logxy 1 =", "8", {.Red = true}},
    {"8 logxy 0 =", "8", {.Red = true}},
    {"8 +/- logxy 2 =", "-8", {.Red = true}},
    {"pi", "3.14159265358979"},
    {"2 + pi =", "6.28318530717959"},  // pi is the first operand too
};
INSTANTIATE_TEST_SUITE_P(Powers, ScientificKeys, ::testing::ValuesIn(kPowers));

TEST(ScientificKeys, BinaryKeysShowNoSign) {
    EXPECT_EQ(RunKeys("2 x^y").Sign, "");
    EXPECT_EQ(RunKeys("2 + 3 logxy").Sign, "");
    EXPECT_EQ(RunKeys("2 + 3 logxy").Indicator, "5");
}

TEST(ScientificKeys, PiSetsEntryTextToItsGeneralForm) {
    RunOptions comma;
    comma.Sep = ',';
    EXPECT_EQ(RunSession("pi").Calc.Reg.EntryText, "3.14159265358979");
    EXPECT_EQ(RunSession("pi", comma).Calc.Reg.EntryText, "3,14159265358979");
}

TEST(ScientificKeys, AngleTokensSelectTheUnit) {
    EXPECT_EQ(RunSession("").Calc.Angle, AngleUnit::Radians);
    EXPECT_EQ(RunSession("Grad").Calc.Angle, AngleUnit::Grads);
    EXPECT_EQ(RunSession("Deg Cycle").Calc.Angle, AngleUnit::Cycles);
    EXPECT_EQ(RunSession("Cycle Rad").Calc.Angle, AngleUnit::Radians);
}

struct GuardCase {
    std::string Setup;
    std::vector<Key> Keys;
    Msg Hint = Msg::InvalidOperation;
};

// A fault, and a refused argument, leave every register, flag, the sign and the indicator; the
// hint says which it was.
TEST(ScientificFaults, LeaveRegistersFlagsAndIndicator) {
    const GuardCase cases[] = {
        {"Deg 2 + 90.", {Key::Tg, Key::Sec}},
        {"Deg 2 + 180.", {Key::Ctg, Key::Cosec}},
        {"Cycle 2 + 0.75", {Key::Tg, Key::Sec}},
        {"2 + 0.", {Key::Ctg, Key::Cosec, Key::Cth, Key::Cosech, Key::Ln, Key::Lg}},
        {"2 * 0.5", {Key::Arch, Key::Arcth}},
        {"2 - 1.", {Key::Arth, Key::Arcth}},
        {"2 - 3 +/-", {Key::Factorial, Key::Ln, Key::Lg, Key::Arch}},
        {"2 + 100000", {Key::Sh, Key::Ch, Key::Exp, Key::Factorial}, Msg::FloatOverflow},
        {"5 / 0 =", {Key::Cth, Key::Cosech, Key::Ln, Key::Ctg}},  // a red indicator stays red
        {"2 + 1.5", {Key::Arcsin, Key::Arccos}, Msg::NotAboveOne},
        {"2 + 0.", {Key::Arcctg}, Msg::NotZero},
    };
    for (const GuardCase& gc : cases) {
        for (Key k : gc.Keys) {
            SCOPED_TRACE(gc.Setup + " then " + std::string(TokenOfKey(k)));
            Session s = RunSession(gc.Setup);
            const Calculator before = s.Calc;
            Perform(s.Calc, s.Conv, Command::Press(k));
            const CalcRegisters &a = before.Reg, &b = s.Calc.Reg;
            EXPECT_EQ(b.CurValue, a.CurValue);
            EXPECT_EQ(b.AccValue, a.AccValue);
            EXPECT_EQ(b.ArgValue, a.ArgValue);
            EXPECT_EQ(b.ResValue, a.ResValue);
            EXPECT_EQ(b.OpCode, a.OpCode);
            EXPECT_EQ(b.EntryText, a.EntryText);
            EXPECT_EQ(b.DisplayText, a.DisplayText);
            EXPECT_EQ(b.Entering, a.Entering);
            EXPECT_EQ(b.PointEntered, a.PointEntered);
            EXPECT_EQ(b.OperandHeld, a.OperandHeld);
            EXPECT_EQ(b.CanEqual, a.CanEqual);
            EXPECT_EQ(s.Calc.IndicatorText, before.IndicatorText);
            EXPECT_EQ(s.Calc.SignText, before.SignText);
            EXPECT_EQ(s.Calc.Red, before.Red);
            EXPECT_EQ(s.Calc.Report.Hint, gc.Hint);
            EXPECT_EQ(s.Calc.Report.Guarded, gc.Hint == Msg::InvalidOperation || gc.Hint == Msg::FloatOverflow);
            EXPECT_EQ(s.Calc.Report.RaiseKeys, 0U);
        }
    }
}

// A function result ends typing and becomes the first operand (the steps after the result).
TEST(ScientificKeys, ResultEndsTypingAndIsTheFirstOperand) {
    const Session s = RunSession("2 + 2.5 x^2");
    const CalcRegisters& r = s.Calc.Reg;
    EXPECT_EQ(r.CurValue, 6.25L);
    EXPECT_EQ(r.AccValue, 6.25L);
    EXPECT_EQ(r.EntryText, "6.25");
    EXPECT_FALSE(r.Entering);
    EXPECT_FALSE(r.PointEntered);
    EXPECT_TRUE(r.OperandHeld);
    EXPECT_TRUE(r.CanEqual);
    EXPECT_EQ(r.OpCode, OpCodes::Add);
    EXPECT_EQ(s.Calc.IndicatorText, "6.25");
}

// ---- the constants ----------------------------------------------------------------------

// The extended value nearest to pi * mul / div, or to its reciprocal.
long double NearestPiRatio(unsigned long mul, unsigned long div, bool invert = false) {
    mpfr_t v;
    mpfr_init2(v, 256);
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_mul_ui(v, v, mul, MPFR_RNDN);
    mpfr_div_ui(v, v, div, MPFR_RNDN);
    if (invert) mpfr_ui_div(v, 1, v, MPFR_RNDN);
    const long double r = mpfr_get_ld(v, MPFR_RNDN);
    mpfr_clear(v);
    return r;
}

// The single-step conversions use the extended values nearest to the factors, except the
// grad factor, one unit in the last place below.
TEST(AngleConversion, UsesTheTableFactors) {
    EXPECT_EQ(MakeRadOnly(1, AngleUnit::Degrees), NearestPiRatio(1, 180));
    EXPECT_EQ(MakeRadOnly(1, AngleUnit::Grads), NearestPiRatio(1, 200));
    EXPECT_EQ(MakeRadOnly(1, AngleUnit::Cycles), NearestPiRatio(2, 1));
    EXPECT_EQ(MakeFromRad(1, AngleUnit::Degrees), NearestPiRatio(1, 180, true));
    EXPECT_EQ(MakeFromRad(1, AngleUnit::Grads), std::nextafter(NearestPiRatio(1, 200, true), 0.0L));
    EXPECT_EQ(MakeFromRad(sci::kPi, AngleUnit::Cycles), sci::kPi / NearestPiRatio(2, 1));
    EXPECT_EQ(MakeRadOnly(0.75L, AngleUnit::Radians), 0.75L);
    EXPECT_EQ(MakeFromRad(0.75L, AngleUnit::Radians), 0.75L);
    EXPECT_EQ(sci::kPi, NearestPiRatio(1, 1));
}

struct ExactCase {
    const char* What;
    MaybeValue Got;
    long double Want;
};

// Results whose true value is an extended number (or an exact tie between two) come out
// exactly, not a neighbour: the indicator's 15 digits would hide that.
TEST(ExactResults, AreNotANeighbour) {
    const ExactCase cases[] = {
        {"3^40", Power(3, 40), 12157665459056928801.0L},
        {"7^23, a tie to even", Power(7, 23), 27368747340080916344.0L},
        {"(-2)^-3", Power(-2, -3), -0.125L},
        {"(1/2)^100", Power(0.5L, 100), 0x1p-100L},
        {"log 1e27 base 10", LogXY(1e27L, 10), 27},
        {"log 1/1024 base 2", LogXY(0x1p-10L, 2), -10},
        {"lg 1e27", sci::Lg(1e27L), 27},
        {"cbrt -2^-300", sci::CubeRoot(-0x1p-300L), -0x1p-100L},
        {"cbrt 1860867 = 123^3", sci::CubeRoot(1860867), 123},
        {"cos 60 deg", sci::Cos(60, AngleUnit::Degrees), 0.5L},
        {"sin -150 deg", sci::Sin(-150, AngleUnit::Degrees), -0.5L},
        {"tg 50 grad", sci::Tg(50, AngleUnit::Grads), 1},
        {"ctg -0.125 cycle", sci::Ctg(-0.125L, AngleUnit::Cycles), -1},
        {"arccos -0.5 deg", sci::Arccos(-0.5L, AngleUnit::Degrees), 120},
        {"arcctg 1 grad", sci::Arcctg(1, AngleUnit::Grads), 50},
        // exact midpoints: a 65-bit cube through a rational exponent, a subnormal square
        {"(t^2)^1.5, a tie to even", Power(0x9.1edce87c31p+80L, 1.5L), 0xd.c5ac718e5a98bacp+121L},
        {"(m 2^-8223)^2 between subnormals", Power(0xa.0d1a1e5p-8195L, 2), 0xa.0d1a1e5p-8195L * 0xa.0d1a1e5p-8195L},
        {"2^-16446 between 0 and the smallest subnormal", Power(0x1p-768L, 2741.0L / 128), 0},
        // next to a midpoint: the part beyond the pair decides
        {"e^(2^-64) just above a tie", sci::Exp(0x1p-64L), 1 + 0x1p-63L},
        {"(1 - 2^-64)^0.5 just below a tie", Power(1 - 0x1p-64L, 0.5L), 1 - 0x1p-64L},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(c.Got.has_value());
        EXPECT_EQ(*c.Got, c.Want);
    }
}

// The bits of 2/pi behind the reduction of large radian arguments, word by word.
TEST(RadianReduction, TableHoldsTheBitsOfTwoOverPi) {
    mpfr_t f, w;
    mpfr_init2(f, wide::kTwoOverPiWords * 64 + 128);
    mpfr_init2(w, 64);
    mpfr_const_pi(f, MPFR_RNDN);
    mpfr_ui_div(f, 2, f, MPFR_RNDN);
    for (int j = 0; j < wide::kTwoOverPiWords; ++j) {
        mpfr_mul_2ui(f, f, 64, MPFR_RNDN);
        mpfr_floor(w, f);
        mpfr_sub(f, f, w, MPFR_RNDN);
        mpz_t z;
        mpz_init(z);
        mpfr_get_z(z, w, MPFR_RNDZ);
        const std::uint64_t hi = mpz_getlimbn(z, 0);
        mpz_clear(z);
        ASSERT_EQ(wide::kTwoOverPiBits[j], hi) << "word " << j;
    }
    mpfr_clears(f, w, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace
