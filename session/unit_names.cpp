#include "unit_names.h"

#include <vector>

#include "Convert.h"
#include "utf8.h"

namespace calvorex {

namespace {

bool IsIndex(std::string_view folded) {
    if (folded.empty()) return false;
    for (char ch : folded)
        if (ch < '0' || ch > '9') return false;
    return true;
}

}  // namespace

NameMatch MatchName(std::string_view field, std::span<const NamePair> names) {
    const std::string f = utf8::Folded(field);
    NameMatch m;
    if (IsIndex(f)) {
        if (f.size() <= 3 && std::stoul(f) < names.size()) {
            m.Result = NameMatch::Kind::Found;
            m.Index = std::stoi(f);
        }
        return m;
    }
    std::vector<int> found;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (utf8::Folded(names[i].English) == f || utf8::Folded(names[i].Russian) == f) found.push_back(static_cast<int>(i));
    if (found.size() == 1) {
        m.Result = NameMatch::Kind::Found;
        m.Index = found.front();
    } else if (found.size() > 1) {
        m.Result = NameMatch::Kind::Ambiguous;
        for (int i : found) m.Choices += (m.Choices.empty() ? "" : ", ") + std::to_string(i);
    }
    return m;
}

NameMatch FindCategory(std::string_view field) {
    std::vector<NamePair> names;
    for (const UnitCategory& c : Catalogue()) names.push_back({c.English, c.Russian});
    return MatchName(field, names);
}

NameMatch FindUnit(int category, std::string_view field) {
    std::vector<NamePair> names;
    if (category >= 0 && category < kCategoryCount)
        for (const Unit& u : Catalogue()[static_cast<std::size_t>(category)].Units) names.push_back({u.English, u.Russian});
    return MatchName(field, names);
}

}  // namespace calvorex
