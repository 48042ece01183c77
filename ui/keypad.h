// The 27 keys of pnSimple, built from one table.
#pragma once
#include <QColor>
#include <QRect>
#include <array>
#include <functional>

#include "ButtonPanel.h"
#include "keys.h"

namespace calvorex {

struct KeypadKeyInfo {
    Key K;
    const char* Name;     // objectName, e.g. "pnPlus"
    const char* Caption;  // UTF-8; empty for the root sign picture
    TextId Hint;          // its keyboard key, the same in both languages
    TextId Spoken;        // spoken name; None where the caption says it
    QRect Place;          // inside pnSimple
    bool Red;             // red caption, else blue
    bool Big;             // the operator font, 16 pixels; else sans 11
    int InnerBorder;
};

const std::array<KeypadKeyInfo, KeypadKeyCount>& KeypadTable();

// The keys, indexed by Key (the keypad keys are the first 27 values).
using KeypadKeys = std::array<TButtonPanel*, KeypadKeyCount>;

// Creates the keys in pnSimple with their texts in lang; pressing one calls onKey with its Key.
KeypadKeys BuildKeypad(QWidget* pnSimple, const std::function<void(Key)>& onKey, Lang lang);

}  // namespace calvorex
