// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8.h"

namespace calvorex::utf8 {

namespace {

bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The lead byte takes the bits above the low six: U+0416 gives D0, then 96.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<char32_t> Decode(std::string_view s, std::size_t pos, std::size_t& n) {
    // Set before any check, so a caller stepping by n after a failure skips one byte and tries
    // again at the next. pos must be below s.size().
    n = 1;
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) return lead;
    std::size_t len;
    char32_t cp, least;
    if (lead >= 0xC2 && lead <= 0xDF) { len = 2; cp = lead & 0x1F; least = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { len = 3; cp = lead & 0x0F; least = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { len = 4; cp = lead & 0x07; least = 0x10000; }
    else return std::nullopt;  // a continuation byte, C0/C1 (always overlong), F5..FF
    if (s.size() - pos < len) return std::nullopt;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if (!Continuation(b)) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below least (0x800), and
    // F4 90 80 80 to 0x110000.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    n = len;
    return cp;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

bool IsFormat(char32_t cp) {
    struct Range {
        char32_t First, Last;
    };
    // General category Cf, Unicode 15.
    static constexpr Range kFormat[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const Range& r : kFormat)
        if (cp >= r.First && cp <= r.Last) return true;
    return false;
}

std::string Escaped(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n;
        const auto cp = Decode(s, i, n);
        // Doubled so that a literal \x41 in the input stays distinct from an escaped byte.
        if (cp && *cp == '\\') {
            out += "\\\\";
        } else if (cp && !IsControl(*cp)) {
            out.append(s, i, n);
        } else {
            // An invalid byte has n = 1; a valid control may be longer, so U+0085 becomes
            // \xc2\x85.
            for (std::size_t b = 0; b < n; ++b) {
                const auto byte = static_cast<unsigned char>(s[i + b]);
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            }
        }
        i += n;
    }
    return out;
}

std::string Folded(std::string_view s) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n;
        auto cp = Decode(s, i, n);
        if (!cp) {
            out += s[i];  // kept as it is: it matches no name anyway
        } else {
            // The else chain shifts a letter once at most: U+0401 becomes U+0451. Each shift keeps
            // the encoded length.
            if (*cp >= 'A' && *cp <= 'Z') *cp += 0x20;
            else if (*cp >= 0x410 && *cp <= 0x42F) *cp += 0x20;  // А..Я
            else if (*cp >= 0x400 && *cp <= 0x40F) *cp += 0x50;  // Ѐ..Џ, Ё among them
            Append(out, *cp);
        }
        i += n;
    }
    return out;
}

}  // namespace calvorex::utf8
