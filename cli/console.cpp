#include "console.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "Convert.h"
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
        if (!failed_ && !WriteText(f_, s)) failed_ = true;
    }
    bool Flush() {
        if (!failed_ && std::fflush(f_) != 0) failed_ = true;
        return !failed_;
    }
    bool Failed() const { return failed_; }

private:
    std::FILE* f_;
    bool failed_ = false;
};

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
    enum class Mode { Keys, Help, Version, ListUnits } What = Mode::Keys;
    bool Trace = false, Grouping = false, Tape = false;
    Lang Language = Lang::English;
    char Sep = '.';
    std::string Group;
    bool GroupGiven = false;
    std::string Category;  // --list-units=CATEGORY
    bool CategoryGiven = false;
    std::size_t FirstKey = 0;  // index of the first key argument
};

// A group separator must leave the indicator readable as the number it shows.
bool GoodGroup(std::string_view value) {
    if (value.empty()) return false;
    std::size_t n;
    const auto cp = utf8::Decode(value, 0, n);
    if (!cp || n != value.size() || utf8::IsControl(*cp)) return false;
    return !((*cp >= '0' && *cp <= '9') || *cp == 'E' || *cp == 'e' || *cp == '+' || *cp == '-');
}

// The options in front of the keys; on a usage error, error gets the message.
Options ParseOptions(std::span<const std::string> args, std::string& error) {
    Options o;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "-h" || arg == "-V") {
            o.What = arg == "-h" ? Options::Mode::Help : Options::Mode::Version;
            return o;
        }
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) break;
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const bool inline_value = eq != std::string::npos;
        std::string value = inline_value ? arg.substr(eq + 1) : std::string();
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
    if (!o.GroupGiven) o.Group = o.Sep == '.' ? "," : " ";
    if (o.Group.size() == 1 && o.Group[0] == o.Sep) error = "bad value for --group";
    return o;
}

// ---- help -------------------------------------------------------------------------------

// words after head, wrapped to the terminal's customary 79 columns under a hanging indent
void AppendWrapped(std::string& out, std::string_view head, const std::vector<std::string>& words) {
    constexpr std::size_t kIndent = 15, kWidth = 79;
    std::string line = "  " + std::string(head);
    if (line.size() >= kIndent) {
        out += line + '\n';
        line.clear();
    }
    line.resize(kIndent, ' ');
    bool first = true;
    for (const std::string& w : words) {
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

// Every spelling of the keys first..last, the other spellings of a key in brackets after it.
std::vector<std::string> KeyWords(Key first, Key last) {
    std::vector<std::string> words;
    for (int k = static_cast<int>(first); k <= static_cast<int>(last); ++k) {
        const auto tokens = TokensOfKey(static_cast<Key>(k));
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
        if (r.K <= Key::D9) continue;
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
        "line to line. An error a key shows (a division by zero, a domain error, an\n"
        "overflow) is reported on standard error, one line each.\n"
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
        "                 blank with --decimal=,); not a digit, E, e, +, - or a control\n"
        "  --grouping     show the integer part in groups of three digits\n"
        "  --list-units[=CATEGORY]\n"
        "                 list the conversion categories with their indices, or the\n"
        "                 units of CATEGORY (an index or a name), in the --lang language\n"
        "  -h, --help     show this help and exit\n"
        "  -V, --version  show the version and exit\n"
        "  --             end of the options\n"
        "An option's value is given as --name=VALUE or as --name VALUE.\n"
        "\n"
        "Keys (on standard input separated by blanks; \"...\" keeps blanks in a token):\n";
    AppendWrapped(h, "entry", [] {
        auto w = KeyWords(Key::Sign, Key::C);
        w.insert(w.begin(), "0 ... 9 . ,");
        return w;
    }());
    AppendWrapped(h, "arithmetic", KeyWords(Key::Plus, Key::Inv));
    AppendWrapped(h, "memory", [] {
        auto w = KeyWords(Key::MC, Key::MMinus);
        w.push_back("M1 ... M10 (select a cell)");
        return w;
    }());
    AppendWrapped(h, "scientific", KeyWords(Key::Rad, Key::LogXY));
    AppendWrapped(h, "statistics", KeyWords(Key::StatEnter, Key::StatSigmaN1));
    h +=
        "  stat:TEXT    add TEXT to the statistics list as one line\n"
        "  conv:CAT:FROM:TO\n"
        "               convert the indicator from unit FROM to unit TO of category\n"
        "               CAT; each an index or a name of --list-units, in either\n"
        "               language, case and surrounding blanks ignored\n"
        "  paste:TEXT   paste TEXT as the window's Paste does\n";
    AppendWrapped(h, "typed text", {TypedCharacters()});
    h +=
        "Any other token of characters the window's keyboard types is typed into it one\n"
        "character at a time, 2+3*4= as 2 + 3 '*' 4 = (a key's name comes first).\n"
        "\n"
        "Exit status:\n"
        "  0  no error\n"
        "  1  the output could not be written or the input could not be read\n"
        "  2  a usage error: a bad option or an unknown key, and nothing was run\n"
        "     (with keys from standard input: nothing of the line that holds it)\n"
        "  3  at least one key reported an error\n"
        "\n"
        "Examples:\n"
        "  calvorex-cli 2 + 3 '*' 4 =\n"
        "  calvorex-cli --trace Deg 30 sin\n"
        "  printf '2+3*4=\\n/ 0 =\\n' | calvorex-cli --lang=ru\n"
        "In the Windows command prompt * needs no quotes, but ^ and % are taken: x2, x3,\n"
        "xy and percent stand for x^2, x^3, x^y and %.\n"
        "  calvorex-cli 2 + 3 * 4 =\n"
        "  calvorex-cli 2 xy 10 =\n"
        "  calvorex-cli 200 + 10 percent\n";
    return h;
}

// ---- units ------------------------------------------------------------------------------

// The categories, or the units of one, "INDEX<tab>NAME" a line; false for an unknown category.
bool ListUnits(const Options& o, std::string& text, std::string& error) {
    const auto line = [&text](int index, std::string_view name) {
        text += std::to_string(index);
        text += '\t';
        text += WithoutBlanks(name);
        text += '\n';
    };
    if (!o.CategoryGiven) {
        for (int c = 0; c < kCategoryCount; ++c) line(c, CategoryCaption(c, NameOfLang(o.Language)));
        return true;
    }
    const NameMatch m = FindCategory(o.Category);
    if (m.Result != NameMatch::Kind::Found) {
        error = (m.Result == NameMatch::Kind::Ambiguous ? "ambiguous category '" : "unknown category '") +
                utf8::Escaped(o.Category) + "' (--list-units)";
        return false;
    }
    const auto names = UnitNames(m.Index, NameOfLang(o.Language));
    for (std::size_t u = 0; u < names.size(); ++u) line(static_cast<int>(u), names[u]);
    return true;
}

// ---- running keys -----------------------------------------------------------------------

bool Blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

// The tokens of an input line: runs of non-blanks, where a part in double quotes may hold
// blanks (the quotes go). False for a quote left open.
bool SplitLine(std::string_view line, std::vector<std::string>& tokens) {
    tokens.clear();
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && Blank(line[i])) ++i;
        if (i == line.size()) return true;
        std::string token;
        bool quoted = false;
        for (; i < line.size() && (quoted || !Blank(line[i])); ++i) {
            if (line[i] == '"') quoted = !quoted;
            else token += line[i];
        }
        if (quoted) return false;
        tokens.push_back(std::move(token));
    }
}

// One line of the input without its end; false at the end of the input or on a read error.
bool ReadLine(std::FILE* in, std::string& line, int& readError) {
    if (IsConsole(in)) return ReadConsoleLine(in, line, readError);
    line.clear();
    int ch;
    while ((ch = std::getc(in)) != EOF) {
        if (ch == '\n') return true;
        line += static_cast<char>(ch);
    }
    if (std::ferror(in)) {
        readError = errno;
        return false;
    }
    return !line.empty();
}

class Runner {
public:
    Runner(const Options& o, std::FILE* out, std::FILE* err) : o_(o), out_(out), err_(err) {
        s_.Language = o.Language;
        s_.Calc.Format.Sep = o.Sep;
        s_.Calc.Format.GroupSep = o.Group;
        s_.Calc.Format.ThouSepOn = o.Grouping;
        s_.KeepsTape = o.Tape;
        StartSession(s_);
    }

    // Appends the actions of tokens to actions; false (with the message said) for a bad token.
    bool Parse(const std::vector<std::string>& tokens, std::vector<Action>& actions, int line) {
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            std::string why;
            auto parsed = ParseToken(tokens[t], &why);
            if (parsed) {
                for (Action& a : *parsed) actions.push_back(std::move(a));
                continue;
            }
            const std::string where = line == 0 ? "argument " + std::to_string(o_.FirstKey + t + 1)
                                                : "token " + std::to_string(t + 1) + " of line " + std::to_string(line);
            if (why.empty()) why = "unknown key '" + utf8::Escaped(tokens[t]) + "'";
            Say(err_, why + " (" + where + ")");
            return false;
        }
        return true;
    }

    void Run(const std::vector<Action>& actions) {
        for (const Action& a : actions) {
            Apply(s_, a);
            const std::size_t steps = s_.Calc.Report.TapeCount, kept = s_.Tape.Lines.size();
            for (std::size_t i = kept - std::min(steps, kept); i < kept; ++i) tape_.push_back(s_.Tape.Lines[i]);
            if (o_.Trace) {
                out_.Write(TraceLine(s_, a));
                out_.Write("\n");
            }
            ReportError(a);
        }
    }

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
        tape_.clear();
    }

    Output& Out() { return out_; }
    bool KeyError() const { return keyError_; }

private:
    void ReportError(const Action& a) {
        const Msg m = s_.Calc.Report.Error();
        if (m == Msg::None) return;
        std::string text;
        if (m == Msg::InvalidOperation) text = utf8::Escaped(a.Label) + ": ";
        text += MessageText(m, o_.Language);
        out_.Flush();  // so a terminal shows the message after what came before it
        Say(err_, text);
        keyError_ = true;
    }

    const Options& o_;
    Session s_;
    Output out_;
    std::FILE* err_;
    bool keyError_ = false;
    std::vector<std::string> tape_;  // entries not yet printed
};

int Finish(Runner& r, std::FILE* err, bool refused) {
    if (!r.Out().Flush()) {
        Say(err, "cannot write the output");
        return ExitOutputFailed;
    }
    if (refused) return ExitUsage;
    return r.KeyError() ? ExitKeyError : ExitOk;
}

int RunArguments(const Options& o, std::span<const std::string> keys, std::FILE* out, std::FILE* err) {
    Runner r(o, out, err);
    std::vector<Action> actions;
    // Every token is read first: a bad one runs no key at all.
    if (!r.Parse(std::vector<std::string>(keys.begin(), keys.end()), actions, 0)) return ExitUsage;
    r.Run(actions);
    r.ShowIndicator();
    return Finish(r, err, false);
}

int RunInput(const Options& o, std::FILE* in, std::FILE* out, std::FILE* err) {
    Runner r(o, out, err);
    std::string line;
    std::vector<std::string> tokens;
    std::vector<Action> actions;
    bool refused = false;
    int readError = 0;
    for (int number = 1; ReadLine(in, line, readError); ++number) {
        if (!SplitLine(line, tokens)) {
            Say(err, "a quote is left open (line " + std::to_string(number) + ")");
            refused = true;
            continue;
        }
        if (tokens.empty()) continue;
        actions.clear();
        if (!r.Parse(tokens, actions, number)) {
            refused = true;
            continue;
        }
        r.Run(actions);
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
        Say(err, "cannot write the output");
        return ExitOutputFailed;
    }
    return ExitOk;
}

}  // namespace

int RunConsole(std::span<const std::string> args, std::FILE* in, std::FILE* out, std::FILE* err) {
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

}  // namespace calvorex
