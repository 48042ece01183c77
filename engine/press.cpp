// SPDX-License-Identifier: GPL-3.0-or-later
#include "press.h"

#include "entry.h"
#include "memory.h"
#include "scientific.h"
#include "statistics.h"

namespace calvorex {

void StartUp(Calculator& c) {
    CalcRegisters& r = c.Reg;
    DropOperand(r);
    r.CurValue = 0;
    r.EntryText.clear();
    ShowValue(c);
    SelectMemoryCell(c, 1);
}

void Press(Calculator& c, Key k, bool sideView) {
    const KeyAction& a = ActionOf(k);
    switch (a.Kind) {
        case KeyKind::Digit: Special_Click(c, a.Arg); break;
        case KeyKind::Separator: TrySeparator(c); break;
        case KeyKind::Sign: TrySign(c); break;
        case KeyKind::Back: TryBack(c); break;
        case KeyKind::ClearEntry: ClearEntry(c); break;
        case KeyKind::ClearAll: ClearAll(c); break;
        case KeyKind::Binary: BinaryOperation(c, a.Op, a.Sign); break;
        case KeyKind::Equals: EqualsKey(c); break;
        case KeyKind::Percent: PercentKey(c); break;
        case KeyKind::SquareRoot: SqrtKey(c); break;
        case KeyKind::Reciprocal: ReciprocalKey(c); break;
        case KeyKind::PlainFunction: ApplyFunction(c, k, c.Reg.CurValue, a.Plain(c.Reg.CurValue)); break;
        case KeyKind::AngularFunction: PressAngularFunction(c, k, a.Angular); break;
        case KeyKind::Constant: FunctionResult(c, a.Value); break;
        case KeyKind::Angle: c.Angle = a.Unit; break;
        case KeyKind::Memory: PressMemoryKey(c, k, sideView); break;
        case KeyKind::MemoryCell: SelectMemoryCell(c, a.Arg); break;
        case KeyKind::StatisticsEntry:
        case KeyKind::Statistic: PressStatisticsKey(c, k); break;
    }
}

}  // namespace calvorex
