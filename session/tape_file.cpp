// SPDX-License-Identifier: GPL-3.0-or-later
#include "tape_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "text_lines.h"
#include "utf8.h"

namespace calvorex {

namespace {

// Far longer than any step's line: a longer one is no line the calculator wrote.
constexpr std::size_t kLongestLine = 4096;
// Twice the kept entries at the longest line, with room: a larger file is read from its end.
constexpr std::size_t kReadLimit = std::size_t{16} << 20;

bool IsText(std::string_view s) {
    if (s.size() > kLongestLine) return false;
    for (std::size_t i = 0, n = 0; i < s.size(); i += n) {
        const auto cp = utf8::Decode(s, i, n);
        // A byte-order mark inside is none the calculator writes; at a file's start it would
        // be taken for the file's own.
        if (!cp || utf8::IsControl(*cp) || *cp == 0xFEFF) return false;
    }
    return true;
}

void MakeFolder(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);  // a failure shows at the write
}

}  // namespace

StoredTape ReadTapeText(std::string_view bytes) {
    StoredTape out;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<std::string_view> lines = SplitLines(bytes);
    if (!bytes.empty() && bytes.back() != '\n') {
        out.Torn = true;  // never an entry: it may be the first part of one
        lines.pop_back();
    }
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        if (!IsText(line)) {
            ++out.Damaged;
            continue;
        }
        if (!IsRunHeader(line)) ++out.Entries;
        out.Kept.Add(std::string(line));
    }
    return out;
}

TapeStore::TapeStore(std::string path) : path_(std::move(path)), lock_(path_), file_(path_, {0600, true}, &lock_) {
    Say = [](const std::string& text) { std::fprintf(stderr, "calvorex: %s\n", text.c_str()); };
}

bool TapeStore::Replaceable() const {
    const files::PathInfo info = files::Inspect(path_);
    return info.Type == files::Kind::Regular || (info.Type == files::Kind::Missing && !info.Link);
}

Tape TapeStore::Load() {
    files::RemoveStaleScratch(path_);
    lines_ = 0;
    if (files::Inspect(path_).Type != files::Kind::Regular) return {};
    // While another calculator holds the file (a trim of its own) it is read but not replaced:
    // the read could miss that calculator's last lines.
    files::FileLock lock(lock_, true);
    const bool mayReplace = !lock.Busy();
    std::string bytes;
    bool cut = false;
    if (const files::Failure f = files::ReadTail(path_, kReadLimit, bytes, cut)) {
        Say("cannot read the tape in " + path_ + " (" + *f + ")");
        return {};
    }
    // Far more than the program keeps: the last entries are at its end, and before the head is
    // dropped the whole file is kept, as nothing vouches for it.
    std::string_view text = bytes;
    if (cut) text.remove_prefix(std::min(text.size(), text.find('\n') + 1));  // a piece of a line
    StoredTape stored = ReadTapeText(text);
    lines_ = stored.Kept.Lines.size();
    if (cut) {
        std::string copy;
        if (const files::Failure f = files::KeepSecondName(path_, copy)) {
            Say("the tape in " + path_ + " is too large to read whole, and no copy of it can be kept (" + *f +
                "); its last entries are used, and it is left as it is");
            return std::move(stored.Kept);
        }
        Say("the tape in " + path_ + " is too large to read whole; its last entries are kept, the file as it was in " +
            copy);
        if (!mayReplace) return std::move(stored.Kept);
        if (const files::Failure f = files::ReplaceWhole(path_, TapeFileText(stored.Kept), {0600, true})) Failed(*f);
        return std::move(stored.Kept);
    }
    if (stored.Damaged > 0) {
        std::string copy;
        if (const files::Failure f = files::KeepCopy(path_, bytes, copy)) {
            // Without a copy the file is left as it is: its damaged lines are not dropped.
            Say("the tape in " + path_ + " has lines that are not text, and no copy of it can be kept (" + *f +
                "); it is left as it is");
            return std::move(stored.Kept);
        }
        Say("the tape in " + path_ + " has " + std::to_string(stored.Damaged) +
            (stored.Damaged == 1 ? " line that is" : " lines that are") + " not text; the file as it was is kept in " + copy);
    }
    if (mayReplace && (stored.Damaged > 0 || stored.Torn || stored.Entries > Tape::kKept))
        if (const files::Failure f = files::ReplaceWhole(path_, TapeFileText(stored.Kept), {0600, true})) Failed(*f);
    return std::move(stored.Kept);
}

void TapeStore::Append(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    std::string bytes;
    for (const std::string& l : lines) {
        bytes += l;
        bytes += '\n';
    }
    if (lines_ == 0) MakeFolder(path_);
    if (replacing_) {
        replacement_ += bytes;
        (void)ReplacePending();
        return;
    }
    // Under the lock shared: a trim by another calculator waits for this, and a line that finds
    // one at work waits for the next append or flush.
    if (const files::Failure f = file_.Append(bytes)) {
        Failed(*f);
        return;
    }
    lines_ += lines.size();
    if (lines_ > 2 * Tape::kKept) Trim();
}

// Another calculator's lines may have come meanwhile: the file is read again under the lock.
void TapeStore::Trim() {
    if (files::Inspect(path_).Type != files::Kind::Regular) {
        lines_ = 0;  // a device or a FIFO is only appended to; counting starts again
        return;
    }
    (void)Load();
}

void TapeStore::Flush() {
    if (replacing_ && !ReplacePending()) return;
    if (const files::Failure f = file_.Sync()) Failed(*f);
}

void TapeStore::Replace(const Tape& tape) {
    if (!Replaceable()) return;
    MakeFolder(path_);
    replacement_ = TapeFileText(tape);
    replacing_ = true;
    file_.DropPending();  // the tape holds the lines that waited
    (void)ReplacePending();
}

// Whether the waiting replacement is done (or failed, and said so): not while another
// calculator holds the file.
bool TapeStore::ReplacePending() {
    const files::FileLock lock(lock_, true);
    if (lock.Busy()) return false;
    replacing_ = false;
    const std::string text = std::move(replacement_);
    replacement_.clear();
    if (const files::Failure f = files::ReplaceWhole(path_, text, {0600, true})) {
        Failed(*f);
        return true;
    }
    lines_ = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return true;
}

void TapeStore::Remove() {
    file_.DropPending();
    replacing_ = false;
    replacement_.clear();
    file_.Close();
    const files::PathInfo info = files::Inspect(path_);
    std::error_code ec;
    if (info.Type == files::Kind::Regular && !info.Link) {
        std::filesystem::remove(path_, ec);
    } else if (info.Type == files::Kind::Regular) {
        // The link stays, as the user made it; what it leads to is emptied.
        if (const files::Failure f = files::ReplaceWhole(path_, {})) Failed(*f);
    }
    lines_ = 0;
}

void TapeStore::Failed(const std::string& cause) {
    if (failureSaid_) return;
    failureSaid_ = true;
    Say("cannot keep the tape in " + path_ + " (" + cause + "); it goes on in memory");
}

}  // namespace calvorex
