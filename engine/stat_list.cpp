// SPDX-License-Identifier: GPL-3.0-or-later
#include "stat_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "number_parse.h"

namespace calvorex {

namespace {

// Offsets and lengths are 32-bit with a flag bit: the text stays below 2 GiB.
constexpr std::size_t kMaxText = 0x7FFFFFFFu;
constexpr long double kNoNumber = std::numeric_limits<long double>::quiet_NaN();

// A quarter more at a time rather than double: the list's memory stays near what it holds.
template <class V>
void Grow(V& v, std::size_t extra) {
    // With 1000 elements in a full buffer of 1000, one more reserves 1000 + 250 + 64 = 1314; a
    // larger need is reserved exactly.
    const std::size_t need = v.size() + extra;
    if (need <= v.capacity()) return;
    v.reserve(std::max(need, v.capacity() + v.capacity() / 4 + 64));
}

// Elements [at, at + remove) make room for add elements (to be written by the caller), with one
// move of the tail.
template <class T>
void Splice(std::vector<T>& v, std::size_t at, std::size_t remove, std::size_t add) {
    // Grow may move the buffer and leave pos dangling, so the insert below starts from v.begin()
    // again; only the erase branch, which never grows, uses pos.
    const auto pos = v.begin() + static_cast<std::ptrdiff_t>(at);
    if (add > remove) {
        Grow(v, add - remove);
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(at + remove), add - remove, T{});
    } else if (remove > add) {
        v.erase(pos + static_cast<std::ptrdiff_t>(add), pos + static_cast<std::ptrdiff_t>(remove));
    }
}

}  // namespace

// The view points into text_, so it lasts only until the text is next changed.
std::string_view StatList::Line(std::size_t i) const {
    const LineRef r = lines_[i];
    return {text_.data() + r.Offset, Length(r)};
}

std::vector<std::string> StatList::Entries() const {
    std::vector<std::string> out;
    out.reserve(Count());
    for (std::size_t i = 0; i < Count(); ++i) out.emplace_back(Line(i));
    return out;
}

std::size_t StatList::PutParagraph(std::string& out, std::size_t line) const {
    for (; line < lines_.size(); ++line) {
        out += Line(line);
        if (!Soft(lines_[line])) break;
        out += '\n';
    }
    return line + 1;
}

std::string StatList::Paragraph(std::size_t p) const {
    std::string out;
    PutParagraph(out, LineOfParagraph(p));
    return out;
}

std::vector<std::string> StatList::Paragraphs(std::size_t first, std::size_t count) const {
    std::vector<std::string> out;
    out.reserve(count);
    std::size_t i = LineOfParagraph(first);
    for (std::size_t p = 0; p < count && i < lines_.size(); ++p) i = PutParagraph(out.emplace_back(), i);
    return out;
}

std::string StatList::Text() const {
    std::string out;
    out.reserve(text_.size() - dead_ + lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += '\n';
        out += Line(i);
    }
    return out;
}

std::size_t StatList::LineOfParagraph(std::size_t p) const {
    if (softBreaks_ == 0) return p;
    // Soft breaks are rare (typed one by one): a walk over the lines is fine.
    std::size_t line = 0;
    for (std::size_t seen = 0; seen < p; ++line)
        if (!Soft(lines_[line])) ++seen;
    return line;
}

long double StatList::Parse(std::string_view text) const {
    const ParseResult r = ReadNumber(text, sep_, group_);
    return r.ok() ? r.Value : kNoNumber;
}

StatList::LineRef StatList::Store(std::string_view text, bool soft) {
    LineRef r{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size()) | (soft ? kSoft : 0)};
    text_.insert(text_.end(), text.begin(), text.end());
    return r;
}

// Only offsets change; Size is kept, and with it the soft break flag. reserve is room for
// characters the caller is about to store.
void StatList::Compact(std::size_t reserve) {
    std::vector<char> text;
    text.reserve(text_.size() - dead_ + reserve);
    for (LineRef& r : lines_) {
        const std::uint32_t at = static_cast<std::uint32_t>(text.size());
        text.insert(text.end(), text_.begin() + r.Offset, text_.begin() + r.Offset + Length(r));
        r.Offset = at;
    }
    text_ = std::move(text);
    dead_ = 0;
}

void StatList::Reparse(char sep, std::string_view group) {
    sep_ = sep;
    group_ = group;
    bad_ = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        values_[i] = Parse(Line(i));
        if (std::isnan(values_[i])) ++bad_;
    }
}

void StatList::Clear() {
    text_.clear();
    text_.shrink_to_fit();
    // One empty line always remains, so lines_.back() is valid; its value is NaN, hence bad_ = 1.
    lines_.assign(1, LineRef{});
    lines_.shrink_to_fit();
    values_.assign(1, kNoNumber);
    values_.shrink_to_fit();
    dead_ = 0;
    bad_ = 1;
    softBreaks_ = 0;
}

void StatList::Append(std::string_view entry, char sep, std::string_view group) {
    ReadWith(sep, group);
    if (text_.size() + entry.size() > kMaxText) {
        if (text_.size() - dead_ + entry.size() > kMaxText) throw std::length_error("the statistics list is over 2 GiB of text");
        Compact(entry.size());
    }
    Grow(lines_, 2);
    Grow(values_, 2);
    // After a final break the entry takes the empty last line's place; otherwise it follows it.
    if (!LastLineEmpty()) {
        lines_.emplace_back();
        values_.push_back(kNoNumber);
        ++bad_;
    }
    Grow(text_, entry.size());
    lines_.back() = Store(entry, false);
    values_.back() = Parse(entry);
    if (!std::isnan(values_.back())) --bad_;
    lines_.push_back(LineRef{static_cast<std::uint32_t>(text_.size()), 0});
    values_.push_back(kNoNumber);
    ++bad_;
}

bool StatList::ReplaceParagraphs(std::size_t first, std::size_t count, std::span<const std::string> paragraphs,
                                 char sep, std::string_view group) {
    const std::size_t total = ParagraphCount();
    if (first > total || count > total - first || total - count + paragraphs.size() == 0) return false;
    ReadWith(sep, group);

    const std::size_t a = LineOfParagraph(first), b = LineOfParagraph(first + count);
    std::size_t removedBytes = 0, removedBad = 0, removedSoft = 0;
    for (std::size_t i = a; i < b; ++i) {
        removedBytes += Length(lines_[i]);
        removedBad += std::isnan(values_[i]) ? 1 : 0;
        removedSoft += Soft(lines_[i]) ? 1 : 0;
    }
    std::size_t addedBytes = 0, addedLines = 0;
    for (const std::string& p : paragraphs) {
        addedBytes += p.size();
        addedLines += 1 + static_cast<std::size_t>(std::count(p.begin(), p.end(), '\n'));
    }
    const std::size_t live = text_.size() - dead_ - removedBytes;
    if (live + addedBytes > kMaxText) throw std::length_error("the statistics list is over 2 GiB of text");

    Splice(lines_, a, b - a, addedLines);
    Splice(values_, a, b - a, addedLines);
    std::fill_n(lines_.begin() + static_cast<std::ptrdiff_t>(a), addedLines, LineRef{});
    dead_ += removedBytes;
    bad_ -= removedBad;
    softBreaks_ -= removedSoft;
    // Dead text is let grow to half the live text, then the text is written anew.
    if (dead_ > 4096 + live / 2 || text_.size() + addedBytes > kMaxText) Compact(addedBytes);
    else Grow(text_, addedBytes);

    std::size_t at = a;
    for (const std::string& p : paragraphs) {
        std::string_view rest = p;
        for (;;) {
            const std::size_t brk = rest.find('\n');
            const bool soft = brk != std::string_view::npos;
            const std::string_view line = rest.substr(0, brk);
            lines_[at] = Store(line, soft);
            values_[at] = Parse(line);
            bad_ += std::isnan(values_[at]) ? 1 : 0;
            softBreaks_ += soft ? 1 : 0;
            ++at;
            if (!soft) break;
            rest.remove_prefix(brk + 1);
        }
    }
    return true;
}

std::size_t StatList::FirstBadEntry() const {
    std::size_t i = 0;
    while (i < Count() && !std::isnan(values_[i])) ++i;
    return i;
}

std::optional<std::span<const long double>> StatList::Values(char sep, std::string_view group) {
    ReadWith(sep, group);
    // The empty last line is no number and no entry.
    if (bad_ != (LastLineEmpty() ? 1u : 0u)) return std::nullopt;
    return std::span<const long double>(values_.data(), Count());
}

std::size_t StatList::MemoryBytes() const {
    return sizeof(*this) + text_.capacity() + lines_.capacity() * sizeof(LineRef) +
           values_.capacity() * sizeof(long double);
}

}  // namespace calvorex
