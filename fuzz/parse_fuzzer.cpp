// SPDX-License-Identifier: GPL-3.0-or-later
// ParseNumber against an independent reading of its grammar, and every accepted text against
// the C library's correctly rounded strtold; ReadNumber against a pattern of the numbers grouped
// in threes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// The separators a grouped number may use with the indicator's group separator group.
std::vector<std::string> GroupSeparators(const std::string& group, char sep) {
    std::vector<std::string> out;
    for (const std::string& g : {group, std::string("."), std::string(","), std::string(" "), std::string("'"),
                                std::string("\u00A0"), std::string("\u202F"), std::string("\u2009")})
        if (g != std::string(1, sep)) out.push_back(g);
    return out;
}

// Whether text is blanks, a sign, one to three digits, groups of g and three digits (at least
// one), sep and digits, blanks. The blanks around go first: a blank may be g too.
bool GroupedWith(std::string_view text, char sep, std::string_view g) {
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && Digit(text[i])) ++i;
        return i - from;
    };
    while (i < text.size() && Blank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t lead = digits();
    if (lead < 1 || lead > 3) return false;
    int groups = 0;
    for (; text.substr(i).starts_with(g); ++groups) {
        i += g.size();
        if (digits() != 3) return false;
    }
    if (groups == 0) return false;
    if (i < text.size() && text[i] == sep) {
        ++i;
        digits();
    }
    while (i < text.size() && Blank(text[i])) ++i;
    return i == text.size();
}

// The text without its group separators when it is a number grouped in threes, one separator
// throughout; empty otherwise.
std::string GroupedDigits(std::string_view text, char sep, const std::string& group) {
    for (const std::string& g : GroupSeparators(group, sep)) {
        if (!GroupedWith(text, sep, g)) continue;
        std::string out;
        for (std::size_t i = 0; i < text.size();) {
            if (text.substr(i).starts_with(g)) {
                i += g.size();
            } else {
                out += text[i++];
            }
        }
        return out;
    }
    return {};
}

constexpr const char* kGroups[] = {",", " ", "'", "_", ".", "\u00A0"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the separator and the group separator; the rest is the text.
    const char sep = (data[0] & 1) ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const calvorex::ParseResult r = calvorex::ParseNumber(text, sep);
    const Grammar g = Read(text, sep);

    // The grouped reading: what ParseNumber reads stays as it is; a grouped number is read as
    // its digits without the groups; everything else is refused as ParseNumber refuses it.
    const std::string group = kGroups[(data[0] >> 1) % std::size(kGroups)];
    const calvorex::ParseResult grouped = calvorex::ReadNumber(text, sep, group);
    const std::string digits = r.Error == calvorex::ParseError::Syntax ? GroupedDigits(text, sep, group) : "";
    const calvorex::ParseResult expected = digits.empty() ? r : calvorex::ParseNumber(digits, sep);
    FUZZ_CHECK(grouped.Error == expected.Error, "grouped reading " + Shown(text) + " group " + Shown(group));
    FUZZ_CHECK(!grouped.ok() || std::memcmp(&grouped.Value, &expected.Value, 10) == 0,
               Describe(text, sep, grouped.Value, expected.Value));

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
