// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics list: the lines of its text, each with its value parsed once, when written.
// Entries are the lines but an empty last one (the line after the final break). A paragraph is
// one line, or several joined by soft breaks (a list control may break a line without starting
// a new paragraph), so an edit of the control's paragraphs maps onto lines here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calvorex {

class StatList {
public:
    StatList() { Clear(); }

    std::size_t Count() const { return lines_.size() - (LastLineEmpty() ? 1 : 0); }  // entries
    std::size_t LineCount() const { return lines_.size(); }  // never 0: the empty text is one empty line
    std::size_t ParagraphCount() const { return lines_.size() - softBreaks_; }
    std::string_view Line(std::size_t i) const;
    bool SoftBreakAfter(std::size_t i) const { return Soft(lines_[i]); }
    std::vector<std::string> Entries() const;
    // The paragraph's lines joined by '\n'.
    std::string Paragraph(std::size_t p) const;
    // Paragraphs [first, first + count), each as Paragraph gives it.
    std::vector<std::string> Paragraphs(std::size_t first, std::size_t count) const;
    // The list's text: the lines joined by '\n'.
    std::string Text() const;
    bool LastLineEmpty() const { return Length(lines_.back()) == 0; }

    // An entry at the end, with a break after it, as the statistics Enter writes it.
    // Every entry is read with sep and the group separator group (ReadNumber).
    void Append(std::string_view entry, char sep, std::string_view group = {});
    void Clear();  // the empty text
    // Paragraphs [first, first + count) become paragraphs, each split at '\n' into lines joined
    // by soft breaks. False, changing nothing, when the range is not within the list or no
    // paragraph would be left.
    bool ReplaceParagraphs(std::size_t first, std::size_t count, std::span<const std::string> paragraphs, char sep,
                           std::string_view group = {});

    // The entries' values read with sep; nothing while an entry is no number. Valid until the
    // next change.
    std::optional<std::span<const long double>> Values(char sep, std::string_view group = {});
    // The first entry that is no number, read as Values last read them; Count() for none.
    std::size_t FirstBadEntry() const;

    // Bytes held: text, line records and values, with the slack of their buffers.
    std::size_t MemoryBytes() const;

private:
    // Where a line's text lies in text_; the top bit of Size marks a soft break after the line.
    struct LineRef {
        std::uint32_t Offset = 0;
        std::uint32_t Size = 0;
    };
    static constexpr std::uint32_t kSoft = 0x80000000u;
    static std::uint32_t Length(LineRef r) { return r.Size & ~kSoft; }
    static bool Soft(LineRef r) { return (r.Size & kSoft) != 0; }

    std::size_t LineOfParagraph(std::size_t p) const;  // its first line; ParagraphCount() gives LineCount()
    LineRef Store(std::string_view text, bool soft);  // appends text to text_
    long double Parse(std::string_view text) const;   // NaN for no number
    // The paragraph that starts at line appended to out; returns the line after it.
    std::size_t PutParagraph(std::string& out, std::size_t line) const;
    void Compact(std::size_t reserve);
    void Reparse(char sep, std::string_view group);
    void ReadWith(char sep, std::string_view group) {
        if (sep != sep_ || group != group_) Reparse(sep, group);
    }

    std::vector<char> text_;         // every line's characters, no breaks; may hold dead text
    std::vector<LineRef> lines_;
    std::vector<long double> values_;  // per line; NaN for a line that is no number
    std::size_t dead_ = 0;           // bytes of text_ no line refers to
    std::size_t bad_ = 0;            // lines that are no number, an empty last line included
    std::size_t softBreaks_ = 0;
    char sep_ = '.';                 // the separators values_ were read with
    std::string group_;
};

}  // namespace calvorex
