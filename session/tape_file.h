// SPDX-License-Identifier: GPL-3.0-or-later
// The file that keeps the tape between runs: grown by one append a step, trimmed to the kept
// entries by one atomic replacement at start and when it passes twice that, flushed to the
// disk when the program goes idle and at exit. Plain C++ over the file writer.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "file_writer.h"
#include "tape.h"

namespace calvorex {

// What a stored tape's bytes hold: one line a "\n" (or "\r\n").
struct StoredTape {
    Tape Kept;                       // the last Tape::kKept entries with their runs' headers
    std::size_t Entries = 0;         // entries in the whole text
    std::size_t Damaged = 0;         // lines that are no text: invalid UTF-8, control bytes, too long
    bool Torn = false;               // the text ends inside a line (a write cut by a crash)
};
StoredTape ReadTapeText(std::string_view bytes);

class TapeStore {
public:
    explicit TapeStore(std::string path);

    // The kept lines. Removes the scratch files an interrupted trim left; a file with damaged
    // lines is kept whole as "<path>.damaged" first and named on standard error; a file holding
    // more than the kept lines (or a cut last line) is trimmed to them. Anything but a regular
    // file at the path (a FIFO, a device, a link to one) is neither read nor replaced.
    Tape Load();
    void Append(const std::vector<std::string>& lines);  // no flush: the key path waits for no disk
    void Flush();
    // The file holds exactly this tape; while another calculator holds the file, the text (and
    // the lines appended after it) waits for the next append or flush.
    void Replace(const Tape& tape);
    void Remove();                                        // a tape not kept is not left behind
    bool Waiting() const { return replacing_ || file_.Pending(); }  // lines wait for another calculator
    const std::string& Path() const { return path_; }

    // Where the store says what went wrong (standard error unless set), once for failed writes.
    std::function<void(const std::string& text)> Say;

private:
    void Trim();
    void Failed(const std::string& cause);
    bool Replaceable() const;

    bool ReplacePending();

    std::string path_;
    files::LockFile lock_;
    files::AppendFile file_;
    std::string replacement_;     // a whole text for the file while another process holds the lock
    bool replacing_ = false;
    std::size_t lines_ = 0;  // lines in the file, as far as this process knows
    bool failureSaid_ = false;
};

}  // namespace calvorex
