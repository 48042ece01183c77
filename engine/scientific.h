// SPDX-License-Identifier: GPL-3.0-or-later
// The scientific panel's function keys: the result of a one-argument function, with its fault
// guard, and the angular functions' domain checks. Which function a key runs is its row in
// key_actions.h; x^y and log of x to base y are operations (Power and LogXY, which Solving calls).
#pragma once
#include "calculator.h"
#include "key_actions.h"
#include "scimath.h"

namespace calvorex {

// The function-result steps for key k's result r at x; a fault (no result) leaves every register,
// flag and the indicator as they were and shows the hint that says why.
void ApplyFunction(Calculator& c, Key k, long double x, MaybeValue r);

// Key k's angular function f of the value shown, in the unit in force; an argument outside the
// domain of arcsin, arccos or arcctg shows its hint only.
void PressAngularFunction(Calculator& c, Key k, AngularFn f);

}  // namespace calvorex
