// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's text: which lines cannot be read and what is kept of a damaged file, and
// how a save edits the text in place.
#include <gtest/gtest.h>

#include "settings_text.h"

namespace calvorex {
namespace {

// The two markers keep a name that is absent apart from one whose value is not text, while callers
// still compare plain strings. Numbers need no case of their own, since the parser delivers them
// as text, such as "8".
std::string Text(const ParsedSettingsText& p, const std::string& name) {
    const auto it = p.Values.find(name);
    if (it == p.Values.end()) return "<missing>";
    if (const auto* t = std::get_if<std::string>(&it->second)) return *t;
    return "<opaque>";
}

// Each row damages a file that still holds the same two good values, so both must be read whatever
// the damage. Unusable stays empty: damaged lines are listed in Problems and the rest of the file
// still counts.
TEST(SettingsText, DamagedLinesAreNamedAndLeftOutTheRestIsRead) {
    struct Row {
        const char* Title;
        std::string Bytes;
        std::vector<std::string> Problems;
        std::string Clean;
    };
    const Row rows[] = {
        {"byte-order mark and CRLF, as Notepad saves",
         "\xEF\xBB\xBF[General]\r\nRLangName=Russian\r\nRIndFontSize=8\r\n",
         {"it starts with a byte-order mark"},
         "[General]\r\nRLangName=Russian\r\nRIndFontSize=8\r\n"},
        {"a line without =",
         "[General]\nRLangName=Russian\nRIndFontSize 9\nRIndFontSize=8\n",
         {"line 3 has no \"=\""},
         "[General]\nRLangName=Russian\nRIndFontSize=8\n"},
        {"a stray quote does not swallow the lines after it",
         "[General]\nRIndFontName=Ari\"al\nRLangName=Russian\nRIndFontSize=8\n",
         {"line 2 has a quote that is not closed"},
         "[General]\nRLangName=Russian\nRIndFontSize=8\n"},
        {"no name before =",
         "=x\nRLangName=Russian\nRIndFontSize=8",
         {"line 1 has no name before \"=\""},
         "RLangName=Russian\nRIndFontSize=8"},
        {"a section without ] hides its lines, the next section is read",
         "[Window\nRLangName=English\n[General]\nRLangName=Russian\nRIndFontSize=8\n",
         {"line 1 opens a section without \"]\" (its lines are left out)"},
         "[General]\nRLangName=Russian\nRIndFontSize=8\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Title);
        const ParsedSettingsText p = ParseSettingsText(r.Bytes);
        EXPECT_EQ(p.Unusable, "");
        EXPECT_EQ(p.Problems, r.Problems);
        EXPECT_EQ(Text(p, "RLangName"), "Russian");
        EXPECT_EQ(Text(p, "RIndFontSize"), "8");
        EXPECT_EQ(p.Clean, r.Clean);
        // The clean text reads the same, without a problem.
        const ParsedSettingsText again = ParseSettingsText(p.Clean);
        EXPECT_TRUE(again.Problems.empty());
        // Whole maps are compared, so names other than the two checked above cannot be lost or
        // gained in the clean text either.
        EXPECT_EQ(again.Values, p.Values);
    }
}

// None of these lines counts as damaged, not even the one with a value that cannot be given as
// text. That one is kept as opaque.
TEST(SettingsText, WhatQSettingsMakesOfALine) {
    struct Row {
        std::string Line;
        std::string Value;
    };
    // An unquoted ";" starts a comment and the blank before it goes too, while one inside quotes
    // belongs to the value. The hex escape \x41 and the octal escape \101 both give "A". The
    // halves d83d and de00 join into one four-byte character, but the lone d800 becomes "?".
    const Row rows[] = {
        {"K = spaced out  ", "spaced out"},
        {"K=\"  kept  \"", "  kept  "},
        {"K=a, b ,c", "a, b, c"},  // a list, read as one text
        {"K=1 ;comment", "1"},
        {"K=\"x;y\" ;z", "x;y"},
        {"K=tab\\there\\x41\\101", "tab\there" "AA"},
        {"K=@@home", "@home"},
        {"K=one\\\ntwo", "onetwo"},  // continued on the next line
        {"K=\xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82", "\xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82"},
        {"K=@ByteArray(\\x1\\x2)", "<opaque>"},
        {"K=\\xd83d\\xde00 \\xd800", "\xF0\x9F\x98\x80 ?"},  // UTF-16 halves: a pair is one character
        {"K=\\\xC3\xA9x", "\xEF\xBF\xBDx"},  // an escaped lead byte leaves a replacement character
        {"K=\xEF\xBB\xBFx", "x"},               // a byte-order mark opening the value is dropped
        {"K=a \\", "a "},                          // a last backslash keeps the blank before it
    };
    for (const Row& r : rows) {
        const ParsedSettingsText p = ParseSettingsText("[General]\n" + r.Line + "\n");
        EXPECT_TRUE(p.Problems.empty()) << r.Line;
        EXPECT_EQ(Text(p, "K"), r.Value) << r.Line;
    }
    // Only the top level holds the store's values; the last line of a name counts.
    const ParsedSettingsText p = ParseSettingsText("K=1\n[Window]\nW=2\n[general]\nK=3\nG/S=4\n");
    // Lines before any section and lines under [General], in any letter case, share the top level.
    // K=1 is therefore overridden by the later K=3.
    EXPECT_EQ(Text(p, "K"), "3");
    EXPECT_EQ(Text(p, "W"), "<missing>");
    // A slash in a name places it in a group, so it is left out even though its line stands under
    // [general].
    EXPECT_EQ(Text(p, "G/S"), "<missing>");
}

TEST(SettingsText, BytesThatCannotBeTrusted) {
    // The length 5 covers "K=1" and two NUL bytes. Without it the string would end before the
    // first NUL and the text would be fine.
    EXPECT_EQ(ParseSettingsText(std::string("K=1\0\0", 5)).Unusable, "it holds NUL bytes");
    // In order: a byte that UTF-8 does not use, an overlong form, an encoded surrogate half, a
    // code point above U+10FFFF, and a sequence cut short. A check of lead and continuation bytes
    // alone would let the middle three pass.
    for (const char* bytes : {"K=\xFF", "K=\xC0\x80", "K=\xED\xA0\x80", "K=\xF4\x90\x80\x80", "K=\xE2\x82"})
        EXPECT_EQ(ParseSettingsText(bytes).Unusable, "it is not UTF-8 text") << bytes;
}

TEST(SettingsText, SavingEditsTheTextInPlace) {
    struct Row {
        const char* Title;
        std::string Before;
        // A list of pairs, not a map, so that a row can fix the order of new lines and give one
        // name twice.
        std::vector<std::pair<std::string, StoredValue>> Values;
        std::string After;
    };
    // A known name is changed at its last line, the one that counts when reading, and its earlier
    // lines go: with A=4, "A=1, B=2, A=3" becomes "B=2, A=4". New names follow the last line of
    // the top level, before the blank line that precedes the next section. After a final backslash
    // two breaks are written, because the backslash takes the first as a continuation.
    const Row rows[] = {
        {"empty file", "", {{"A", 1}, {"B", std::string("x")}}, "[General]\nA=1\nB=x\n"},
        {"replaced where it stands, comments and other sections kept",
         "; mine\n[General]\nA=1\nB=2\n\n[Window]\nA=9\n",
         {{"A", 5}, {"C", 3}},
         "; mine\n[General]\nA=5\nB=2\nC=3\n\n[Window]\nA=9\n"},
        {"an earlier line of the name is removed", "A=1\nB=2\nA=3\n", {{"A", 4}}, "B=2\nA=4\n"},
        {"no top level: [General] goes first", "[Window]\nw=1\n", {{"A", 1}}, "[General]\nA=1\n\n[Window]\nw=1\n"},
        {"CRLF and a last line without a break", "[General]\r\nA=1", {{"B", 2}}, "[General]\r\nA=1\r\nB=2\r\n"},
        {"the last of two values for a name", "", {{"A", 1}, {"A", 2}}, "[General]\nA=2\n"},
        {"names escaped as QSettings does", "", {{"a b/c", 1}}, "[General]\na%20b\\c=1\n"},
        {"a last line ending in a backslash does not swallow the next", "A=x\\", {{"B", 2}}, "A=x\\\n\nB=2\n"},
        {"nor one ending in a continued break", "A=x\\\r", {{"B", 2}}, "A=x\\\r\n\nB=2\n"},
    };
    for (const Row& r : rows) EXPECT_EQ(WithValues(r.Before, r.Values), r.After) << r.Title;
}

TEST(SettingsText, EveryTextReadsBackAsWritten) {
    // The literals "\x01" "a" and "\x7f" "F9" are split because a hex escape takes in every hex
    // digit that follows. The texts starting with "@" must come back as plain text, although an
    // unescaped @ByteArray(x) would be read as an opaque value.
    const std::string texts[] = {
        "",       "  padded\t",   "a,b",         "x;y",        "say \"hi\" \\ =[x]", "@home", "@@", "line\nbreak\r",
        "\x01" "a", "\x7f" "F9", "Русский шрифт", "@ByteArray(x)",
    };
    for (const std::string& t : texts) {
        const ParsedSettingsText p = ParseSettingsText(WithValues("", {{"K", t}}));
        EXPECT_TRUE(p.Problems.empty()) << t;
        // On failure the encoded form is printed, which shows whether the writing or the reading
        // went wrong.
        EXPECT_EQ(Text(p, "K"), t) << EncodeSettingsValue(t);
    }
    // Bytes that are no UTF-8 cannot spoil the file: they are escaped.
    EXPECT_EQ(ParseSettingsText(WithValues("", {{"K", std::string("\xFF")}})).Unusable, "");
}

}  // namespace
}  // namespace calvorex
