// The calculator's whole state and the keys that act on it, without any window.
// A key is a function of the state; what the window must show afterwards is in the state
// (indicator text, sign, colour, memory indicator) and in Report (hint, keys to raise, ...).
#pragma once
#include <array>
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
    std::uint8_t Op = 6;                   // Binary and Percent: the OpCode
    AngleUnit Angle = AngleUnit::Radians;  // Function: the unit in force
    std::uint8_t Cell = 1;                 // Memory: the selected cell
    int Category = -1, From = -1, To = -1;  // Conversion: category and unit indices
    long double A = 0, B = 0, R = 0;       // operands (or argument, old cell) and result
    Msg Error = Msg::None;                 // the step ended by an error: its message stands for R
};

// What one key asks of the window beyond the state it left.
struct KeyReport {
    Msg Hint = Msg::None;          // error hint to show under the indicator
    // An error the window shows without a hint: FloatOverflow for red digits, InvalidOperation
    // for a key a fault abandoned with no sign at all. A console has to say it in words.
    Msg Unshown = Msg::None;
    Msg Error() const { return Hint != Msg::None ? Hint : Unshown; }  // the error, shown or not
    std::uint32_t RaiseKeys = 0;   // keypad keys to show raised (KeyBit mask)
    MemRowRequest MemRow = MemRowRequest::None;  // MemIndOpen / MemIndClose
    bool StatListChanged = false;  // an entry was appended to StatLines, or they were emptied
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
    bool SideViewTicked = false;   // miScience or miStatist ticked (read by M- and MC)
    KeyReport Report;
};

// Start-up: clear the registers, show "0", select memory cell 1.
void StartUp(Calculator& c);

// One key's steps. Report is left as it is: every caller enters through Perform (session/command.h),
// which clears it once.
void Press(Calculator& c, Key k);

// Shared steps other layers use.
void ShowValue(Calculator& c);                 // Indicate CurValue, put DisplayText on the indicator
void ShowComputed(Calculator& c, long double v);  // CurValue := v, EntryText := general form, show
void ShowErrorHint(Calculator& c, Msg m);
void RestoreColour(Calculator& c);
void Solving(Calculator& c);  // carries out OpCode on AccValue and ArgValue
// An operation key: evaluates the pending operation if a new operand came, then makes `code`
// pending with `sign` on the operation panel.
void BinaryOperation(Calculator& c, std::uint8_t code, const char* sign);
void Obluzh(Calculator& c);  // ends a one-argument function: its result becomes the first operand
void FunctionResult(Calculator& c, long double r);  // function-result steps ending in Obluzh

// Paste: the text replaces the entry if it is a number; otherwise nothing changes. Enter
// through Perform, as for a key.
bool Paste(Calculator& c, std::string_view text);

// Memory label as the window shows it: "M1=" .. "M10=".
std::string MemLabel(const Calculator& c);

}  // namespace calvorex
