// SPDX-License-Identifier: GPL-3.0-or-later
// The last level of the scientific functions: where the accurate functions' error bound leaves a
// rounding undecided, the function is evaluated again in MPFR at a precision raised until the
// rounding is decided (Ziv's strategy carried to its end). Random arguments practically never get
// here (none in twelve million); results a hair from a rounding midpoint do.
#pragma once

namespace calvorex::last {

enum class Fn {
    Sin, Cos, Tg, Ctg, Sec, Cosec,
    Arcsin, Arccos, Arctg, Arcctg,
    Sh, Ch, Th, Cth, Sech, Cosech,
    Arsh, Arch, Arth, Arcth,
    Ln, Lg, Exp,
    Power,  // x^y, x > 0
    LogXY,  // log of x to base y
};

// f(x), or f(x, y), rounded once to the extended format (ties to even), subnormal results
// included: infinite where the true value overflows, NaN where it is undefined. The angles of
// the trigonometric functions are in units of `full` to the turn (360, 400, 1; 0: radians).
// The callers have refused the arguments outside the domain and the poles before.
long double Rounded(Fn f, long double x, long double y = 0, unsigned long full = 0);

}  // namespace calvorex::last
