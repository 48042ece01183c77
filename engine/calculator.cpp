#include "calculator.h"

#include <cmath>

#include "memory.h"
#include "number_parse.h"
#include "scientific.h"
#include "statistics.h"

namespace calvorex {

namespace {

// The operation keys shown raised after an error of an evaluation.
constexpr std::uint32_t kErrorButUp = KeyBit(Key::Eq) | KeyBit(Key::Minus) | KeyBit(Key::Plus) | KeyBit(Key::Mul) |
                                      KeyBit(Key::Div) | KeyBit(Key::MPlus) | KeyBit(Key::MMinus);

// A fault is a non-finite result from finite operands: overflow or an invalid operation.
bool Faulted(long double r) { return !std::isfinite(r); }

void SetIndicator(Calculator& c, std::string text) { c.IndicatorText = std::move(text); }

// An entry key's new text that would not convert changes nothing; a number beyond the
// extended range is also reported.
bool TryEntryText(Calculator& c, const std::string& text, long double& value) {
    const ParseResult r = ParseNumber(text, c.Format.Sep);
    if (r.ok()) {
        value = r.Value;
        return true;
    }
    if (r.Error == ParseError::Overflow) ShowErrorHint(c, Msg::FloatOverflow);
    return false;
}

bool EndsWith(const std::string& s, char ch) { return !s.empty() && s.back() == ch; }

}  // namespace

void ShowValue(Calculator& c) {
    IndicateInto(c.Reg.DisplayText, c.Reg.CurValue, c.Reg.EntryText, c.Reg.PointEntered, c.Format);
    c.IndicatorText = c.Reg.DisplayText;
}

void ShowComputed(Calculator& c, long double v) {
    c.Reg.CurValue = v;
    FormatResultInto(c.Reg.EntryText, c.Reg.DisplayText, c.Reg.CurValue, c.Reg.PointEntered, c.Format);
    c.IndicatorText = c.Reg.DisplayText;
}

void ShowErrorHint(Calculator& c, Msg m) { c.Report.Hint = m; }

void RestoreColour(Calculator& c) { c.Red = false; }

void Obluzh(Calculator& c) {
    CalcRegisters& r = c.Reg;
    r.AccValue = r.CurValue;
    HoldOperand(r);
}

void FunctionResult(Calculator& c, long double r) {
    ShowComputed(c, r);
    Obluzh(c);
}

void StartUp(Calculator& c) {
    CalcRegisters& r = c.Reg;
    DropOperand(r);
    r.CurValue = 0;
    r.EntryText.clear();
    ShowValue(c);
    SelectMemoryCell(c, 1);
}

// ---- number entry -------------------------------------------------------------------------

namespace {

// A digit typed into the entry.
void Special_Click(Calculator& c, int digit) {
    CalcRegisters& r = c.Reg;
    const char ch = static_cast<char>('0' + digit);
    if (r.Entering) {
        const std::string text = r.EntryText + ch;
        long double v;
        if (!TryEntryText(c, text, v)) return;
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
        return;
    }
    RestoreColour(c);
    r.EntryText = std::string(1, ch);
    r.CurValue = digit;
    ShowValue(c);
    r.Entering = true;
}

void CommaKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (r.PointEntered) return;
    const char sep = c.Format.Sep;
    if (!r.Entering) {
        TypeSeparator(r);
        r.EntryText = std::string("0") + sep;
        SetIndicator(c, r.EntryText);
        r.CurValue = 0;
        return;
    }
    const std::string text = r.EntryText + sep;
    long double v;
    if (!TryEntryText(c, text, v)) return;
    TypeSeparator(r);
    r.EntryText = text;
    r.CurValue = v;
    if (r.CurValue != 0) ShowValue(c);
    else SetIndicator(c, std::string("0") + sep);
}

void SignKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (r.Entering) {
        // While typing, negate the typed text itself so no typed digit is lost.
        std::string text = r.EntryText;
        if (!text.empty() && text[0] == '-') text.erase(0, 1);
        else if (r.CurValue != 0 && text[0] == '+') text[0] = '-';  // a pasted "+5"
        else if (r.CurValue != 0) text.insert(0, 1, '-');
        long double v;
        if (!TryEntryText(c, text, v)) return;
        r.EntryText = text;
        r.CurValue = v;
        ShowValue(c);
        return;
    }
    r.CurValue = r.CurValue * -1;
    r.EntryText = FormatGeneral(r.CurValue, c.Format.Sep);
    ShowValue(c);
}

void BackKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (!r.Entering) return;
    const std::string& t = r.EntryText;
    if (t.size() < 2 || (t.size() == 2 && (t[0] == '-' || t[0] == '+'))) {
        r.CurValue = 0;
        r.EntryText.clear();
        SetIndicator(c, "0");
        DropOperand(r);  // the separator flag too: only a pasted "." or "-." gets here with it set
        return;
    }
    const char sep = c.Format.Sep;
    const std::string text = t.substr(0, t.size() - 1);
    long double v;
    if (!TryEntryText(c, text, v)) return;
    if (t.back() == sep) r.PointEntered = false;
    r.EntryText = text;
    r.CurValue = v;
    ShowValue(c);
    // A text ending in the separator shows it after the digits, unless the value is shown
    // in the exponent form, which has no place for it.
    if (EndsWith(r.EntryText, sep) && v != 0) {
        const long double av = std::fabs(v);
        if (InFixedFormRange(av) && r.EntryText.find_first_of("Ee") == std::string::npos)
            c.IndicatorText += sep;
    }
}

void ClearEntry(Calculator& c) {
    CalcRegisters& r = c.Reg;
    RestoreColour(c);
    EndTyping(r);
    r.CurValue = 0;
    r.EntryText = FormatGeneral(0, c.Format.Sep);
    ShowValue(c);
    r.CanEqual = true;
}

void ClearAll(Calculator& c) {
    CalcRegisters& r = c.Reg;
    RestoreColour(c);
    DropOperand(r);
    r.CurValue = 0;
    r.EntryText = "0";
    ShowValue(c);
    r.OpCode = OpNone;
    c.SignText = "=";
    r.CanEqual = true;
    c.StatLines.Clear();
    c.Report.StatListChanged = true;
}

}  // namespace

// ---- evaluation ---------------------------------------------------------------------------

void Solving(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (IsZero(r.AccValue)) r.AccValue = 0;
    if (IsZero(r.ArgValue)) r.ArgValue = 0;
    const long double a = r.AccValue, b = r.ArgValue;
    bool fault = false;
    long double fallback = a;
    switch (r.OpCode) {
        case OpAdd: r.ResValue = a + b; break;
        case OpSub: r.ResValue = a - b; break;
        case OpMul: r.ResValue = a * b; break;
        case OpDiv:
            if (b == 0) {
                c.Red = true;
                ShowErrorHint(c, Msg::DivZero);
                r.ResValue = 0;
                c.Report.RaiseKeys |= kErrorButUp;
            } else {
                r.ResValue = a / b;
                fallback = b;
            }
            break;
        case OpPower:
        case OpLogXY: {
            const auto v = r.OpCode == OpPower ? Power(a, b) : LogXY(a, b);
            if (v) r.ResValue = *v;
            else fault = true;
            break;
        }
        default: r.ResValue = r.CurValue; break;
    }
    const bool faulted = fault || Faulted(r.ResValue);
    if (faulted) {
        r.ResValue = fallback;
        c.Report.RaiseKeys |= kErrorButUp;
        c.Red = true;
        c.Report.Unshown = Msg::FloatOverflow;
    }
    if (r.OpCode < OpNone) {
        TapeStep step{.Type = TapeStep::Kind::Binary, .Op = r.OpCode, .A = a, .B = b, .R = r.ResValue};
        if (r.OpCode == OpDiv && b == 0) step.Error = Msg::DivZero;
        else if (faulted) step.Error = Msg::FloatOverflow;
        c.Report.AddTape(step);
    }
    ShowComputed(c, r.ResValue);
    r.AccValue = r.ResValue;
    HoldResult(r);
}

void BinaryOperation(Calculator& c, std::uint8_t code, const char* sign) {
    CalcRegisters& r = c.Reg;
    c.SignText = sign;
    if (!r.OperandHeld) {
        r.AccValue = r.CurValue;
    } else if (!(r.CurValue == r.AccValue && !r.Entering)) {
        r.ArgValue = r.CurValue;
        Solving(c);
    }
    r.OpCode = code;
    HoldOperand(r);
}

namespace {

void EqualsKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (!r.CanEqual) return;
    if (r.OperandHeld) r.ArgValue = r.CurValue;
    Solving(c);
    DropOperand(r);
}

void PercentKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (!r.CanEqual) return;
    if (r.OperandHeld) {
        r.ArgValue = r.CurValue;
        const long double a = r.AccValue, b = r.ArgValue;
        long double res = r.ResValue;
        bool fault = false;
        auto chk = [&fault](long double v) {
            if (Faulted(v)) fault = true;
            return v;
        };
        switch (r.OpCode) {
            case OpAdd: res = chk(chk(chk(a * b) / 100) + a); break;
            case OpSub: res = chk(a - chk(chk(a * b) / 100)); break;
            case OpMul: res = chk(chk(a * b) / 100); break;
            case OpDiv:
                if (IsZero(b)) {  // the smallest subnormal counts as zero, as in Solving
                    c.Red = true;
                    ShowErrorHint(c, Msg::DivZero);
                    res = 0;
                    c.Report.RaiseKeys |= KeyBit(Key::Percent);
                } else {
                    res = chk(chk(a / b) * 100);
                }
                break;
            default: break;
        }
        if (fault) {
            res = b;
            c.Report.RaiseKeys |= KeyBit(Key::Percent);
            c.Red = true;
            c.Report.Unshown = Msg::FloatOverflow;
        }
        r.ResValue = res;
        if (r.OpCode < OpNone) {
            TapeStep step{.Type = TapeStep::Kind::Percent, .Op = r.OpCode, .A = a, .B = b, .R = res};
            if (r.OpCode == OpDiv && IsZero(b)) step.Error = Msg::DivZero;
            else if (fault) step.Error = Msg::FloatOverflow;
            c.Report.AddTape(step);
        }
    }
    ShowComputed(c, r.ResValue);
    r.AccValue = r.CurValue;
    r.ArgValue = r.CurValue;
    r.OpCode = OpNone;
    c.SignText = "=";
    HoldOperand(r);
    r.CanEqual = false;  // "=" waits for the next operation
}

void SqrtKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    DropOperand(r);
    r.CanEqual = true;
    r.ResValue = r.CurValue;
    if (r.ResValue < 0) {
        ShowErrorHint(c, Msg::NegRoot);
        c.Report.RaiseKeys |= KeyBit(Key::Sqrt);
    } else if (IsZero(r.ResValue)) {
        SetIndicator(c, "0");
    } else {
        r.ResValue = std::sqrt(r.ResValue);
        ShowComputed(c, r.ResValue);
    }
    r.AccValue = r.CurValue;
}

void ReciprocalKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    // Before the overflow check, which leaves the typing and the operand as they were.
    r.CanEqual = true;
    r.PointEntered = false;
    r.ResValue = r.CurValue;
    if (IsZero(r.ResValue)) {
        ShowErrorHint(c, Msg::DivZero);
        ShowComputed(c, 0);
        c.Report.RaiseKeys |= KeyBit(Key::Inv);
    } else {
        const long double inv = 1 / r.ResValue;
        if (Faulted(inv)) {
            // Only the tiniest subnormals overflow here; the key then leaves everything else.
            ShowErrorHint(c, Msg::FloatOverflow);
            return;
        }
        r.ResValue = inv;
        ShowComputed(c, inv);
    }
    DropOperand(r);
}

}  // namespace

// ---- dispatch -----------------------------------------------------------------------------

ListEffect ListEffectOf(Key k) {
    if (k == Key::C) return ListEffect::Clear;          // ClearAll
    if (k == Key::StatEnter) return ListEffect::Append;  // EnterKey
    return ListEffect::None;
}

void Press(Calculator& c, Key k) {
    switch (k) {
        case Key::D0: case Key::D1: case Key::D2: case Key::D3: case Key::D4:
        case Key::D5: case Key::D6: case Key::D7: case Key::D8: case Key::D9:
            Special_Click(c, static_cast<int>(k) - static_cast<int>(Key::D0));
            break;
        case Key::Sep: CommaKey(c); break;
        case Key::Sign: SignKey(c); break;
        case Key::Back: BackKey(c); break;
        case Key::CE: ClearEntry(c); break;
        case Key::C: ClearAll(c); break;
        case Key::Plus: BinaryOperation(c, OpAdd, "+"); break;
        case Key::Minus: BinaryOperation(c, OpSub, "-"); break;
        case Key::Mul: BinaryOperation(c, OpMul, "\u00D7"); break;
        case Key::Div: BinaryOperation(c, OpDiv, "\u00F7"); break;
        case Key::Eq: EqualsKey(c); break;
        case Key::Percent: PercentKey(c); break;
        case Key::Sqrt: SqrtKey(c); break;
        case Key::Inv: ReciprocalKey(c); break;
        // memory keys and cells
        case Key::MC: case Key::MR: case Key::MPlus: case Key::MMinus:
        case Key::M1: case Key::M2: case Key::M3: case Key::M4: case Key::M5:
        case Key::M6: case Key::M7: case Key::M8: case Key::M9: case Key::M10:
            PressMemoryKey(c, k);
            break;
        // statistics keys
        case Key::StatEnter: case Key::StatCount: case Key::StatMean: case Key::StatSum:
        case Key::StatSum2: case Key::StatSigmaN: case Key::StatSigmaN1:
            PressStatisticsKey(c, k);
            break;
        // scientific keys
        default: PressScientificKey(c, k); break;
    }
}

}  // namespace calvorex
