// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's whole state and the keys that act on it, without any window.
// A key is a function of the state; what the window must show afterwards is in the state
// (indicator text, sign, colour, memory indicator) and in Report (hint, keys to raise, ...).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "angle_unit.h"
#include "keys.h"
#include "messages.h"
#include "number_format.h"
#include "registers.h"
#include "stat_list.h"

namespace calvorex {

struct MemoryState {
    std::array<long double, 10> MemCells{};  // cells 1..10 at [0..9]
    std::uint8_t MemIndex = 1;
    long double MemValue = 0;
    std::string MemText = "0";
    std::string MemDisplayText = "0";
    bool MemIndShown = false;
};

enum class MemRowRequest : std::uint8_t { None, Open, Close };

// One value a command computed, as the tape writes it down: the values and what made them.
// The layer that knows the language turns it into a line.
struct TapeStep {
    enum class Kind : std::uint8_t { Binary, Percent, Function, Memory, Conversion };
    Kind Type = Kind::Binary;
    Key K = Key::Eq;                       // Function and Memory: the key that acted
    OpCodes Op = OpCodes::None;            // Binary and Percent: the operation
    AngleUnit Angle = AngleUnit::Radians;  // Function: the unit in force
    std::uint8_t Cell = 1;                 // Memory: the selected cell
    int Category = -1, From = -1, To = -1;  // Conversion: category and unit indices
    long double A = 0, B = 0, R = 0;       // operands (or argument, old cell) and result
    Msg Error = Msg::None;                 // the step ended by an error: its message stands for R
    std::uint32_t ErrorLine = 0;           // the list line Error names, 1 for the first
};

// What one key asks of the window beyond the state it left.
struct KeyReport {
    Msg Hint = Msg::None;          // error hint to show under the indicator
    std::uint32_t HintLine = 0;    // the statistics list's line the hint names (1 for the first); 0 for none
    bool Guarded = false;          // the hint tells why a fault guard abandoned the key
    // An error the window shows without a hint, as red digits (FloatOverflow). A console has to
    // say it in words.
    Msg Unshown = Msg::None;
    Msg Error() const { return Hint != Msg::None ? Hint : Unshown; }  // the error, shown or not
    std::uint32_t RaiseKeys = 0;   // keypad keys to show raised (KeyBit mask)
    MemRowRequest MemRow = MemRowRequest::None;  // MemIndOpen / MemIndClose
    bool StatListChanged = false;  // an entry was appended to StatLines, or they were emptied
    // Undo and redo: the paragraphs [ListFirst, ListFirst + ListRemoved) the list showed are now
    // the ListAdded paragraphs of StatLines from ListFirst on.
    bool ListReplaced = false;
    std::size_t ListFirst = 0, ListRemoved = 0, ListAdded = 0;
    // What the command computed, in order: an operation a memory key completes comes first.
    std::array<TapeStep, 2> Tape{};
    std::uint8_t TapeCount = 0;
    void AddTape(const TapeStep& s) {
        if (TapeCount < Tape.size()) Tape[TapeCount++] = s;
    }
};

struct Calculator {
    CalcRegisters Reg;
    std::string IndicatorText;     // caption of pnOut
    std::string SignText = "=";    // caption of pnSSS; "\u00D7" and "\u00F7" for * and /
    bool Red = false;              // digits painted red by an error
    FormatOptions Format;
    MemoryState Mem;
    AngleUnit Angle = AngleUnit::Radians;
    StatList StatLines;            // the statistics list, one entry a line
    KeyReport Report;
};

// Shared steps of the keys.
void ShowValue(Calculator& c);                 // Indicate CurValue, put DisplayText on the indicator
// A typed text ending in the separator shows it after the digits, unless the value is shown in
// the exponent form, which has no place for it. After ShowValue.
void ShowTypedSeparator(Calculator& c);
void ShowComputed(Calculator& c, long double v);  // CurValue := v, EntryText := general form, show
void ShowErrorHint(Calculator& c, Msg m);
void RestoreColour(Calculator& c);
void Solving(Calculator& c);  // carries out OpCode on AccValue and ArgValue
// An operation key: evaluates the pending operation if a new operand came, then makes `code`
// pending with `sign` on the operation panel.
void BinaryOperation(Calculator& c, OpCodes code, std::string_view sign);
void Obluzh(Calculator& c);  // ends a one-argument function: its result becomes the first operand
void FunctionResult(Calculator& c, long double r);  // function-result steps ending in Obluzh

// The keypad's own keys beside entry and the operations: =, %, the square root, 1/x, CE and C.
void EqualsKey(Calculator& c);
void PercentKey(Calculator& c);
void SqrtKey(Calculator& c);
void ReciprocalKey(Calculator& c);
void ClearEntry(Calculator& c);
void ClearAll(Calculator& c);

// Paste: the text replaces the entry if it is a number; otherwise nothing changes. Enter
// through Perform, as for a key.
bool Paste(Calculator& c, std::string_view text);

// Memory label as the window shows it: "M1=" .. "M10=".
std::string MemLabel(const Calculator& c);

}  // namespace calvorex
