#include "unit_names.h"

#include "Convert.h"
#include "utf8.h"

namespace calvorex {

namespace {

// A field of decimal digits only is an index (below limit, or no match at all).
bool IsIndex(std::string_view folded) {
    if (folded.empty()) return false;
    for (char ch : folded)
        if (ch < '0' || ch > '9') return false;
    return true;
}

template <class Names>
NameMatch Find(std::string_view field, int count, Names namesOf) {
    const std::string f = utf8::Folded(field);
    NameMatch m;
    if (IsIndex(f)) {
        if (f.size() <= 3 && std::stoi(f) < count) {
            m.Result = NameMatch::Kind::Found;
            m.Index = std::stoi(f);
        }
        return m;
    }
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const auto [english, russian] = namesOf(i);
        if (utf8::Folded(english) != f && utf8::Folded(russian) != f) continue;
        if (found++ == 0) m.Index = i;
        if (!m.Choices.empty()) m.Choices += ", ";
        m.Choices += std::to_string(i);
    }
    if (found == 1) m.Result = NameMatch::Kind::Found;
    else if (found > 1) m.Result = NameMatch::Kind::Ambiguous;
    if (found != 1) m.Index = -1;
    return m;
}

struct Pair {
    std::string_view English, Russian;
};

}  // namespace

NameMatch FindCategory(std::string_view field) {
    return Find(field, kCategoryCount, [](int i) {
        const UnitCategory& c = Catalogue()[static_cast<std::size_t>(i)];
        return Pair{c.English, c.Russian};
    });
}

NameMatch FindUnit(int category, std::string_view field) {
    return Find(field, UnitCount(category), [category](int i) {
        const Unit& u = Catalogue()[static_cast<std::size_t>(category)].Units[static_cast<std::size_t>(i)];
        return Pair{u.English, u.Russian};
    });
}

}  // namespace calvorex
