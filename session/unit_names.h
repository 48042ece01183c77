// Categories and units of the conversion catalogue named as a console user types them: by
// index, or by the catalogue's own name in either language, case and surrounding blanks ignored.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace calvorex {

struct NameMatch {
    enum class Kind { Found, Unknown, Ambiguous } Result = Kind::Unknown;
    int Index = -1;        // Found: the index
    std::string Choices;   // Ambiguous: the matching indices, "3, 17"
};

struct NamePair {
    std::string_view English, Russian;
};

// field against a list of names: a field of digits is an index into it.
NameMatch MatchName(std::string_view field, std::span<const NamePair> names);

NameMatch FindCategory(std::string_view field);
NameMatch FindUnit(int category, std::string_view field);

}  // namespace calvorex
