// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_table.h"

namespace calvorex {

namespace {

template <class Match>
std::optional<Key> FirstRow(Match match) {
    for (const KeyRow& r : KeyRows())
        if (match(r)) return r.K;
    return std::nullopt;
}

}  // namespace

std::optional<Key> KeyFromTyped(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return FirstRow([ch](const KeyRow& r) { return r.Typed.find(ch) != std::string_view::npos; });
}

std::optional<Key> KeyFromNamed(NamedKey n) {
    // Rows without such a key hold None, so searching for it would wrongly return the first of
    // them, D0.
    if (n == NamedKey::None) return std::nullopt;
    return FirstRow([n](const KeyRow& r) { return r.Named == n; });
}

std::optional<Key> KeyFromLetter(char letter, bool ctrl) {
    if (letter == 0) return std::nullopt;
    return FirstRow([letter, ctrl](const KeyRow& r) { return (ctrl ? r.Ctrl : r.Letter) == letter; });
}

std::optional<Key> KeyFromName(std::string_view name) {
    return FirstRow([name](const KeyRow& r) { return r.Name == name; });
}

}  // namespace calvorex
