// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo above Perform. A step keeps what one command changed: each changed value of the
// registers, indicator, memory, angle unit and conversion, before and after, and the paragraphs
// of the statistics list it replaced, never a copy of the state. A step costs what it changed,
// however long the list is. The texts of a step are shown with the format of its time: a state
// put back from before a change of the format is shown again with the format now in force.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "command.h"

namespace calvorex {

class History {
public:
    static constexpr std::size_t kDefaultSteps = 1000;
    explicit History(std::size_t steps = kDefaultSteps) : limit_(steps < 1 ? 1 : steps) {}

    // Runs cmd, Undo and Redo included. Any other command that changed something becomes a step,
    // and the steps undone before it are gone. Undo and Redo leave in c.Report what the window
    // shows again: the list's replaced paragraphs, the memory row, and for a redo the tape steps
    // of the command (an undo writes nothing on the tape).
    bool Perform(Calculator& c, ConvState& conv, const Command& cmd);

    // The next step kept joins the one the last command kept, so one undo takes both back: a key
    // typed into the statistics list is a key and an edit of the list. Nothing to join when the
    // last command kept no step.
    void JoinNext() { joinNext_ = lastKept_; }

    std::size_t UndoCount() const;
    std::size_t RedoCount() const;
    std::size_t MemoryBytes() const;  // the steps' records and their index, with buffer slack
    void Clear();

private:
    bool Undo(Calculator& c, ConvState& conv);
    bool Redo(Calculator& c, ConvState& conv);
    // The list's paragraphs an undo or redo replaced, for the report.
    struct ListChange {
        std::size_t Before = 0;  // paragraphs before the first step applied
        int Steps = 0;           // steps that changed the list
        std::size_t First = 0, Removed = 0, Added = 0;
    };
    void Apply(std::size_t record, bool forward, Calculator& c, ConvState& conv, ListChange* changed);
    static void Report(const ListChange& change, Calculator& c);
    void Keep(const std::vector<std::uint8_t>& record, const FormatOptions& format);
    void DropOldest();
    std::size_t Start(std::size_t record) const { return static_cast<std::size_t>(starts_[record] & ~kJoined) - front_; }
    bool Joined(std::size_t record) const { return (starts_[record] & kJoined) != 0; }
    std::size_t End(std::size_t record) const;
    const FormatOptions& FormatOf(std::size_t record) const;

    static constexpr std::uint64_t kJoined = std::uint64_t{1} << 63;
    static constexpr std::size_t kRecordBufferBytes = 4096;
    std::size_t limit_;
    std::vector<std::uint8_t> log_;   // the records one after another, the oldest first
    std::vector<std::uint64_t> starts_;  // where each record starts (counted from the first byte ever kept); top bit: joined
    std::size_t front_ = 0;           // bytes of dropped records taken off the front of log_
    std::size_t done_ = 0;            // records [0, done_) can be undone, [done_, size) redone
    bool joinNext_ = false;
    bool lastKept_ = false;  // the last command run became a step
    // The records from byte From on (counted as starts_ counts) were made with Format: one
    // mark for each change of the format between steps, the oldest first.
    struct FormatMark {
        std::uint64_t From = 0;
        FormatOptions Format;
    };
    std::vector<FormatMark> formats_;
    std::vector<std::uint8_t> record_;  // the record of the command being run
};

}  // namespace calvorex
