// SPDX-License-Identifier: GPL-3.0-or-later
// Categories and units of the conversion catalogue named as a console user types them: by
// index, or by a name in either language (the catalogue's names, symbols and aliases), with
// surrounding blanks ignored. A name as typed wins; else case is ignored, and a folded name
// that several units answer to is ambiguous.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calvorex {

struct NameMatch {
    enum class Kind { Found, Unknown, Ambiguous } Result = Kind::Unknown;
    int Index = -1;        // Found: the index
    std::string Choices;   // Ambiguous: the matching indices, "3, 17"
};

struct NamePair {
    std::string_view English, Russian;
};

// field against the names of each entry: a field of digits is an index into the entries.
NameMatch MatchNames(std::string_view field, std::span<const std::vector<std::string_view>> names);
NameMatch MatchName(std::string_view field, std::span<const NamePair> names);

NameMatch FindCategory(std::string_view field);
NameMatch FindUnit(int category, std::string_view field);

}  // namespace calvorex
