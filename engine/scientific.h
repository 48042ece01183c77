// The keys of the scientific panel: angle units, the one-argument functions, pi, and the two
// binary operations x^y and log of x to base y (Power and LogXY, which Solving calls).
#pragma once
#include "calculator.h"
#include "scimath.h"

namespace calvorex {

// Runs one key of the scientific panel (Rad .. LogXY); other keys are ignored.
void PressScientificKey(Calculator& c, Key k);

}  // namespace calvorex
