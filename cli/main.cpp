// calvorex-cli: drives the calculator engine key by key from the command line or standard input.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "session.h"
#include "windows_console.h"

using namespace calvorex;

namespace {

int Fail(const std::string& message) {
    std::cerr << "calvorex-cli: " << message << '\n';
    return 2;
}

void Usage() {
    std::cout << "usage: calvorex-cli [--trace] [--lang en|ru] [--decimal SEP] [--group SEP] [--grouping] KEY...\n"
                 "With no KEY, keys are read from standard input, separated by white space.\n";
}

}  // namespace

int main(int argc, char** argv) {
    UseUtf8Console(argc, argv);
    bool trace = false, grouping = false, groupGiven = false;
    Lang lang = Lang::English;
    char sep = '.';
    std::string group;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) break;
        if (arg == "--") { ++i; break; }
        if (arg == "--trace") { trace = true; continue; }
        if (arg == "--grouping") { grouping = true; continue; }
        if (arg == "--help") { Usage(); return 0; }
        if (arg == "--lang" || arg == "--decimal" || arg == "--group") {
            if (i + 1 >= argc) return Fail("bad value for " + arg);
            const std::string value = argv[++i];
            if (arg == "--lang") {
                if (value == "en") lang = Lang::English;
                else if (value == "ru") lang = Lang::Russian;
                else return Fail("bad value for " + arg);
            } else if (arg == "--decimal") {
                if (value != "." && value != ",") return Fail("bad value for " + arg);
                sep = value[0];
            } else {
                // one character (one UTF-8 code point), not a digit, not a separator-looking sign
                if (value.empty()) return Fail("bad value for " + arg);
                std::size_t n = 1;
                const auto lead = static_cast<unsigned char>(value[0]);
                if (lead >= 0xF8) n = 0; else if (lead >= 0xF0) n = 4; else if (lead >= 0xE0) n = 3; else if (lead >= 0xC0) n = 2;
                if (value.size() != n || (n == 1 && (value[0] < 0x20 || (value[0] >= '0' && value[0] <= '9'))))
                    return Fail("bad value for " + arg);
                // the indicator must stay valid UTF-8
                for (std::size_t b = 1; b < n; ++b)
                    if ((static_cast<unsigned char>(value[b]) & 0xC0) != 0x80) return Fail("bad value for " + arg);
                group = value;
                groupGiven = true;
            }
            continue;
        }
        return Fail("unknown option '" + arg + "'");
    }
    if (!groupGiven) group = sep == '.' ? "," : " ";
    if (group.size() == 1 && group[0] == sep) return Fail("bad value for --group");

    // Read every token first: a bad one runs no key at all.
    std::vector<std::string> tokens;
    std::vector<int> positions;
    if (i < argc) {
        for (; i < argc; ++i) { tokens.emplace_back(argv[i]); positions.push_back(i); }
    } else {
        std::string t;
        int n = 0;
        while (std::cin >> t) { tokens.push_back(t); positions.push_back(++n); }
    }
    std::vector<Action> actions;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        auto parsed = ParseToken(tokens[t]);
        if (!parsed) return Fail("unknown key '" + tokens[t] + "' (argument " + std::to_string(positions[t]) + ")");
        for (auto& a : *parsed) actions.push_back(std::move(a));
    }

    Session s;
    s.Language = lang;
    s.Calc.Format.Sep = sep;
    s.Calc.Format.GroupSep = group;
    s.Calc.Format.ThouSepOn = grouping;
    StartSession(s);
    std::string out;
    for (const Action& a : actions) {
        Apply(s, a);
        if (trace) { out += TraceLine(s, a); out += '\n'; }
    }
    if (!trace) { out += s.Calc.IndicatorText; out += '\n'; }
    // A script must not take a lost result for a good one (a full disk, a closed pipe).
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::cerr << "calvorex-cli: cannot write the output\n";
        return 1;
    }
    return 0;
}
