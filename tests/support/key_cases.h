// SPDX-License-Identifier: GPL-3.0-or-later
// The key tables of the engine suites: a case is one or more steps on one session, each a line
// of key tokens and what the window must show after it.
#pragma once
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "key_runner.h"

namespace calvorex::testing {

// What a step checks besides the indicator. No hint and no red digits unless stated; the sign
// and the memory are checked only when given.
struct Checks {
    const char* Sign = nullptr;
    const char* Memory = nullptr;      // label and memory indicator, "M1=5"
    std::optional<bool> Red = false;   // nullopt: not checked
    const char* Hint = "";             // nullptr: not checked
};

struct Step {
    std::string Keys;
    const char* Indicator = nullptr;  // nullptr: not checked
    Checks Then = {};
};

struct KeyCase {
    std::vector<Step> Steps;

    KeyCase(std::string keys, const char* indicator, Checks then = {})
        : Steps{{std::move(keys), indicator, then}} {}
    KeyCase(std::initializer_list<Step> steps) : Steps(steps) {}
};

inline void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << '"';
    for (std::size_t i = 0; i < c.Steps.size(); ++i) *os << (i ? " | " : "") << c.Steps[i].Keys;
    *os << '"';
}

// Runs the steps of c on one fresh session, checking what each step asks.
inline void CheckSteps(const KeyCase& c, const RunOptions& o = {}) {
    Session s = StartedSession(o);
    std::string done;
    for (const Step& step : c.Steps) {
        RunOn(s, step.Keys);
        done += (done.empty() ? "" : " | ") + step.Keys;
        SCOPED_TRACE("after \"" + done + "\"");
        const Shown shown = Show(s);
        if (step.Indicator) {
            EXPECT_EQ(shown.Indicator, step.Indicator);
        }
        if (step.Then.Sign) {
            EXPECT_EQ(shown.Sign, step.Then.Sign);
        }
        if (step.Then.Memory) {
            EXPECT_EQ(shown.Memory, step.Then.Memory);
        }
        if (step.Then.Red) {
            EXPECT_EQ(shown.Red, *step.Then.Red);
        }
        if (step.Then.Hint) {
            EXPECT_EQ(shown.Hint, step.Then.Hint);
        }
    }
}

}  // namespace calvorex::testing
