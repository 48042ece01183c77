// SPDX-License-Identifier: GPL-3.0-or-later
// The unit catalogue and the conversion of the indicator value between two units of a category.
// Units are addressed by (category index, unit index) only: names repeat, so they are no keys.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "calculator.h"

namespace calvorex {

struct Unit {
    std::string_view Russian;     // display names, blanks included
    std::string_view English;
    long double Factor;           // base units in one unit; 0 for temperatures
    std::string_view FactorText;  // the decimal Factor is written as; empty for temperatures
    std::string_view Symbol;      // empty where the unit has none
    std::string_view SymbolRu;    // the Russian symbol where it differs, else empty
    std::string_view Aliases;     // other names typed for it, '|' between them
};

struct UnitCategory {
    std::string_view Russian;  // caption in cbVibor
    std::string_view English;
    std::span<const Unit> Units;
    bool HasFactors;           // false only for temperature
    std::string_view Aliases = {};
};

// The design's ten categories first, so their indices stay; then energy, speed, data, angle.
inline constexpr int kCategoryCount = 14;
inline constexpr int kTemperatureCategory = 4;
inline constexpr int kAngleCategory = 13;

// The categories in list order.
std::span<const UnitCategory> Catalogue();

// An angle unit's exact size in degrees: Num / Den, divided by pi when OverPi (the radian's
// units). Parallel to the units of kAngleCategory.
struct AngleSize {
    std::uint32_t Num, Den;
    bool OverPi;
};
std::span<const AngleSize> AngleSizes();

// x in angle unit `from` expressed in unit `to` (indices of kAngleCategory), rounded once from
// the exact sizes: a rational ratio exactly, one with pi as the trigonometric keys round.
// Infinite when the result overflows; x itself for an index outside the category.
long double ConvertAngle(long double x, int from, int to);

// The unit's symbol in the language of LangName (the English one where Russian has none).
std::string_view UnitSymbol(const Unit& u, std::string_view LangName);

// Every name a unit answers to: both display names without their blanks, the symbols and the
// aliases, in that order, without repeats.
std::vector<std::string_view> NamesOf(const Unit& u);
std::vector<std::string_view> NamesOf(const UnitCategory& c);

// Exactly "Russian" selects the Russian texts; any other language name the English ones.
// Both give an empty caption / list for a category outside the catalogue.
std::string_view CategoryCaption(int category, std::string_view LangName);
std::vector<std::string_view> UnitNames(int category, std::string_view LangName);
int UnitCount(int category);  // 0 outside the catalogue
// A display name without the blanks around it, as a line of text writes it.
std::string_view WithoutBlanks(std::string_view name);

// The temperature units in their list order; Celsius is the base unit.
enum TempUnit : int { kCelsius, kKelvin, kFahrenheit, kReaumur, kRankine, kTempUnitCount };

// Temperature scales: the Celsius offset and each unit's lowest accepted value, indexed by unit.
inline constexpr long double kKelvinOffset = 273.15L;
inline constexpr long double kTempLimits[kTempUnitCount] = {-273.15L, 0.0L, -459.67L, -218.52L, 0.0L};
inline constexpr Msg kTempMessages[kTempUnitCount] = {Msg::TempCelsius, Msg::TempKelvin, Msg::TempFahrenheit,
                                         Msg::TempReaumur, Msg::TempRankine};

// The conversion state the main window owns, with the selections of its three lists.
struct ConvState {
    long double ConvFactor = 1;  // set to 1 whenever the conversion view opens
    long double BaseValue = 0;   // value in the category's base unit (Celsius for temperatures)
    int UnitIndex = 0;
    int Category = -1;                    // cbVibor's selected index, -1 for none
    std::vector<std::string_view> Items;  // the items of cb1; cb2 always holds a copy
    int Cb1Index = -1;                    // selected item of cb1 (upper list), -1 for none
    int Cb2Index = -1;                    // selected item of cb2 (lower list)
};

// ConvFactor := factor of the unit; a temperature unit or an index out of range leaves it as it is.
void LoadConvFactor(ConvState& s, int category, int unit);

// Refills Items for s.Category in the language of LangName and selects item 0 in both lists
// (nothing selected when the list is empty). Performs no conversion.
void FillUnitLists(ConvState& s, std::string_view LangName);

// What choosing a category in cbVibor does: select it, then FillUnitLists.
void SelectCategory(ConvState& s, int category, std::string_view LangName);

enum class TempStep { Done, Refused, Overflow };

// CurValue in temperature unit UnitIndex -> BaseValue in degrees Celsius. A value below the
// unit's limit is refused with the unit's message; an overflow shows "Floating point overflow".
// Either way BaseValue stays. A UnitIndex outside 0..4 does nothing.
TempStep ToCelsius(Calculator& c, ConvState& s);

// BaseValue in degrees Celsius -> CurValue in temperature unit UnitIndex. On overflow CurValue
// stays and the overflow hint is shown.
TempStep FromCelsius(Calculator& c, ConvState& s);

// The arrow buttons: up converts from cb2's unit to cb1's, down from cb1's to cb2's. The result
// replaces CurValue and ends typing; a refused temperature shows the unchanged value; an overflow
// in a temperature formula leaves CurValue and the indicator as they were. Callers enter
// through Perform (command.h), which clears c.Report first.
void ConvertUp(Calculator& c, ConvState& s);
void ConvertDown(Calculator& c, ConvState& s);

}  // namespace calvorex
