// SPDX-License-Identifier: GPL-3.0-or-later
// The 27 keys of pnSimple: their look here, their place from their cells and what they are in the
// key rows.
#pragma once
#include <QRect>
#include <array>
#include <functional>

#include "ButtonPanel.h"
#include "keys.h"

namespace calvorex {

// The keys, indexed by Key (the keypad keys are the first 27 values).
using KeypadKeys = std::array<TButtonPanel*, KeypadKeyCount>;

// Creates the keys in pnSimple with their texts in lang; pressing one calls onKey with its Key.
KeypadKeys BuildKeypad(QWidget* pnSimple, const std::function<void(Key)>& onKey, Lang lang);

}  // namespace calvorex
