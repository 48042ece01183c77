// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion of the indicator value: factor categories through their base unit, temperatures
// through degrees Celsius.
#include "Convert.h"

#include <cmath>
#include <cstdint>

#include "texts.h"
#include "wide_functions.h"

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

__extension__ typedef unsigned __int128 U128;

int BitLength(U128 v) {
    int n = 0;
    while (v != 0) {
        v >>= 1;
        ++n;
    }
    return n;
}

// x * p / q rounded once to nearest (ties to even), also where the result is subnormal: the
// significand times p is exact in 128 bits and the quotient keeps a sticky remainder bit.
long double TimesRatio(long double x, std::uint64_t p, std::uint64_t q) {
    if (x == 0 || !std::isfinite(x)) return x * static_cast<long double>(p) / static_cast<long double>(q);
    int ex = 0;
    const long double fr = std::frexp(std::fabs(x), &ex);  // [0.5, 1)
    const auto m = static_cast<std::uint64_t>(std::ldexp(fr, 64));
    int e = ex - 64;
    U128 n = static_cast<U128>(m) * p;
    const int shift = 127 - BitLength(n);
    n <<= shift;
    e -= shift;
    const U128 quotient = n / q;
    bool sticky = n % q != 0;
    int drop = BitLength(quotient) - 64;
    constexpr int kLowestBit = -16445;  // the smallest subnormal is 2^-16445
    if (e + drop < kLowestBit) drop = kLowestBit - e;
    U128 kept = quotient;
    bool half = false;
    if (drop >= 129) {
        kept = 0;
        sticky = sticky || quotient != 0;
    } else if (drop > 0) {
        half = ((quotient >> (drop - 1)) & 1) != 0;
        sticky = sticky || (quotient & ((static_cast<U128>(1) << (drop - 1)) - 1)) != 0;
        kept = drop == 128 ? 0 : quotient >> drop;
    }
    if (half && (sticky || (kept & 1) != 0)) ++kept;
    const long double r = std::ldexp(static_cast<long double>(kept), e + drop);
    return std::signbit(x) ? -r : r;
}

// x * p / q * pi^k for k = +-1, from the pair arithmetic (about 2^-120) rounded once.
long double TimesRatioAndPi(long double x, std::uint64_t p, std::uint64_t q, int k) {
    using namespace wide;
    if (x == 0 || !std::isfinite(x)) return x;
    int ex = 0;
    const long double fr = std::frexp(x, &ex);
    const Wide t = TwoProd(fr, static_cast<long double>(p));
    const Wide a = k > 0 ? Div(Mul(t, kPi), static_cast<long double>(q))
                         : Div(t, Mul(kPi, static_cast<long double>(q)));
    return RoundScaled(a, ex);
}

void Convert(Calculator& c, ConvState& s, int sourceIndex, int targetIndex) {
    if (s.Category == kAngleCategory) {
        const int n = UnitCount(kAngleCategory);
        if (sourceIndex < 0 || sourceIndex >= n || targetIndex < 0 || targetIndex >= n) return;
        s.UnitIndex = targetIndex;
        LoadConvFactor(s, s.Category, s.UnitIndex);
        const long double x = c.Reg.CurValue;
        const long double v = ConvertAngle(x, sourceIndex, targetIndex);
        const long double base = ConvertAngle(x, sourceIndex, 0);
        s.BaseValue = std::isfinite(base) ? base : x;
        c.Reg.CurValue = std::isfinite(v) ? v : x;  // as the other factors: the value is kept
        if (!std::isfinite(v)) c.Report.Unshown = Msg::FloatOverflow;
        ShowComputed(c, c.Reg.CurValue);
        EndTyping(c.Reg);
        return;
    }
    const bool temperature = s.Category == kTemperatureCategory;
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

long double ConvertAngle(long double x, int from, int to) {
    const auto sizes = AngleSizes();
    const int n = static_cast<int>(sizes.size());
    if (from < 0 || from >= n || to < 0 || to >= n) return x;
    const AngleSize& a = sizes[static_cast<std::size_t>(from)];
    const AngleSize& b = sizes[static_cast<std::size_t>(to)];
    // (a.Num / a.Den) / (b.Num / b.Den), with pi to the power of the radian-based count.
    const std::uint64_t p = std::uint64_t{a.Num} * b.Den, q = std::uint64_t{a.Den} * b.Num;
    const int k = static_cast<int>(b.OverPi) - static_cast<int>(a.OverPi);
    return k == 0 ? TimesRatio(x, p, q) : TimesRatioAndPi(x, p, q, k);
}

std::string_view UnitSymbol(const Unit& u, std::string_view LangName) {
    return Russian(LangName) && !u.SymbolRu.empty() ? u.SymbolRu : u.Symbol;
}

namespace {

void AddName(std::vector<std::string_view>& names, std::string_view name) {
    name = WithoutBlanks(name);
    if (name.empty()) return;
    for (std::string_view n : names)
        if (n == name) return;
    names.push_back(name);
}

void AddAliases(std::vector<std::string_view>& names, std::string_view aliases) {
    while (!aliases.empty()) {
        const std::size_t bar = aliases.find('|');
        AddName(names, aliases.substr(0, bar));
        if (bar == std::string_view::npos) break;
        aliases.remove_prefix(bar + 1);
    }
}

}  // namespace

std::vector<std::string_view> NamesOf(const Unit& u) {
    std::vector<std::string_view> names;
    AddName(names, u.English);
    AddName(names, u.Russian);
    AddName(names, u.Symbol);
    AddName(names, u.SymbolRu);
    AddAliases(names, u.Aliases);
    return names;
}

std::vector<std::string_view> NamesOf(const UnitCategory& c) {
    std::vector<std::string_view> names;
    AddName(names, c.English);
    AddName(names, c.Russian);
    AddAliases(names, c.Aliases);
    return names;
}

// Converts from the second list's unit to the first's, and ConvertDown the other way; both work on
// the same indicator value.
void ConvertUp(Calculator& c, ConvState& s) { Convert(c, s, s.Cb2Index, s.Cb1Index); }

void ConvertDown(Calculator& c, ConvState& s) { Convert(c, s, s.Cb1Index, s.Cb2Index); }

}  // namespace calvorex
