// SPDX-License-Identifier: GPL-3.0-or-later
// What each key is, one row a key: its console tokens, the keyboard keys that press it, its
// control's name, caption or picture, the ids of its hint and spoken name, its panel and its
// cell there. The
// window, the console program and the tests all read these rows; a new key is a new row.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "keys.h"
#include "texts.h"

namespace calvorex {

enum class KeyPanel : std::uint8_t { Keypad, MemoryStrip, Scientific, Statistics };

// Keyboard keys with no character of their own.
enum class NamedKey : std::uint8_t { None, Backspace, Enter, Escape, Delete };

// The drawn faces of keys without a caption.
enum class KeyPicture : std::uint8_t {
    None, RootSign, CubeRoot, LogBase, Square, Cube, PowerY, Pi,
    EnterArrow, Mean, Sum, SumOfSquares, SigmaN, SigmaN1,
};

// A key's cell on its panel, row and column from the top left, and the rows and columns it spans
// (the keypad's + and = are two rows high, its 0 two columns wide).
struct KeyCell {
    std::int8_t Row = -1, Column = -1;
    std::int8_t Rows = 1, Columns = 1;
    constexpr bool Placed() const { return Row >= 0 && Column >= 0; }
    friend constexpr bool operator==(const KeyCell&, const KeyCell&) = default;
};

struct KeyRow {
    Key K;
    // console tokens; the first is the one printed; x2, xy and percent are what the Windows
    // command prompt leaves of a caret and a batch file of a %
    std::array<std::string_view, 3> Tokens;
    std::string_view Typed;  // typed characters that press it (letters in upper case)
    NamedKey Named;          // a keyboard key without a character
    char Letter;             // a letter key by its place, with any modifiers but Ctrl alone
    char Ctrl;               // Ctrl and a letter key by its place
    std::string_view Name;   // objectName of its control
    std::string_view Caption;  // UTF-8; empty when Picture draws the face
    KeyPicture Picture;
    TextId Hint;    // the hover hint; the keypad's name its keyboard key
    TextId Spoken;  // what a screen reader says; None: the caption, or for a picture the hint
    KeyPanel Panel;
    KeyCell Cell;  // where on its panel the key sits (views/ turns cells into places)
};

namespace key_rows {
using enum KeyPanel;
using enum KeyPicture;
using N = NamedKey;
using X = TextId;
using T = std::array<std::string_view, 3>;
constexpr char no = 0;

// In the order of Key.
inline constexpr KeyRow kRows[] = {
    {Key::D0, T{"0"}, "0", N::None, no, no, "pn0", "0", None, X::HintD0, X::None, Keypad, {4, 2, 1, 2}},
    {Key::D1, T{"1"}, "1", N::None, no, no, "pn1", "1", None, X::HintD1, X::None, Keypad, {3, 2}},
    {Key::D2, T{"2"}, "2", N::None, no, no, "pn2", "2", None, X::HintD2, X::None, Keypad, {3, 3}},
    {Key::D3, T{"3"}, "3", N::None, no, no, "pn3", "3", None, X::HintD3, X::None, Keypad, {3, 4}},
    {Key::D4, T{"4"}, "4", N::None, no, no, "pn4", "4", None, X::HintD4, X::None, Keypad, {2, 2}},
    {Key::D5, T{"5"}, "5", N::None, no, no, "pn5", "5", None, X::HintD5, X::None, Keypad, {2, 3}},
    {Key::D6, T{"6"}, "6", N::None, no, no, "pn6", "6", None, X::HintD6, X::None, Keypad, {2, 4}},
    {Key::D7, T{"7"}, "7", N::None, no, no, "pn7", "7", None, X::HintD7, X::None, Keypad, {1, 2}},
    {Key::D8, T{"8"}, "8", N::None, no, no, "pn8", "8", None, X::HintD8, X::None, Keypad, {1, 3}},
    {Key::D9, T{"9"}, "9", N::None, no, no, "pn9", "9", None, X::HintD9, X::None, Keypad, {1, 4}},
    {Key::Sep, T{".", ","}, ",.", N::None, no, no, "pnComma", ",", None, X::HintSep, X::NameSep, Keypad, {4, 4}},
    {Key::Sign, T{"+/-", "s", "S"}, "S", N::None, no, no, "pnSign", "+/-", None, X::HintSign, X::NameSign, Keypad, {0, 2}},
    {Key::Back, T{"BACK"}, "", N::Backspace, no, no, "pnBack", "BACK", None, X::HintBack, X::NameBack, Keypad, {1, 1}},
    {Key::CE, T{"CE"}, "", N::Delete, no, no, "pnCE", "CE", None, X::HintCE, X::NameCE, Keypad, {0, 1}},
    {Key::C, T{"C"}, "", N::Escape, no, no, "pnC", "C", None, X::HintC, X::NameC, Keypad, {0, 0}},
    {Key::Plus, T{"+"}, "+", N::None, no, no, "pnPlus", "+", None, X::HintPlus, X::NamePlus, Keypad, {1, 5, 2, 1}},
    {Key::Minus, T{"-"}, "-", N::None, no, no, "pnMinus", "-", None, X::HintMinus, X::NameMinus, Keypad, {0, 5}},
    {Key::Mul, T{"*"}, "*", N::None, no, no, "pnMulty", "\u00D7", None, X::HintMul, X::NameMul, Keypad, {0, 4}},
    {Key::Div, T{"/"}, "/", N::None, no, no, "pnDivide", "/", None, X::HintDiv, X::NameDiv, Keypad, {0, 3}},
    {Key::Eq, T{"="}, "=", N::Enter, no, no, "pnEq", "=", None, X::HintEq, X::NameEq, Keypad, {3, 5, 2, 1}},
    {Key::Percent, T{"%", "percent"}, "%", N::None, no, no, "pnPerCent", "%", None, X::HintPercent, X::NamePercent, Keypad, {2, 1}},
    {Key::Sqrt, T{"sqrt", "@"}, "@", N::None, no, no, "pnSqrt", "", RootSign, X::HintSqrt, X::NameSqrt, Keypad, {4, 1}},
    {Key::Inv, T{"1/x", "r", "R"}, "", N::None, 'R', no, "pnInv", "1/x", None, X::HintInv, X::NameInv, Keypad, {3, 1}},
    {Key::MC, T{"MC"}, "", N::None, no, 'C', "pnMC", "MC", None, X::HintMC, X::None, Keypad, {1, 0}},
    {Key::MR, T{"MR"}, "", N::None, no, 'R', "pnMR", "MR", None, X::HintMR, X::None, Keypad, {2, 0}},
    {Key::MPlus, T{"M+"}, "", N::None, no, 'P', "pnMPlus", "M+", None, X::HintMPlus, X::NameMPlus, Keypad, {4, 0}},
    {Key::MMinus, T{"M-"}, "", N::None, no, 'M', "pnMMinus", "M-", None, X::HintMMinus, X::NameMMinus, Keypad, {3, 0}},
    {Key::M1, T{"M1"}, "", N::None, no, no, "pnM1", "1", None, X::HintMemoryCell, X::None, MemoryStrip, {0, 0}},
    {Key::M2, T{"M2"}, "", N::None, no, no, "pnM2", "2", None, X::HintMemoryCell, X::None, MemoryStrip, {0, 1}},
    {Key::M3, T{"M3"}, "", N::None, no, no, "pnM3", "3", None, X::HintMemoryCell, X::None, MemoryStrip, {0, 2}},
    {Key::M4, T{"M4"}, "", N::None, no, no, "pnM4", "4", None, X::HintMemoryCell, X::None, MemoryStrip, {0, 3}},
    {Key::M5, T{"M5"}, "", N::None, no, no, "pnM5", "5", None, X::HintMemoryCell, X::None, MemoryStrip, {0, 4}},
    {Key::M6, T{"M6"}, "", N::None, no, no, "pnM6", "6", None, X::HintMemoryCell, X::None, MemoryStrip, {0, 5}},
    {Key::M7, T{"M7"}, "", N::None, no, no, "pnM7", "7", None, X::HintMemoryCell, X::None, MemoryStrip, {0, 6}},
    {Key::M8, T{"M8"}, "", N::None, no, no, "pnM8", "8", None, X::HintMemoryCell, X::None, MemoryStrip, {0, 7}},
    {Key::M9, T{"M9"}, "", N::None, no, no, "pnM9", "9", None, X::HintMemoryCell, X::None, MemoryStrip, {0, 8}},
    {Key::M10, T{"M10"}, "", N::None, no, no, "pnM10", "10", None, X::HintMemoryCell, X::None, MemoryStrip, {0, 9}},
    {Key::Rad, T{"Rad"}, "", N::None, no, no, "rbRad", "Rad", None, X::HintRad, X::None, Scientific, {0, 0}},
    {Key::Deg, T{"Deg"}, "", N::None, no, no, "rbDegr", "Deg", None, X::HintDeg, X::None, Scientific, {0, 1}},
    {Key::Grad, T{"Grad"}, "", N::None, no, no, "rbGrad", "Grad", None, X::HintGrad, X::None, Scientific, {0, 2}},
    {Key::Cycle, T{"Cycle"}, "", N::None, no, no, "rbCycle", "Cycle", None, X::HintCycle, X::None, Scientific, {0, 3}},
    {Key::Sin, T{"sin"}, "", N::None, no, no, "bpSin", "sin", None, X::HintSin, X::None, Scientific, {1, 0}},
    {Key::Cos, T{"cos"}, "", N::None, no, no, "bpCos", "cos", None, X::HintCos, X::None, Scientific, {2, 0}},
    {Key::Tg, T{"tg"}, "", N::None, no, no, "bpTg", "tg", None, X::HintTg, X::None, Scientific, {3, 0}},
    {Key::Ctg, T{"ctg"}, "", N::None, no, no, "bpCtg", "ctg", None, X::HintCtg, X::None, Scientific, {4, 0}},
    {Key::Sec, T{"sec"}, "", N::None, no, no, "bpSec", "sec", None, X::HintSec, X::None, Scientific, {5, 0}},
    {Key::Cosec, T{"cosec"}, "", N::None, no, no, "bpCosec", "cosec", None, X::HintCosec, X::None, Scientific, {6, 0}},
    {Key::Arcsin, T{"arcsin"}, "", N::None, no, no, "bpArcsin", "arcsin", None, X::HintArcsin, X::None, Scientific, {1, 2}},
    {Key::Arccos, T{"arccos"}, "", N::None, no, no, "bpArccos", "arccos", None, X::HintArccos, X::None, Scientific, {2, 2}},
    {Key::Arctg, T{"arctg"}, "", N::None, no, no, "bpArctg", "arctg", None, X::HintArctg, X::None, Scientific, {3, 2}},
    {Key::Arcctg, T{"arcctg"}, "", N::None, no, no, "bpArcctg", "arcctg", None, X::HintArcctg, X::None, Scientific, {4, 2}},
    {Key::Sh, T{"sh"}, "", N::None, no, no, "bpSh", "sh", None, X::HintSh, X::None, Scientific, {1, 1}},
    {Key::Ch, T{"ch"}, "", N::None, no, no, "bpCh", "ch", None, X::HintCh, X::None, Scientific, {2, 1}},
    {Key::Th, T{"th"}, "", N::None, no, no, "bpTh", "th", None, X::HintTh, X::None, Scientific, {3, 1}},
    {Key::Cth, T{"cth"}, "", N::None, no, no, "bpCth", "cth", None, X::HintCth, X::None, Scientific, {4, 1}},
    {Key::Sech, T{"sech"}, "", N::None, no, no, "bpSech", "sech", None, X::HintSech, X::None, Scientific, {5, 1}},
    {Key::Cosech, T{"cosech"}, "", N::None, no, no, "bpCosech", "cosech", None, X::HintCosech, X::None, Scientific, {6, 1}},
    {Key::Arsh, T{"Arsh"}, "", N::None, no, no, "bpArsh", "Arsh", None, X::HintArsh, X::None, Scientific, {1, 3}},
    {Key::Arch, T{"Arch"}, "", N::None, no, no, "bpArch", "Arch", None, X::HintArch, X::None, Scientific, {2, 3}},
    {Key::Arth, T{"Arth"}, "", N::None, no, no, "bpArth", "Arth", None, X::HintArth, X::None, Scientific, {3, 3}},
    {Key::Arcth, T{"Arcth"}, "", N::None, no, no, "bpArcth", "Arcth", None, X::HintArcth, X::None, Scientific, {4, 3}},
    {Key::X2, T{"x^2", "x2"}, "", N::None, no, no, "bpX2", "", Square, X::HintX2, X::None, Scientific, {5, 2}},
    {Key::X3, T{"x^3", "x3"}, "", N::None, no, no, "bpX3", "", Cube, X::HintX3, X::None, Scientific, {6, 2}},
    {Key::Cbrt, T{"cbrt"}, "", N::None, no, no, "bp3Root", "", CubeRoot, X::HintCbrt, X::None, Scientific, {5, 3}},
    {Key::Ln, T{"ln"}, "", N::None, no, no, "bpLn", "ln", None, X::HintLn, X::None, Scientific, {1, 4}},
    {Key::Lg, T{"lg"}, "", N::None, no, no, "bpLog", "lg", None, X::HintLg, X::None, Scientific, {2, 4}},
    {Key::Exp, T{"Exp"}, "", N::None, no, no, "bpExp", "Exp", None, X::HintExp, X::None, Scientific, {6, 4}},
    {Key::Factorial, T{"n!"}, "", N::None, no, no, "bpFactorial", "n!", None, X::HintFactorial, X::None, Scientific, {4, 4}},
    {Key::Pi, T{"pi"}, "", N::None, no, no, "bpPI", "", Pi, X::HintPi, X::None, Scientific, {5, 4}},
    {Key::XY, T{"x^y", "xy"}, "", N::None, no, no, "bpXY", "", PowerY, X::HintXY, X::None, Scientific, {6, 3}},
    {Key::LogXY, T{"logxy"}, "", N::None, no, no, "bpLogXY", "", LogBase, X::HintLogXY, X::None, Scientific, {3, 4}},
    {Key::StatEnter, T{"StatEnter"}, "", N::None, no, no, "bpStatEnter", "", EnterArrow, X::HintStatEnter, X::None, Statistics, {0, 0}},
    {Key::StatCount, T{"N"}, "", N::None, no, no, "bpStatCount", "N", None, X::HintStatCount, X::None, Statistics, {1, 0}},
    {Key::StatMean, T{"Mean"}, "", N::None, no, no, "bpStatSrednee", "", Mean, X::HintStatMean, X::None, Statistics, {2, 0}},
    {Key::StatSum, T{"Sum"}, "", N::None, no, no, "bpStatSumma", "", Sum, X::HintStatSum, X::None, Statistics, {3, 0}},
    {Key::StatSum2, T{"Sum2"}, "", N::None, no, no, "bpStatSumma2", "", SumOfSquares, X::HintStatSum2, X::None, Statistics, {4, 0}},
    {Key::StatSigmaN, T{"SigmaN"}, "", N::None, no, no, "bpStatSigmaN", "", SigmaN, X::HintStatSigmaN, X::None, Statistics, {5, 0}},
    {Key::StatSigmaN1, T{"SigmaN1"}, "", N::None, no, no, "bpStatSigmaNm1", "", SigmaN1, X::HintStatSigmaN1, X::None, Statistics, {6, 0}},
};

constexpr bool InKeyOrder() {
    int i = 0;
    for (const KeyRow& r : kRows)
        if (static_cast<int>(r.K) != i++) return false;
    return i == static_cast<int>(Key::Count_);
}
static_assert(InKeyOrder(), "one row a key, in the order of Key");

// Every key has a cell, and no two keys of a panel share one.
constexpr bool Apart(const KeyCell& a, const KeyCell& b) {
    return a.Row + a.Rows <= b.Row || b.Row + b.Rows <= a.Row || a.Column + a.Columns <= b.Column ||
           b.Column + b.Columns <= a.Column;
}
constexpr bool OneKeyACell() {
    for (const KeyRow& a : kRows) {
        if (!a.Cell.Placed() || a.Cell.Rows < 1 || a.Cell.Columns < 1) return false;
        for (const KeyRow& b : kRows)
            if (&a != &b && a.Panel == b.Panel && !Apart(a.Cell, b.Cell)) return false;
    }
    return true;
}
static_assert(OneKeyACell(), "a cell for each key, no two keys of a panel in one");
}  // namespace key_rows

constexpr std::span<const KeyRow> KeyRows() { return key_rows::kRows; }

constexpr const KeyRow& RowOf(Key k) { return key_rows::kRows[static_cast<std::size_t>(k)]; }

// The key a typed character presses ('a'..'z' count as upper case), a keyboard key without a
// character presses, or a letter key (by its place) presses alone or with Ctrl.
std::optional<Key> KeyFromTyped(char ch);
std::optional<Key> KeyFromNamed(NamedKey n);
std::optional<Key> KeyFromLetter(char letter, bool ctrl);

// The key whose control has this objectName.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace calvorex
