// SPDX-License-Identifier: GPL-3.0-or-later
// Every key the calculator knows; the 27 keypad keys come first so they fit one bit mask.
#pragma once
#include <cstdint>

namespace calvorex {

enum class Key : std::uint8_t {
    // keypad (pnSimple)
    D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
    Sep, Sign, Back, CE, C,
    Plus, Minus, Mul, Div, Eq, Percent, Sqrt, Inv,
    MC, MR, MPlus, MMinus,
    // memory cell strip
    M1, M2, M3, M4, M5, M6, M7, M8, M9, M10,
    // scientific panel
    Rad, Deg, Grad, Cycle,
    Sin, Cos, Tg, Ctg, Sec, Cosec, Arcsin, Arccos, Arctg, Arcctg,
    Sh, Ch, Th, Cth, Sech, Cosech, Arsh, Arch, Arth, Arcth,
    X2, X3, Cbrt, Ln, Lg, Exp, Factorial, Pi, XY, LogXY,
    // statistics panel
    StatEnter, StatCount, StatMean, StatSum, StatSum2, StatSigmaN, StatSigmaN1,
    Count_
};

constexpr int KeypadKeyCount = 27;

constexpr std::uint32_t KeyBit(Key k) { return std::uint32_t{1} << static_cast<unsigned>(k); }

constexpr Key DigitKey(int d) { return static_cast<Key>(static_cast<int>(Key::D0) + d); }

}  // namespace calvorex
