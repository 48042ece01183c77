// SPDX-License-Identifier: GPL-3.0-or-later
// Entry and arithmetic keys as token lines: keys -> indicator, sign, colour, hint.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "entry.h"
#include "key_actions.h"
#include "key_cases.h"
#include "key_table.h"
#include "key_tokens.h"
#include "memory.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

constexpr const char* kDivZero = "It is impossible to divide into a zero!";
constexpr const char* kNegRoot = "It is impossible to take a square root from a negative number!";
constexpr const char* kOverflow = "Floating point overflow";

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, ShowWhatTheyShould) {
    CheckSteps(GetParam());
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
    {"2 + 3 C", "0", {.Sign = "="}},
    {"2 + 3 C =", "0", {.Sign = "="}},
    {"12 . +/- 5", "-12.5"},  // the sign key negates the typed text
    {"1234567890123456789 +/- 5", "-1.234567890123E+19"},
    {"1234567890123456.5 BACK", "1.234567890123E+15"},  // the exponent form stays whole
    {"1 paste:3.5 . 2", "3.52"},  // a pasted separator refuses a second one
    {"paste:abc", "0", {.Hint = "The clipboard holds no number!"}},
    {"paste:3.5 2 . 5", "2.5"},  // pasted while idle: the next number takes its separator
    {"paste:3.5 .", "0."},
    {"1 paste:+5 +/-", "-5"},  // a pasted plus sign is a sign too
    {"1 paste:+5 BACK", "0"},
    {"1 paste:. BACK . 5", "0.5"},  // emptied by Backspace, the next number takes a separator
    // A pasted text the indicator could not show as the number held becomes its general form.
    {"paste:000000000000000012.5", "12.5"},
    {"paste:000000000000000012.5 * 2 =", "25"},
    {"paste:0000000000001234.5678", "1234.5678"},
    {"paste:-12345678.12345678", "-12345678.12345678"},  // 18 characters are kept as pasted
    {"paste:-123456789.12345678", "-123456789.123457"},
    {"paste:1.5e3", "1500"},
    {"1 paste:1.5e3 5", "15005"},  // typing goes on from a general form that holds the value
    {"1 paste:1.2345678901234567e3 5", "5"},  // one that does not is held as a result
    {"1 paste:878.46171262E-38 1", "1"},  // so is an exponent form: a digit would join the exponent
    {"1 paste:4.62185431e-32 5 + 1 =", "6"},
    {"1 paste:0.000012300000000000000 5", "5"},  // its general form 1.23E-5 is one too
    {"2 + 3 paste:1.2345678901234567e3 =", "1236.56789012346"},
    {"1 paste:.5 . 2", "0.52"},     // ".5" is held as "0.5", whose separator refuses another
    {"5 / 0 = +/-", "0", {.Red = true}},
    {"5 / 0 = .", "0.", {.Red = true}},
    {"5 / 0 = BACK", "0", {.Red = true}},
    {"5 / 0 = 1", "1"},
    {"5 / 0 = CE", "0"},
};
INSTANTIATE_TEST_SUITE_P(Entry, Keys, ::testing::ValuesIn(kEntry));

const KeyCase kArithmetic[] = {
    {"2 + 3 * 4 =", "20", {.Sign = "\u00D7"}},
    {"2 + + 3 =", "5"},
    {"2 + * 3 =", "6"},
    {"2 * 3 =", "6"},
    {"2 * 3 = =", "18"},
    {"2 * 3 = = =", "54"},
    {"2 + 3 = 7 =", "8"},
    {"2 + 3 = 7 + 1 =", "8"},
    {"=", "0"},
    {"CE =", "0"},
    {"5 / 0 =", "0", {.Sign = "\u00F7", .Red = true, .Hint = kDivZero}},
    {"5 / 0 = + 2 =", "2"},
    {"200 + 5 %", "210", {.Sign = "="}},
    {"200 - 5 %", "190"},
    {"200 * 5 %", "10"},
    {"200 / 5 %", "4000"},
    {"200 + 5 % =", "210"},
    {"200 + 5 % % ", "210"},
    {"2 + 3 = 7 %", "5"},
    {"%", "0"},
    {"5 / 0 %", "0", {.Sign = "=", .Red = true, .Hint = kDivZero}},
    {"5 / paste:3.6e-4951 %", "0", {.Sign = "=", .Red = true, .Hint = kDivZero}},  // the smallest subnormal is zero
    {"9 sqrt", "3"},
    {"9 +/- sqrt", "-9", {.Hint = kNegRoot}},
    {"0 sqrt", "0"},
    {"9 sqrt 2.5", "2.5"},
    {"0 1/x", "0", {.Hint = kDivZero}},
    {"4 1/x", "0.25"},
    {"2 + 9 sqrt =", "3"},
    {"2 + 4 1/x =", "2"},
    {"1.5 - 1.5 =", "0"},
    {"0.9 - 0.2 - 0.7 =", "0"},
    {"1 / 3 =", "0.333333333333333"},
    {"paste:1e4000 * =", "1.000000000000E+4000", {.Red = true}},  // overflow: the first operand
    {"paste:1e4000 / paste:1e-4000 =", "1.000000000000E-4000", {.Red = true}},  // the divisor
    {"paste:1e4000 * paste:1e4000 %", "1.000000000000E+4000", {.Sign = "=", .Red = true}},
    {"paste:1e-4940 1/x", "0.000000000000E+0", {.Hint = kOverflow}},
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

// Each entry step says whether it took the key; one that refused it changed no register and
// not the indicator.
TEST(EntryRegisters, EachEntryStepSaysWhetherItTookTheKey) {
    const std::string big(4933, '1');  // one more digit is beyond the range
    struct Case {
        std::string Before;
        bool (*Step)(Calculator&);
        bool Taken;
    };
    const auto digit1 = [](Calculator& c) { return Special_Click(c, 1); };
    const Case cases[] = {
        {"", digit1, true},
        {big, digit1, false},
        {"", TrySeparator, true},
        {"1.5", TrySeparator, false},  // a second separator
        {"1 paste:3.5", TrySeparator, false},
        {"12", TryBack, true},
        {"2 + 3 =", TryBack, false},  // nothing typed
        {"", TryBack, false},
        {"5", TrySign, true},
        {"2 + 3 =", TrySign, true},  // negates the result
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before.size() > 40 ? "a 4933-digit number" : c.Before);
        Session s = RunSession(c.Before);
        const CalcRegisters before = s.Calc.Reg;
        const std::string shown = s.Calc.IndicatorText;
        EXPECT_EQ(c.Step(s.Calc), c.Taken);
        if (c.Taken) continue;
        const CalcRegisters& after = s.Calc.Reg;
        EXPECT_EQ(after.EntryText, before.EntryText);
        EXPECT_EQ(after.CurValue, before.CurValue);
        EXPECT_EQ(after.Entering, before.Entering);
        EXPECT_EQ(after.PointEntered, before.PointEntered);
        EXPECT_EQ(after.OperandHeld, before.OperandHeld);
        EXPECT_EQ(s.Calc.IndicatorText, shown);
    }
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
    EXPECT_EQ(s.Calc.Reg.OpCode, OpCodes::None);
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
    const std::string edit[] = {"3", "4"};
    // An edit of the list comes from the window's list, which shows it already: no change to report.
    const Command next[] = {Command::Press(Key::D1), Command::Paste("7"),       Command::Paste("abc"),
                            Command::StatLine("2"),  Command::StatEdit(0, 1, edit), Command::ConvertUp(),
                            Command::ConvertDown()};
    for (const char* before : {"5 / 0 =", "C"}) {
        for (const Command& cmd : next) {
            Session s = RunSession(before);
            ASSERT_TRUE(s.Calc.Report.Hint == Msg::DivZero || s.Calc.Report.StatListChanged);
            Perform(s.Calc, s.Conv, cmd);
            const int kind = static_cast<int>(cmd.Type);
            // Only the refused paste has a hint of its own.
            const bool refused = cmd.Type == Command::Kind::Paste && cmd.Text == "abc";
            EXPECT_EQ(s.Calc.Report.Hint, refused ? Msg::NoNumberPasted : Msg::None) << before << " then " << kind;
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

// Grouping switched on a state shows it as the keys would have with the new grouping from the
// start: typing, a typed or shown separator, typed zeros, results, red digits and memory.
TEST(Grouping, SwitchedOnAStateShowsWhatTheKeysWouldHave) {
    const char* const kStates[] = {
        "1234567", "1234567.80", "1234567 +/-",
        "12345.6 BACK", "paste:-1234.5 BACK",  // the separator shown after the digits
        "12345.",                              // typed, not yet shown
        "0.000", "0.0000000000000000000000", "0.000000000000000000 BACK",  // typed zeros, cut at 19
        "paste:-0.00", "paste:-0.5 BACK", "paste:0.000 0",
        "0.5 BACK BACK 12345678901234567",     // typing in the exponent form
        "1 / 3 =", "1234567 * 1000000000 =", "2 sqrt",
        "1234567 x^y 99999 =",                 // overflow: red digits
        "7 / 0 =", "1234567 +/- sqrt",         // error hints
        "1234567 M+ 89 M+ 5",
    };
    for (const char* keys : kStates) {
        for (const bool on : {true, false}) {
            Session s = RunSession(keys, {.Grouping = !on});
            s.Calc.Format.ThouSepOn = on;
            RefreshIndicators(s.Calc);
            const Shown want = RunKeys(keys, {.Grouping = on});
            const Shown got = Show(s);
            EXPECT_EQ(got.Indicator, want.Indicator) << keys << (on ? " grouped" : " ungrouped");
            EXPECT_EQ(got.Memory, want.Memory) << keys;
            EXPECT_EQ(got.Red, want.Red) << keys;
        }
    }
}

// The sanitizer build cannot check this at compile time.
TEST(KeyRows, EveryFunctionKeyCarriesItsFunction) { EXPECT_TRUE(key_actions::FunctionsInPlace()); }

// The lookups take the first row that matches: a token, control name, typed character or
// keyboard key claimed by two rows would silently press the first of them.
TEST(KeyRows, NoTwoRowsShareATokenNameOrKeyboardKey) {
    std::set<std::string_view> tokens, names;
    std::set<char> typed, letters, ctrl;
    std::set<NamedKey> named;
    for (const KeyRow& r : KeyRows()) {
        SCOPED_TRACE(std::string(r.Name));
        EXPECT_FALSE(r.Tokens[0].empty());
        for (std::string_view t : r.Tokens)
            if (!t.empty()) {
                EXPECT_TRUE(tokens.insert(t).second) << t;
            }
        EXPECT_TRUE(names.insert(r.Name).second);
        for (char ch : r.Typed) EXPECT_TRUE(typed.insert(ch).second) << ch;
        if (r.Letter) {
            EXPECT_TRUE(letters.insert(r.Letter).second) << r.Letter;
        }
        if (r.Ctrl) {
            EXPECT_TRUE(ctrl.insert(r.Ctrl).second) << r.Ctrl;
        }
        if (r.Named != NamedKey::None) {
            EXPECT_TRUE(named.insert(r.Named).second);
        }
        // A key shows a caption or a picture, never neither.
        EXPECT_NE(r.Caption.empty(), r.Picture == KeyPicture::None);
        // Every key has a hint; a spoken name of its own only where the caption cannot say it.
        EXPECT_NE(r.Hint, TextId::None);
        if (r.Spoken != TextId::None) {
            EXPECT_FALSE(Text(r.Spoken, Lang::English).empty());
            EXPECT_FALSE(Text(r.Spoken, Lang::Russian).empty());
        }
    }
}

TEST(KeyRows, EveryKeyIsFoundAgainByItsTokenAndName) {
    for (const KeyRow& r : KeyRows()) {
        EXPECT_EQ(KeyFromName(r.Name), r.K) << r.Name;
        if (r.K <= Key::Sep) continue;  // typed character by character
        for (std::string_view t : r.Tokens)
            if (!t.empty()) {
                EXPECT_EQ(KeyFromToken(t), r.K) << t;
            }
        EXPECT_EQ(TokenOfKey(r.K), r.Tokens[0]);
    }
    EXPECT_FALSE(KeyFromToken("5"));
    EXPECT_FALSE(KeyFromToken("."));
    EXPECT_FALSE(KeyFromName("pnM11"));
}

// What the window's keyboard and a typed line such as "2+3*4=" press.
TEST(KeyRows, KeyboardKeys) {
    const std::pair<char, Key> typed[] = {{'2', Key::D2}, {'+', Key::Plus}, {'*', Key::Mul}, {'=', Key::Eq},
                                          {',', Key::Sep}, {'.', Key::Sep}, {'@', Key::Sqrt}, {'s', Key::Sign},
                                          {'S', Key::Sign}, {'%', Key::Percent}, {'/', Key::Div}, {'-', Key::Minus}};
    for (const auto& [ch, k] : typed) EXPECT_EQ(KeyFromTyped(ch), k) << ch;
    for (char ch : {'r', 'c', 'x', ' ', '\0', '^'}) EXPECT_FALSE(KeyFromTyped(ch)) << ch;
    EXPECT_EQ(KeyFromNamed(NamedKey::Backspace), Key::Back);
    EXPECT_EQ(KeyFromNamed(NamedKey::Enter), Key::Eq);
    EXPECT_EQ(KeyFromNamed(NamedKey::Escape), Key::C);
    EXPECT_EQ(KeyFromNamed(NamedKey::Delete), Key::CE);
    EXPECT_FALSE(KeyFromNamed(NamedKey::None));
    // R alone is 1/x, with Ctrl it recalls; C, M and P act only with Ctrl.
    EXPECT_EQ(KeyFromLetter('R', false), Key::Inv);
    EXPECT_EQ(KeyFromLetter('R', true), Key::MR);
    EXPECT_EQ(KeyFromLetter('C', true), Key::MC);
    EXPECT_EQ(KeyFromLetter('M', true), Key::MMinus);
    EXPECT_EQ(KeyFromLetter('P', true), Key::MPlus);
    for (char letter : {'C', 'M', 'P', 'S'}) EXPECT_FALSE(KeyFromLetter(letter, false)) << letter;
    EXPECT_FALSE(KeyFromLetter(0, true));
}

}  // namespace
