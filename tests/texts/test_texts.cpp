// SPDX-License-Identifier: GPL-3.0-or-later
// The texts: which name selects which language, that every text exists in both, and the few
// texts whose blanks and exact spelling the window relies on.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "file_writer.h"
#include "help_topics.h"
#include "texts.h"

using namespace calvorex;

namespace {

// Checks the text lookups by direct calls, with no window or session. Two parameterized suites
// take rows of a string and a Russian flag, and compare that flag with what the lookups make of
// the string. The plain tests walk the text, message and colour numbers in both languages, then
// pin a few exact strings. No test leaves state for another, so they can run in any order.
struct NameCase {
    const char* Name;
    bool Russian;
};
// GoogleTest calls this to print a failing row; the quotes make the empty name and the trailing
// blank of "Russian " visible.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.Name << '"'; }

class LangName : public ::testing::TestWithParam<NameCase> {};

TEST_P(LangName, OnlyExactRussianIsRussianForEveryReader) {
    const NameCase c = GetParam();
    const Lang lang = LangFromName(c.Name);
    // Equality with the flag works both ways: a row marked false fails if Russian comes out, but
    // the test does not say which other text must appear.
    EXPECT_EQ(lang == Lang::Russian, c.Russian);
    // Every reader of the name agrees: window texts, dialog texts, About box, messages, help.
    EXPECT_EQ(Text(TextId::WindowTitle, lang) == "Кальворекс (KX)", c.Russian);
    EXPECT_EQ(Text(TextId::PrefTitle, lang) == "Настройка", c.Russian);
    EXPECT_EQ(Text(TextId::AboutTitle, lang) == "О программе", c.Russian);
    EXPECT_EQ(MessageText(Msg::DivZero, lang) == "Нельзя делить на ноль!", c.Russian);
    EXPECT_EQ(HelpFileLang(ContentsHelpFile(lang)) == Lang::Russian, c.Russian);
}

INSTANTIATE_TEST_SUITE_P(Names, LangName,
                         ::testing::Values(NameCase{"Russian", true}, NameCase{"russian", false}, NameCase{"", false},
                                           NameCase{"English", false}, NameCase{"Russian ", false},
                                           NameCase{"German", false}),
                         [](const auto& p) {
                             // GoogleTest allows only letters, digits and underscores here, and
                             // names must differ. The index ensures that: "Russian" becomes
                             // 0_Russian, "Russian " becomes 4_Russian_ and the empty name becomes
                             // 2_.
                             std::string n;
                             for (char ch : std::string(p.param.Name)) n += std::isalnum(ch) ? ch : '_';
                             return std::to_string(p.index) + "_" + n;
                         });

TEST(Texts, EveryTextExistsInBothLanguages) {
    for (std::size_t i = 1; i < TextCount; ++i) {
        const auto id = static_cast<TextId>(i);
        EXPECT_FALSE(Text(id, Lang::English).empty()) << i;
        EXPECT_FALSE(Text(id, Lang::Russian).empty()) << i;
    }
    // The ids None and Count_ stand for no text, so they must give an empty string.
    EXPECT_TRUE(Text(TextId::None, Lang::Russian).empty());
    EXPECT_TRUE(Text(TextId::Count_, Lang::English).empty());
}

TEST(Texts, EveryMessageHasItsTextInBothLanguages) {
    EXPECT_TRUE(MessageText(Msg::None, Lang::Russian).empty());
    // Walks the numeric range, so a message numbered before DivZero or after FloatOverflow would
    // not be visited; move the bounds if the ends change.
    for (int m = static_cast<int>(Msg::DivZero); m <= static_cast<int>(Msg::FloatOverflow); ++m) {
        EXPECT_FALSE(MessageText(static_cast<Msg>(m), Lang::Russian).empty()) << m;
        EXPECT_FALSE(MessageText(static_cast<Msg>(m), Lang::English).empty()) << m;
    }
    EXPECT_EQ(MessageText(Msg::FloatOverflow, Lang::English), "Floating point overflow");
}

TEST(Texts, BlanksAreKept) {
    for (Lang lang : {Lang::Russian, Lang::English}) EXPECT_TRUE(Text(TextId::HintSin, lang).starts_with("  "));
    EXPECT_EQ(Text(TextId::ConversionTitle, Lang::English), "     Conversion of units");
    EXPECT_EQ(Text(TextId::PrefDigits1, Lang::English), "Numbers ");
    EXPECT_EQ(Text(TextId::HintC, Lang::Russian), "   Esc ");
}

// A reason shown in English in a Russian window: every one the writer gives has its text.
TEST(Texts, EveryReasonTheFileWriterGivesIsInBothLanguages) {
    std::vector<std::string> reasons;
    for (int err : {ENOSPC, EACCES, EPERM, EROFS, EISDIR, ENOTDIR, EIO, ENAMETOOLONG, ENOENT}) reasons.push_back(files::Cause(err));
#ifdef EDQUOT
    reasons.push_back(files::Cause(EDQUOT));
#endif
#ifndef _WIN32
    // The reasons of its own, met as the writer meets them.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("calvorex-reasons-" + std::to_string(std::rand()));
    fs::create_directories(dir);
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    reasons.push_back(files::ReplaceWhole((dir / "dangling").string(), "x").value_or("(replaced)"));
    reasons.push_back(files::ReplaceWhole("/dev/null/x", "x").value_or("(replaced)"));
    std::string bytes;
    reasons.push_back(files::ReadWhole("/dev/null", bytes).value_or("(read)"));
    fs::remove_all(dir);
#endif
    for (const std::string& reason : reasons) {
        EXPECT_NE(FileReasonText(reason, Lang::Russian), reason) << reason;
        EXPECT_EQ(FileReasonText(reason, Lang::English), reason);
    }
    EXPECT_EQ(FileReasonText("a cause nobody wrote down", Lang::Russian), "a cause nobody wrote down");
}

TEST(Texts, SixteenColourNamesEachDistinct) {
    for (Lang lang : {Lang::Russian, Lang::English}) {
        std::set<std::string_view> names;
        for (std::size_t i = 0; i < 16; ++i) {
            EXPECT_FALSE(ColourName(i, lang).empty()) << i;
            names.insert(ColourName(i, lang));
        }
        // A set drops duplicates, so two colours sharing a name would leave 15 here. Index 16 is
        // the first one past the table and must give an empty name.
        EXPECT_EQ(names.size(), 16u);
        EXPECT_TRUE(ColourName(16, lang).empty());
    }
    // Distinct names alone would also pass with the table shuffled; the first and last entries pin
    // its ends.
    EXPECT_EQ(ColourName(0, Lang::English), "black");
    EXPECT_EQ(ColourName(15, Lang::Russian), "белый");
}

struct HelpFileCase {
    const char* File;
    bool Russian;
};
void PrintTo(const HelpFileCase& c, std::ostream* os) { *os << c.File; }

class HelpFile : public ::testing::TestWithParam<HelpFileCase> {};

TEST_P(HelpFile, NameTellsTheLanguage) {
    EXPECT_EQ(HelpFileLang(GetParam().File) == Lang::Russian, GetParam().Russian);
}

INSTANTIATE_TEST_SUITE_P(Files, HelpFile,
                         ::testing::Values(HelpFileCase{"KXHelpR.hlp", true}, HelpFileCase{"KXHelp.hlp", false},
                                           HelpFileCase{"Help/KVHelpR.hlp", true},
                                           HelpFileCase{"Help/KVHelp.hlp", false}, HelpFileCase{"KVHelp.hlp", false}));

// This runs in suite HelpFile, while the rows above run as Files/HelpFile, so the plain test and
// the fixture do not clash.
TEST(HelpFile, EachLanguagesFilesAreItsOwn) {
    for (Lang lang : {Lang::Russian, Lang::English}) {
        EXPECT_EQ(HelpFileLang(Text(TextId::WindowHelpFile, lang)), lang);
        EXPECT_EQ(HelpFileLang(Text(TextId::PrefHelpFile, lang)), lang);
    }
    // The exception to the loop above: the start help file is an English one even when Russian is
    // asked for.
    EXPECT_EQ(HelpFileLang(Text(TextId::StartHelpFile, Lang::Russian)), Lang::English);
}

}  // namespace
