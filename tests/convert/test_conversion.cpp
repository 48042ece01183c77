// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions as token lines ("1500 conv:0:0:4"): what the indicator and the hint show.
#include <string>

#include <gtest/gtest.h>

#include "Convert.h"
#include "key_cases.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

// Key lines are run through the calculator, and the indicator, the hint and the session state they
// leave are compared with what is expected. A conversion token reads conv:category:from:to, with
// indexes that count from 0. Two tables feed one parameterized body: units related by a factor,
// and temperatures, which have formulas and a lowest allowed value. The tests after them check
// what a row does not show, such as the kept base value, the typing state, the up arrow and the
// shape of the token.
constexpr const char* kCelsius = "The temperature in Celsius' degrees can not be lower than  -273.15 !";
constexpr const char* kKelvin = "The temperature in Kelvin's degrees can not be lower than  0 !";
constexpr const char* kFahrenheit = "The temperature in Fahrenheit's degrees can not be lower than  -459.67 !";
constexpr const char* kReaumur = "The temperature in Reaumur's degrees can not be lower than  -218.52 !";
constexpr const char* kRankine = "The temperature in Rankin's degrees can not be lower than  0 !";
constexpr const char* kOverflow = "Floating point overflow";
// 1E4932 lies just below the largest extended value, about 1.19E4932, so multiplying it by as
// little as 1.25 overflows.
constexpr const char* kHuge = "1.000000000000E+4932";

class Conversions : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Conversions, ShowWhatTheyShould) {
    CheckSteps(GetParam());
}

// The value is multiplied by the factor of its own unit, then divided by that of the target: 1500
// metres give 1500 × 1 / 1000 = 1.5 kilometres. When either step overflows, the value stays as it
// was and the row names no hint, unlike an overflow among the temperatures.
const KeyCase kFactorCases[] = {
    {"1500 conv:0:0:4", "1.5"},
    {"1.5 conv:0:4:0", "1500"},
    {"1 conv:0:31:16", "18"},  // cubit
    {"1 conv:1:9:3", "6.4516"},
    {"1 conv:2:29:5", "158.987294928"},
    {"1 conv:2:40:3", "3.6966911953125"},
    {"2 conv:3:3:0", "200"},  // the two mass units once both named "Hundredweight"
    {"2 conv:3:22:0", "101.6"},
    {"1 conv:3:35:0", "163.8"},  // index after the removed unit
    {"1 conv:5:15:0", "6894.76"},
    {"1 conv:6:7:6", "100"},
    {"1 conv:6:8:7", "10"},
    {"1 conv:7:4:1", "980.665"},
    {"1 conv:8:2:0", "735.499"},
    {"5 conv:9:8:0", "5000"},
    {"2 + 1 conv:0:4:0 =", "1002"},     // the pending operation is untouched
    {"2.5 conv:0:0:0 . 5", "0.5"},      // typing has ended, separator included
    {"2.5 conv:0:0:0 7", "7"},
    {"paste:1E4931 conv:9:1:0", "1.000000000000E+4931"},   // product overflows: value copied
    {"paste:1E4931 conv:9:0:20", "1.000000000000E+4931"},  // quotient overflows: value copied
};
// Rows are named by their index, so a row added in the middle renumbers the ones after it in the
// test output.
INSTANTIATE_TEST_SUITE_P(Factors, Conversions, ::testing::ValuesIn(kFactorCases));

// The limit itself is accepted and anything below it refused: -273.15 Celsius gives 0 Kelvin,
// while -273.16 stays on the indicator with the hint. Reaumur's limit is 273.15 × 0.8 = 218.52.
// From Fahrenheit to Celsius the true result for 1E4932, near 5.6E4931, would fit, so that row
// expects the overflow of an intermediate value.
const KeyCase kTemperatureCases[] = {
    {"273.15 s conv:4:0:1", "0"},
    {"273.16 s conv:4:0:1", "-273.16", {.Hint = kCelsius}},
    {"273.16 s conv:4:0:1 5", "5"},  // a refused conversion ends typing as well
    {"100 conv:4:0:2", "212"},
    {"100 conv:4:0:3", "80"},
    {"100 conv:4:0:4", "671.67"},
    {"80 conv:4:3:0", "100"},
    {"218.52 s conv:4:3:0", "-273.15"},
    {"218.53 s conv:4:3:0", "-218.53", {.Hint = kReaumur}},
    {"0 conv:4:1:0", "-273.15"},
    {"0.001 s conv:4:1:0", "-0.001", {.Hint = kKelvin}},
    {"0 conv:4:4:0", "-273.15"},
    {"0.001 s conv:4:4:0", "-0.001", {.Hint = kRankine}},
    {"459.68 s conv:4:2:0", "-459.68", {.Hint = kFahrenheit}},
    // absolute zero stays exact through rounding, and is accepted again
    {"459.67 s conv:4:2:1", "0"},
    {"459.67 s conv:4:2:4", "0"},
    {"459.67 s conv:4:2:0 conv:4:0:1", "0"},
    {"459.67 s conv:4:2:0 conv:4:0:2", "-459.67"},
    {"218.52 s conv:4:3:1", "0"},
    {"218.52 s conv:4:3:4", "0"},
    {"0 conv:4:1:3 conv:4:3:4", "0"},
    {"273.15 s conv:4:0:2 conv:4:2:3", "-218.52"},
    // an overflow in a formula changes nothing but the hint
    {"paste:1E4932 conv:4:2:0", kHuge, {.Hint = kOverflow}},
    {"paste:1E4932 conv:4:3:1", kHuge, {.Hint = kOverflow}},
    {"paste:1E4932 conv:4:0:2", kHuge, {.Hint = kOverflow}},
    {"paste:1E4932 conv:4:0:4", kHuge, {.Hint = kOverflow}},
};
INSTANTIATE_TEST_SUITE_P(Temperatures, Conversions, ::testing::ValuesIn(kTemperatureCases));

// The categories after the first ten and the names people type: symbols and aliases in either
// language, as typed or in another case where that names one unit.
const KeyCase kByNameCases[] = {
    {"1 conv:energy:kWh:MJ", "3.6"},
    {"1 conv:ЭНЕРГИЯ:кВт·ч:МДж", "3.6"},
    {"1 conv:energy:kcal:cal", "1000"},
    {"1 conv:energy:Cal:J", "4186.8"},  // the food calorie
    {"1 conv:energy:BTU:J", "1055.05585262"},
    {"1 conv:energy:therm:MJ", "105.506"},
    {"1 conv:energy:tTNT:GJ", "4.184"},
    {"1 conv:energy:hp·h:kWh", "0.74569987158227"},
    {"1 conv:pressure:atm:kPa", "101.325"},
    {"1 conv:ДАВЛЕНИЕ:атм:гПа", "1013.25"},
    {"1 conv:pressure:bar:mbar", "1000"},
    {"1 conv:force:kN:N", "1000"},  // the category by its usual name too
    {"1 conv:Объём:л:мл", "1000"},
    {"2 conv:power:GW:MW", "2000"},
    {"1500 conv:length:m:km", "1.5"},
    {"1 conv:length:centimeter:meter", "0.01"},
    {"1 conv:длина:см:ММ", "10"},
    {"100 conv:temperature:celsius:fahrenheit", "212"},
    {"100 conv:temperature:°C:K", "373.15"},
    {"0 conv:температура:К:цельсий", "-273.15"},
    {"1 conv:data:MiB:KiB", "1024"},
    {"1 conv:ИНФОРМАЦИЯ:МиБ:байт", "1048576"},
    {"1 conv:data:kB:b", "8000"},  // b the bit, B the byte
    {"1 conv:data:EiB:B", "1.152921504607E+18"},
    {"1 conv:data:B:nibble", "2"},
    {"1 conv:prefixes:M:m", "1000000000"},  // mega, milli
    {"1 conv:prefixes:Q:R", "1000"},
    {"1 conv:speed:kn:km/h", "1.852"},
    {"1 conv:speed:mph:m/s", "0.44704"},
    {"1 conv:скорость:c:км/с", "299792.458"},
    {"90 conv:angle:deg:turn", "0.25"},
    {"1 conv:angle:rev:mil", "6400"},
    {"1 conv:angle:°:arcsec", "3600"},
    {"200 conv:угол:гон:рад", "3.14159265358979"},
    {"paste:1E4931 conv:angle:turn:arcsec", "1.000000000000E+4931"},  // overflows: value copied
    {"paste:1E-4950 conv:angle:arcsec:turn", "0"},  // below half the smallest subnormal
};
INSTANTIATE_TEST_SUITE_P(ByName, Conversions, ::testing::ValuesIn(kByNameCases));

TEST(ConvToken, AFoldedNameOfTwoUnitsIsAmbiguous) {
    struct Row {
        const char* Token;
        const char* Why;
    };
    const Row rows[] = {
        {"conv:data:mb:b", "ambiguous unit 'mb' in category DATA (indices 5, 6)"},
        {"conv:energy:CAL:J", "ambiguous unit 'CAL' in category ENERGY (indices 7, 8)"},
        {"conv:prefixes:k:МЕГА", ""},  // one unit each: found
        {"conv:length:MM:m", ""},  // no megametre here: the millimetre in any case
        {"conv:length:furlongs:m", "unknown unit 'furlongs' in category LENGTH"},
    };
    for (const Row& r : rows) {
        std::string why;
        EXPECT_EQ(ParseToken(r.Token, &why).has_value(), *r.Why == '\0') << r.Token;
        EXPECT_EQ(why, r.Why) << r.Token;
    }
}

TEST(Conversion, EveryUnitConvertsToItsBaseAndBack) {
    for (int cat = 0; cat < kCategoryCount; ++cat) {
        const auto& units = Catalogue()[static_cast<std::size_t>(cat)].Units;
        for (int u = 0; u < UnitCount(cat); ++u) {
            const std::string c = std::to_string(cat), n = std::to_string(u);
            SCOPED_TRACE(c + "/" + n);
            // Temperatures have no single factor to compare, so each pair of scales is tried there
            // and back. 25 lies above absolute zero on all five scales, so no pair is refused.
            if (cat == kTemperatureCategory) {
                for (int v = 0; v < UnitCount(cat); ++v) {
                    const std::string w = std::to_string(v);
                    EXPECT_EQ(RunKeys("25 conv:4:" + n + ":" + w + " conv:4:" + w + ":" + n).Indicator, "25");
                }
                continue;
            }
            const Session there = RunSession("1 conv:" + c + ":" + n + ":0");
            // One unit expressed in the base must be exactly the catalogue's factor, so the full
            // value is compared and not its text.
            EXPECT_EQ(there.Calc.Reg.CurValue, units[static_cast<std::size_t>(u)].Factor);
            // The way back divides and may round in the last bits, so here the shown text is what
            // has to agree.
            EXPECT_EQ(RunKeys("3 conv:" + c + ":" + n + ":0 conv:" + c + ":0:" + n).Indicator, "3");
        }
    }
}

TEST(Conversion, RefusalAndOverflowKeepBaseValue) {
    // 5 km leaves 5000 m in BaseValue for the later conversions to keep
    EXPECT_EQ(RunSession("5 conv:0:4:0 273.16 s conv:4:0:1").Conv.BaseValue, 5000.0L);
    // The two overflows come from opposite directions, into Celsius and out of it, and neither may
    // replace the 5000 left by the first conversion.
    EXPECT_EQ(RunSession("5 conv:0:4:0 paste:1E4932 conv:4:2:0").Conv.BaseValue, 5000.0L);
    EXPECT_EQ(RunSession("5 conv:0:4:0 paste:1E4932 conv:4:0:2").Conv.BaseValue, 5000.0L);
}

TEST(Conversion, OverflowLeavesTypingAsItWas) {
    const Session s = RunSession("paste:1E4932 conv:4:0:2");
    // The same line without the conversion serves as the reference, so the test need not know what
    // a paste leaves in these fields. A refusal differs: it ends typing.
    const Session before = RunSession("paste:1E4932");
    EXPECT_EQ(s.Calc.Reg.CurValue, before.Calc.Reg.CurValue);
    EXPECT_EQ(s.Calc.Reg.EntryText, before.Calc.Reg.EntryText);
    EXPECT_EQ(s.Calc.Reg.Entering, before.Calc.Reg.Entering);
}

TEST(Conversion, ReaumurMessageInRussian) {
    RunOptions ru;
    ru.Language = Lang::Russian;
    EXPECT_EQ(RunKeys("218.53 s conv:4:3:0", ru).Hint, "Температура в градусах Реамюра не может быть ниже  -218.52 !");
}

// The console token only presses the down arrow; the up arrow runs the other way round.
TEST(Conversion, UpArrowConvertsFromLowerListToUpper) {
    Session s = RunSession("1500");
    SelectCategory(s.Conv, 0, "English");
    s.Conv.Cb1Index = 4;  // kilometre
    s.Conv.Cb2Index = 0;  // metre
    // Up reads the lower list as the source: 1500 metres become 1.5 kilometres. Down then takes
    // the 1.5 back to 1500 with the same two indexes.
    Perform(s.Calc, s.Conv, Command::ConvertUp());
    EXPECT_EQ(s.Calc.IndicatorText, "1.5");
    Perform(s.Calc, s.Conv, Command::ConvertDown());
    EXPECT_EQ(s.Calc.IndicatorText, "1500");

    // The upper index is not set again after this call, and 5 kilo shows as 5000 only if the upper
    // list then stands at a unit of factor 1.
    SelectCategory(s.Conv, 9, "English");
    s.Conv.Cb2Index = 8;  // kilo
    ShowComputed(s.Calc, 5);
    Perform(s.Calc, s.Conv, Command::ConvertUp());
    EXPECT_EQ(s.Calc.IndicatorText, "5000");
}

TEST(ConvToken, RangeAndShape) {
    // Blanks around a field are no part of it: the console takes names with blanks.
    for (const char* good : {"conv:0:49:49", "conv:3:40:0", "conv:4:4:0", "conv:9:0:20", "conv:0:0:0 "}) {
        const auto a = ParseToken(good);
        ASSERT_TRUE(a) << good;
        ASSERT_EQ(a->size(), 1u);
        EXPECT_EQ((*a)[0].Type, Action::Kind::Convert);
    }
    const auto a = ParseToken("conv:3:40:2");
    EXPECT_EQ((*a)[0].Category, 3);
    EXPECT_EQ((*a)[0].From, 40);
    EXPECT_EQ((*a)[0].To, 2);
    for (const char* bad : {"conv:14:0:0", "conv:-1:0:0", "conv:0:50:0", "conv:3:41:0", "conv:3:0:41",
                            "conv:4:5:0", "conv:0:0", "conv:0:0:0:0", "conv:a:0:0", "conv:", "conv:0::0",
                            "conv:0:0:+1"}) {
        EXPECT_FALSE(ParseToken(bad)) << bad;
    }
}

}  // namespace
