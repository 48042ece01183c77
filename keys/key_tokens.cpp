// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_tokens.h"

#include "key_table.h"

namespace calvorex {

std::optional<Key> KeyFromToken(std::string_view token) {
    for (const KeyRow& r : KeyRows()) {
        if (r.K <= Key::Sep) continue;  // digits and separators are typed, see IsDigitToken
        // Empty spellings are skipped, so an empty token never names a key.
        for (std::string_view t : r.Tokens)
            if (!t.empty() && t == token) return r.K;
    }
    return std::nullopt;
}

std::string_view TokenOfKey(Key k) {
    // Count_ and above have no row to index.
    if (k >= Key::Count_) return {};
    return RowOf(k).Tokens[0];
}

std::vector<std::string_view> TokensOfKey(Key k) {
    std::vector<std::string_view> out;
    if (k >= Key::Count_) return out;
    for (std::string_view t : RowOf(k).Tokens)
        if (!t.empty()) out.push_back(t);
    return out;
}

bool IsDigitToken(std::string_view token) {
    if (token.empty()) return false;
    for (char ch : token)
        if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == ','))
            return false;
    return true;
}

}  // namespace calvorex
