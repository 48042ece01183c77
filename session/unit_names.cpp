// SPDX-License-Identifier: GPL-3.0-or-later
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

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

NameMatch FromFound(const std::vector<int>& found) {
    NameMatch m;
    if (found.size() == 1) {
        m.Result = NameMatch::Kind::Found;
        m.Index = found.front();
    } else if (found.size() > 1) {
        m.Result = NameMatch::Kind::Ambiguous;
        for (int i : found) m.Choices += (m.Choices.empty() ? "" : ", ") + std::to_string(i);
    }
    return m;
}

}  // namespace

NameMatch MatchNames(std::string_view field, std::span<const std::vector<std::string_view>> names) {
    const std::string f = utf8::Folded(field);
    if (IsIndex(f)) {
        NameMatch m;
        if (f.size() <= 3 && std::stoul(f) < names.size()) {
            m.Result = NameMatch::Kind::Found;
            m.Index = std::stoi(f);
        }
        return m;
    }
    // As typed first: "m" is milli and "M" mega, though both fold to "m".
    const std::string_view typed = Trimmed(field);
    std::vector<int> found;
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::string_view n : names[i])
            if (Trimmed(n) == typed) {
                found.push_back(static_cast<int>(i));
                break;
            }
    if (!found.empty()) return FromFound(found);
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::string_view n : names[i])
            if (utf8::Folded(n) == f) {
                found.push_back(static_cast<int>(i));
                break;
            }
    return FromFound(found);
}

NameMatch MatchName(std::string_view field, std::span<const NamePair> names) {
    std::vector<std::vector<std::string_view>> lists;
    for (const NamePair& p : names) lists.push_back({p.English, p.Russian});
    return MatchNames(field, lists);
}

NameMatch FindCategory(std::string_view field) {
    std::vector<std::vector<std::string_view>> names;
    for (const UnitCategory& c : Catalogue()) names.push_back(NamesOf(c));
    return MatchNames(field, names);
}

NameMatch FindUnit(int category, std::string_view field) {
    std::vector<std::vector<std::string_view>> names;
    if (category >= 0 && category < kCategoryCount)
        for (const Unit& u : Catalogue()[static_cast<std::size_t>(category)].Units) names.push_back(NamesOf(u));
    return MatchNames(field, names);
}

}  // namespace calvorex
