// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo: each step taken back restores exactly the state before it, each step brought
// again the state after it, across keys, pastes, list lines and edits, memory and conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "key_runner.h"
#include "memory.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

// Everything a step may change, long doubles by their bits, as one comparable text.
std::string StateOf(const Session& s) {
    const Calculator& c = s.Calc;
    std::ostringstream o;
    const auto v = [&o](long double x) {
        unsigned char b[10] = {};
        std::memcpy(b, &x, sizeof b < sizeof x ? sizeof b : sizeof x);
        for (unsigned char ch : b) o << static_cast<int>(ch) << '.';
        o << ' ';
    };
    const CalcRegisters& r = c.Reg;
    v(r.CurValue), v(r.AccValue), v(r.ArgValue), v(r.ResValue);
    o << static_cast<int>(r.OpCode) << " [" << r.EntryText << "] [" << r.DisplayText << "] " << r.Entering
      << r.PointEntered << r.OperandHeld << r.CanEqual << '\n';
    o << c.IndicatorText << ' ' << c.SignText << ' ' << c.Red << '\n';
    for (long double m : c.Mem.MemCells) v(m);
    o << static_cast<int>(c.Mem.MemIndex) << ' ';
    v(c.Mem.MemValue);
    o << c.Mem.MemText << ' ' << c.Mem.MemDisplayText << ' ' << c.Mem.MemIndShown << '\n';
    o << static_cast<int>(c.Angle) << ' ';
    v(s.Conv.ConvFactor), v(s.Conv.BaseValue);
    o << s.Conv.UnitIndex << "\nlist[" << c.StatLines.Text() << "]";
    return o.str();
}

class EveryStep : public ::testing::TestWithParam<const char*> {};

// Undo walks back through every state the steps went through, to the start; redo walks
// forward through the same states; an undo or redo with nothing left changes nothing.
TEST_P(EveryStep, UndoAndRedoRetraceTheStates) {
    Session s = StartedSession();
    std::vector<std::string> states{StateOf(s)};  // the state after each step
    std::istringstream in{GetParam()};
    for (std::string token; in >> token;) {
        const auto actions = ParseToken(token);
        ASSERT_TRUE(actions) << token;
        for (const Action& a : *actions) {
            Apply(s, a);
            const std::size_t steps = s.Steps.UndoCount();
            if (steps == states.size()) states.push_back(StateOf(s));
            ASSERT_EQ(steps + 1, states.size()) << "one action makes one step at most: " << token;
            ASSERT_EQ(StateOf(s), states.back()) << "a change with no step: " << token;
        }
    }
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        RunOn(s, "undo");
        ASSERT_EQ(StateOf(s), states[i]) << "after undoing down to state " << i;
    }
    RunOn(s, "undo");
    EXPECT_EQ(StateOf(s), states.front());
    for (std::size_t i = 1; i < states.size(); ++i) {
        RunOn(s, "redo");
        ASSERT_EQ(StateOf(s), states[i]) << "after redoing up to state " << i;
    }
    RunOn(s, "redo");
    EXPECT_EQ(StateOf(s), states.back());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, EveryStep,
    ::testing::Values(
        "12 + 3 * 4 = = sqrt 1/x +/- BACK CE",
        "1.5 BACK BACK 7 / 0 = C 2",                       // an error, then C
        "135.5 M+ MC 3 M+ M2 4 M- M10 MR",                  // Ctrl+C is MC: undo gives the total back
        "Deg 30 sin Rad pi cos Grad Cycle 2 x^y 8 = 100 logxy 10 =",
        "2 StatEnter 4 StatEnter stat:7 stat:x N Mean C stat:1 Sum",  // C empties the list
        "paste:1E4000 * paste:1E4000 = paste:nonsense paste:-2.5",
        "100 conv:0:0:1 conv:0:1:0 5 M+"),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

struct BranchCase {
    const char* Keys;
    const char* Indicator;
    std::size_t Redo;
};

void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.Keys; }

class Branches : public ::testing::TestWithParam<BranchCase> {};

// A new step after an undo drops what could be redone; a key that changes nothing keeps it.
TEST_P(Branches, NewStepEndsTheRedo) {
    const Session s = RunSession(GetParam().Keys);
    EXPECT_EQ(s.Calc.IndicatorText, GetParam().Indicator);
    EXPECT_EQ(s.Steps.RedoCount(), GetParam().Redo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Branches,
    ::testing::Values(BranchCase{"1 2 3 undo undo", "1", 2},
                      BranchCase{"1 2 3 undo undo 9", "19", 0},           // typing after undo: a new branch
                      BranchCase{"1 2 3 undo undo 9 redo", "19", 0},
                      BranchCase{"1 2 3 undo undo =", "1", 2},            // "=" with nothing pending changes nothing
                      BranchCase{"1 2 3 undo undo undo undo undo", "0", 3},
                      BranchCase{"1 + 2 = undo undo redo", "2", 1}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

struct FormatCase {
    const char* Keys;  // "group+" and "group-" switch the grouping as the preferences do
    const char* Indicator;
    const char* Memory;
    bool Red = false;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.Keys; }

class FormatSwitched : public ::testing::TestWithParam<FormatCase> {};

// A state put back by an undo or redo is shown with the grouping now in force, whatever it was
// shown with when the step was taken.
TEST_P(FormatSwitched, UndoAndRedoShowTheGroupingInForce) {
    Session s = StartedSession();
    std::istringstream in{GetParam().Keys};
    for (std::string token; in >> token;) {
        if (token == "group+" || token == "group-") {
            s.Calc.Format.ThouSepOn = token == "group+";
            RefreshIndicators(s.Calc);
        } else {
            RunOn(s, token);
        }
    }
    EXPECT_EQ(s.Calc.IndicatorText, GetParam().Indicator);
    EXPECT_EQ(s.Calc.Mem.MemDisplayText, GetParam().Memory);
    EXPECT_EQ(s.Calc.Red, GetParam().Red);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatSwitched,
    ::testing::Values(FormatCase{"1234567 group+ undo", "123,456", "0"},
                      FormatCase{"1234567 group+ undo redo", "1,234,567", "0"},
                      FormatCase{"group+ 1234567 group- undo", "123456", "0"},
                      FormatCase{"12345.6 BACK 7 group+ undo", "12,345.", "0"},   // the separator shown
                      FormatCase{"12345.6 BACK group+ undo redo", "12,345.", "0"},
                      FormatCase{"12345. group+ undo redo", "12,345", "0"},        // typed, not yet shown
                      FormatCase{"1234.5 BACK BACK group+ undo", "1,234.", "0"},
                      FormatCase{"0.00 group+ undo", "0.0", "0"},
                      FormatCase{"1234567 x^y 99999 = 5 group+ undo", "1,234,567", "0", true},  // overflow: red
                      FormatCase{"1234567 x^y 99999 = group+ undo redo", "1,234,567", "0", true},
                      FormatCase{"1234567 M+ 89 M+ group+ undo", "89", "1,234,567"},
                      FormatCase{"1234567 M+ MC group+ undo", "1,234,567", "1,234,567"},
                      FormatCase{"1234567 M+ group+ undo undo redo", "1,234,567", "0"},
                      FormatCase{"group+ 1234567 M+ group- MC undo", "1234567", "1234567"},
                      // steps taken with two formats, put back with a third
                      FormatCase{"12345 group+ 6 group- 7 group+ undo", "123,456", "0"},
                      FormatCase{"12345 group+ 6 group- 7 group+ undo undo", "12,345", "0"},
                      FormatCase{"12345 group+ 6 group- 7 group+ undo undo redo redo", "1,234,567", "0"},
                      // a new branch after the switch
                      FormatCase{"12345 6 group+ undo 9 undo", "12,345", "0"},
                      FormatCase{"12345 6 group+ undo 9 group- undo redo", "123459", "0"},
                      // the undone steps' formats go with them
                      FormatCase{"paste:1111 group+ paste:2222 group- paste:3333 undo undo undo paste:4444 paste:5555 group+ undo",
                                 "4,444", "0"}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// Past the limit the oldest steps and the formats they were made with go; the rest still show
// in the format now in force.
TEST(FormatSwitched, StepsBeyondTheLimitKeepTheirFormat) {
    Session s = StartedSession();
    s.Steps = History(100);
    for (int i = 0; i < 150; ++i) {
        s.Calc.Format.ThouSepOn = i % 2 == 0;
        RefreshIndicators(s.Calc);
        RunOn(s, "1000 +");
    }
    s.Calc.Format.ThouSepOn = true;
    RefreshIndicators(s.Calc);
    const std::size_t kept = s.Steps.UndoCount();
    for (std::size_t i = 0; i < kept; ++i) {
        RunOn(s, "undo");
        Calculator now = s.Calc;
        RefreshIndicators(now);
        ASSERT_EQ(s.Calc.IndicatorText, now.IndicatorText) << "after " << i + 1 << " undos";
    }
    for (std::size_t i = 0; i < kept; ++i) RunOn(s, "redo");
    EXPECT_EQ(s.Calc.IndicatorText, "150,000");
}

// The tape writes nothing for an undo and keeps the undone step; a redo writes the step again.
TEST(HistoryTape, UndoWritesNothingRedoWritesAgain) {
    const Session s = RunSession("9 sqrt M+ undo undo redo");
    const std::vector<std::string> lines(s.Tape.Lines.begin(), s.Tape.Lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"\u221A9 = 3", "M1 + 3 = 3", "\u221A9 = 3"}));
}

// A key typed into the list joins the edit it made: one undo takes both back.
TEST(HistoryJoin, JoinedStepsGoBackTogether) {
    Session s = StartedSession();
    const std::string before = StateOf(s);
    RunOn(s, "5");
    s.Steps.JoinNext();
    RunOn(s, "stat:5");
    EXPECT_EQ(s.Steps.UndoCount(), 2u);
    RunOn(s, "undo");
    EXPECT_EQ(StateOf(s), before);
    RunOn(s, "redo");
    EXPECT_EQ(s.Calc.StatLines.Text(), "5\n");
    EXPECT_EQ(s.Calc.IndicatorText, "5");
    // A key that changed nothing leaves nothing to join: the next step stands alone.
    RunOn(s, "M1");
    s.Steps.JoinNext();
    RunOn(s, "stat:6");
    RunOn(s, "undo");
    EXPECT_EQ(s.Calc.StatLines.Text(), "5\n");
    EXPECT_EQ(s.Calc.IndicatorText, "5");
}

// Past the limit the oldest steps go, never fewer than the limit kept.
TEST(HistoryLimit, KeepsTheNewestSteps) {
    Session s = StartedSession();
    s.Steps = History(100);
    for (int i = 0; i < 150; ++i) RunOn(s, "1 +");
    EXPECT_GE(s.Steps.UndoCount(), 100u);
    const std::size_t kept = s.Steps.UndoCount();
    for (std::size_t i = 0; i < kept; ++i) RunOn(s, "undo");
    EXPECT_EQ(s.Steps.UndoCount(), 0u);
    // What is left is the state before the oldest step kept: a chain of "1 +" half way.
    EXPECT_NE(s.Calc.IndicatorText, "0");
    for (std::size_t i = 0; i < kept; ++i) RunOn(s, "redo");
    EXPECT_EQ(s.Calc.IndicatorText, "150");
}

// Paragraphs [first, first + removed) of the list before become [first, first + added) after:
// what the window replaces in its list control.
void ExpectReportedChange(const std::vector<std::string>& before, const Calculator& c) {
    ASSERT_TRUE(c.Report.ListReplaced);
    const KeyReport& r = c.Report;
    ASSERT_LE(r.ListFirst + r.ListRemoved, before.size());
    std::vector<std::string> shown(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(r.ListFirst));
    const std::vector<std::string> added = c.StatLines.Paragraphs(r.ListFirst, r.ListAdded);
    shown.insert(shown.end(), added.begin(), added.end());
    shown.insert(shown.end(), before.begin() + static_cast<std::ptrdiff_t>(r.ListFirst + r.ListRemoved), before.end());
    EXPECT_EQ(shown, c.StatLines.Paragraphs(0, c.StatLines.ParagraphCount()));
}

// Edits made in the list control, appended lines and C, each undone and redone, with the report
// telling the window which paragraphs to show anew.
TEST(HistoryList, EditsAppendsAndClearGoBackAndForth) {
    Session s = StartedSession();
    History& h = s.Steps;
    const auto all = [&s] { return s.Calc.StatLines.Paragraphs(0, s.Calc.StatLines.ParagraphCount()); };
    RunOn(s, "stat:1 stat:2 stat:3");
    const std::vector<std::string> edit{"20", "2\n5"};  // a soft break within the second
    ASSERT_TRUE(h.Perform(s.Calc, s.Conv, Command::StatEdit(1, 1, edit)));
    ASSERT_EQ(all(), (std::vector<std::string>{"1", "20", "2\n5", "3", ""}));
    RunOn(s, "4 StatEnter C");
    ASSERT_EQ(s.Calc.StatLines.Text(), "");

    const std::vector<std::vector<std::string>> expected{
        {"1", "20", "2\n5", "3", "4", ""}, {"1", "20", "2\n5", "3", ""}, {"1", "2", "3", ""}};
    for (const auto& want : expected) {
        const auto before = all();
        RunOn(s, "undo");
        while (!s.Calc.Report.ListReplaced) RunOn(s, "undo");  // the digit 4 is a step of its own
        EXPECT_EQ(all(), want);
        ExpectReportedChange(before, s.Calc);
    }
    for (const char* text : {"1\n20\n2\n5\n3\n", "1\n20\n2\n5\n3\n4\n", ""}) {
        const auto before = all();
        RunOn(s, "redo");
        while (!s.Calc.Report.ListReplaced) RunOn(s, "redo");
        EXPECT_EQ(s.Calc.StatLines.Text(), text);
        ExpectReportedChange(before, s.Calc);
    }
    // A list edit outside the list is refused and is no step.
    const std::size_t steps = h.UndoCount();
    EXPECT_FALSE(h.Perform(s.Calc, s.Conv, Command::StatEdit(5, 1, edit)));
    EXPECT_EQ(h.UndoCount(), steps);
}

// An appended line after a last line with no break (a list typed without a final Enter).
TEST(HistoryList, AppendAfterUnbrokenLastLine) {
    Session s = StartedSession();
    const std::vector<std::string> typed{"7"};
    ASSERT_TRUE(s.Steps.Perform(s.Calc, s.Conv, Command::StatEdit(0, 1, typed)));
    RunOn(s, "stat:8");
    ASSERT_EQ(s.Calc.StatLines.Text(), "7\n8\n");
    auto before = s.Calc.StatLines.Paragraphs(0, s.Calc.StatLines.ParagraphCount());
    RunOn(s, "undo");
    EXPECT_EQ(s.Calc.StatLines.Text(), "7");
    ExpectReportedChange(before, s.Calc);
    before = s.Calc.StatLines.Paragraphs(0, s.Calc.StatLines.ParagraphCount());
    RunOn(s, "redo");
    EXPECT_EQ(s.Calc.StatLines.Text(), "7\n8\n");
    ExpectReportedChange(before, s.Calc);
}

// The memory row opens with the first stored value; an undo closes it again, and says so.
TEST(HistoryMemory, UndoReportsTheMemoryRow) {
    Session s = RunSession("5 M+");
    ASSERT_TRUE(s.Calc.Mem.MemIndShown);
    RunOn(s, "undo");
    EXPECT_FALSE(s.Calc.Mem.MemIndShown);
    EXPECT_EQ(s.Calc.Report.MemRow, MemRowRequest::Close);
    RunOn(s, "redo");
    EXPECT_EQ(s.Calc.Report.MemRow, MemRowRequest::Open);
}

}  // namespace
