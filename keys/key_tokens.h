// SPDX-License-Identifier: GPL-3.0-or-later
// The key-token vocabulary shared by calvorex-cli and the tests, read from the key rows.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "keys.h"

namespace calvorex {

// The key a plain token names ("+", "sqrt", "M3", "sin", ...); digits and separators are not
// keys here (a digit token is typed character by character, see IsDigitToken).
std::optional<Key> KeyFromToken(std::string_view token);

// The token that names k (the first of its spellings).
std::string_view TokenOfKey(Key k);

// Every spelling of k, the canonical token first.
std::vector<std::string_view> TokensOfKey(Key k);

// A token made only of digits and the separators "." and ",".
bool IsDigitToken(std::string_view token);

}  // namespace calvorex
