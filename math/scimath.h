// SPDX-License-Identifier: GPL-3.0-or-later
// The scientific functions as plain functions of extended values. Each result is the true
// value rounded once to the 64-bit significand (ties to even only where the true value is
// exactly half-way); an empty result is a fault: the true value overflows, a pole, or an
// argument outside the domain.
#pragma once
#include <optional>

#include "angle_unit.h"

namespace calvorex {

using MaybeValue = std::optional<long double>;

// Single-step conversions between an angle unit and radians (one multiplication or division
// by a rounded factor). The trigonometric functions below do not use them: they reduce the
// argument in its own unit and convert in wider precision.
long double MakeRadOnly(long double x, AngleUnit u);
long double MakeFromRad(long double x, AngleUnit u);

// base^exponent. A negative base needs an integer exponent (the sign follows its parity);
// 0^0 = 1; 0 to a negative power, a non-integer power of a negative base and overflow are faults.
MaybeValue Power(long double base, long double exponent);

// Logarithm of x to base y; a fault for x <= 0, y <= 0 or y = 1.
MaybeValue LogXY(long double x, long double y);

namespace sci {

// The extended value nearest to pi.
constexpr long double kPi = 3.14159265358979323851L;

// Direct functions of an angle in unit u. A full turn in degrees, grads and cycles is reduced
// exactly, so exact quarter turns give exact 0 and +-1, and their poles are faults.
MaybeValue Sin(long double x, AngleUnit u);
MaybeValue Cos(long double x, AngleUnit u);
MaybeValue Tg(long double x, AngleUnit u);
MaybeValue Ctg(long double x, AngleUnit u);
MaybeValue Sec(long double x, AngleUnit u);
MaybeValue Cosec(long double x, AngleUnit u);

// Inverse functions, the angle in unit u. Arcsin and Arccos need |x| <= 1, Arcctg x != 0
// (its result lies between -1/4 and 1/4 turn, with the sign of x).
MaybeValue Arcsin(long double x, AngleUnit u);
MaybeValue Arccos(long double x, AngleUnit u);
MaybeValue Arctg(long double x, AngleUnit u);
MaybeValue Arcctg(long double x, AngleUnit u);

// Hyperbolic functions and their inverses. Faults: sh, ch beyond about +-11357.2 (overflow),
// cth 0, cosech 0, Arch x < 1, Arth |x| >= 1, Arcth |x| <= 1.
MaybeValue Sh(long double x);
MaybeValue Ch(long double x);
MaybeValue Th(long double x);
MaybeValue Cth(long double x);
MaybeValue Sech(long double x);
MaybeValue Cosech(long double x);
MaybeValue Arsh(long double x);
MaybeValue Arch(long double x);
MaybeValue Arth(long double x);
MaybeValue Arcth(long double x);

// x*x and (x*x)*x, rounded at each product; overflow is a fault.
MaybeValue Square(long double x);
MaybeValue Cube(long double x);
// The real cube root, keeping the sign; exact for perfect cubes.
MaybeValue CubeRoot(long double x);
// ln and lg: faults for x <= 0. Exp: a fault above about 11356.5, 0 far below.
MaybeValue Ln(long double x);
MaybeValue Lg(long double x);
MaybeValue Exp(long double x);
// n! of x rounded to the nearest integer (ties to even), as the product 2 * 3 * ... * n with
// each step rounded; 0! = 1! = 1. Faults: a negative n, and n > 1754 (overflow).
MaybeValue Factorial(long double x);

}  // namespace sci

}  // namespace calvorex
