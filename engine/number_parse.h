// SPDX-License-Identifier: GPL-3.0-or-later
// Text to extended value, correctly rounded (nearest, ties to even).
#pragma once
#include <string>
#include <string_view>

namespace calvorex {

enum class ParseError { None, Syntax, Overflow };

struct ParseResult {
    long double Value = 0;
    ParseError Error = ParseError::None;
    bool ok() const { return Error == ParseError::None; }
};

// Accepts: blanks, optional sign, digits, optional sep and digits, optional E/e with optional
// sign and digits (the exponent stops taking digits at 500 or more; a digit left over is an
// error), blanks. At least one digit or sep before the exponent. Overflow of the digits read as
// one integer, or of the scaled value, is ParseError::Overflow; underflow gives a subnormal or 0.
ParseResult ParseNumber(std::string_view text, char sep);

// A number as spreadsheets and web pages write it, its integer part grouped in threes: an
// optional sign, one to three digits, then groups of three digits each after the same
// separator, and an optional sep with digits. The separator is group (the indicator's), the
// other of "." and ",", a blank (space, no-break, narrow no-break or thin space) or an
// apostrophe; never sep. The text without its separators, or empty when it is not such a
// number.
std::string Ungrouped(std::string_view text, char sep, std::string_view group);

// ParseNumber, and where that finds no number, ParseNumber of the Ungrouped text, which is then
// left in *read when given (read is untouched otherwise). Paste and the statistics list read
// numbers so.
ParseResult ReadNumber(std::string_view text, char sep, std::string_view group, std::string* read = nullptr);

}  // namespace calvorex
