// ParseNumber against an independent reading of its grammar, and every accepted text against
// the C library's correctly rounded strtold.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "number_parse.h"

namespace {

using calvorex::fuzz::Shown;

struct Grammar {
    bool Matches = false;
    bool Negative = false;
    std::string Int, Frac;
    std::string Exponent;  // with its sign
};

bool Digit(char ch) { return ch >= '0' && ch <= '9'; }
bool Blank(char ch) { return ch == ' ' || ch == '\t'; }

// blanks [+-] digits [sep digits] [(E|e) [+-] digits] blanks, a digit or the separator before any
// exponent; the exponent takes digits while its value is below 500, and a digit left is an error.
Grammar Read(std::string_view s, char sep) {
    Grammar g;
    std::size_t i = 0;
    while (i < s.size() && Blank(s[i])) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) g.Negative = s[i++] == '-';
    while (i < s.size() && Digit(s[i])) g.Int += s[i++];
    bool mantissa = !g.Int.empty();
    if (i < s.size() && s[i] == sep) {
        ++i;
        mantissa = true;
        while (i < s.size() && Digit(s[i])) g.Frac += s[i++];
    }
    if (!mantissa) return g;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) g.Exponent += s[i++];
        if (i >= s.size() || !Digit(s[i])) return g;
        int value = 0;
        while (i < s.size() && Digit(s[i]) && value < 500) {
            value = value * 10 + (s[i] - '0');
            g.Exponent += s[i++];
        }
        if (i < s.size() && Digit(s[i])) return g;
    }
    while (i < s.size() && Blank(s[i])) ++i;
    g.Matches = i == s.size();
    return g;
}

std::string Describe(std::string_view text, char sep, long double got, long double want) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "got %.21Lg want %.21Lg", got, want);
    return "text " + Shown(text) + " sep '" + std::string(1, sep) + "' " + buf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the separator; the rest is the text.
    const char sep = (data[0] & 1) ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const calvorex::ParseResult r = calvorex::ParseNumber(text, sep);
    const Grammar g = Read(text, sep);
    FUZZ_CHECK(r.ok() <= g.Matches, "accepted outside the grammar: " + Shown(text));
    FUZZ_CHECK(r.Error != calvorex::ParseError::Syntax || !g.Matches, "refused inside the grammar: " + Shown(text));
    if (!r.ok()) return 0;
    FUZZ_CHECK(std::isfinite(r.Value), Describe(text, sep, r.Value, 0));

    const std::string c = (g.Negative ? "-" : "") + (g.Int.empty() ? std::string("0") : g.Int) + "." + g.Frac + "e" +
                          (g.Exponent.empty() ? std::string("0") : g.Exponent);
    const long double want = std::strtold(c.c_str(), nullptr);
    FUZZ_CHECK(std::memcmp(&r.Value, &want, 10) == 0, Describe(text, sep, r.Value, want));
    return 0;
}
