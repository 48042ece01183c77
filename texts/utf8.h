// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-8 steps the console front end, the settings file and the tape share: strict decoding,
// encoding, escaping for an echo, and the case folding of unit names (Latin and Cyrillic, the
// catalogue's two alphabets).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace calvorex::utf8 {

// The code point at s[pos], its length in n; nullopt for a byte that starts no valid UTF-8
// character (a stray continuation byte, a truncated sequence, an overlong form, a surrogate,
// anything beyond U+10FFFF).
std::optional<char32_t> Decode(std::string_view s, std::size_t pos, std::size_t& n);

// Appends the UTF-8 form of the code point cp (not a surrogate, at most U+10FFFF).
void Append(std::string& out, char32_t cp);

// C0 and C1 controls and DEL.
bool IsControl(char32_t cp);

// Unicode format characters (category Cf): the bidirectional marks, embeddings and isolates that
// make a terminal show the text around them reordered, zero-width characters, the byte order mark.
bool IsFormat(char32_t cp);

// s as it may be echoed to a terminal: valid printable characters as they are, every control
// character and every byte of an invalid sequence as \xHH, a backslash as \\.
std::string Escaped(std::string_view s);

// s without surrounding blanks (spaces and tabs), in lower case for ASCII and Cyrillic letters.
std::string Folded(std::string_view s);

}  // namespace calvorex::utf8
