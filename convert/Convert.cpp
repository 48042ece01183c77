// Conversion of the indicator value: factor categories through their base unit, temperatures
// through degrees Celsius.
#include "Convert.h"

#include <cmath>

#include "texts.h"

namespace calvorex {

namespace {

bool Russian(std::string_view LangName) { return LangFromName(LangName) == Lang::Russian; }

// Null for an index outside the catalogue; the callers turn that into an empty name, an empty
// list, a count of zero or no action.
const UnitCategory* CategoryAt(int category) {
    if (category < 0 || category >= kCategoryCount) return nullptr;
    return &Catalogue()[static_cast<std::size_t>(category)];
}

// Guards the temperature tables, which are indexed by unit; it says nothing about the units of a
// factor category.
bool ValidUnit(int unit) { return unit >= 0 && unit < kTempUnitCount; }

// Source and target steps of a factor category; an overflow falls back to copying the value.
// The window shows no sign of that, so the report carries it for the console.
void SourceByFactor(Calculator& c, ConvState& s) {
    // With a factor of 1000, a value of 5 gives a base value of 5000; a target factor of 100 then
    // turns that into 50.
    const long double v = c.Reg.CurValue * s.ConvFactor;
    s.BaseValue = std::isfinite(v) ? v : c.Reg.CurValue;
    if (!std::isfinite(v)) c.Report.Unshown = Msg::FloatOverflow;
}

void TargetByFactor(Calculator& c, const ConvState& s) {
    const long double v = s.BaseValue / s.ConvFactor;
    c.Reg.CurValue = std::isfinite(v) ? v : s.BaseValue;
    if (!std::isfinite(v)) c.Report.Unshown = Msg::FloatOverflow;
}

// Converts in two steps, source unit to BaseValue and BaseValue to target unit. UnitIndex tells
// each step which unit it works on, so it is set anew before each. A refused source temperature
// skips the second step but still reaches ShowComputed with the current value; an overflow in a
// temperature step returns before that.
void Convert(Calculator& c, ConvState& s, int sourceIndex, int targetIndex) {
    const bool temperature = s.Category == kTemperatureCategory;
    // ToCelsius has already replaced BaseValue when FromCelsius finds an overflow, so the old
    // value is kept here to be put back. An overflow in ToCelsius itself needs no such step, since
    // it returns before storing anything.
    const long double baseBefore = s.BaseValue;

    s.UnitIndex = sourceIndex;
    TempStep step = TempStep::Done;
    if (temperature) {
        step = ToCelsius(c, s);
    } else {
        LoadConvFactor(s, s.Category, s.UnitIndex);
        SourceByFactor(c, s);
    }
    if (step == TempStep::Overflow) return;

    if (step == TempStep::Done) {
        s.UnitIndex = targetIndex;
        if (temperature) {
            if (FromCelsius(c, s) == TempStep::Overflow) {
                s.BaseValue = baseBefore;  // the conversion is abandoned as a whole
                return;
            }
        } else {
            LoadConvFactor(s, s.Category, s.UnitIndex);
            TargetByFactor(c, s);
        }
    }

    ShowComputed(c, c.Reg.CurValue);
    EndTyping(c.Reg);
}

}  // namespace

std::string_view CategoryCaption(int category, std::string_view LangName) {
    const UnitCategory* cat = CategoryAt(category);
    if (!cat) return {};
    return Russian(LangName) ? cat->Russian : cat->English;
}

std::vector<std::string_view> UnitNames(int category, std::string_view LangName) {
    std::vector<std::string_view> names;
    const UnitCategory* cat = CategoryAt(category);
    if (!cat) return names;
    const bool ru = Russian(LangName);
    names.reserve(cat->Units.size());
    for (const Unit& u : cat->Units) names.push_back(ru ? u.Russian : u.English);
    return names;
}

// Strips spaces only, not tabs. The result is a view into the caller's text and must not outlive
// it; a name of nothing but spaces becomes empty.
std::string_view WithoutBlanks(std::string_view name) {
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

int UnitCount(int category) {
    const UnitCategory* cat = CategoryAt(category);
    return cat ? static_cast<int>(cat->Units.size()) : 0;
}

void LoadConvFactor(ConvState& s, int category, int unit) {
    const UnitCategory* cat = CategoryAt(category);
    // A category without factors, or an index out of range, leaves ConvFactor at its previous
    // value.
    if (!cat || !cat->HasFactors || unit < 0 || unit >= static_cast<int>(cat->Units.size())) return;
    s.ConvFactor = cat->Units[static_cast<std::size_t>(unit)].Factor;
}

void FillUnitLists(ConvState& s, std::string_view LangName) {
    s.Items = UnitNames(s.Category, LangName);
    // Both lists start at their first unit, or at -1 when the category has none.
    s.Cb1Index = s.Cb2Index = s.Items.empty() ? -1 : 0;
}

void SelectCategory(ConvState& s, int category, std::string_view LangName) {
    // Stored first, because FillUnitLists reads the category from s.
    s.Category = category;
    FillUnitLists(s, LangName);
}

TempStep ToCelsius(Calculator& c, ConvState& s) {
    const int u = s.UnitIndex;
    if (!ValidUnit(u)) return TempStep::Done;
    const long double x = c.Reg.CurValue;
    // The limit is in the source unit's own scale, so it is compared before converting. A refusal
    // leaves BaseValue unchanged.
    if (x < kTempLimits[u]) {
        ShowErrorHint(c, kTempMessages[u]);
        return TempStep::Refused;
    }
    long double b = x;
    // 212 degrees Fahrenheit gives (212 - 32) * 5 / 9 = 100, and 80 Reaumur gives 80 * 5 / 4 =
    // 100. Rankine is scaled to kelvins first and shifted afterwards. A unit without a case,
    // Celsius among them, keeps its value.
    switch (u) {
        case kKelvin: b = x - kKelvinOffset; break;
        case kFahrenheit: b = (x - 32) * 5 / 9; break;
        case kReaumur: b = x * 5 / 4; break;
        case kRankine: b = x * 5 / 9 - kKelvinOffset; break;
        default: break;
    }
    if (!std::isfinite(b)) {
        ShowErrorHint(c, Msg::FloatOverflow);
        return TempStep::Overflow;
    }
    // An accepted value lies at or above absolute zero; only rounding can put it below.
    if (b < kTempLimits[kCelsius]) b = kTempLimits[kCelsius];
    // Written only after the checks, so BaseValue never receives a refused or non-finite
    // temperature from here.
    s.BaseValue = b;
    return TempStep::Done;
}

TempStep FromCelsius(Calculator& c, ConvState& s) {
    const int u = s.UnitIndex;
    if (!ValidUnit(u)) return TempStep::Done;
    const long double b = s.BaseValue;
    long double v = b;
    // The inverse of the formulas in ToCelsius, and the two must stay in step: 100 degrees Celsius
    // gives 100 * 9 / 5 + 32 = 212. Rankine is shifted to kelvins before scaling, the reverse of
    // the order there.
    switch (u) {
        case kKelvin: v = b + kKelvinOffset; break;
        case kFahrenheit: v = b * 9 / 5 + 32; break;
        case kReaumur: v = b * 4 / 5; break;
        case kRankine: v = (b + kKelvinOffset) * 9 / 5; break;
        default: break;
    }
    if (!std::isfinite(v)) {
        ShowErrorHint(c, Msg::FloatOverflow);
        return TempStep::Overflow;
    }
    // A Celsius value at or above absolute zero never lands below the target's zero but by rounding.
    if (b >= kTempLimits[kCelsius] && v < kTempLimits[u]) v = kTempLimits[u];
    // CurValue changes only on success, so Convert has just BaseValue to restore after an
    // overflow.
    c.Reg.CurValue = v;
    return TempStep::Done;
}

// Converts from the second list's unit to the first's, and ConvertDown the other way; both work on
// the same indicator value.
void ConvertUp(Calculator& c, ConvState& s) { Convert(c, s, s.Cb2Index, s.Cb1Index); }

void ConvertDown(Calculator& c, ConvState& s) { Convert(c, s, s.Cb1Index, s.Cb2Index); }

}  // namespace calvorex
