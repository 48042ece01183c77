// SPDX-License-Identifier: GPL-3.0-or-later
// The register set every calculator key reads and writes.
#pragma once
#include <cstdint>
#include <string>

namespace calvorex {

// The pending binary operation, in the numbering the register's values have always had.
enum class OpCodes : std::uint8_t { Add = 0, Sub = 1, Mul = 2, Div = 3, Power = 4, LogXY = 5, None = 6 };

struct CalcRegisters {
    long double CurValue = 0;   // value on the indicator
    long double AccValue = 0;   // first operand / running accumulator
    long double ArgValue = 0;   // second operand, kept so "=" can repeat
    long double ResValue = 0;   // result of the last evaluation
    OpCodes OpCode = OpCodes::Add;
    std::string EntryText;      // typed characters, or the general form of a result
    std::string DisplayText;    // last output of Indicate
    bool Entering = false;
    bool PointEntered = false;
    bool OperandHeld = false;
    bool CanEqual = false;
};

// The ways the entry flags change together.

// Typing ends: the next digit or separator starts a new number.
inline void EndTyping(CalcRegisters& r) {
    r.Entering = false;
    r.PointEntered = false;
}

// An evaluated result becomes the held operand: the next operation or "=" works on it. The
// separator flag stays: the result was shown with it.
inline void HoldResult(CalcRegisters& r) {
    r.Entering = false;
    r.OperandHeld = true;
    r.CanEqual = true;
}

// Typing ends and the value shown is held as the operand.
inline void HoldOperand(CalcRegisters& r) {
    HoldResult(r);
    r.PointEntered = false;
}

// Typing ends and no operand is held: the next operation takes the value shown as its first.
inline void DropOperand(CalcRegisters& r) {
    EndTyping(r);
    r.OperandHeld = false;
}

// Typing goes on with the separator typed.
inline void TypeSeparator(CalcRegisters& r) {
    r.Entering = true;
    r.PointEntered = true;
}

}  // namespace calvorex
