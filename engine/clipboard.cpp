// SPDX-License-Identifier: GPL-3.0-or-later
// The paste step: a number taken from the clipboard replaces the one being shown.
#include <string>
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

// Whether the indicator shows this text as the number it stands for, as it does a typed one:
// an optional minus and digits around at most one separator, at most 18 characters, no leading
// zero before another digit of the integer part, no exponent. The indicator gives a typed text
// 18 characters of precision, leading zeros included, and shows an exponent form as it stands,
// at any length.
bool ShowsAsTyped(std::string_view text, char sep) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t intStart = i;
    std::size_t intDigits = 0, digits = 0;
    bool sepSeen = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            ++digits;
            if (!sepSeen) ++intDigits;
        } else if (ch == sep && !sepSeen) {
            sepSeen = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || text.size() > 18 || intDigits == 0) return false;
    return intDigits == 1 || text[intStart] != '0';
}

}  // namespace

bool Paste(Calculator& c, std::string_view text) {
    std::string_view number = TrimBlanks(text);
    // A number grouped as the indicator (or a spreadsheet) writes it is taken without its groups.
    std::string plain;
    const ParseResult parsed = ReadNumber(number, c.Format.Sep, c.Format.GroupSep, &plain);
    if (!plain.empty()) number = plain;
    // A text that is no number (or beyond the range) leaves everything as it was but the hint.
    if (number.empty() || !parsed.ok()) {
        ShowErrorHint(c, parsed.Error == ParseError::Overflow ? Msg::FloatOverflow : Msg::NoNumberPasted);
        return false;
    }
    if (ShowsAsTyped(number, c.Format.Sep)) {
        c.Reg.EntryText = std::string(number);
        c.Reg.CurValue = parsed.Value;
        c.Reg.PointEntered = false;
    } else {
        // Any other number text becomes the general form of its value, as a result does. Typing
        // goes on from it only when it holds the whole value and is a text typing could have
        // made (a digit after 1.5E-32 would land in the exponent); otherwise the value is held as
        // a result is, and the next digit starts a new number.
        c.Reg.PointEntered = false;
        ShowComputed(c, parsed.Value);
        const ParseResult general = ParseNumber(c.Reg.EntryText, c.Format.Sep);
        if (!general.ok() || general.Value != parsed.Value || !ShowsAsTyped(c.Reg.EntryText, c.Format.Sep))
            EndTyping(c.Reg);
    }
    // While typing, typing goes on from the pasted text, so a second separator must be refused;
    // when idle the next digit or separator starts a new number, which must take one.
    c.Reg.PointEntered = c.Reg.Entering && c.Reg.EntryText.find(c.Format.Sep) != std::string::npos;
    ShowValue(c);
    return true;
}

}  // namespace calvorex
