// SPDX-License-Identifier: GPL-3.0-or-later
// What every target reports when an invariant breaks: the invariant and the state, then an abort
// that libFuzzer turns into a finding with its reproducer.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace calvorex::fuzz {

[[noreturn]] inline void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

#define FUZZ_CHECK(cond, detail)                    \
    do {                                            \
        if (!(cond)) ::calvorex::fuzz::Broken(#cond, (detail)); \
    } while (0)

// Valid UTF-8: no overlong form, surrogate, value beyond U+10FFFF or cut sequence.
inline bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        const int extra = b0 < 0x80                ? 0
                          : (b0 & 0xE0) == 0xC0 ? 1
                          : (b0 & 0xF0) == 0xE0 ? 2
                          : (b0 & 0xF8) == 0xF0 ? 3
                                                : -1;
        if (extra < 0) return false;
        if (extra == 0) {
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        char32_t cp = b0 & (0x7F >> (extra + 1));
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// A printable form of bytes for a report.
inline std::string Shown(std::string_view s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 0x20 && u < 0x7F && ch != '"' && ch != '\\') {
            out += ch;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        }
    }
    return out + "\"";
}

}  // namespace calvorex::fuzz
