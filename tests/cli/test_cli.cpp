// SPDX-License-Identifier: GPL-3.0-or-later
// What the transcripts cannot show: a live pipe answered line by line, the help against the key
// table, and the unit names of the whole catalogue. The behaviour case by case is in transcripts/.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Convert.h"
#include "console.h"
#include "key_actions.h"
#include "key_tokens.h"
#include "unit_names.h"
#include "utf8.h"

namespace {

using namespace calvorex;

// Reads from fd until the text ends with a line break, or 10 s pass without one.
std::string ReadAnswer(int fd) {
    std::string got;
    pollfd p{fd, POLLIN, 0};
    while (got.empty() || got.back() != '\n') {
        // The 10 s limit holds for each wait. Both a timeout (0) and a failed poll (-1) end the
        // loop, and the caller then compares whatever text had arrived.
        if (poll(&p, 1, 10000) <= 0) break;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        // A read of 0 means the other end has closed its output, so a program that dies early ends
        // the wait at once.
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

// The second line starts with an operator, so its answer also shows that the result is carried
// over: 5 * 4 gives 20.
TEST(Cli, AnswersEachLineBeforeTheNextIsTyped) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // Without this the child would hold a write end of its own input pipe and would not see
        // end of input when the parent closes in[1].
        close(in[1]);
        close(out[0]);
        execl(CALVOREX_CLI, CALVOREX_CLI, static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running the exit handlers copied
        // from the test process, and 126 then fails the status check below.
        _exit(126);
    }
    close(in[0]);
    // While the parent kept this write end open, ReadAnswer could not see end of file after the
    // child's death and would wait out its limit.
    close(out[1]);
    // The input stays open: only a flush after each line lets the answers through.
    ASSERT_EQ(write(in[1], "2 + 3 =\n", 8), 8);
    EXPECT_EQ(ReadAnswer(out[0]), "5\n");
    ASSERT_EQ(write(in[1], "* 4 =\n", 6), 6);
    EXPECT_EQ(ReadAnswer(out[0]), "20\n");
    // Closing the last write end gives the program its end of input; waitpid below would block
    // without it.
    close(in[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(out[0]);
}

struct Ran {
    std::string Out, Err;
    int Status;
};

// Runs calvorex-cli with setup applied in the child, feeding its standard input by feed(fd)
// until that returns false; its standard output is read, or closed at once with closeOutput.
// Status: the exit status, or 128 + the signal that ended it.
template <class Setup, class Feed>
Ran Spawn(Setup setup, Feed feed, bool closeOutput, std::vector<std::string> args = {}) {
    std::vector<char*> argv{const_cast<char*>(CALVOREX_CLI)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {"", "pipe", -1};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        setup();
        execv(CALVOREX_CLI, argv.data());
        _exit(126);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (closeOutput) close(out[0]);
    // The program may stop reading at any time: a write to it then fails instead of killing us.
    const auto old = signal(SIGPIPE, SIG_IGN);
    while (feed(in[1])) {
    }
    close(in[1]);
    signal(SIGPIPE, old);
    Ran r{"", "", -1};
    char buf[4096];
    ssize_t n;
    if (!closeOutput) {
        while ((n = read(out[0], buf, sizeof buf)) > 0) r.Out.append(buf, static_cast<std::size_t>(n));
        close(out[0]);
    }
    while ((n = read(err[0], buf, sizeof buf)) > 0) r.Err.append(buf, static_cast<std::size_t>(n));
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// Writes a buffer of the byte ch, total bytes in all; false when done or the reader is gone.
auto Bytes(char ch, std::size_t total) {
    return [chunk = std::vector<char>(1 << 16, ch), total, sent = std::size_t{0}](int fd) mutable {
        if (sent >= total) return false;
        const ssize_t n = write(fd, chunk.data(), std::min(chunk.size(), total - sent));
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
        return true;
    };
}

// A reader that went away ends the program quietly with status 1, never by SIGPIPE: keys
// from standard input, and the help.
TEST(Cli, AClosedOutputEndsWithStatusOneAndNoMessage) {
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "1 + 2 =\n";
    const Ran r = Spawn([] {}, [&lines, sent = false](int fd) mutable {
        if (sent) return false;
        sent = true;
        for (int i = 0; i < 100 && write(fd, lines.data(), lines.size()) > 0; ++i) {
        }
        return false;
    }, true);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "");
    const Ran help = Spawn([] {}, [](int) { return false; }, true, {"--help"});
    EXPECT_EQ(help.Status, 1);
    EXPECT_EQ(help.Err, "");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Running out of memory (a line longer than the memory allowed) is one line and status 1, not
// an abort.
TEST(Cli, RunningOutOfMemoryIsOneLineAndStatusOne) {
    const Ran r = Spawn(
        [] {
            const rlimit limit{256u << 20, 256u << 20};
            setrlimit(RLIMIT_AS, &limit);
        },
        Bytes('1', std::size_t{400} << 20), false);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "calvorex-cli: out of memory\n");
}
#endif

// Takes over the stream: it is read from the start and closed, which also deletes a tmpfile. The
// rewind is needed because writing left the position at the end.
std::string Contents(std::FILE* f) {
    std::string s;
    std::rewind(f);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

// Runs RunConsole inside the test process with an empty input file, so a read of standard input
// meets end of file at once.
Ran RunInProcess(std::vector<std::string> args) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunConsole(args, in, out, err);
    std::fclose(in);
    return {Contents(out), Contents(err), status};
}

// A word of the help: bounded by blanks or brackets.
bool HasWord(const std::string& text, const std::string& word) {
    // The search resumes one byte after a rejected hit, so "M1" is still found in "M10 M1": the
    // hit at 0 is followed by a digit, the one at 4 is bounded.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const auto edge = [](char ch) { return ch == ' ' || ch == '\n' || ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == '='; };
        const bool before = at == 0 || edge(text[at - 1]);
        const bool after = at + word.size() == text.size() || edge(text[at + word.size()]);
        if (before && after) return true;
    }
    return false;
}

TEST(Cli, HelpNamesEveryKeyOptionAndStatus) {
    const Ran r = RunInProcess({"--help"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    for (const KeyAction& a : KeyActions()) {
        // "0 ... 9 . ," and "M1 ... M10" stand for the digits, the separators and the cells
        if (a.Kind == KeyKind::Digit || a.Kind == KeyKind::Separator || a.Kind == KeyKind::MemoryCell) continue;
        for (std::string_view token : TokensOfKey(a.K)) EXPECT_TRUE(HasWord(r.Out, std::string(token))) << token;
    }
    for (const char* word : {"M1", "M10", "stat:TEXT", "conv:CAT:FROM:TO", "paste:TEXT", "--trace", "--lang",
                             "--decimal", "--group", "--grouping", "--list-units", "-h,", "--help", "-V,", "--version",
                             "--"})
        EXPECT_NE(r.Out.find(word), std::string::npos) << word;
    for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  "}) EXPECT_NE(r.Out.find(status), std::string::npos);
    // Every example runs as shown.
    EXPECT_NE(r.Out.find("  calvorex-cli 2 + 3 '*' 4 =\n"), std::string::npos);
    EXPECT_EQ(RunInProcess({"2", "+", "3", "*", "4", "="}).Out, "20\n");
    EXPECT_NE(r.Out.find("  calvorex-cli --trace Deg 30 sin\n"), std::string::npos);
    EXPECT_EQ(RunInProcess({"--trace", "Deg", "30", "sin"}).Status, 0);
    // and the Windows command prompt's, where ^ and % cannot be typed as they are
    for (const auto& [line, keys, shown] : {std::tuple{"2 + 3 * 4 =", std::vector<std::string>{"2", "+", "3", "*", "4", "="}, "20\n"},
                                           std::tuple{"2 xy 10 =", std::vector<std::string>{"2", "xy", "10", "="}, "1024\n"},
                                           std::tuple{"200 + 10 percent", std::vector<std::string>{"200", "+", "10", "percent"}, "220\n"}}) {
        EXPECT_NE(r.Out.find("  calvorex-cli " + std::string(line) + "\n"), std::string::npos) << line;
        EXPECT_EQ(RunInProcess(keys).Out, shown) << line;
    }
    for (std::size_t start = 0, end; (end = r.Out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << r.Out.substr(start, end - start);
}

// The trace repeats each token: one holding a terminal escape or bytes that are no UTF-8 is
// shown escaped, never written raw.
TEST(Cli, TraceShowsATokenEscaped) {
    // The length 11 is 6 bytes of "paste:", the escape byte, "[2J" and the byte 0xAD.
    const Ran r = RunInProcess({"--trace", std::string("paste:\x1b[2J\xad", 11)});
    EXPECT_EQ(r.Out.find('\x1b'), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find('\xad'), std::string::npos) << r.Out;
    // 20 characters cover the escaped token (17), a tab, the 0 and a second tab; what follows in
    // the trace is left open.
    EXPECT_EQ(r.Out.substr(0, 20), "paste:\\x1b[2J\\xad\t0\t") << r.Out;
}

TEST(UnitNames, EveryNameOfTheCatalogueFindsItsUnitInAnyCase) {
    const auto variants = [](std::string_view name) {
        std::string upper(name), padded = "  " + std::string(name) + "\t";
        // Changes ASCII letters alone, as the bytes of a UTF-8 name must stay intact.
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
        return std::vector<std::string>{std::string(name), upper, padded};
    };
    // c and u count along with the loops, so a name must lead back to its own position; two names
    // in one list that fold to the same text would fail here.
    int c = 0;
    for (const UnitCategory& cat : Catalogue()) {
        for (const std::string& v : variants(cat.English)) EXPECT_EQ(FindCategory(v).Index, c) << v;
        EXPECT_EQ(FindCategory(cat.Russian).Index, c) << cat.Russian;
        int u = 0;
        for (const Unit& unit : cat.Units) {
            for (const std::string& v : variants(unit.English)) EXPECT_EQ(FindUnit(c, v).Index, u) << v;
            EXPECT_EQ(FindUnit(c, unit.Russian).Index, u) << unit.Russian;
            ++u;
        }
        ++c;
    }
    EXPECT_EQ(FindUnit(kTemperatureCategory, "ГРАДУС КЕЛЬВИНА").Index, 1);  // Cyrillic case folds too
    // Digits select by position, and leading zeros do not matter.
    EXPECT_EQ(FindUnit(kTemperatureCategory, "004").Index, 4);
}

// No name as typed belongs to two units of a category (or to two categories), and a name that
// folds like another unit's is a symbol or alias on both sides: a display name is found in any
// case. Every name finds its own unit.
TEST(UnitNames, NoNameBelongsToTwoUnitsOfACategory) {
    const auto isDisplay = [](std::string_view n, std::string_view en, std::string_view ru) {
        return n == WithoutBlanks(en) || n == WithoutBlanks(ru);
    };
    struct Owner {
        std::string_view Name;
        bool Display;
        int Index;
    };
    const auto check = [&](const std::vector<Owner>& all, const std::string& where) {
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                if (all[i].Index == all[j].Index) continue;
                EXPECT_NE(all[i].Name, all[j].Name) << where << ": " << all[i].Index << " and " << all[j].Index;
                if (utf8::Folded(all[i].Name) == utf8::Folded(all[j].Name)) {
                    EXPECT_FALSE(all[i].Display || all[j].Display)
                        << where << ": '" << all[i].Name << "' and '" << all[j].Name << "' fold alike";
                }
            }
    };
    std::vector<Owner> categories;
    int c = 0;
    for (const UnitCategory& cat : Catalogue()) {
        for (std::string_view n : NamesOf(cat)) {
            categories.push_back({n, isDisplay(n, cat.English, cat.Russian), c});
            EXPECT_EQ(FindCategory(n).Index, c) << n;
        }
        std::vector<Owner> units;
        int u = 0;
        for (const Unit& unit : cat.Units) {
            for (std::string_view n : NamesOf(unit)) {
                units.push_back({n, isDisplay(n, unit.English, unit.Russian), u});
                EXPECT_EQ(FindUnit(c, n).Index, u) << cat.English << ": " << n;
            }
            ++u;
        }
        check(units, std::string(cat.English));
        ++c;
    }
    check(categories, "categories");
}

TEST(UnitNames, AnAmbiguousNameNamesItsChoices) {
    // The first and third English names differ only in case and a trailing blank, so "CABLE" fits
    // both, and Choices lists their positions.
    const NamePair names[] = {{"Cable", "Кабельтов"}, {"Mile", "Миля"}, {"cable ", "Кабельтов (UK)"}};
    const NameMatch m = MatchName("CABLE", names);
    EXPECT_EQ(m.Result, NameMatch::Kind::Ambiguous);
    EXPECT_EQ(m.Choices, "0, 2");
    EXPECT_EQ(MatchName("миля", names).Index, 1);
    EXPECT_EQ(MatchName("3", names).Result, NameMatch::Kind::Unknown);
    EXPECT_EQ(MatchName("", names).Result, NameMatch::Kind::Unknown);
}

}  // namespace
