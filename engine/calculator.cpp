// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"

#include <cmath>

#include "scimath.h"

namespace calvorex {

namespace {

// The operation keys shown raised after an error of an evaluation.
constexpr std::uint32_t kErrorButUp = KeyBit(Key::Eq) | KeyBit(Key::Minus) | KeyBit(Key::Plus) | KeyBit(Key::Mul) |
                                      KeyBit(Key::Div) | KeyBit(Key::MPlus) | KeyBit(Key::MMinus);

// A fault is a non-finite result from finite operands: overflow or an invalid operation.
bool Faulted(long double r) { return !std::isfinite(r); }

void SetIndicator(Calculator& c, std::string text) { c.IndicatorText = std::move(text); }

}  // namespace

void ShowValue(Calculator& c) {
    IndicateInto(c.Reg.DisplayText, c.Reg.CurValue, c.Reg.EntryText, c.Reg.PointEntered, c.Format);
    c.IndicatorText = c.Reg.DisplayText;
}

void ShowTypedSeparator(Calculator& c) {
    const CalcRegisters& r = c.Reg;
    const std::string& t = r.EntryText;
    if (t.empty() || t.back() != c.Format.Sep || r.CurValue == 0) return;
    if (InFixedFormRange(std::fabs(r.CurValue)) && t.find_first_of("Ee") == std::string::npos)
        c.IndicatorText += c.Format.Sep;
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
    // With AccValue equal to CurValue, an operation key pressed before any typing finds no new
    // operand in BinaryOperation and only sets its code.
    r.AccValue = r.CurValue;
    HoldOperand(r);
}

void FunctionResult(Calculator& c, long double r) {
    ShowComputed(c, r);
    Obluzh(c);
}

// ---- the keypad's own keys ---------------------------------------------------------------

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
    r.OpCode = OpCodes::None;
    c.SignText = "=";
    r.CanEqual = true;
    c.StatLines.Clear();
    c.Report.StatListChanged = true;
}

// ---- evaluation ---------------------------------------------------------------------------

void Solving(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (IsZero(r.AccValue)) r.AccValue = 0;
    if (IsZero(r.ArgValue)) r.ArgValue = 0;
    const long double a = r.AccValue, b = r.ArgValue;
    bool fault = false;
    long double fallback = a;
    switch (r.OpCode) {
        case OpCodes::Add: r.ResValue = a + b; break;
        case OpCodes::Sub: r.ResValue = a - b; break;
        case OpCodes::Mul: r.ResValue = a * b; break;
        case OpCodes::Div:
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
        case OpCodes::Power:
        case OpCodes::LogXY: {
            const auto v = r.OpCode == OpCodes::Power ? Power(a, b) : LogXY(a, b);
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
    if (r.OpCode < OpCodes::None) {
        TapeStep step{.Type = TapeStep::Kind::Binary, .Op = r.OpCode, .A = a, .B = b, .R = r.ResValue};
        if (r.OpCode == OpCodes::Div && b == 0) step.Error = Msg::DivZero;
        else if (faulted) step.Error = Msg::FloatOverflow;
        c.Report.AddTape(step);
    }
    ShowComputed(c, r.ResValue);
    r.AccValue = r.ResValue;
    HoldResult(r);
}

void BinaryOperation(Calculator& c, OpCodes code, std::string_view sign) {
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

void EqualsKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    if (!r.CanEqual) return;
    // A repeated "=" finds no operand held and uses the old ArgValue: 2 + 3 = gives 5, another =
    // gives 8.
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
            case OpCodes::Add: res = chk(chk(chk(a * b) / 100) + a); break;
            case OpCodes::Sub: res = chk(a - chk(chk(a * b) / 100)); break;
            case OpCodes::Mul: res = chk(chk(a * b) / 100); break;
            case OpCodes::Div:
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
        if (r.OpCode < OpCodes::None) {
            TapeStep step{.Type = TapeStep::Kind::Percent, .Op = r.OpCode, .A = a, .B = b, .R = res};
            if (r.OpCode == OpCodes::Div && IsZero(b)) step.Error = Msg::DivZero;
            else if (fault) step.Error = Msg::FloatOverflow;
            c.Report.AddTape(step);
        }
    }
    ShowComputed(c, r.ResValue);
    r.AccValue = r.CurValue;
    r.ArgValue = r.CurValue;
    r.OpCode = OpCodes::None;
    c.SignText = "=";
    HoldOperand(r);
    r.CanEqual = false;  // "=" waits for the next operation
}

void SqrtKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    // With no operand held, the next operation key takes the root from CurValue as its first
    // operand.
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
    // Zero is caught before the division, so the shown result is 0 with a hint, while 4 gives
    // 0.25.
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

}  // namespace calvorex
