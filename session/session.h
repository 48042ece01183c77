// SPDX-License-Identifier: GPL-3.0-or-later
// A run of key tokens against one calculator: what calvorex-cli and the token tests share.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Convert.h"
#include "calculator.h"
#include "command.h"
#include "history.h"
#include "tape.h"
#include "texts.h"

namespace calvorex {

// One key or command of a token. Label and Text are views into the token, valid while it is.
struct Action {
    enum class Kind { Press, StatLine, Convert, Paste, Undo, Redo } Type = Kind::Press;
    std::string_view Label;  // what the trace prints as the key
    Key K = Key::D0;
    std::string_view Text;   // stat: and paste: payload
    int Category = 0, From = 0, To = 0;
};

struct Session {
    Calculator Calc;
    Lang Language = Lang::English;
    ConvState Conv;  // the conversion panel's lists and state
    calvorex::History Steps;  // what undo and redo take back and bring again
    calvorex::Tape Tape;      // every computed step, as the window's tape shows it
    bool KeepsTape = true;    // off: no line is made (the console without --tape)
};

// The actions one token stands for (a digit token is one press per character);
// nullopt for a token that names no key. For a conv: token whose category or unit names
// nothing (or more than one), *why, when given, gets a sentence that says so.
// A minus sign directly followed by a number text (read with format's separators, as a paste
// reads it) is that negative number, pasted.
std::optional<std::vector<Action>> ParseToken(std::string_view token, std::string* why = nullptr,
                                              const FormatOptions& format = {});

// The same, one action at a time and with no memory in proportion to the token: each action is
// given to run, which returns false to stop. False (nothing run) for a token ParseToken refuses;
// with run null only the check.
bool ForEachAction(std::string_view token, const FormatOptions& format, std::string* why,
                   const std::function<bool(const Action&)>& run);

// A line of the console's input ended: the number being typed ends with it.
void EndLine(Session& s);

void StartSession(Session& s);
void Apply(Session& s, const Action& a);

// One trace line: key, indicator, sign, normal|red, memory label and value, hint.
std::string TraceLine(const Session& s, const Action& a);

}  // namespace calvorex
