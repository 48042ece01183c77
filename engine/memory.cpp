// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory.h"

#include <cmath>

namespace calvorex {

std::string IndicateM(const Calculator& c, long double x) {
    if (x == 0) return "0";
    return Indicate(x, c.Mem.MemText, false, c.Format);
}

std::string MemLabel(const Calculator& c) { return "M" + std::to_string(c.Mem.MemIndex) + "="; }

void RefreshMemoryIndicator(Calculator& c) {
    MemoryState& m = c.Mem;
    // MemText must be set before IndicateM, which takes the number of decimals from it: with "0"
    // left there, 2.5 would show as "3".
    m.MemText = FormatGeneral(m.MemValue, c.Format.Sep);
    m.MemDisplayText = IndicateM(c, m.MemValue);
}

void RefreshIndicators(Calculator& c) {
    // "12.5" then Backspace shows "12." where "12" then the separator shows "12": the registers
    // are the same, only the indicator tells them apart.
    const bool sepShown = c.Reg.Entering && !c.IndicatorText.empty() && c.IndicatorText.back() == c.Format.Sep;
    ShowValue(c);
    if (sepShown) ShowTypedSeparator(c);
    RefreshMemoryIndicator(c);
}

// MemIndex counts from 1 and is not checked here; SelectMemoryCell turns away numbers outside 1 to
// 10.
static long double& Cell(Calculator& c) { return c.Mem.MemCells[c.Mem.MemIndex - 1]; }

void MemUpdate(Calculator& c) {
    c.Mem.MemValue = Cell(c);
    RefreshMemoryIndicator(c);
}

static bool StoreSum(Calculator& c, long double sum) {
    if (!std::isfinite(sum)) {
        // The cell, its value and the memory indicator keep what they had.
        ShowErrorHint(c, Msg::FloatOverflow);
        return false;
    }
    Cell(c) = sum;
    c.Mem.MemValue = sum;
    RefreshMemoryIndicator(c);
    return true;
}

bool MemPlus(Calculator& c) { return StoreSum(c, Cell(c) + c.Reg.CurValue); }
bool MemMinus(Calculator& c) { return StoreSum(c, Cell(c) - c.Reg.CurValue); }

void MemDel(Calculator& c) {
    Cell(c) = 0;
    c.Mem.MemValue = 0;
    RefreshMemoryIndicator(c);
}

void SelectMemoryCell(Calculator& c, int k) {
    if (k < 1 || k > 10) return;
    c.Mem.MemIndex = static_cast<std::uint8_t>(k);
    MemUpdate(c);
}

namespace {

void MemAddKey(Calculator& c, bool add, bool sideView) {
    CalcRegisters& r = c.Reg;
    c.Mem.MemIndShown = true;
    // A pending operation with a new second operand is completed first.
    if (r.OperandHeld && (r.CurValue != r.AccValue || r.Entering)) {
        r.ArgValue = r.CurValue;
        Solving(c);
    }
    if (!(add ? MemPlus(c) : MemMinus(c))) return;
    DropOperand(r);
    if (add || !sideView) c.Report.MemRow = MemRowRequest::Open;
}

void MemRecallKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    c.Mem.MemIndShown = true;
    // With CurValue at 0, MemPlus leaves a cell of 5 at 5 but brings MemValue and the indicator up
    // to date.
    r.CurValue = 0;
    MemPlus(c);
    ShowComputed(c, c.Mem.MemValue);
    r.ArgValue = r.CurValue;
    EndTyping(r);
}

void MemClearKey(Calculator& c, bool sideView) {
    CalcRegisters& r = c.Reg;
    c.Mem.MemIndShown = false;
    EndTyping(r);
    MemDel(c);
    r.AccValue = c.Mem.MemValue;
    r.OperandHeld = true;  // the cleared cell's 0 is the first operand
    if (!sideView) c.Report.MemRow = MemRowRequest::Close;
}

}  // namespace

void PressMemoryKey(Calculator& c, Key k, bool sideView) {
    switch (k) {
        case Key::MPlus: MemAddKey(c, true, sideView); break;
        case Key::MMinus: MemAddKey(c, false, sideView); break;
        case Key::MR: MemRecallKey(c); break;
        case Key::MC: MemClearKey(c, sideView); break;
        default: break;
    }
}

}  // namespace calvorex
