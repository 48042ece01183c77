// A run of key tokens against one calculator: what calvorex-cli and the token tests share.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Convert.h"
#include "calculator.h"
#include "command.h"
#include "tape.h"
#include "texts.h"

namespace calvorex {

struct Action {
    enum class Kind { Press, StatLine, Convert, Paste } Type = Kind::Press;
    std::string Label;  // what the trace prints as the key
    Key K = Key::D0;
    std::string Text;   // stat: and paste: payload
    int Category = 0, From = 0, To = 0;
};

struct Session {
    Calculator Calc;
    Lang Language = Lang::English;
    ConvState Conv;  // the conversion panel's lists and state
    calvorex::Tape Tape;      // every computed step, as the window's tape shows it
    bool KeepsTape = true;    // off: no line is made (the console without --tape)
};

// The actions one token stands for (a digit token is one press per character);
// nullopt for a token that names no key. For a conv: token whose category or unit names
// nothing (or more than one), *why, when given, gets a sentence that says so.
std::optional<std::vector<Action>> ParseToken(std::string_view token, std::string* why = nullptr);

void StartSession(Session& s);
void Apply(Session& s, const Action& a);

// One trace line: key, indicator, sign, normal|red, memory label and value, hint.
std::string TraceLine(const Session& s, const Action& a);

}  // namespace calvorex
