// SPDX-License-Identifier: GPL-3.0-or-later
// The top of the engine: start-up and one key's steps, dispatched by the key's kind.
#pragma once
#include "calculator.h"
#include "key_actions.h"

namespace calvorex {

// Start-up: clear the registers, show "0", select memory cell 1.
void StartUp(Calculator& c);

// One key's steps. Report is left as it is: every caller enters through Perform (session/command.h),
// which clears it once. sideView: the window shows a side view (miScience or miStatist ticked),
// which keeps the memory-cell row as it is on M- and MC.
void Press(Calculator& c, Key k, bool sideView = false);

}  // namespace calvorex
