// SPDX-License-Identifier: GPL-3.0-or-later
// Runs transcript files against calvorex-cli: each case is a command line, optional lines of
// standard input, and the standard output, standard error and exit status it must give.
// The format is described in transcripts/README.md.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One command with what it is given and what it must produce. Load fills it, Execute runs it and
// main compares. Out and Err hold unescaped lines without their breaks, the same form that Lines
// makes of the actual output.
struct Case {
    std::string File;
    int Line = 0;  // of the command
    std::string Command;
    std::vector<std::string> Args;
    std::string StdinFile, StdoutFile;  // redirections, else a pipe of the lines below
    std::string Input;
    std::vector<std::string> Out, Err;
    // A case without an [exit N] line therefore expects success.
    int Status = 0;
    bool PosixOnly = false;  // its input cannot be given on Windows
};

// The value of a hexadecimal digit, or -1 for any other character; callers test for that before
// they combine two digits.
int Hex(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// \t, \\ and \xHH in an expected or input line.
std::optional<std::string> Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash at the end of the line has nothing to escape, so the whole line is refused.
        if (i + 1 >= s.size()) return std::nullopt;
        const char e = s[++i];
        if (e == 't') out += '\t';
        else if (e == '\\') out += '\\';
        else if (e == 'x' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            // The first digit is the high half: \x41 gives 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
            // i stands on the x; this moves it to the second digit, and the loop's own step goes
            // past it.
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// An output line as the transcript writes it: the inverse of Unescape.
std::string Escape(const std::string& s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : s) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the test below
        // 0x20. As unsigned it is copied as it is, so UTF-8 text stays readable.
        const auto b = static_cast<unsigned char>(ch);
        if (ch == '\\') out += "\\\\";
        else if (ch == '\t') out += "\\t";
        else if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            // The high half comes first: byte 0x1B gives "1", then "b".
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

// The words of a command line as bash reads them, without expansions: '...', "..." (with \",
// \\, \$ and \` escapes), $'...' (with \t \n \e \\ \' \xHH) and a backslash before any character.
std::optional<std::vector<std::string>> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // The way out for a readable line. A blank line gives an empty list, which ParseCommand
        // refuses.
        if (i == line.size()) return words;
        std::string w;
        // Quoted and bare pieces that touch are joined into one word, so a'b c'd is "ab cd". A
        // pair of quotes with nothing inside still yields an empty word.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            const char ch = line[i];
            if (ch == '\'') {
                // Nothing is escaped within single quotes, so the next quote ends the piece;
                // without one the line is unreadable.
                const std::size_t end = line.find('\'', i + 1);
                if (end == std::string::npos) return std::nullopt;
                w.append(line, i + 1, end - i - 1);
                i = end + 1;
            } else if (ch == '$' && i + 1 < line.size() && line[i + 1] == '\'') {
                // Starts behind the $ and the opening quote. The break leaves i on the closing
                // quote, which the step after the loop passes.
                for (i += 2;; ++i) {
                    if (i >= line.size()) return std::nullopt;
                    if (line[i] == '\'') break;
                    if (line[i] != '\\') {
                        w += line[i];
                        continue;
                    }
                    if (++i >= line.size()) return std::nullopt;
                    const char e = line[i];
                    if (e == 't') w += '\t';
                    else if (e == 'n') w += '\n';
                    else if (e == 'e') w += '\x1b';
                    else if (e == '\\' || e == '\'') w += e;
                    else if (e == 'x' && i + 2 < line.size() && Hex(line[i + 1]) >= 0 && Hex(line[i + 2]) >= 0) {
                        w += static_cast<char>(Hex(line[i + 1]) * 16 + Hex(line[i + 2]));
                        i += 2;
                    } else {
                        return std::nullopt;
                    }
                }
                ++i;
            } else if (ch == '"') {
                for (++i;; ++i) {
                    if (i >= line.size()) return std::nullopt;
                    if (line[i] == '"') break;
                    // Within double quotes a backslash disappears only before these four
                    // characters. Before others it stays, so "\t" remains a backslash and a t.
                    if (line[i] == '\\' && i + 1 < line.size() && std::string("\"\\$`").find(line[i + 1]) != std::string::npos)
                        ++i;
                    w += line[i];
                }
                ++i;
            } else if (ch == '\\') {
                // Outside quotes the next character is taken literally, even a blank; a backslash
                // that ends the line is an error.
                if (i + 1 >= line.size()) return std::nullopt;
                w += line[i + 1];
                i += 2;
            } else {
                w += ch;
                ++i;
            }
        }
        words.push_back(std::move(w));
    }
}

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

// Returns false so that a caller can report the problem and give up in one return statement.
bool Fail(const std::string& file, int line, const std::string& what) {
    std::cerr << file << ':' << line << ": " << what << '\n';
    return false;
}

// Sorts the words after the program name into arguments and redirections. A second redirection of
// the same direction replaces the first.
bool ParseCommand(Case& c, const std::string& text) {
    const auto words = Words(text);
    if (!words || words->empty() || (*words)[0] != "calvorex-cli")
        return Fail(c.File, c.Line, "a command is '$ calvorex-cli' and words as bash reads them");
    for (std::size_t w = 1; w < words->size(); ++w) {
        // An empty word has '\0' at word[0], so it passes the test below and becomes an ordinary
        // argument.
        const std::string& word = (*words)[w];
        // Redirections of standard input and output, as "<FILE", "< FILE", ">FILE", "> FILE".
        if (word[0] == '<' || word[0] == '>') {
            std::string target = word.substr(1);
            // A lone < or > takes the following word as its file, and advancing w keeps that word
            // out of Args. word still refers to the sign, which decides the direction.
            if (target.empty() && w + 1 < words->size()) target = (*words)[++w];
            if (target.empty()) return Fail(c.File, c.Line, "a redirection without a file");
            (word[0] == '<' ? c.StdinFile : c.StdoutFile) = target;
            continue;
        }
        c.Args.push_back(word);
    }
    return true;
}

bool Load(const std::string& path, std::vector<Case>& cases) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, 0, "cannot open the transcript");
    std::string line;
    int number = 0;
    Case* c = nullptr;
    while (std::getline(in, line)) {
        ++number;
        // An expected line that itself starts with # has to be written with \x23 in its place.
        if (line.empty() || line[0] == '#') continue;
        if (StartsWith(line, "$ ")) {
            cases.push_back({});
            // Taken anew after each push_back, because growing the vector may move its elements
            // and leave an older pointer dangling.
            c = &cases.back();
            c->File = path;
            c->Line = number;
            c->Command = line;
            // An unreadable command ends the load, as expectations after it would have no case to
            // belong to.
            if (!ParseCommand(*c, line.substr(2))) return false;
            continue;
        }
        if (!c) return Fail(path, number, "an expectation before the first command");
        if (line == "[posix]") {
            c->PosixOnly = true;
            continue;
        }
        if (StartsWith(line, "[exit ") && line.back() == ']') {
            // "[exit " is 6 characters long and atoi stops at the bracket, so "[exit 2]" gives 2.
            c->Status = std::atoi(line.c_str() + 6);
            continue;
        }
        const bool input = StartsWith(line, "<<<");
        const bool err = StartsWith(line, "! ") || line == "!";
        // Removes the marker and at most one blank after it: "<<< 2" and "<<<2" both give "2", "!
        // bad" gives "bad", and a lone "!" stands for an empty error line. Further blanks belong
        // to the text.
        std::string body = input ? line.substr(line.size() > 3 && line[3] == ' ' ? 4 : 3)
                                 : err ? line.substr(line.size() > 1 ? 2 : 1) : line;
        const auto text = Unescape(body);
        if (!text) return Fail(path, number, "a bad escape (\\t, \\\\ and \\xHH are known)");
        // getline removed the break, and the program needs it to see a complete line. Expected
        // lines are stored without one.
        if (input) c->Input += *text + '\n';
        else (err ? c->Err : c->Out).push_back(*text);
    }
    return true;
}

// A file that cannot be opened reads as empty text.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Empty text gives no lines, which equals the expectation of a case that lists none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // Marks a missing final break so that "5" and "5\n" differ. Escape doubles the
            // backslash when the line is shown, and a case that expects it writes the same doubled
            // form.
            lines.push_back(text.substr(start) + "\\ (no end of line)");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string TempFile(const std::string& dir, const char* what) {
    std::string path = dir + "/calvorex_transcript_" + what + "_XXXXXX";
    // mkstemp creates the file and replaces the X characters in the path itself, hence the
    // writable data(). Only the name is needed, so the descriptor is closed; the caller removes
    // the file.
    const int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    return path;
}

struct Run {
    std::string Out, Err;
    // Stays -1 when the program could not be started or waited for; a normal exit gives 0 to 255.
    int Status = -1;
};

// Runs one case with its streams on files, so that long output cannot fill a pipe and block the
// program while the runner waits for it to end.
Run Execute(const char* cli, const Case& c, const std::string& dir) {
    const std::string in = TempFile(dir, "in"), out = TempFile(dir, "out"), err = TempFile(dir, "err");
    // The unnamed stream is closed at the end of this statement, so the input is on disk before
    // the child opens it.
    std::ofstream(in, std::ios::binary) << c.Input;
    Run r;
    const pid_t pid = fork();
    if (pid == 0) {
        const auto redirect = [](const std::string& path, int flags, int fd) {
            const int f = open(path.c_str(), flags, 0600);
            // 125 tells a failed redirection from a failed execv, which gives 126.
            if (f < 0 || dup2(f, fd) < 0) _exit(125);
            close(f);
        };
        redirect(c.StdinFile.empty() ? in : c.StdinFile, O_RDONLY, 0);
        // With a redirection in the case, the temporary file stays empty, so such a case lists no
        // standard output.
        redirect(c.StdoutFile.empty() ? out : c.StdoutFile, O_WRONLY | O_TRUNC | O_CREAT, 1);
        redirect(err, O_WRONLY | O_TRUNC, 2);
        std::vector<char*> argv{const_cast<char*>(cli)};
        for (const std::string& a : c.Args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer. The strings belong to c and
        // cli, which outlive the call.
        argv.push_back(nullptr);
        execv(cli, argv.data());
        _exit(126);
    }
    int status = 0;
    // A program ended by a signal has no exit status and is reported as -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid) r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = Slurp(out);
    r.Err = Slurp(err);
    for (const std::string& f : {in, out, err}) std::remove(f.c_str());
    return r;
}

// Prints lines escaped and with the marker the transcript uses, so control characters are visible
// and an actual line reads as a transcript would hold it.
void Show(std::ostream& o, const char* title, const std::vector<std::string>& lines, const char* prefix) {
    o << "  " << title << ":\n";
    for (const std::string& l : lines) o << "    " << prefix << Escape(l) << '\n';
}

}  // namespace

// The transcripts an argument names: a file, or every .txt file in a folder, in name order, so a
// new topic runs as soon as it is there. A folder without one is an error, not a pass.
std::optional<std::vector<std::string>> TranscriptFiles(const std::string& arg) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(arg, ec)) return std::vector<std::string>{arg};
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(arg, ec))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path().string());
    if (ec || files.empty()) {
        std::cerr << arg << ": no transcript (.txt) in the folder\n";
        return std::nullopt;
    }
    std::ranges::sort(files);
    return files;
}

int main(int argc, char** argv) {
    // --windows: the program is the Windows build (run under wine); cases marked [posix] are left out.
    const bool windows = argc > 1 && std::string(argv[1]) == "--windows";
    const int first = windows ? 2 : 1;
    if (argc < first + 2) {
        std::cerr << "usage: calvorex_transcript [--windows] CALVOREX-CLI TRANSCRIPT-OR-FOLDER...\n";
        return 2;
    }
    const char* cli = argv[first];
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = tmp && *tmp ? tmp : "/tmp";
    int failed = 0, total = 0;
    std::vector<std::string> files;
    for (int a = first + 1; a < argc; ++a) {
        const auto named = TranscriptFiles(argv[a]);
        if (!named) return 2;
        files.insert(files.end(), named->begin(), named->end());
    }
    for (const std::string& file : files) {
        std::vector<Case> cases;
        if (!Load(file, cases)) return 2;
        for (const Case& c : cases) {
            if (windows && c.PosixOnly) continue;
            ++total;
            const Run r = Execute(cli, c, dir);
            const auto out = Lines(r.Out), err = Lines(r.Err);
            if (out == c.Out && err == c.Err && r.Status == c.Status) continue;
            ++failed;
            std::cerr << c.File << ':' << c.Line << ": " << c.Command << '\n';
            if (out != c.Out) {
                Show(std::cerr, "expected standard output", c.Out, "");
                Show(std::cerr, "actual standard output", out, "");
            }
            if (err != c.Err) {
                Show(std::cerr, "expected standard error", c.Err, "! ");
                Show(std::cerr, "actual standard error", err, "! ");
            }
            if (r.Status != c.Status)
                std::cerr << "  expected [exit " << c.Status << "], actual [exit " << r.Status << "]\n";
        }
    }
    std::cout << total - failed << " of " << total << " cases pass\n";
    return failed == 0 ? 0 : 1;
}
