// Entry and arithmetic keys as token lines: keys -> indicator, sign, colour, hint.
#include <string>

#include <gtest/gtest.h>

#include "key_runner.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

constexpr const char* kDivZero = "It is impossible to divide into a zero!";
constexpr const char* kNegRoot = "It is impossible to take a square root from a negative number!";
constexpr const char* kOverflow = "Floating point overflow";

struct KeyCase {
    const char* Keys;
    const char* Indicator;
    const char* Sign = nullptr;  // not checked when null
    bool Red = false;
    const char* Hint = "";
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << '"' << c.Keys << '"'; }

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, ShowWhatTheyShould) {
    const KeyCase& c = GetParam();
    const Shown s = RunKeys(c.Keys);
    EXPECT_EQ(s.Indicator, c.Indicator);
    if (c.Sign) {
        EXPECT_EQ(s.Sign, c.Sign);
    }
    EXPECT_EQ(s.Red, c.Red);
    EXPECT_EQ(s.Hint, c.Hint);
}

const KeyCase kEntry[] = {
    {"0 0", "0"},
    {"0 5", "5"},
    {".", "0."},
    {". .", "0."},
    {"1 .", "1"},
    {"1 . 5", "1.5"},
    {"0.00000000000000000000", "0.00000000000000000"},  // the indicator stops at 19 characters
    {"0.00000000000000000000 7", "7.000000000000E-21"},
    {"12.5 BACK", "12."},
    {"12.5 BACK BACK", "12"},
    {"12.5 BACK BACK . 3", "12.3"},  // the separator may be typed again
    {"0.000 BACK", "0.00"},
    {"5 BACK", "0"},
    {"5 +/- BACK", "0"},
    {"5 +/- 3", "-53"},
    {"0 +/-", "0"},
    {"5 / 2 = +/-", "-2.5"},
    {"5 / 2 = +/- 3", "3"},  // the sign of a result does not start typing
    {"2 + 5 CE 3 =", "5"},
    {"2 + 3 C", "0", "="},
    {"2 + 3 C =", "0", "="},
    {"12 . +/- 5", "-12.5"},  // the sign key negates the typed text
    {"1234567890123456789 +/- 5", "-1.234567890123E+19"},
    {"1234567890123456.5 BACK", "1.234567890123E+15"},  // the exponent form stays whole
    {"1 paste:3.5 . 2", "3.52"},  // a pasted separator refuses a second one
    {"paste:abc", "0"},
    {"paste:3.5 2 . 5", "2.5"},  // pasted while idle: the next number takes its separator
    {"paste:3.5 .", "0."},
    {"1 paste:+5 +/-", "-5"},  // a pasted plus sign is a sign too
    {"1 paste:+5 BACK", "0"},
    {"1 paste:. BACK . 5", "0.5"},  // emptied by Backspace, the next number takes a separator
    {"5 / 0 = +/-", "0", nullptr, true, ""},
    {"5 / 0 = .", "0.", nullptr, true, ""},
    {"5 / 0 = BACK", "0", nullptr, true, ""},
    {"5 / 0 = 1", "1"},
    {"5 / 0 = CE", "0"},
};
INSTANTIATE_TEST_SUITE_P(Entry, Keys, ::testing::ValuesIn(kEntry));

const KeyCase kArithmetic[] = {
    {"2 + 3 * 4 =", "20", "\u00D7"},
    {"2 + + 3 =", "5"},
    {"2 + * 3 =", "6"},
    {"2 * 3 =", "6"},
    {"2 * 3 = =", "18"},
    {"2 * 3 = = =", "54"},
    {"2 + 3 = 7 =", "8"},
    {"2 + 3 = 7 + 1 =", "8"},
    {"=", "0"},
    {"CE =", "0"},
    {"5 / 0 =", "0", "\u00F7", true, kDivZero},
    {"5 / 0 = + 2 =", "2"},
    {"200 + 5 %", "210", "="},
    {"200 - 5 %", "190"},
    {"200 * 5 %", "10"},
    {"200 / 5 %", "4000"},
    {"200 + 5 % =", "210"},
    {"200 + 5 % % ", "210"},
    {"2 + 3 = 7 %", "5"},
    {"%", "0"},
    {"5 / 0 %", "0", "=", true, kDivZero},
    {"5 / paste:3.6e-4951 %", "0", "=", true, kDivZero},  // the smallest subnormal is zero
    {"9 sqrt", "3"},
    {"9 +/- sqrt", "-9", nullptr, false, kNegRoot},
    {"0 sqrt", "0"},
    {"9 sqrt 2.5", "2.5"},
    {"0 1/x", "0", nullptr, false, kDivZero},
    {"4 1/x", "0.25"},
    {"2 + 9 sqrt =", "3"},
    {"2 + 4 1/x =", "2"},
    {"1.5 - 1.5 =", "0"},
    {"0.9 - 0.2 - 0.7 =", "0"},
    {"1 / 3 =", "0.333333333333333"},
    {"paste:1e4000 * =", "1.000000000000E+4000", nullptr, true, ""},  // overflow: the first operand
    {"paste:1e4000 / paste:1e-4000 =", "1.000000000000E-4000", nullptr, true, ""},  // the divisor
    {"paste:1e4000 * paste:1e4000 %", "1.000000000000E+4000", "=", true, ""},
    {"paste:1e-4940 1/x", "0.000000000000E+0", nullptr, false, kOverflow},
    {"paste:1e-4000 * paste:1e-4000 =", "0"},  // underflow is no fault
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, Keys, ::testing::ValuesIn(kArithmetic));

TEST(EntryRegisters, TypingKeepsTextAndValueTogether) {
    Session s = RunSession("0 5");
    EXPECT_EQ(s.Calc.Reg.EntryText, "05");
    s = RunSession("0.00000000000000000000");
    EXPECT_EQ(s.Calc.Reg.EntryText.size(), 22u);  // the text keeps growing past the indicator
    s = RunSession("5 BACK");
    EXPECT_EQ(s.Calc.Reg.EntryText, "");
    EXPECT_FALSE(s.Calc.Reg.Entering);
    EXPECT_FALSE(s.Calc.Reg.OperandHeld);
    s = RunSession("12 . +/- 5");
    EXPECT_EQ(s.Calc.Reg.EntryText, "-12.5");
    EXPECT_EQ(s.Calc.Reg.CurValue, -12.5L);
}

TEST(EntryRegisters, ANumberBeyondTheRangeRefusesTheDigit) {
    const std::string big(4933, '1');  // 1.1e4932 fits; one more digit does not
    Session s = RunSession(big);
    const std::string before = s.Calc.Reg.EntryText;
    const long double value = s.Calc.Reg.CurValue;
    ASSERT_EQ(before.size(), 4933u);
    Perform(s.Calc, s.Conv, Command::Press(Key::D1));
    EXPECT_EQ(s.Calc.Reg.EntryText, before);
    EXPECT_EQ(s.Calc.Reg.CurValue, value);
    EXPECT_EQ(s.Calc.Report.Hint, Msg::FloatOverflow);
}

TEST(EntryRegisters, ReciprocalOverflowLeavesTheRest) {
    Session s = RunSession("2 + paste:1e-4940");
    s.Calc.Reg.Entering = true;
    Perform(s.Calc, s.Conv, Command::Press(Key::Inv));
    EXPECT_EQ(s.Calc.Report.Hint, Msg::FloatOverflow);
    EXPECT_TRUE(s.Calc.Reg.CanEqual);
    EXPECT_TRUE(s.Calc.Reg.Entering);
    EXPECT_TRUE(s.Calc.Reg.OperandHeld);
    EXPECT_EQ(s.Calc.Reg.ResValue, s.Calc.Reg.CurValue);
}

TEST(OperationState, PercentBlocksEqualsUntilAnOperation) {
    Session s = RunSession("200 + 5 %");
    EXPECT_FALSE(s.Calc.Reg.CanEqual);
    EXPECT_EQ(s.Calc.Reg.OpCode, OpNone);
    s = RunSession("200 + 5 % + 10 =");
    EXPECT_EQ(s.Calc.IndicatorText, "220");
}

TEST(OperationState, ErrorsRaiseTheOperationKeys) {
    Session s = RunSession("5 / 0");
    Perform(s.Calc, s.Conv, Command::Press(Key::Eq));
    const std::uint32_t raised = s.Calc.Report.RaiseKeys;
    for (Key k : {Key::Eq, Key::Minus, Key::Plus, Key::Mul, Key::Div, Key::MPlus, Key::MMinus})
        EXPECT_TRUE(raised & KeyBit(k));
    s = RunSession("9 +/-");
    Perform(s.Calc, s.Conv, Command::Press(Key::Sqrt));
    EXPECT_EQ(s.Calc.Report.RaiseKeys, KeyBit(Key::Sqrt));
}

// A hint, raised keys and a list change belong to the command that made them: every kind of
// command starts from an empty report, so the window never shows a stale hint again.
TEST(OperationState, EveryCommandStartsFromAnEmptyReport) {
    const Command next[] = {Command::Press(Key::D1), Command::Paste("7"), Command::Paste("abc"),
                            Command::StatLine("2"), Command::ConvertUp(), Command::ConvertDown()};
    for (const char* before : {"5 / 0 =", "C"}) {
        for (const Command& cmd : next) {
            Session s = RunSession(before);
            ASSERT_TRUE(s.Calc.Report.Hint == Msg::DivZero || s.Calc.Report.StatListChanged);
            Perform(s.Calc, s.Conv, cmd);
            const int kind = static_cast<int>(cmd.Type);
            EXPECT_EQ(s.Calc.Report.Hint, Msg::None) << before << " then " << kind;
            EXPECT_EQ(s.Calc.Report.RaiseKeys, 0u) << before << " then " << kind;
            EXPECT_EQ(s.Calc.Report.StatListChanged, cmd.Type == Command::Kind::StatLine) << before << " then " << kind;
        }
    }
}

TEST(Grouping, CommaSeparatorAndSpaceGroups) {
    RunOptions o;
    o.Sep = ',';
    o.GroupSep = " ";
    o.Grouping = true;
    EXPECT_EQ(RunKeys("1234567,5", o).Indicator, "1 234 567,5");
    EXPECT_EQ(RunKeys("1234567,5 BACK", o).Indicator, "1 234 567,");
    EXPECT_EQ(RunKeys("1 / 4 =", o).Indicator, "0,25");
}

}  // namespace
