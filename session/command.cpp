// SPDX-License-Identifier: GPL-3.0-or-later
#include "command.h"

#include "statistics.h"

namespace calvorex {

bool Perform(Calculator& c, ConvState& conv, const Command& cmd) {
    c.Report = KeyReport{};
    // What the tape needs from before the command: the argument and the selected cell.
    const long double before = c.Reg.CurValue;
    const std::uint8_t cell = c.Mem.MemIndex;
    const long double cellBefore = c.Mem.MemCells[cell - 1];
    switch (cmd.Type) {
        case Command::Kind::Press:
            Press(c, cmd.K, cmd.SideView);
            if (IsFunctionKey(cmd.K)) {
                c.Report.AddTape({.Type = TapeStep::Kind::Function, .K = cmd.K, .Angle = c.Angle, .A = before,
                                  .R = c.Reg.CurValue, .Error = c.Report.Error(), .ErrorLine = c.Report.HintLine});
            } else if (IsMemoryKey(cmd.K)) {
                c.Report.AddTape({.Type = TapeStep::Kind::Memory, .K = cmd.K, .Cell = cell, .A = cellBefore,
                                  .B = c.Reg.CurValue, .R = c.Mem.MemCells[cell - 1], .Error = c.Report.Hint});
            }
            return true;
        case Command::Kind::Paste: return Paste(c, cmd.Text);
        case Command::Kind::StatLine:
            c.StatLines.Append(cmd.Text, c.Format.Sep, c.Format.GroupSep);
            c.Report.StatListChanged = true;
            return true;
        case Command::Kind::StatEdit:
            return c.StatLines.ReplaceParagraphs(cmd.First, cmd.Count, cmd.Paragraphs, c.Format.Sep, c.Format.GroupSep);
        case Command::Kind::ConvertUp:
        case Command::Kind::ConvertDown: {
            const bool up = cmd.Type == Command::Kind::ConvertUp;
            const int from = up ? conv.Cb2Index : conv.Cb1Index, to = up ? conv.Cb1Index : conv.Cb2Index;
            if (up) ConvertUp(c, conv);
            else ConvertDown(c, conv);
            if (conv.Category >= 0 && from >= 0 && to >= 0)
                c.Report.AddTape({.Type = TapeStep::Kind::Conversion, .Category = conv.Category, .From = from, .To = to,
                                  .A = before, .R = c.Reg.CurValue, .Error = c.Report.Error()});
            return true;
        }
        case Command::Kind::ListLineEnd: EndListLine(c); return true;
        case Command::Kind::Undo:
        case Command::Kind::Redo: return false;
    }
    return true;
}

}  // namespace calvorex
