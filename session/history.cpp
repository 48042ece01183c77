// SPDX-License-Identifier: GPL-3.0-or-later
#include "history.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <span>
#include <type_traits>

#include "key_actions.h"
#include "memory.h"

namespace calvorex {

namespace {

// Everything but the statistics list that a command may change: a few hundred bytes, compared
// before and after each command and never kept whole.
struct Small {
    CalcRegisters Reg;
    std::string IndicatorText, SignText;
    bool Red = false;
    MemoryState Mem;
    AngleUnit Angle = AngleUnit::Radians;
    long double ConvFactor = 1, BaseValue = 0;
    int UnitIndex = 0;
};

Small Capture(const Calculator& c, const ConvState& conv) {
    return {c.Reg, c.IndicatorText, c.SignText, c.Red, c.Mem, c.Angle, conv.ConvFactor, conv.BaseValue, conv.UnitIndex};
}

void Put(Small&& s, Calculator& c, ConvState& conv) {
    c.Reg = std::move(s.Reg);
    c.IndicatorText = std::move(s.IndicatorText);
    c.SignText = std::move(s.SignText);
    c.Red = s.Red;
    c.Mem = std::move(s.Mem);
    c.Angle = s.Angle;
    conv.ConvFactor = s.ConvFactor;
    conv.BaseValue = s.BaseValue;
    conv.UnitIndex = s.UnitIndex;
}

// Each field of two states side by side, with its number in a record, the same order every time.
template <class F>
void Fields(Small& a, Small& b, F&& f) {
    std::uint8_t id = 0;
    const auto both = [&](auto member) { f(id++, a.*member, b.*member); };
    const auto reg = [&](auto member) { f(id++, a.Reg.*member, b.Reg.*member); };
    const auto mem = [&](auto member) { f(id++, a.Mem.*member, b.Mem.*member); };
    using R = CalcRegisters;
    using M = MemoryState;
    reg(&R::CurValue), reg(&R::AccValue), reg(&R::ArgValue), reg(&R::ResValue), reg(&R::OpCode);
    reg(&R::EntryText), reg(&R::DisplayText);
    reg(&R::Entering), reg(&R::PointEntered), reg(&R::OperandHeld), reg(&R::CanEqual);
    both(&Small::IndicatorText), both(&Small::SignText), both(&Small::Red);
    for (std::size_t i = 0; i < a.Mem.MemCells.size(); ++i) f(id++, a.Mem.MemCells[i], b.Mem.MemCells[i]);
    mem(&M::MemIndex), mem(&M::MemValue), mem(&M::MemText), mem(&M::MemDisplayText), mem(&M::MemIndShown);
    both(&Small::Angle), both(&Small::ConvFactor), both(&Small::BaseValue), both(&Small::UnitIndex);
}

constexpr std::uint8_t kEndOfFields = 0xFF;
// A record's first byte. A list line appended costs its text and four bytes besides, so the
// list kind and the state of its last line ride here rather than in bytes of their own.
enum Flags : std::uint8_t {
    kHasList = 1,    // the list changed: kAppend, or paragraphs replaced
    kHasTape = 2,    // the tape steps the command wrote, for a redo
    kAppend = 4,     // an entry appended at the end
    kLastEmpty = 8,  // kAppend: the list ended with its empty line before
};

// An 80-bit value is kept in its 10 bytes; the padding after them holds nothing.
constexpr std::size_t kExtendedBytes =
    std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Size(std::size_t n) {
        for (; n >= 0x80; n >>= 7) Byte(static_cast<std::uint8_t>(n | 0x80));
        Byte(static_cast<std::uint8_t>(n));
    }
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    void Value(const std::string& s) {
        Size(s.size());
        Bytes(s.data(), s.size());
    }
    void Value(std::string_view s) {
        Size(s.size());
        Bytes(s.data(), s.size());
    }
    void Value(long double v) { Bytes(&v, kExtendedBytes); }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }

private:
    std::vector<std::uint8_t>& out_;
};

class Reader {
public:
    explicit Reader(const std::uint8_t* p) : p_(p) {}
    std::uint8_t Byte() { return *p_++; }
    std::size_t Size() {
        std::size_t n = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = Byte();
            n |= static_cast<std::size_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return n;
        }
    }
    void Value(std::string& s) {
        const std::size_t n = Size();
        s.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
    }
    void Value(long double& v) {
        v = 0;
        std::memcpy(&v, p_, kExtendedBytes);
        p_ += kExtendedBytes;
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Value(T& v) {
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
    }
    std::vector<std::string> Paragraphs() {
        std::vector<std::string> out(Size());
        for (std::string& p : out) Value(p);
        return out;
    }

private:
    const std::uint8_t* p_;
};

bool Same(long double a, long double b) { return std::memcmp(&a, &b, kExtendedBytes) == 0; }
template <class T>
bool Same(const T& a, const T& b) {
    return a == b;
}

// What a command will do to the list, noted before it runs.
struct ListPlan {
    enum class Kind { None, Append, Replace } Type = Kind::None;
    bool LastEmpty = false;            // Append: the list ended with its empty line
    std::size_t First = 0;             // Replace: the paragraphs replaced, and their text
    std::vector<std::string> Old;
};

ListPlan PlanList(const Calculator& c, const Command& cmd) {
    const StatList& list = c.StatLines;
    ListPlan plan;
    const KeyKind kind = cmd.Type == Command::Kind::Press ? ActionOf(cmd.K).Kind : KeyKind::Digit;
    const bool append = cmd.Type == Command::Kind::StatLine || kind == KeyKind::StatisticsEntry;
    if (append) {
        plan.Type = ListPlan::Kind::Append;
        plan.LastEmpty = list.LastLineEmpty();
    } else if (kind == KeyKind::ClearAll) {  // C empties the list too
        if (list.LineCount() == 1 && list.LastLineEmpty()) return plan;  // empty already
        plan.Type = ListPlan::Kind::Replace;
        plan.Old = list.Paragraphs(0, list.ParagraphCount());
    } else if (cmd.Type == Command::Kind::StatEdit) {
        const std::size_t total = list.ParagraphCount();
        if (cmd.First > total || cmd.Count > total - cmd.First) return plan;
        plan.Type = ListPlan::Kind::Replace;
        plan.First = cmd.First;
        plan.Old = list.Paragraphs(cmd.First, cmd.Count);
    }
    return plan;
}

void WriteParagraphs(Writer& w, std::span<const std::string> paragraphs) {
    w.Size(paragraphs.size());
    for (const std::string& p : paragraphs) w.Value(p);
}

}  // namespace

bool History::Perform(Calculator& c, ConvState& conv, const Command& cmd) {
    lastKept_ = false;
    if (cmd.Type == Command::Kind::Undo || cmd.Type == Command::Kind::Redo) {
        c.Report = KeyReport{};
        joinNext_ = false;
        return cmd.Type == Command::Kind::Undo ? Undo(c, conv) : Redo(c, conv);
    }
    Small before = Capture(c, conv);
    ListPlan plan = PlanList(c, cmd);
    const std::size_t linesBefore = c.StatLines.LineCount();
    const bool ok = calvorex::Perform(c, conv, cmd);
    Small after = Capture(c, conv);

    // Written into a buffer kept from command to command (up to kRecordBufferBytes): most
    // commands keep a step, and a new buffer each time would cost the key path an allocation.
    std::vector<std::uint8_t>& record = record_;
    record.clear();
    Writer w(record);
    w.Byte(0);  // flags, set below
    std::uint8_t flags = 0;
    Fields(before, after, [&](std::uint8_t id, auto& old, auto& now) {
        if (Same(old, now)) return;
        w.Byte(id);
        w.Value(old);
        w.Value(now);
    });
    w.Byte(kEndOfFields);

    const StatList& list = c.StatLines;
    if (plan.Type == ListPlan::Kind::Append && c.Report.StatListChanged && list.LineCount() > linesBefore) {
        flags |= kHasList | kAppend | (plan.LastEmpty ? kLastEmpty : 0);
        w.Value(list.Line(list.LineCount() - 2));  // the entry; the empty line follows it
    } else if (plan.Type == ListPlan::Kind::Replace && ok) {
        flags |= kHasList;
        w.Size(plan.First);
        WriteParagraphs(w, plan.Old);
        if (cmd.Type == Command::Kind::StatEdit) {
            WriteParagraphs(w, cmd.Paragraphs);
        } else {
            const std::string empty[1];
            WriteParagraphs(w, empty);  // cleared: the empty text is one empty paragraph
        }
    }
    if (c.Report.TapeCount > 0) {
        flags |= kHasTape;
        w.Byte(c.Report.TapeCount);
        for (std::uint8_t i = 0; i < c.Report.TapeCount; ++i) w.Value(c.Report.Tape[i]);
    }
    // A command that changed nothing is no step: what was undone can still be redone.
    if (flags == 0 && record.size() == 2) {
        joinNext_ = false;
        return ok;
    }
    record[0] = flags;
    Keep(record, c.Format);
    // A record as large as a cleared list is not held twice.
    if (record.capacity() > kRecordBufferBytes) std::vector<std::uint8_t>().swap(record);
    lastKept_ = true;
    return ok;
}

void History::Keep(const std::vector<std::uint8_t>& record, const FormatOptions& format) {
    // A new step after an undo starts a new branch: the undone steps are gone.
    if (done_ < starts_.size()) {
        log_.resize(Start(done_));
        starts_.resize(done_);
        while (!formats_.empty() && formats_.back().From >= log_.size() + front_) formats_.pop_back();
    }
    if (formats_.empty() || formats_.back().Format != format) formats_.push_back({log_.size() + front_, format});
    const bool joined = joinNext_ && done_ > 0;
    joinNext_ = false;
    if (log_.size() + record.size() > log_.capacity())
        log_.reserve(std::max(log_.size() + record.size(), log_.capacity() + log_.capacity() / 4 + 256));
    starts_.push_back(static_cast<std::uint64_t>(log_.size() + front_) | (joined ? kJoined : 0));
    log_.insert(log_.end(), record.begin(), record.end());
    done_ = starts_.size();
    if (starts_.size() > limit_ + limit_ / 8) DropOldest();
}

void History::DropOldest() {
    // Down to the limit at once, and never half a joined pair.
    std::size_t drop = starts_.size() - limit_;
    while (drop < starts_.size() && Joined(drop)) ++drop;
    if (drop >= starts_.size()) return;
    const std::size_t bytes = Start(drop);
    log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(bytes));
    front_ += bytes;
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(drop));
    std::size_t marks = 0;  // the marks of dropped records only: all but the last that covers front_
    while (marks + 1 < formats_.size() && formats_[marks + 1].From <= front_) ++marks;
    formats_.erase(formats_.begin(), formats_.begin() + static_cast<std::ptrdiff_t>(marks));
    done_ -= std::min(done_, drop);
}

std::size_t History::End(std::size_t record) const {
    return record + 1 < starts_.size() ? Start(record + 1) : log_.size();
}

const FormatOptions& History::FormatOf(std::size_t record) const {
    const std::uint64_t at = starts_[record] & ~kJoined;
    auto mark = formats_.end();
    while (mark != formats_.begin() && (mark - 1)->From > at) --mark;
    return (mark - 1)->Format;  // every record kept has a mark at or before it
}

std::size_t History::UndoCount() const { return done_; }

std::size_t History::RedoCount() const { return starts_.size() - done_; }

std::size_t History::MemoryBytes() const {
    return sizeof(*this) + log_.capacity() + starts_.capacity() * sizeof(std::uint64_t) +
           formats_.capacity() * sizeof(FormatMark) + record_.capacity();
}

void History::Clear() {
    log_.clear();
    log_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
    formats_.clear();
    formats_.shrink_to_fit();
    record_.clear();
    record_.shrink_to_fit();
    front_ = 0;
    done_ = 0;
    joinNext_ = false;
    lastKept_ = false;
}

bool History::Undo(Calculator& c, ConvState& conv) {
    if (done_ == 0) return false;
    ListChange change{.Before = c.StatLines.ParagraphCount()};
    bool otherFormat = false;
    for (;;) {
        --done_;
        Apply(done_, false, c, conv, &change);
        otherFormat |= FormatOf(done_) != c.Format;
        if (!Joined(done_) || done_ == 0) break;
    }
    if (otherFormat) RefreshIndicators(c);
    Report(change, c);
    return true;
}

bool History::Redo(Calculator& c, ConvState& conv) {
    if (done_ == starts_.size()) return false;
    ListChange change{.Before = c.StatLines.ParagraphCount()};
    bool otherFormat = false;
    do {
        Apply(done_, true, c, conv, &change);
        otherFormat |= FormatOf(done_) != c.Format;
        ++done_;
    } while (done_ < starts_.size() && Joined(done_));
    if (otherFormat) RefreshIndicators(c);
    Report(change, c);
    return true;
}

void History::Report(const ListChange& change, Calculator& c) {
    if (change.Steps == 0) return;
    KeyReport& report = c.Report;
    report.ListReplaced = true;
    if (change.Steps == 1) {
        report.ListFirst = change.First, report.ListRemoved = change.Removed, report.ListAdded = change.Added;
    } else {
        // Two list changes at once (joined steps): the whole list is shown anew.
        report.ListFirst = 0, report.ListRemoved = change.Before, report.ListAdded = c.StatLines.ParagraphCount();
    }
}

void History::Apply(std::size_t record, bool forward, Calculator& c, ConvState& conv, ListChange* changed) {
    Reader r(log_.data() + Start(record));
    const std::uint8_t flags = r.Byte();
    Small s = Capture(c, conv);
    const bool rowShown = s.Mem.MemIndShown;
    for (std::uint8_t id = r.Byte(); id != kEndOfFields; id = r.Byte()) {
        Fields(s, s, [&](std::uint8_t i, auto& field, auto&) {
            if (i != id) return;
            std::remove_reference_t<decltype(field)> old{}, now{};
            r.Value(old);
            r.Value(now);
            field = forward ? std::move(now) : std::move(old);
        });
    }
    KeyReport& report = c.Report;
    if (s.Mem.MemIndShown != rowShown) report.MemRow = s.Mem.MemIndShown ? MemRowRequest::Open : MemRowRequest::Close;
    Put(std::move(s), c, conv);

    if (flags & kHasList) {
        StatList& list = c.StatLines;
        // Read with the separators the engine's own changes use: other ones would have the list
        // read every line again.
        const char sep = c.Format.Sep;
        const std::string_view group = c.Format.GroupSep;
        // Several steps may be applied before the window shows them: the report covers them all.
        std::size_t first = 0, removed = 0, added = 0;
        if (flags & kAppend) {
            const bool lastEmpty = (flags & kLastEmpty) != 0;
            std::string entry;
            r.Value(entry);
            const std::size_t total = list.ParagraphCount();
            if (forward) {
                list.Append(entry, sep, group);
                first = total - 1, removed = 1, added = lastEmpty ? 2 : 3;
            } else {
                static const std::string kEmpty[1];
                list.ReplaceParagraphs(total - 2, 2, std::span<const std::string>(kEmpty, lastEmpty ? 1 : 0), sep, group);
                first = total - 2, removed = 2, added = lastEmpty ? 1 : 0;
            }
        } else {
            first = r.Size();
            std::vector<std::string> old = r.Paragraphs();
            std::vector<std::string> now = r.Paragraphs();
            const auto& from = forward ? old : now;
            const auto& to = forward ? now : old;
            list.ReplaceParagraphs(first, from.size(), to, sep, group);
            removed = from.size(), added = to.size();
        }
        ListChange& change = *changed;
        if (change.Steps++ == 0) change.First = first, change.Removed = removed, change.Added = added;
    }
    if ((flags & kHasTape) && forward) {
        const std::uint8_t n = r.Byte();
        for (std::uint8_t i = 0; i < n; ++i) {
            TapeStep step;
            r.Value(step);
            report.AddTape(step);
        }
    }
}

}  // namespace calvorex
