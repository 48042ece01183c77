// SPDX-License-Identifier: GPL-3.0-or-later
// What each key does, one row a key in the order of Key: its kind (which handler runs it), the
// function or operation behind it, and how the tape writes its step. Press dispatches on the
// kind; the command layer and the tape read the rest. A new key is a new row here (and one in
// keys/ for its face).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "angle_unit.h"
#include "keys.h"
#include "registers.h"
#include "scimath.h"

namespace calvorex {

enum class KeyKind : std::uint8_t {
    Digit,            // Arg: the digit
    Separator, Sign, Back,  // number entry
    ClearEntry, ClearAll,
    Binary,           // Op, Sign: the operation made pending and what pnSSS shows for it
    Equals, Percent,
    SquareRoot, Reciprocal,  // the keypad's one-argument keys
    PlainFunction,    // Plain: a function of the value
    AngularFunction,  // Angular: a function of the value and the angle unit in force
    Constant,         // Value: a result that takes no argument
    Angle,            // Unit: the angle unit it puts in force
    Memory,           // MC, MR, M+, M-
    MemoryCell,       // Arg: the cell it selects
    StatisticsEntry,  // the value shown appended to the statistics list
    Statistic,        // a statistic of the list
};

// How the tape writes a key's step: a function key's left side, or a memory key's.
enum class TapeForm : std::uint8_t {
    None,         // no step of its own
    Prefix,       // Text then the argument: √4, 1/(-2)
    Suffix,       // the argument then Text: 3², 5!
    Alone,        // Text only: π, Σx
    Call,         // Text(argument): ln(2)
    CallOfAngle,  // Text(argument unit): sin(30 Deg)
    CallToAngle,  // Text(argument), the result in the unit: arcsin(1) = 90 Deg
    MemoryNamed,  // Text and the cell: MR M1
    MemorySum,    // the cell, Text and the value: M1 + 5
};

struct TapeNotation {
    TapeForm Form = TapeForm::None;
    std::string_view Text{};
};

using PlainFn = MaybeValue (*)(long double);
using AngularFn = MaybeValue (*)(long double, AngleUnit);

struct KeyAction {
    Key K;
    KeyKind Kind;
    std::uint8_t Arg = 0;            // Digit: the digit; MemoryCell: the cell, 1..10
    OpCodes Op = OpCodes::None;      // Binary
    std::string_view Sign{};         // Binary: the caption of pnSSS
    AngleUnit Unit = AngleUnit::Radians;  // Angle
    PlainFn Plain = nullptr;         // PlainFunction
    AngularFn Angular = nullptr;     // AngularFunction
    long double Value = 0;           // Constant
    TapeNotation Tape{};
};

// The keys that replace the indicator's value by a function of it (or by a statistic): each
// writes one tape step.
constexpr bool IsFunctionKind(KeyKind k) {
    switch (k) {
        case KeyKind::SquareRoot:
        case KeyKind::Reciprocal:
        case KeyKind::PlainFunction:
        case KeyKind::AngularFunction:
        case KeyKind::Constant:
        case KeyKind::Statistic: return true;
        default: return false;
    }
}

namespace key_actions {
using enum KeyKind;
using enum TapeForm;
using U = calvorex::AngleUnit;

inline constexpr KeyAction kActions[] = {
    {.K = Key::D0, .Kind = Digit, .Arg = 0},
    {.K = Key::D1, .Kind = Digit, .Arg = 1},
    {.K = Key::D2, .Kind = Digit, .Arg = 2},
    {.K = Key::D3, .Kind = Digit, .Arg = 3},
    {.K = Key::D4, .Kind = Digit, .Arg = 4},
    {.K = Key::D5, .Kind = Digit, .Arg = 5},
    {.K = Key::D6, .Kind = Digit, .Arg = 6},
    {.K = Key::D7, .Kind = Digit, .Arg = 7},
    {.K = Key::D8, .Kind = Digit, .Arg = 8},
    {.K = Key::D9, .Kind = Digit, .Arg = 9},
    {.K = Key::Sep, .Kind = Separator},
    {.K = Key::Sign, .Kind = Sign},
    {.K = Key::Back, .Kind = Back},
    {.K = Key::CE, .Kind = ClearEntry},
    {.K = Key::C, .Kind = ClearAll},
    {.K = Key::Plus, .Kind = Binary, .Op = OpCodes::Add, .Sign = "+"},
    {.K = Key::Minus, .Kind = Binary, .Op = OpCodes::Sub, .Sign = "-"},
    {.K = Key::Mul, .Kind = Binary, .Op = OpCodes::Mul, .Sign = "\u00D7"},
    {.K = Key::Div, .Kind = Binary, .Op = OpCodes::Div, .Sign = "\u00F7"},
    {.K = Key::Eq, .Kind = Equals},
    {.K = Key::Percent, .Kind = Percent},
    {.K = Key::Sqrt, .Kind = SquareRoot, .Tape = {Prefix, "\u221A"}},
    {.K = Key::Inv, .Kind = Reciprocal, .Tape = {Prefix, "1/"}},
    {.K = Key::MC, .Kind = Memory, .Tape = {MemoryNamed, "MC"}},
    {.K = Key::MR, .Kind = Memory, .Tape = {MemoryNamed, "MR"}},
    {.K = Key::MPlus, .Kind = Memory, .Tape = {MemorySum, "+"}},
    {.K = Key::MMinus, .Kind = Memory, .Tape = {MemorySum, "-"}},
    {.K = Key::M1, .Kind = MemoryCell, .Arg = 1},
    {.K = Key::M2, .Kind = MemoryCell, .Arg = 2},
    {.K = Key::M3, .Kind = MemoryCell, .Arg = 3},
    {.K = Key::M4, .Kind = MemoryCell, .Arg = 4},
    {.K = Key::M5, .Kind = MemoryCell, .Arg = 5},
    {.K = Key::M6, .Kind = MemoryCell, .Arg = 6},
    {.K = Key::M7, .Kind = MemoryCell, .Arg = 7},
    {.K = Key::M8, .Kind = MemoryCell, .Arg = 8},
    {.K = Key::M9, .Kind = MemoryCell, .Arg = 9},
    {.K = Key::M10, .Kind = MemoryCell, .Arg = 10},
    {.K = Key::Rad, .Kind = Angle, .Unit = U::Radians},
    {.K = Key::Deg, .Kind = Angle, .Unit = U::Degrees},
    {.K = Key::Grad, .Kind = Angle, .Unit = U::Grads},
    {.K = Key::Cycle, .Kind = Angle, .Unit = U::Cycles},
    {.K = Key::Sin, .Kind = AngularFunction, .Angular = sci::Sin, .Tape = {CallOfAngle, "sin"}},
    {.K = Key::Cos, .Kind = AngularFunction, .Angular = sci::Cos, .Tape = {CallOfAngle, "cos"}},
    {.K = Key::Tg, .Kind = AngularFunction, .Angular = sci::Tg, .Tape = {CallOfAngle, "tg"}},
    {.K = Key::Ctg, .Kind = AngularFunction, .Angular = sci::Ctg, .Tape = {CallOfAngle, "ctg"}},
    {.K = Key::Sec, .Kind = AngularFunction, .Angular = sci::Sec, .Tape = {CallOfAngle, "sec"}},
    {.K = Key::Cosec, .Kind = AngularFunction, .Angular = sci::Cosec, .Tape = {CallOfAngle, "cosec"}},
    {.K = Key::Arcsin, .Kind = AngularFunction, .Angular = sci::Arcsin, .Tape = {CallToAngle, "arcsin"}},
    {.K = Key::Arccos, .Kind = AngularFunction, .Angular = sci::Arccos, .Tape = {CallToAngle, "arccos"}},
    {.K = Key::Arctg, .Kind = AngularFunction, .Angular = sci::Arctg, .Tape = {CallToAngle, "arctg"}},
    {.K = Key::Arcctg, .Kind = AngularFunction, .Angular = sci::Arcctg, .Tape = {CallToAngle, "arcctg"}},
    {.K = Key::Sh, .Kind = PlainFunction, .Plain = sci::Sh, .Tape = {Call, "sh"}},
    {.K = Key::Ch, .Kind = PlainFunction, .Plain = sci::Ch, .Tape = {Call, "ch"}},
    {.K = Key::Th, .Kind = PlainFunction, .Plain = sci::Th, .Tape = {Call, "th"}},
    {.K = Key::Cth, .Kind = PlainFunction, .Plain = sci::Cth, .Tape = {Call, "cth"}},
    {.K = Key::Sech, .Kind = PlainFunction, .Plain = sci::Sech, .Tape = {Call, "sech"}},
    {.K = Key::Cosech, .Kind = PlainFunction, .Plain = sci::Cosech, .Tape = {Call, "cosech"}},
    {.K = Key::Arsh, .Kind = PlainFunction, .Plain = sci::Arsh, .Tape = {Call, "Arsh"}},
    {.K = Key::Arch, .Kind = PlainFunction, .Plain = sci::Arch, .Tape = {Call, "Arch"}},
    {.K = Key::Arth, .Kind = PlainFunction, .Plain = sci::Arth, .Tape = {Call, "Arth"}},
    {.K = Key::Arcth, .Kind = PlainFunction, .Plain = sci::Arcth, .Tape = {Call, "Arcth"}},
    {.K = Key::X2, .Kind = PlainFunction, .Plain = sci::Square, .Tape = {Suffix, "\u00B2"}},
    {.K = Key::X3, .Kind = PlainFunction, .Plain = sci::Cube, .Tape = {Suffix, "\u00B3"}},
    {.K = Key::Cbrt, .Kind = PlainFunction, .Plain = sci::CubeRoot, .Tape = {Prefix, "\u221B"}},
    {.K = Key::Ln, .Kind = PlainFunction, .Plain = sci::Ln, .Tape = {Call, "ln"}},
    {.K = Key::Lg, .Kind = PlainFunction, .Plain = sci::Lg, .Tape = {Call, "lg"}},
    {.K = Key::Exp, .Kind = PlainFunction, .Plain = sci::Exp, .Tape = {Call, "Exp"}},
    {.K = Key::Factorial, .Kind = PlainFunction, .Plain = sci::Factorial, .Tape = {Suffix, "!"}},
    {.K = Key::Pi, .Kind = Constant, .Value = sci::kPi, .Tape = {Alone, "\u03C0"}},
    {.K = Key::XY, .Kind = Binary, .Op = OpCodes::Power, .Sign = ""},
    {.K = Key::LogXY, .Kind = Binary, .Op = OpCodes::LogXY, .Sign = ""},
    {.K = Key::StatEnter, .Kind = StatisticsEntry},
    {.K = Key::StatCount, .Kind = Statistic, .Tape = {Alone, "N"}},
    {.K = Key::StatMean, .Kind = Statistic, .Tape = {Alone, "x\u0304"}},
    {.K = Key::StatSum, .Kind = Statistic, .Tape = {Alone, "\u03A3x"}},
    {.K = Key::StatSum2, .Kind = Statistic, .Tape = {Alone, "\u03A3x\u00B2"}},
    {.K = Key::StatSigmaN, .Kind = Statistic, .Tape = {Alone, "\u03C3n"}},
    {.K = Key::StatSigmaN1, .Kind = Statistic, .Tape = {Alone, "\u03C3n-1"}},
};

constexpr bool IsFunctionForm(TapeForm f) { return f != None && f != MemoryNamed && f != MemorySum; }

// Every row in the order of Key, and each carrying what its kind needs: a function key its tape
// notation, a memory key its own, an operation its code.
constexpr bool Complete() {
    int i = 0;
    for (const KeyAction& a : kActions) {
        if (static_cast<int>(a.K) != i++) return false;
        if (IsFunctionKind(a.Kind) != IsFunctionForm(a.Tape.Form)) return false;
        if ((a.Kind == Memory) != (a.Tape.Form == MemoryNamed || a.Tape.Form == MemorySum)) return false;
        if (a.Tape.Form != None && a.Tape.Text.empty()) return false;
        if ((a.Kind == Binary) != (a.Op != OpCodes::None)) return false;
        if (a.Kind == Digit && a.Arg > 9) return false;
        if (a.Kind == MemoryCell && (a.Arg < 1 || a.Arg > 10)) return false;
    }
    return i == static_cast<int>(Key::Count_);
}
static_assert(Complete(), "one action a key, in the order of Key, each with what its kind needs");

// A function key carries its function, and no other key one. Comparing the address of a function
// defined elsewhere is no constant expression when the undefined-behaviour sanitizer keeps null
// checks, so that build checks it when the program runs (the key tests call it).
constexpr bool FunctionsInPlace() {
    for (const KeyAction& a : kActions) {
        if ((a.Kind == PlainFunction) != (a.Plain != nullptr)) return false;
        if ((a.Kind == AngularFunction) != (a.Angular != nullptr)) return false;
    }
    return true;
}
#ifndef CALVOREX_SANITIZED
static_assert(FunctionsInPlace(), "a function key carries its function, no other key one");
#endif
}  // namespace key_actions

constexpr std::span<const KeyAction> KeyActions() { return key_actions::kActions; }

constexpr const KeyAction& ActionOf(Key k) { return key_actions::kActions[static_cast<std::size_t>(k)]; }

constexpr bool IsFunctionKey(Key k) { return IsFunctionKind(ActionOf(k).Kind); }
constexpr bool IsMemoryKey(Key k) { return ActionOf(k).Kind == KeyKind::Memory; }

// The function behind a key, or none.
constexpr PlainFn PlainFunction(Key k) { return ActionOf(k).Plain; }
constexpr AngularFn AngularFunction(Key k) { return ActionOf(k).Angular; }

}  // namespace calvorex
