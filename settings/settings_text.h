// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the settings file: the INI dialect QSettings reads and writes, parsed line by line
// so that a line that cannot be read is found, named and left out instead of being dropped in
// silence or swallowing the lines after it. Plain C++.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SetParameters.h"

namespace calvorex {

using SettingsValues = std::map<std::string, StoredValue, std::less<>>;

struct ParsedSettingsText {
    // Why nothing in the bytes can be trusted (NUL bytes, not UTF-8); empty when they can.
    std::string Unusable;
    // One entry per line that could not be read ("line 3 has no \"=\""), in file order.
    std::vector<std::string> Problems;
    // The values at top level (before any section, or in [General]); the last of a repeated name.
    SettingsValues Values;
    // The text without a byte-order mark and without the lines named in Problems: what the
    // file should hold so that it reads the same and cleanly. Empty when Unusable.
    std::string Clean;
};

ParsedSettingsText ParseSettingsText(std::string_view bytes);

// The text with each value set at top level: the line of an existing name is replaced where it
// stands (earlier lines of the same name are removed), a new name goes after the last top-level
// line; every other line is kept byte for byte. `text` is a Clean text.
std::string WithValues(std::string_view text, const std::vector<std::pair<std::string, StoredValue>>& values);

// One value as the file holds it after "name=": numbers in decimal, texts escaped and quoted
// where QSettings would otherwise read them differently.
std::string EncodeSettingsValue(const StoredValue& value);

}  // namespace calvorex
