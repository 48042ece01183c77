#include <string>

#include "calculator.h"
#include "number_parse.h"

namespace calvorex {

bool Paste(Calculator& c, std::string_view text) {
    const ParseResult r = ParseNumber(text, c.Format.Sep);
    if (!r.ok()) return false;  // a text that is no number changes nothing
    c.Reg.EntryText = std::string(text);
    c.Reg.CurValue = r.Value;
    // The separator may be typed after a paste only if the pasted text has none.
    c.Reg.PointEntered = text.find(c.Format.Sep) != std::string_view::npos;
    ShowValue(c);
    return true;
}

}  // namespace calvorex
