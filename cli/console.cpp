// SPDX-License-Identifier: GPL-3.0-or-later
#include "console.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Convert.h"
#include "key_actions.h"
#include "key_table.h"
#include "key_tokens.h"
#include "texts.h"
#include "session.h"
#include "unit_names.h"
#include "utf8.h"
#include "windows_console.h"

namespace calvorex {

namespace {

constexpr std::string_view kProgram = "calvorex-cli";

// A stream that remembers any failure: a lost result must not pass for a good one.
class Output {
public:
    explicit Output(std::FILE* f) : f_(f) {}
    void Write(std::string_view s) {
        if (!failed_ && !WriteText(f_, s)) Fail();
    }
    bool Flush() {
        if (!failed_ && std::fflush(f_) != 0) Fail();
        return !failed_;
    }
    bool Failed() const { return failed_; }
    // The reader went away (a closed pipe): nothing is left to tell anyone.
    bool ReaderGone() const { return error_ == EPIPE; }

private:
    void Fail() {
        failed_ = true;
        error_ = errno;
    }
    std::FILE* f_;
    bool failed_ = false;
    int error_ = 0;
};

// The line is put together first and written in one call, prefix and break included. The result of
// the write is ignored: a failure here has no further stream to be reported on.
void Say(std::FILE* err, std::string_view message) {
    std::string line(kProgram);
    line += ": ";
    line += message;
    line += '\n';
    WriteText(err, line);
    std::fflush(err);
}

// ---- options ----------------------------------------------------------------------------

struct Options {
    // Keys is the default, so a command line without a mode option goes on to run keys.
    enum class Mode { Keys, Help, Version, ListUnits } What = Mode::Keys;
    bool Trace = false, Grouping = false, Tape = false;
    Lang Language = Lang::English;
    char Sep = '.';
    // A string, unlike Sep, because one separator character may take several bytes in UTF-8.
    std::string Group;
    bool GroupGiven = false;
    std::string Category;  // --list-units=CATEGORY
    // Tells an empty value from none: --list-units= looks up the category "", while --list-units
    // lists the categories themselves.
    bool CategoryGiven = false;
    // Also the offset Parse adds to a token's index, to name the argument as the user counts it.
    std::size_t FirstKey = 0;  // index of the first key argument
};

// A group separator must leave the indicator readable as the number it shows.
bool GoodGroup(std::string_view value) {
    if (value.empty()) return false;
    std::size_t n;
    const auto cp = utf8::Decode(value, 0, n);
    if (!cp || n != value.size() || utf8::IsControl(*cp) || utf8::IsFormat(*cp)) return false;
    return !((*cp >= '0' && *cp <= '9') || *cp == 'E' || *cp == 'e' || *cp == '+' || *cp == '-');
}

// The options in front of the keys; on a usage error, error gets the message.
Options ParseOptions(std::span<const std::string> args, std::string& error) {
    Options o;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The -- is stepped over, so FirstKey points behind it; the other ways out of the loop
        // leave i on the first key itself.
        if (arg == "--") {
            ++i;
            break;
        }
        // Returns at once, so whatever follows is not even checked; an error in an option before
        // it has already ended the parse.
        if (arg == "-h" || arg == "-V") {
            o.What = arg == "-h" ? Options::Mode::Help : Options::Mode::Version;
            return o;
        }
        // Anything not starting with two dashes ends the options, so a lone - or a token such as
        // -5 is left for the key parser and needs no -- in front.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) break;
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const bool inline_value = eq != std::string::npos;
        std::string value = inline_value ? arg.substr(eq + 1) : std::string();
        // Records the error but still sets the target; that does no harm, as the error check at
        // the end of the round returns and RunConsole then runs nothing.
        const auto flag = [&](bool& target) {
            if (inline_value) error = "option '" + name + "' takes no value";
            target = true;
        };
        if (name == "--help" || name == "--version") {
            if (inline_value) {
                error = "option '" + name + "' takes no value";
                return o;
            }
            o.What = name == "--help" ? Options::Mode::Help : Options::Mode::Version;
            return o;
        }
        if (name == "--trace") flag(o.Trace);
        else if (name == "--tape") flag(o.Tape);
        else if (name == "--grouping") flag(o.Grouping);
        else if (name == "--list-units") {
            // Unlike --help this does not return, so a later --lang=ru still sets the language of
            // the list. A following argument is not taken as the value: it ends the options and
            // RunConsole picks it up as the category.
            o.What = Options::Mode::ListUnits;
            if (inline_value) {
                o.Category = value;
                o.CategoryGiven = true;
            }
        } else if (name == "--lang" || name == "--decimal" || name == "--group") {
            if (!inline_value) {
                if (i + 1 >= args.size()) {
                    error = "bad value for " + name;
                    return o;
                }
                // Takes the next argument whatever it looks like: in "--group --tape" the value is
                // "--tape", which GoodGroup then refuses.
                value = args[++i];
            }
            if (name == "--lang") {
                if (value == "en") o.Language = Lang::English;
                else if (value == "ru") o.Language = Lang::Russian;
                else error = "bad value for " + name;
            } else if (name == "--decimal") {
                if (value == "." || value == ",") o.Sep = value[0];
                else error = "bad value for " + name;
            } else {
                if (GoodGroup(value)) {
                    o.Group = value;
                    o.GroupGiven = true;
                } else {
                    error = "bad value for " + name;
                }
            }
        } else {
            error = "unknown option '" + utf8::Escaped(arg) + "'";
        }
        if (!error.empty()) return o;
    }
    o.FirstKey = i;
    // Chosen after the loop, since the default depends on the final Sep: a comma with the decimal
    // point, a blank with the decimal comma.
    if (!o.GroupGiven) o.Group = o.Sep == '.' ? "," : " ";
    // Also has to wait for the end, because the options come in any order: --group=, passes on its
    // own and clashes only once --decimal=, has been read.
    if (o.Group.size() == 1 && o.Group[0] == o.Sep) error = "bad value for --group";
    return o;
}

// ---- help -------------------------------------------------------------------------------

// words after head, wrapped to the terminal's customary 79 columns under a hanging indent
void AppendWrapped(std::string& out, std::string_view head, const std::vector<std::string>& words) {
    constexpr std::size_t kIndent = 15, kWidth = 79;
    std::string line = "  " + std::string(head);
    // A head that reaches into the word column gets a line of its own; otherwise it is padded to
    // column 15 and the words start beside it.
    if (line.size() >= kIndent) {
        out += line + '\n';
        line.clear();
    }
    line.resize(kIndent, ' ');
    bool first = true;
    for (const std::string& w : words) {
        // The 1 is the blank between words: at 70 columns a word of 8 makes 79 and stays, one of 9
        // makes 80 and moves down. The first word of a line is placed whatever its length, so an
        // overlong word overflows instead of looping. Lengths are bytes, which equal columns only
        // for ASCII.
        if (!first && line.size() + 1 + w.size() > kWidth) {
            out += line + '\n';
            line.assign(kIndent, ' ');
            first = true;
        }
        if (!first) line += ' ';
        line += w;
        first = false;
    }
    out += line + '\n';
}

// The help's groups of keys, from each key's row: its panel and, on the keypad, its kind.
enum class HelpGroup { Spelled, Entry, Arithmetic, Memory, Scientific, Statistics };

HelpGroup GroupOf(const KeyRow& row) {
    switch (row.Panel) {
        case KeyPanel::MemoryStrip: return HelpGroup::Spelled;  // "M1 ... M10"
        case KeyPanel::Scientific: return HelpGroup::Scientific;
        case KeyPanel::Statistics: return HelpGroup::Statistics;
        case KeyPanel::Keypad: break;
    }
    switch (ActionOf(row.K).Kind) {
        case KeyKind::Digit:
        case KeyKind::Separator: return HelpGroup::Spelled;  // "0 ... 9 . ,"
        case KeyKind::Sign:
        case KeyKind::Back:
        case KeyKind::ClearEntry:
        case KeyKind::ClearAll: return HelpGroup::Entry;
        case KeyKind::Memory:
        case KeyKind::MemoryCell: return HelpGroup::Memory;
        default: return HelpGroup::Arithmetic;
    }
}

// Every spelling of the keys of a group, the other spellings of a key in brackets after it.
std::vector<std::string> KeyWords(HelpGroup group) {
    std::vector<std::string> words;
    for (const KeyRow& row : KeyRows()) {
        if (GroupOf(row) != group) continue;
        const auto tokens = TokensOfKey(row.K);
        std::string w(tokens.front());
        if (tokens.size() > 1) {
            w += " (";
            for (std::size_t t = 1; t < tokens.size(); ++t) {
                if (t > 1) w += ' ';
                w += tokens[t];
            }
            w += ')';
        }
        words.push_back(std::move(w));
    }
    return words;
}

// What the window's keyboard types, from the key rows: "0-9 . , S + ...", letters either case.
std::string TypedCharacters() {
    std::string chars = "0-9";
    for (const KeyRow& r : KeyRows()) {
        if (ActionOf(r.K).Kind == KeyKind::Digit) continue;  // "0-9"
        for (const char ch : r.Typed) (chars += ' ') += ch;
        if (r.Letter != 0) (chars += ' ') += r.Letter;
    }
    return chars + " (letters in either case)";
}

std::string HelpText() {
    std::string h =
        "Usage: calvorex-cli [OPTION]... [--] [KEY]...\n"
        "  or:  calvorex-cli --list-units [CATEGORY]\n"
        "Press the keys of a pocket calculator with immediate execution on 80-bit\n"
        "extended values, one KEY after another, and print the indicator at the end.\n"
        "With no KEY the keys are read from standard input: each line runs its keys and\n"
        "prints the indicator before the next line is read; the state carries over from\n"
        "line to line, and a line break ends the number being typed. An error a key\n"
        "shows (a division by zero, a domain error, an overflow, a function with no\n"
        "value there) is reported on standard error, one line each; the same message\n"
        "from consecutive keys of a line is one line with its count.\n"
        "\n"
        "Options:\n"
        "  --trace        after every key print the key, the indicator, the operation\n"
        "                 sign, normal or red, the memory label with its value and the\n"
        "                 hint, separated by tabs\n"
        "  --tape         after the output, print the tape: a line for every value\n"
        "                 computed, as the window's tape shows it\n"
        "  --lang=LANG    language of the messages and unit names: en (default) or ru\n"
        "  --decimal=SEP  decimal separator: . (default) or ,\n"
        "  --group=SEP    separator of the digit groups, one character (default: , or a\n"
        "                 blank with --decimal=,); not a digit, E, e, +, -, a control\n"
        "                 or a format character (such as a bidirectional mark)\n"
        "  --grouping     show the integer part in groups of three digits\n"
        "  --list-units[=CATEGORY]\n"
        "                 list the conversion categories with their indices, or the\n"
        "                 units of CATEGORY (an index or a name) with their symbols, in\n"
        "                 the --lang language\n"
        "  -h, --help     show this help and exit\n"
        "  -V, --version  show the version and exit\n"
        "  --             end of the options\n"
        "An option's value is given as --name=VALUE or as --name VALUE.\n"
        "\n"
        "Keys (on standard input separated by blanks; \"...\" keeps blanks in a token):\n";
    AppendWrapped(h, "entry", [] {
        auto w = KeyWords(HelpGroup::Entry);
        w.insert(w.begin(), "0 ... 9 . ,");
        return w;
    }());
    AppendWrapped(h, "arithmetic", KeyWords(HelpGroup::Arithmetic));
    AppendWrapped(h, "memory", [] {
        auto w = KeyWords(HelpGroup::Memory);
        w.push_back("M1 ... M10 (select a cell)");
        return w;
    }());
    AppendWrapped(h, "scientific", KeyWords(HelpGroup::Scientific));
    AppendWrapped(h, "statistics", KeyWords(HelpGroup::Statistics));
    h +=
        "  stat:TEXT    add TEXT to the statistics list as one line\n"
        "  conv:CAT:FROM:TO\n"
        "               convert the indicator from unit FROM to unit TO of category\n"
        "               CAT; each an index, a name or symbol of --list-units or a\n"
        "               usual spelling (km, centimetre, degC, kWh, MiB), in either\n"
        "               language, surrounding blanks ignored; case is ignored where\n"
        "               that leaves one unit (m is milli, M mega)\n"
        "  paste:TEXT   paste TEXT as the window's Paste does (1,234.50 grouped too)\n"
        "  -40 -2.5E-3  a minus sign directly followed by a number enters that negative\n"
        "               number, as paste: does, and is an error where paste: refuses\n"
        "               it (-1,5 with . as the separator); - alone is the minus key\n"
        "  undo redo    take the last key, line, paste or conversion back, or bring it\n"
        "               again (the tape writes nothing for an undo)\n";
    AppendWrapped(h, "typed text", {TypedCharacters()});
    h +=
        "Any other token of characters the window's keyboard types is typed into it one\n"
        "character at a time, 2+3*4= as 2 + 3 '*' 4 = (a key's name comes first). As on\n"
        "the keypad, a minus typed right after an operation replaces it: 2*-3= is 2-3=;\n"
        "write 2 '*' -3 = for 2 times minus 3.\n"
        "\n"
        "Exit status:\n"
        "  0  no error\n"
        "  1  the output could not be written (with no message when the reader went\n"
        "     away), the input could not be read, or the memory ran out\n"
        "  2  a usage error: a bad option or an unknown key, and nothing was run\n"
        "     (with keys from standard input: nothing of the line that holds it)\n"
        "  3  at least one key reported an error\n"
        "\n"
        "Examples:\n"
#ifdef _WIN32
        // cmd.exe: no printf, and ^ and % are taken.
        "  calvorex-cli 2 + 3 \"*\" 4 =\n"
        "  calvorex-cli --trace Deg 30 sin\n"
        "  calvorex-cli -40 conv:temperature:0:2\n"
        "  rem the sum of a column of numbers, one a line:\n"
        "  (echo 12.50 + & echo 3.99 =) | calvorex-cli\n"
        "In the command prompt ^ and % are taken: x2, x3, xy and percent stand for x^2,\n"
        "x^3, x^y and %.\n"
        "  calvorex-cli 2 xy 10 =\n"
        "  calvorex-cli 200 + 10 percent\n";
#else
        "  calvorex-cli 2 + 3 '*' 4 =\n"
        "  calvorex-cli --trace Deg 30 sin\n"
        "  calvorex-cli -40 conv:temperature:0:2\n"
        "  printf '2+3*4=\\n/ 0 =\\n' | calvorex-cli --lang=ru\n"
        "  # the sum of a column of numbers, one a line:\n"
        "  sed 's/$/ +/' column.txt | calvorex-cli | tail -n 1\n"
        "In the Windows command prompt * needs no quotes, but ^ and % are taken: x2, x3,\n"
        "xy and percent stand for x^2, x^3, x^y and %.\n"
        "  calvorex-cli 2 + 3 * 4 =\n"
        "  calvorex-cli 2 xy 10 =\n"
        "  calvorex-cli 200 + 10 percent\n";
#endif
    return h;
}

// ---- units ------------------------------------------------------------------------------

// The categories, "INDEX<tab>NAME" a line, or the units of one, "INDEX<tab>NAME<tab>SYMBOL";
// false for an unknown category.
bool ListUnits(const Options& o, std::string& text, std::string& error) {
    const std::string_view lang = NameOfLang(o.Language);
    // A unit's line has a third field, its symbol, empty where it has none, so every line splits alike.
    const auto line = [&text](int index, std::string_view name, std::optional<std::string_view> symbol = {}) {
        text += std::to_string(index);
        text += '\t';
        text += WithoutBlanks(name);
        if (symbol) (text += '\t') += *symbol;
        text += '\n';
    };
    if (!o.CategoryGiven) {
        for (int c = 0; c < kCategoryCount; ++c) line(c, CategoryCaption(c, lang));
        return true;
    }
    const NameMatch m = FindCategory(o.Category);
    if (m.Result != NameMatch::Kind::Found) {
        error = (m.Result == NameMatch::Kind::Ambiguous ? "ambiguous category '" : "unknown category '") +
                utf8::Escaped(o.Category) + "' (--list-units)";
        return false;
    }
    const auto units = Catalogue()[static_cast<std::size_t>(m.Index)].Units;
    const auto names = UnitNames(m.Index, lang);
    for (std::size_t u = 0; u < units.size(); ++u) line(static_cast<int>(u), names[u], UnitSymbol(units[u], lang));
    return true;
}

// ---- running keys -----------------------------------------------------------------------

bool Blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

// The tokens of an input line one after another: runs of non-blanks, where a part in double
// quotes may hold blanks (the quotes go). A token is a view into the line, or into a buffer of
// its own when it held quotes, so a long line is never copied as a whole.
class Tokens {
public:
    explicit Tokens(std::string_view line) : line_(line) {}
    // The next token; false at the end of the line or for a quote left open (Open() says which).
    bool Next(std::string_view& token) {
        while (at_ < line_.size() && Blank(line_[at_])) ++at_;
        if (at_ == line_.size()) return false;
        const std::size_t start = at_;
        bool quoted = false, quotes = false;
        for (; at_ < line_.size() && (quoted || !Blank(line_[at_])); ++at_)
            if (line_[at_] == '"') quoted = !quoted, quotes = true;
        if (quoted) {
            open_ = true;
            return false;
        }
        token = line_.substr(start, at_ - start);
        if (quotes) {
            own_.clear();
            own_.shrink_to_fit();
            own_.reserve(token.size());
            for (const char ch : token)
                if (ch != '"') own_ += ch;
            token = own_;
        }
        return true;
    }
    bool Open() const { return open_; }

private:
    std::string_view line_;
    std::size_t at_ = 0;
    std::string own_;
    bool open_ = false;
};

// A line of the input, grown by realloc: a long line costs about its own length, not twice it
// while a copy is made.
class LineBuffer {
public:
    LineBuffer() = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    ~LineBuffer() { std::free(data_); }
    std::string_view View() const { return {data_, size_}; }
    void Clear() { size_ = 0; }
    void Push(char ch) {
        if (size_ == capacity_) Grow(size_ + 1);
        data_[size_++] = ch;
    }
    void Assign(std::string_view s) {
        Clear();
        if (s.size() > capacity_) Grow(s.size());
        if (!s.empty()) std::memcpy(data_, s.data(), s.size());
        size_ = s.size();
    }
    // The first n bytes go.
    void DropFront(std::size_t n) {
        std::memmove(data_, data_ + n, size_ - n);
        size_ -= n;
    }
#if defined(__GLIBC__) || defined(__APPLE__)
    // getdelim's own buffer, of malloc: taken over as it is.
    bool ReadDelimited(std::FILE* in) {
        errno = 0;
        const ssize_t n = getdelim(&data_, &capacity_, '\n', in);
        if (n < 0) {
            size_ = 0;
            if (errno == ENOMEM) throw std::bad_alloc();
            return false;
        }
        size_ = static_cast<std::size_t>(n);
        if (size_ > 0 && data_[size_ - 1] == '\n') --size_;
        return true;
    }
#endif

private:
    void Grow(std::size_t need) {
        const std::size_t cap = std::max(need, capacity_ + capacity_ / 2 + 256);
        void* p = std::realloc(data_, cap);
        if (!p) throw std::bad_alloc();
        data_ = static_cast<char*>(p);
        capacity_ = cap;
    }
    char* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

// One line of the input without its end and without a byte order mark in front; false at the
// end of the input or on a read error.
bool ReadLine(std::FILE* in, LineBuffer& line, int& readError) {
    bool got = false;
    if (IsConsole(in)) {
        std::string text;
        got = ReadConsoleLine(in, text, readError);
        line.Assign(text);
    } else {
#if defined(__GLIBC__) || defined(__APPLE__)
        got = line.ReadDelimited(in);
#else
        line.Clear();
        int ch;
        while ((ch = std::getc(in)) != EOF && ch != '\n') line.Push(static_cast<char>(ch));
        got = ch == '\n' || !line.View().empty();
#endif
        if (std::ferror(in)) {
            readError = errno;
            return false;
        }
    }
    if (line.View().starts_with("\xEF\xBB\xBF")) line.DropFront(3);
    return got;
}

class Runner {
public:
    // The number format and the tape switch are set before StartSession, so the session starts
    // with them in place.
    Runner(const Options& o, std::FILE* out, std::FILE* err) : o_(o), out_(out), err_(err) {
        s_.Language = o.Language;
        s_.Calc.Format.Sep = o.Sep;
        s_.Calc.Format.GroupSep = o.Group;
        s_.Calc.Format.ThouSepOn = o.Grouping;
        s_.KeepsTape = o.Tape;
        StartSession(s_);
    }

    // Whether every token is one the keys know; false (with the message said) for a bad one.
    // Nothing is run: a line with a bad token runs none of its keys.
    template <class Next>
    bool Check(Next next, int line) {
        std::string_view token;
        for (std::size_t t = 0; next(token); ++t) {
            std::string why;
            if (ForEachAction(token, s_.Calc.Format, &why, nullptr)) continue;
            const std::string where = line == 0 ? "argument " + std::to_string(o_.FirstKey + t + 1)
                                                : "token " + std::to_string(t + 1) + " of line " + std::to_string(line);
            if (why.empty()) why = "unknown key '" + utf8::Escaped(token) + "'";
            Say(err_, why + " (" + where + ")");
            return false;
        }
        return true;
    }

    // Runs the tokens, each action as it comes.
    template <class Next>
    void Run(Next next) {
        std::string_view token;
        while (next(token)) ForEachAction(token, s_.Calc.Format, nullptr, [this](const Action& a) {
            RunAction(a);
            return true;
        });
        SayPending();
    }

    void EndLine() { calvorex::EndLine(s_); }

    // The indicator (unless traced), then with --tape the entries since the last call.
    void ShowIndicator() {
        if (!o_.Trace) {
            out_.Write(s_.Calc.IndicatorText);
            out_.Write("\n");
        }
        if (o_.Tape)
            for (const std::string& line : tape_) {
                out_.Write(line);
                out_.Write("\n");
            }
        // Emptied with or without --tape, so no entry is printed twice and none pile up over a
        // long input.
        tape_.clear();
    }

    Output& Out() { return out_; }
    bool KeyError() const { return keyError_; }

private:
    void RunAction(const Action& a) {
        Apply(s_, a);
        const std::size_t steps = s_.Calc.Report.TapeCount, kept = s_.Tape.Lines.size();
        for (std::size_t i = kept - std::min(steps, kept); i < kept; ++i) tape_.push_back(s_.Tape.Lines[i]);
        if (o_.Trace) {
            out_.Write(TraceLine(s_, a));
            out_.Write("\n");
        }
        ReportError(a);
    }

    // The error a key reported, if any. The same message from consecutive keys is said once,
    // with its count, when the run of them ends.
    void ReportError(const Action& a) {
        const KeyReport& r = s_.Calc.Report;
        const Msg m = r.Error();
        if (m == Msg::None) return SayPending();
        keyError_ = true;
        std::string text;
        if (m == Msg::NoNumberPasted) {
            text = "paste: '" + utf8::Escaped(a.Text) + "' is not a number";
        } else {
            if (r.Guarded) text = utf8::Escaped(a.Label) + ": ";
            text += MessageText(m, r.HintLine, o_.Language);
        }
        if (repeats_ > 0 && text == pending_) {
            ++repeats_;
            return;
        }
        SayPending();
        pending_ = std::move(text);
        repeats_ = 1;
    }

    void SayPending() {
        if (repeats_ == 0) return;
        out_.Flush();  // so a terminal shows the message after what came before it
        if (repeats_ > 1) pending_ += " " + WithNumber(Text(TextId::ConsoleRepeated, o_.Language), repeats_);
        Say(err_, pending_);
        pending_.clear();
        repeats_ = 0;
    }

    const Options& o_;
    Session s_;
    Output out_;
    std::FILE* err_;
    bool keyError_ = false;
    std::vector<std::string> tape_;  // entries not yet printed
    std::string pending_;            // a message not yet said, and how many keys gave it
    std::uint64_t repeats_ = 0;
};

int Finish(Runner& r, std::FILE* err, bool refused) {
    if (!r.Out().Flush()) {
        if (!r.Out().ReaderGone()) Say(err, "cannot write the output");
        return ExitOutputFailed;
    }
    if (refused) return ExitUsage;
    return r.KeyError() ? ExitKeyError : ExitOk;
}

int RunArguments(const Options& o, std::span<const std::string> keys, std::FILE* out, std::FILE* err) {
    Runner r(o, out, err);
    const auto from = [keys](std::size_t at) {
        return [keys, at](std::string_view& token) mutable {
            if (at == keys.size()) return false;
            token = keys[at++];
            return true;
        };
    };
    // Every token is read first: a bad one runs no key at all.
    if (!r.Check(from(0), 0)) return ExitUsage;
    r.Run(from(0));
    r.ShowIndicator();
    return Finish(r, err, false);
}

int RunInput(const Options& o, std::FILE* in, std::FILE* out, std::FILE* err) {
    Runner r(o, out, err);
    LineBuffer line;
    bool refused = false;
    int readError = 0;
    for (int number = 1; ReadLine(in, line, readError); ++number) {
        // The line break ended the number typed on the line before.
        if (number > 1) r.EndLine();
        const std::string_view text = line.View();
        Tokens check(text);
        bool any = false;
        if (!r.Check(
                [&check, &any](std::string_view& t) {
                    const bool got = check.Next(t);
                    any = any || got;
                    return got;
                },
                number)) {
            refused = true;
            continue;
        }
        if (check.Open()) {
            Say(err, "a quote is left open (line " + std::to_string(number) + ")");
            refused = true;
            continue;
        }
        if (!any) continue;
        Tokens run(text);
        r.Run([&run](std::string_view& t) { return run.Next(t); });
        r.ShowIndicator();
        // Interactive use answers line by line.
        if (!r.Out().Flush()) break;
    }
    if (readError != 0) {
        r.Out().Flush();
        Say(err, std::string("cannot read the input: ") + std::strerror(readError));
        return ExitOutputFailed;
    }
    return Finish(r, err, refused);
}

int Print(std::string_view text, std::FILE* out, std::FILE* err) {
    Output o(out);
    o.Write(text);
    if (!o.Flush()) {
        if (!o.ReaderGone()) Say(err, "cannot write the output");
        return ExitOutputFailed;
    }
    return ExitOk;
}

}  // namespace

static int RunConsoleOrThrow(std::span<const std::string> args, std::FILE* in, std::FILE* out, std::FILE* err) {
    std::string error;
    const Options o = ParseOptions(args, error);
    if (!error.empty()) {
        Say(err, error);
        return ExitUsage;
    }
    const std::span<const std::string> rest = args.subspan(o.FirstKey);
    switch (o.What) {
        case Options::Mode::Help: return Print(HelpText(), out, err);
        case Options::Mode::Version: return Print(std::string(kProgram) + " " CALVOREX_VERSION "\n", out, err);
        case Options::Mode::ListUnits: {
            Options list = o;
            if (!rest.empty()) {
                if (rest.size() > 1 || list.CategoryGiven) {
                    Say(err, "--list-units takes one category");
                    return ExitUsage;
                }
                list.Category = rest.front();
                list.CategoryGiven = true;
            }
            std::string text;
            if (!ListUnits(list, text, error)) {
                Say(err, error);
                return ExitUsage;
            }
            return Print(text, out, err);
        }
        case Options::Mode::Keys: break;
    }
    return rest.empty() ? RunInput(o, in, out, err) : RunArguments(o, rest, out, err);
}

int RunConsole(std::span<const std::string> args, std::FILE* in, std::FILE* out, std::FILE* err) {
    try {
        return RunConsoleOrThrow(args, in, out, err);
    } catch (const std::bad_alloc&) {
        // Nothing may be allocated now: the line goes out as it stands.
        std::fflush(out);
        std::fputs("calvorex-cli: out of memory\n", err);
        std::fflush(err);
        return ExitOutputFailed;
    }
}

}  // namespace calvorex
