// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics list under edits of its paragraphs and appended entries, against a model of
// its text: the entries, the paragraphs and the kept values after every change.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "number_parse.h"
#include "stat_list.h"
#include "statistics.h"

using namespace calvorex;

namespace {

// The list's text as a control holds it: paragraphs, a soft break inside one as '\n'.
struct TextModel {
    std::vector<std::string> Paragraphs{""};
    std::string Text() const {
        std::string t;
        for (std::size_t i = 0; i < Paragraphs.size(); ++i) t += (i ? "\n" : "") + Paragraphs[i];
        return t;
    }
    void Append(const std::string& entry) {
        const std::string t = Text();
        if (t.empty() || t.back() == '\n') Paragraphs.back() += entry;
        else Paragraphs.push_back(entry);
        Paragraphs.emplace_back();
    }
};

// The list after each change holds what its text says, values included.
void ExpectSameList(StatList& list, const TextModel& m, char sep) {
    const std::string text = m.Text();
    ASSERT_EQ(list.Text(), text);
    ASSERT_EQ(list.ParagraphCount(), m.Paragraphs.size());
    // Soft and hard breaks read alike in the text; the paragraphs tell them apart.
    for (std::size_t p = 0; p < m.Paragraphs.size(); p += 1 + m.Paragraphs.size() / 8)
        ASSERT_EQ(list.Paragraph(p), m.Paragraphs[p]) << p;
    ASSERT_EQ(list.Paragraph(m.Paragraphs.size() - 1), m.Paragraphs.back());
    const std::vector<std::string> entries = StatLinesFromText(text);
    ASSERT_EQ(list.Entries(), entries);
    ASSERT_EQ(list.Count(), entries.size());
    std::vector<long double> parsed;
    bool allNumbers = true;
    for (const std::string& e : entries) {
        const ParseResult r = ParseNumber(e, sep);
        allNumbers = allNumbers && r.ok();
        parsed.push_back(r.Value);
    }
    const auto values = list.Values(sep);
    ASSERT_EQ(values.has_value(), allNumbers) << text;
    if (values) {
        ASSERT_EQ(std::vector<long double>(values->begin(), values->end()), parsed) << text;
    }
}

TEST(StatList, AppendEndsTheTextWithABreak) {
    StatList list;
    TextModel m;
    ExpectSameList(list, m, '.');
    const std::string paragraphs[] = {"5", "7"};  // "5\n7": no break after the last entry
    ASSERT_TRUE(list.ReplaceParagraphs(0, 1, paragraphs, '.'));
    m.Paragraphs = {"5", "7"};
    for (const char* entry : {"2", "", "abc"}) {
        list.Append(entry, '.');
        m.Append(entry);
        ASSERT_NO_FATAL_FAILURE(ExpectSameList(list, m, '.'));
    }
    EXPECT_EQ(list.Count(), 5u);
    // After a soft break the entry joins that paragraph.
    const std::string soft[] = {"8\n"};
    ASSERT_TRUE(list.ReplaceParagraphs(list.ParagraphCount() - 1, 1, soft, '.'));
    m.Paragraphs.back() = "8\n";
    list.Append("9", '.');
    m.Append("9");
    ASSERT_NO_FATAL_FAILURE(ExpectSameList(list, m, '.'));
    list.Clear();
    ASSERT_NO_FATAL_FAILURE(ExpectSameList(list, TextModel{}, '.'));
    // An appended entry is one entry whatever it holds, as stat:TEXT adds it.
    list.Append("1\n2", '.');
    EXPECT_EQ(list.Entries(), std::vector<std::string>{"1\n2"});
}

TEST(StatList, EditsOfParagraphsKeepTextAndValuesInStep) {
    std::mt19937 rng(19);
    const std::vector<std::string> pool = {"", "1", "2.5", "-3E2", "abc", "4\n5", "\n", " 7 ", "1,5", "0.333333333333333",
                                           "1E5000", "6\n\n"};
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    StatList list;
    TextModel m;
    char sep = '.';
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::size_t total = m.Paragraphs.size();
        const std::size_t kind = pick(10);
        if (kind == 0) {
            std::string e = pool[pick(pool.size())];
            std::erase(e, '\n');
            list.Append(e, sep);
            m.Append(e);
        } else if (kind == 1) {
            // Outside the list, or no paragraph left: refused, nothing changed.
            const std::string one[] = {"1"};
            EXPECT_FALSE(list.ReplaceParagraphs(total, 1, one, sep));
            EXPECT_FALSE(list.ReplaceParagraphs(total + 1, 0, one, sep));
            EXPECT_FALSE(list.ReplaceParagraphs(0, total, {}, sep));
        } else {
            const std::size_t first = pick(total + 1);
            const std::size_t count = std::min(pick(6), total - first);
            std::vector<std::string> with(pick(kind == 9 ? 40 : 4));
            for (std::string& p : with) p = pool[pick(pool.size())];
            const bool fits = total - count + with.size() > 0;
            ASSERT_EQ(list.ReplaceParagraphs(first, count, with, sep), fits);
            if (fits) {
                m.Paragraphs.erase(m.Paragraphs.begin() + static_cast<std::ptrdiff_t>(first),
                                   m.Paragraphs.begin() + static_cast<std::ptrdiff_t>(first + count));
                m.Paragraphs.insert(m.Paragraphs.begin() + static_cast<std::ptrdiff_t>(first), with.begin(), with.end());
            }
        }
        if (step % 500 == 499) sep = sep == '.' ? ',' : '.';  // the values are read again with the new one
        ASSERT_NO_FATAL_FAILURE(ExpectSameList(list, m, sep));
    }
}

}  // namespace
