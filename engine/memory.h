// SPDX-License-Identifier: GPL-3.0-or-later
// Ten memory cells, the memory keys and the memory indicator.
#pragma once
#include "calculator.h"

namespace calvorex {

std::string IndicateM(const Calculator& c, long double x);  // x as the memory indicator shows it
void RefreshMemoryIndicator(Calculator& c);
// The indicator and the memory indicator made again with c.Format, as the keys would have shown
// the same state with it: after the grouping is switched, and on a state an undo put back that
// was shown with another format.
void RefreshIndicators(Calculator& c);
void MemUpdate(Calculator& c);
bool MemPlus(Calculator& c);   // false (and nothing changed) when the sum overflows
bool MemMinus(Calculator& c);
void MemDel(Calculator& c);
void SelectMemoryCell(Calculator& c, int k);  // the cell keys pnM1..pnM10
void PressMemoryKey(Calculator& c, Key k, bool sideView);  // MC, MR, M+ and M-

}  // namespace calvorex
