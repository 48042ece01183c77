// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a line of key tokens ("2 + 3 =") through a fresh session, as calvorex-cli does.
#pragma once
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "session.h"

namespace calvorex::testing {

struct RunOptions {
    char Sep = '.';
    std::string GroupSep = ",";
    bool Grouping = false;
    Lang Language = Lang::English;
};

// Runs more key tokens on a session that is already going.
inline void RunOn(Session& s, std::string_view keys) {
    std::istringstream in{std::string(keys)};
    std::string token;
    while (in >> token) {
        auto actions = ParseToken(token, nullptr, s.Calc.Format);
        if (!actions) throw std::invalid_argument("unknown key token: " + token);
        for (const Action& a : *actions) Apply(s, a);
    }
}

inline Session StartedSession(const RunOptions& o = {}) {
    Session s;
    s.Language = o.Language;
    s.Calc.Format.Sep = o.Sep;
    s.Calc.Format.GroupSep = o.GroupSep;
    s.Calc.Format.ThouSepOn = o.Grouping;
    StartSession(s);
    return s;
}

inline Session RunSession(std::string_view keys, const RunOptions& o = {}) {
    Session s = StartedSession(o);
    RunOn(s, keys);
    return s;
}

// What the window would show after the last key.
struct Shown {
    std::string Indicator;
    std::string Sign;
    bool Red = false;
    std::string Hint;
    std::string Memory;  // label and value, "M1=0"
};

inline Shown Show(const Session& s) {
    const Calculator& c = s.Calc;
    return {c.IndicatorText, c.SignText, c.Red, MessageText(c.Report.Hint, c.Report.HintLine, s.Language),
            MemLabel(c) + c.Mem.MemDisplayText};
}

inline Shown RunKeys(std::string_view keys, const RunOptions& o = {}) { return Show(RunSession(keys, o)); }

}  // namespace calvorex::testing
