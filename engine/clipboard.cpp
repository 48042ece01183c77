// The paste step: a number taken from the clipboard replaces the one being shown.
#include <string_view>

#include "calculator.h"
#include "number_parse.h"

namespace calvorex {

namespace {

// Clipboard text copied from a line usually carries its line break; it is not part of the number.
std::string_view TrimBlanks(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace

bool Paste(Calculator& c, std::string_view text) {
    const std::string_view number = TrimBlanks(text);
    const ParseResult parsed = ParseNumber(number, c.Format.Sep);
    // A text that is no number (or beyond the range) leaves everything as it was.
    if (number.empty() || !parsed.ok()) return false;
    c.Reg.EntryText = std::string(number);
    c.Reg.CurValue = parsed.Value;
    // While typing, typing goes on from the pasted text, so a second separator must be refused;
    // when idle the next digit or separator starts a new number, which must take one.
    c.Reg.PointEntered = c.Reg.Entering && number.find(c.Format.Sep) != std::string_view::npos;
    ShowValue(c);
    return true;
}

}  // namespace calvorex
