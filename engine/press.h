// SPDX-License-Identifier: GPL-3.0-or-later
// The top of the engine: start-up and one key's steps, dispatched by the key's kind.
#pragma once
#include "calculator.h"
#include "key_actions.h"

namespace calvorex {

// Start-up: clear the registers, show "0", select memory cell 1.
void StartUp(Calculator& c);

// One key's steps. Report is left as it is: every caller enters through Perform (session/command.h),
// which clears it once.
void Press(Calculator& c, Key k);

}  // namespace calvorex
