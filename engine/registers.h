// The register set every calculator key reads and writes.
#pragma once
#include <cstdint>
#include <string>

namespace calvorex {

struct CalcRegisters {
    long double CurValue = 0;   // value on the indicator
    long double AccValue = 0;   // first operand / running accumulator
    long double ArgValue = 0;   // second operand, kept so "=" can repeat
    long double ResValue = 0;   // result of the last evaluation
    std::uint8_t OpCode = 0;    // 0 + 1 - 2 * 3 / 4 x^y 5 log_y x 6 none
    std::string EntryText;      // typed characters, or the general form of a result
    std::string DisplayText;    // last output of Indicate
    bool Entering = false;
    bool PointEntered = false;
    bool OperandHeld = false;
    bool CanEqual = false;
};

enum OpCodes : std::uint8_t { OpAdd = 0, OpSub = 1, OpMul = 2, OpDiv = 3, OpPower = 4, OpLogXY = 5, OpNone = 6 };

}  // namespace calvorex
