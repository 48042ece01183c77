#include "scientific.h"

#include <cmath>

namespace calvorex {

void ApplyFunction(Calculator& c, MaybeValue r) {
    if (r) FunctionResult(c, *r);
    else c.Report.Unshown = Msg::InvalidOperation;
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
    ApplyFunction(c, f(x, c.Angle));
}

}  // namespace calvorex
