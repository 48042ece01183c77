// SPDX-License-Identifier: GPL-3.0-or-later
// Memory keys and cells as token lines, and what they ask of the window.
#include <string>

#include <gtest/gtest.h>

#include "key_cases.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

constexpr const char* kOverflow = "Floating point overflow";

class MemoryKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MemoryKeys, ShowWhatTheyShould) {
    CheckSteps(GetParam());
}

const KeyCase kCells[] = {
    {{"", "0", {.Memory = "M1=0"}},
     {"5 M+", "5", {.Memory = "M1=5"}},
     {"3 M-", "3", {.Memory = "M1=2"}},
     {"MR", "2", {.Memory = "M1=2"}},
     {"7", "7", {.Memory = "M1=2"}}},  // a digit after MR starts a new number
    {"5 M+ 3 M+", "3", {.Memory = "M1=8"}},
    {{"5 M+ M2", "5", {.Memory = "M2=0"}},
     {"4 M+", "4", {.Memory = "M2=4"}},
     {"M1", "4", {.Memory = "M1=5"}}},
    {{"5 M+ M2 4 M+ MC", "4", {.Memory = "M2=0"}},
     {"M1", "4", {.Memory = "M1=5"}}},  // MC clears the selected cell only
    {"3 M10 M+ M9 M10", "3", {.Memory = "M10=3"}},
    {"5 +/- M-", "-5", {.Memory = "M1=5"}},
    {"5 M+ C CE BACK", "0", {.Memory = "M1=5"}},  // the clear keys leave the memory
    {"1 / 3 = M+", "0.333333333333333", {.Memory = "M1=0.333333333333333"}},
    {"paste:1e20 M+", "1.000000000000E+20", {.Memory = "M1=1.000000000000E+20"}},
    {"paste:1e-20 M+", "1.000000000000E-20", {.Memory = "M1=1.000000000000E-20"}},
    {"1 / 40000 = M+", "2.5E-5", {.Memory = "M1=2.5E-5"}},
    {"0.5 M+ 0.5 M-", "0.5", {.Memory = "M1=0"}},
};
INSTANTIATE_TEST_SUITE_P(Cells, MemoryKeys, ::testing::ValuesIn(kCells));

const KeyCase kChains[] = {
    {"2 + 3 M+", "5", {.Memory = "M1=5"}},        // the pending sum is completed first
    {"10 - 4 M-", "6", {.Memory = "M1=-6"}},
    {"2 + 2 M+", "4", {.Memory = "M1=4"}},        // a typed second operand counts even when equal
    {"2 + M+", "2", {.Memory = "M1=2"}},          // no second operand: the value goes in unchanged
    {"2 * 3 = 4 M+", "4", {.Memory = "M1=4"}},    // after "=" nothing is pending
    {"2 + 3 M+ * 2 =", "10", {.Memory = "M1=5"}},
    {"5 / 0 M+", "0", {.Memory = "M1=0", .Red = true, .Hint = "It is impossible to divide into a zero!"}},
    {"2 * 3 = MC +", "0", {.Memory = "M1=0"}},    // MC made 0 the first operand
    {"2 * 3 = MC + 4 =", "4", {.Memory = "M1=0"}},
    {"10 M+ 2 + 3 = MR =", "15", {.Memory = "M1=10"}},
    {"5 M+ C 3 + MR =", "8", {.Memory = "M1=5"}},
    {"5 M+ 2 * MR =", "10", {.Memory = "M1=5"}},
    {"paste:1e4932 M+ M+", "1.000000000000E+4932", {.Memory = "M1=1.000000000000E+4932", .Hint = kOverflow}},
    {"paste:1e4932 +/- M+ paste:1e4932 M-", "1.000000000000E+4932", {.Memory = "M1=-1.000000000000E+4932", .Hint = kOverflow}},
};
INSTANTIATE_TEST_SUITE_P(Chains, MemoryKeys, ::testing::ValuesIn(kChains));

TEST(MemoryIndicator, GroupsLikeTheIndicator) {
    RunOptions o;
    o.Grouping = true;
    EXPECT_EQ(RunKeys("1234567 M+", o).Memory, "M1=1,234,567");
    EXPECT_EQ(RunKeys("1234567.25 M+", o).Memory, "M1=1,234,567.25");
    o.Sep = ',';
    o.GroupSep = " ";
    EXPECT_EQ(RunKeys("paste:1e20 M+", o).Memory, "M1=1,000000000000E+20");
    EXPECT_EQ(RunKeys("1234567,5 M+", o).Memory, "M1=1 234 567,5");
}

struct RowCase {
    const char* Before;
    Key K;
    bool SideView;  // scientific or statistics view ticked
    bool Shown;     // MemIndShown afterwards
    MemRowRequest Row;
};

TEST(MemoryRow, KeysAskTheWindowToOpenOrCloseIt) {
    const RowCase cases[] = {
        {"5", Key::MPlus, false, true, MemRowRequest::Open},
        {"5", Key::MPlus, true, true, MemRowRequest::Open},
        {"5", Key::MMinus, false, true, MemRowRequest::Open},
        {"5", Key::MMinus, true, true, MemRowRequest::None},
        {"5 M+", Key::MC, false, false, MemRowRequest::Close},
        {"5 M+", Key::MC, true, false, MemRowRequest::None},
        {"5", Key::MR, false, true, MemRowRequest::None},
        {"5 M+", Key::M2, false, true, MemRowRequest::None},
        {"", Key::M2, false, false, MemRowRequest::None},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::string(c.Before) + " then key " + std::to_string(static_cast<int>(c.K)));
        Session s = RunSession(c.Before);
        Perform(s.Calc, s.Conv, Command::Press(c.K, c.SideView));
        EXPECT_EQ(s.Calc.Mem.MemIndShown, c.Shown);
        EXPECT_EQ(s.Calc.Report.MemRow, c.Row);
    }
}

TEST(MemoryOverflow, StopsAfterTheCellOperation) {
    // The pending sum is completed, then the cell sum overflows: the cell keeps its value and
    // the steps after it (flags, the request for the memory row) do not run.
    Session s = RunSession("paste:1e4932 M+ 2 + paste:1e4932");
    Perform(s.Calc, s.Conv, Command::Press(Key::MPlus));
    const Calculator& c = s.Calc;
    EXPECT_EQ(c.Report.Hint, Msg::FloatOverflow);
    EXPECT_EQ(c.IndicatorText, "1.000000000000E+4932");
    EXPECT_EQ(c.Mem.MemCells[0], 1e4932L);
    EXPECT_EQ(c.Mem.MemValue, 1e4932L);
    EXPECT_EQ(c.Mem.MemDisplayText, "1.000000000000E+4932");
    EXPECT_TRUE(c.Reg.OperandHeld);
    EXPECT_EQ(c.Report.MemRow, MemRowRequest::None);
}

TEST(MemoryRecall, LeavesTheOperandFlagsAndSetsTheSecondOperand) {
    Session s = RunSession("7 M+ 2 + 3");
    Perform(s.Calc, s.Conv, Command::Press(Key::MR));
    const CalcRegisters& r = s.Calc.Reg;
    EXPECT_EQ(r.CurValue, 7);
    EXPECT_EQ(r.ArgValue, 7);
    EXPECT_EQ(r.EntryText, "7");
    EXPECT_TRUE(r.OperandHeld);
    EXPECT_FALSE(r.Entering);
    EXPECT_EQ(s.Calc.Mem.MemCells[0], 7);
}

}  // namespace
