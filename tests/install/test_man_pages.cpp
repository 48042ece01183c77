// SPDX-License-Identifier: GPL-3.0-or-later
// The manual pages keep up with the programs: every option their --help prints, every key token
// of calvorex-cli, and every keyboard key of the window is named in the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "key_table.h"

using namespace calvorex;

namespace {

// The page's text with roff's escapes undone, so "\-\-trace" reads "--trace".
std::string PageText(const char* path) {
    // A page that cannot be opened gives an empty string, which the option test rejects before
    // looking for names.
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    // "\(rs" comes after the font and "\-" escapes, so the backslash it yields is not read as the
    // start of one of them: "\(rsfB" ends as "\fB".
    const std::pair<const char*, const char*> escapes[] = {
        {"\\fB", ""}, {"\\fI", ""}, {"\\fR", ""}, {"\\fP", ""}, {"\\&", ""},  {"\\-", "-"},
        {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\(rs", "\\"}, {"\\(lq", "\""}, {"\\(rq", "\""},
    };
    // The search resumes where the replacement was made, and it ends because every replacement is
    // shorter than its escape.
    for (const auto& [from, to] : escapes)
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at))
            s.replace(at, std::string_view(from).size(), to);
    return s;
}

// `word` stands on its own: between blanks, quotes, commas, brackets or line ends.
bool Names(const std::string& text, std::string_view word) {
    // A hyphen is no edge, so "-h" is not found inside "--help", while "=" lets "--lang" match in
    // "--lang=LANG". A full stop counts only after the word, as the end of a sentence.
    const std::string_view edges = " \t\n\"',()[]=;:";
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at == 0 || edges.find(text[at - 1]) != std::string_view::npos;
        const std::size_t end = at + word.size();
        const bool after = end == text.size() || edges.find(text[end]) != std::string_view::npos ||
                           text[end] == '.';
        if (before && after) return true;
    }
    return false;
}

// The options a program's --help lists: "  -h, --help", "  --lang=LANG".
std::set<std::string> HelpOptions(const std::string& program) {
    std::set<std::string> options;
    std::FILE* p = popen((program + " --help").c_str(), "r");
    // The empty set does not pass unnoticed: the caller demands at least four options.
    if (p == nullptr) return options;
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    // Group 1 is the short option with its optional ", ", group 3 the long one, and either may be
    // missing. "  -h, --help" gives both; "  --lang=LANG" gives only "--lang", as the match stops
    // at "=".
    const std::regex line(R"(^ +(-[A-Za-z?](, )?)?(--[a-z][a-z-]*)?)");
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (!std::regex_search(l, m, line)) continue;
        // Two characters are taken because the group may also hold the comma and blank.
        if (m[1].matched) options.insert(l.substr(m.position(1), 2));
        if (m[3].matched) options.insert(m[3].str());
    }
    return options;
}

}  // namespace

TEST(ManualPages, NameEveryOptionOfHelp) {
    const std::pair<const char*, const char*> programs[] = {{CALVOREX_CLI, CALVOREX_CLI_PAGE},
                                                            {CALVOREX_WINDOW, CALVOREX_WINDOW_PAGE}};
    for (const auto& [program, page] : programs) {
        const std::string text = PageText(page);
        ASSERT_FALSE(text.empty()) << page;
        const std::set<std::string> options = HelpOptions(program);
        // Without this check, a program that failed to start or changed its help layout would
        // leave the loop below empty and the test passing.
        EXPECT_GE(options.size(), 4u) << program << " --help lists no options";
        for (const std::string& o : options) EXPECT_TRUE(Names(text, o)) << page << " does not name " << o;
    }
}

TEST(ManualPages, CliPageNamesEveryKeyToken) {
    const std::string text = PageText(CALVOREX_CLI_PAGE);
    for (const KeyRow& row : KeyRows())
        for (std::string_view token : row.Tokens) {
            // An empty word would be found at the start of the text, so it proves nothing; single
            // digits are not required by name.
            if (token.empty() || (token.size() == 1 && token[0] >= '0' && token[0] <= '9')) continue;
            EXPECT_TRUE(Names(text, token)) << "calvorex-cli(1) does not name the key " << token;
        }
}

TEST(ManualPages, WindowPageNamesEveryKeyboardKey) {
    const std::string text = PageText(CALVOREX_WINDOW_PAGE);
    // The names are indexed by the numeric value of NamedKey, so their order must follow the enum,
    // and a key added there needs its name here.
    const char* const named[] = {"", "Backspace", "Enter", "Escape", "Delete"};
    for (const KeyRow& row : KeyRows()) {
        for (char ch : row.Typed) {
            if (ch < '0' || ch > '9') {
                EXPECT_TRUE(Names(text, std::string(1, ch))) << "calvorex(1) does not name the typed " << ch;
            }
        }
        if (row.Named != NamedKey::None) {
            EXPECT_TRUE(Names(text, named[static_cast<int>(row.Named)]));
        }
        if (row.Letter != 0) {
            EXPECT_TRUE(Names(text, std::string(1, row.Letter))) << "calvorex(1) does not name " << row.Letter;
        }
        // Zero means the row has no such key. "+" is no edge, so the C in "Ctrl+C" does not count
        // as naming the plain letter C.
        if (row.Ctrl != 0) {
            EXPECT_TRUE(Names(text, std::string("Ctrl+") + row.Ctrl)) << "calvorex(1) does not name Ctrl+" << row.Ctrl;
        }
    }
}
