// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry.h"

#include "number_parse.h"

namespace calvorex {

namespace {

void SetIndicator(Calculator& c, std::string text) { c.IndicatorText = std::move(text); }

}  // namespace

bool TryEntryText(Calculator& c, const std::string& text, long double& value) {
    const ParseResult r = ParseNumber(text, c.Format.Sep);
    if (r.ok()) {
        value = r.Value;
        return true;
    }
    if (r.Error == ParseError::Overflow) ShowErrorHint(c, Msg::FloatOverflow);
    return false;
}

bool Special_Click(Calculator& c, int digit) {
    CalcRegisters& r = c.Reg;
    const char ch = static_cast<char>('0' + digit);
    if (r.Entering) {
        const std::string text = r.EntryText + ch;
        long double v;
        if (!TryEntryText(c, text, v)) return false;
        RestoreColour(c);
        const std::size_t n = r.EntryText.size();
        r.EntryText = text;
        r.CurValue = v;
        if (r.CurValue != 0) {
            ShowValue(c);
        } else if (!r.PointEntered) {
            SetIndicator(c, "0");
            r.EntryText = "0";
        } else if (n < 19) {
            SetIndicator(c, r.EntryText);
        }
        return true;
    }
    RestoreColour(c);
    r.EntryText = std::string(1, ch);
    r.CurValue = digit;
    ShowValue(c);
    r.Entering = true;
    return true;
}

bool TrySeparator(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (r.PointEntered) return false;
    const char sep = c.Format.Sep;
    if (!r.Entering) {
        TypeSeparator(r);
        r.EntryText = std::string("0") + sep;
        SetIndicator(c, r.EntryText);
        r.CurValue = 0;
        return true;
    }
    const std::string text = r.EntryText + sep;
    long double v;
    if (!TryEntryText(c, text, v)) return false;
    TypeSeparator(r);
    r.EntryText = text;
    r.CurValue = v;
    if (r.CurValue != 0) ShowValue(c);
    else SetIndicator(c, std::string("0") + sep);
    return true;
}

bool TrySign(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (r.Entering) {
        // While typing, negate the typed text itself so no typed digit is lost.
        std::string text = r.EntryText;
        if (!text.empty() && text[0] == '-') text.erase(0, 1);
        else if (r.CurValue != 0 && text[0] == '+') text[0] = '-';  // a pasted "+5"
        else if (r.CurValue != 0) text.insert(0, 1, '-');
        long double v;
        if (!TryEntryText(c, text, v)) return false;
        r.EntryText = text;
        r.CurValue = v;
        ShowValue(c);
        return true;
    }
    r.CurValue = r.CurValue * -1;
    r.EntryText = FormatGeneral(r.CurValue, c.Format.Sep);
    ShowValue(c);
    return true;
}

bool TryBack(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (!r.Entering) return false;
    const std::string& t = r.EntryText;
    if (t.size() < 2 || (t.size() == 2 && (t[0] == '-' || t[0] == '+'))) {
        r.CurValue = 0;
        r.EntryText.clear();
        SetIndicator(c, "0");
        DropOperand(r);  // the separator flag too: only a pasted "." or "-." gets here with it set
        return true;
    }
    const char sep = c.Format.Sep;
    const std::string text = t.substr(0, t.size() - 1);
    long double v;
    if (!TryEntryText(c, text, v)) return false;
    if (t.back() == sep) r.PointEntered = false;
    r.EntryText = text;
    r.CurValue = v;
    ShowValue(c);
    ShowTypedSeparator(c);
    return true;
}

}  // namespace calvorex
