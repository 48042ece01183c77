#include "command.h"

namespace calvorex {

bool Perform(Calculator& c, ConvState& conv, const Command& cmd) {
    c.Report = KeyReport{};
    switch (cmd.Type) {
        case Command::Kind::Press: Press(c, cmd.K); return true;
        case Command::Kind::Paste: return Paste(c, cmd.Text);
        case Command::Kind::StatLine:
            c.StatLines.emplace_back(cmd.Text);
            c.Report.StatListChanged = true;
            return true;
        case Command::Kind::ConvertUp: ConvertUp(c, conv); return true;
        case Command::Kind::ConvertDown: ConvertDown(c, conv); return true;
    }
    return true;
}

}  // namespace calvorex
