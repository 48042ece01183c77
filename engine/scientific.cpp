// SPDX-License-Identifier: GPL-3.0-or-later
#include "scientific.h"

#include <cmath>

namespace calvorex {

namespace {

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
        // Near their pole at 0 these are about 1/x, beyond the range only for an argument far
        // below 1e-4000; their other poles lie at multiples of a half turn, in any unit.
        case Key::Cth:
        case Key::Cosech:
        case Key::Ctg:
        case Key::Cosec: return x != 0 && std::fabs(x) < 1e-4000L;
        default: return false;
    }
}

}  // namespace

// The fault guard: a fault leaves every register, flag and the indicator as they were, so the
// result is applied only when there is one; the hint says why there is none.
void ApplyFunction(Calculator& c, Key k, long double x, MaybeValue r) {
    if (r) return FunctionResult(c, *r);
    ShowErrorHint(c, Overflows(k, x) ? Msg::FloatOverflow : Msg::InvalidOperation);
    c.Report.Guarded = true;
}

void PressAngularFunction(Calculator& c, Key k, AngularFn f) {
    const long double x = c.Reg.CurValue;
    switch (k) {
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
    ApplyFunction(c, k, x, f(x, c.Angle));
}

}  // namespace calvorex
