#include "scientific.h"

#include <cmath>

namespace calvorex {

namespace {

using Plain = MaybeValue (*)(long double);
using Angular = MaybeValue (*)(long double, AngleUnit);

// Whether a fault of key k at x is a true value beyond the range rather than no value at all
// (a pole or an argument outside the domain).
bool Overflows(Key k, long double x) {
    switch (k) {
        case Key::Sh:
        case Key::Ch:
        case Key::Exp:
        case Key::X2:
        case Key::X3: return true;
        case Key::Factorial: return std::nearbyint(x) >= 0;
        // Beside a pole at 0 these leave the range only for a tiny argument; the trigonometric
        // ones' other poles lie at multiples of a half turn, never within 1 of 0.
        case Key::Cth:
        case Key::Cosech:
        case Key::Ctg:
        case Key::Cosec: return x != 0 && std::fabs(x) < 1;
        default: return false;
    }
}

// The fault guard: a fault leaves every register, flag and the indicator as they were, so the
// result is applied only when there is one; the hint says why there is none.
void Apply(Calculator& c, Key k, long double x, MaybeValue r) {
    if (r) return FunctionResult(c, *r);
    ShowErrorHint(c, Overflows(k, x) ? Msg::FloatOverflow : Msg::InvalidOperation);
    c.Report.Guarded = true;
}

Plain PlainFunction(Key k) {
    switch (k) {
        case Key::Sh: return sci::Sh;
        case Key::Ch: return sci::Ch;
        case Key::Th: return sci::Th;
        case Key::Cth: return sci::Cth;
        case Key::Sech: return sci::Sech;
        case Key::Cosech: return sci::Cosech;
        case Key::Arsh: return sci::Arsh;
        case Key::Arch: return sci::Arch;
        case Key::Arth: return sci::Arth;
        case Key::Arcth: return sci::Arcth;
        case Key::X2: return sci::Square;
        case Key::X3: return sci::Cube;
        case Key::Cbrt: return sci::CubeRoot;
        case Key::Ln: return sci::Ln;
        case Key::Lg: return sci::Lg;
        case Key::Exp: return sci::Exp;
        case Key::Factorial: return sci::Factorial;
        default: return nullptr;
    }
}

Angular AngularFunction(Key k) {
    switch (k) {
        case Key::Sin: return sci::Sin;
        case Key::Cos: return sci::Cos;
        case Key::Tg: return sci::Tg;
        case Key::Ctg: return sci::Ctg;
        case Key::Sec: return sci::Sec;
        case Key::Cosec: return sci::Cosec;
        case Key::Arcsin: return sci::Arcsin;
        case Key::Arccos: return sci::Arccos;
        case Key::Arctg: return sci::Arctg;
        case Key::Arcctg: return sci::Arcctg;
        default: return nullptr;
    }
}

}  // namespace

void PressScientificKey(Calculator& c, Key k) {
    const long double x = c.Reg.CurValue;
    switch (k) {
        case Key::Rad: c.Angle = AngleUnit::Radians; return;
        case Key::Deg: c.Angle = AngleUnit::Degrees; return;
        case Key::Grad: c.Angle = AngleUnit::Grads; return;
        case Key::Cycle: c.Angle = AngleUnit::Cycles; return;
        case Key::Pi: FunctionResult(c, sci::kPi); return;
        case Key::XY: BinaryOperation(c, OpPower, ""); return;
        case Key::LogXY: BinaryOperation(c, OpLogXY, ""); return;
        case Key::Arcsin:
        case Key::Arccos:
            // Outside the domain only the hint: the entry state stays, typing goes on.
            if (std::fabs(x) > 1) {
                ShowErrorHint(c, Msg::NotAboveOne);
                return;
            }
            break;
        case Key::Arcctg:
            if (x == 0) {
                ShowErrorHint(c, Msg::NotZero);
                return;
            }
            break;
        default: break;
    }
    if (const Angular f = AngularFunction(k)) Apply(c, k, x, f(x, c.Angle));
    else if (const Plain g = PlainFunction(k)) Apply(c, k, x, g(x));
}

}  // namespace calvorex
