// SPDX-License-Identifier: GPL-3.0-or-later
// The tape: a plain-text line for every value the calculator computes, newest last, the last
// 1,000 kept. The window shows and stores it; the console program prints it.
#pragma once
#include <cstddef>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "calculator.h"
#include "texts.h"

namespace calvorex {

// One step as a line: numbers as the indicator writes them with format (separators, grouping,
// exponent form), operators and key names as on the keys, unit names in lang; a step ended by an
// error shows the message instead of the result.
std::string TapeLine(const TapeStep& step, Lang lang, const FormatOptions& format);
// The same, written into line (its buffer reused: the key path makes a line a step).
void TapeLineInto(std::string& line, const TapeStep& step, Lang lang, const FormatOptions& format);

// The lines of the last command's steps, in order.
std::vector<std::string> TapeLines(const KeyReport& report, Lang lang, const FormatOptions& format);

// The value a line ends with (what double-clicking an entry recalls): the text after the last
// " = ", up to a unit name; empty when the line ends with a message or no number.
std::string TapeResultText(std::string_view line, const FormatOptions& format);

// The line that opens a run's block, "— 2027-01-04 14:05 —" (local time): a line of the
// record, no entry.
std::string RunHeader(std::time_t when);
bool IsRunHeader(std::string_view line);

// The last kKept entries, with the headers of their runs.
struct Tape {
    static constexpr std::size_t kKept = 1000;
    std::deque<std::string> Lines;

    // Past kKept entries the oldest goes, and its run's header once the run has no entry left.
    void Add(std::string line);
    void Clear() {
        Lines.clear();
        entries_ = 0;
    }
    std::size_t Entries() const { return entries_; }
    // An empty string to make the next line in: the buffer of the last entry that went, so a
    // full tape makes its lines without a heap allocation.
    std::string Spare() {
        std::string s = std::move(spare_);
        s.clear();
        return s;
    }

private:
    std::size_t entries_ = 0;
    std::string spare_;
};

// The file's text: the lines, each ended by "\n".
std::string TapeFileText(const Tape& tape);

}  // namespace calvorex
