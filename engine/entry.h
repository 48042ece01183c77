// SPDX-License-Identifier: GPL-3.0-or-later
// Number entry: the digits, the separator, the sign and Backspace acting on the typed text.
// Each reports whether it took the key; a key it refuses (a text that would not convert, a
// second separator, Backspace with nothing typed) changes nothing but, for a number beyond the
// extended range, the hint.
#pragma once
#include <string>

#include "calculator.h"

namespace calvorex {

// A digit typed into the entry.
bool Special_Click(Calculator& c, int digit);
bool TrySeparator(Calculator& c);
bool TrySign(Calculator& c);
bool TryBack(Calculator& c);

// The value of an entry's new text, when it converts; a number beyond the extended range is
// also reported as the hint.
bool TryEntryText(Calculator& c, const std::string& text, long double& value);

}  // namespace calvorex
