// Text to extended value, correctly rounded (nearest, ties to even).
#pragma once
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

}  // namespace calvorex
