// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue as data: every factor against MPFR, the corrected rows, the list operations.
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Convert.h"

using namespace calvorex;

namespace {

// The extended value nearest to the decimal, by MPFR at the 64-bit significand of the x87 format.
bool NearestExtended(std::string_view decimal, long double value, std::string& why) {
    // mpfr_strtofr needs a terminated string, which a string_view does not promise.
    const std::string text(decimal);
    mpfr_t m;
    // With 64 bits the decimal is rounded once, straight to the target precision. A detour through
    // a shorter or longer format could round twice and miss the nearest value.
    mpfr_init2(m, 64);
    char* end = nullptr;
    mpfr_strtofr(m, text.c_str(), &end, 10, MPFR_RNDN);
    // end marks where reading stopped, so "12x" is not whole. Empty text needs its own test,
    // because end would stand on the terminator there too.
    const bool whole = !text.empty() && *end == '\0';
    const long double nearest = mpfr_get_ld(m, MPFR_RNDN);  // exact: m has 64 bits
    mpfr_clear(m);
    if (!whole) why = "not a whole decimal";
    else if (nearest != value) why = "literal is not the nearest extended value";
    // Compares exactly, without a tolerance: a literal one unit off in the last place must fail.
    return whole && nearest == value;
}

TEST(Catalogue, EveryFactorIsTheExtendedValueNearestItsDecimal) {
    int checked = 0;
    for (const UnitCategory& cat : Catalogue()) {
        if (!cat.HasFactors) continue;
        for (std::size_t u = 0; u < cat.Units.size(); ++u) {
            std::string why;
            EXPECT_TRUE(NearestExtended(cat.Units[u].FactorText, cat.Units[u].Factor, why))
                << cat.English << " unit " << u << " \"" << cat.Units[u].FactorText << "\": " << why;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 329);  // every unit outside the five temperatures
}

// The sizes of data are whole numbers of bits below 2^64: held exactly, so every conversion
// between two of them is one correctly rounded division.
TEST(Catalogue, DataFactorsAreExact) {
    const UnitCategory& data = Catalogue()[12];
    ASSERT_EQ(data.English, "DATA");
    mpfr_t m;
    mpfr_init2(m, 64);
    for (const Unit& u : data.Units) {
        const std::string text(u.FactorText);
        char* end = nullptr;
        EXPECT_EQ(mpfr_strtofr(m, text.c_str(), &end, 10, MPFR_RNDN), 0) << u.English;  // no rounding
        EXPECT_EQ(*end, '\0') << u.English;
    }
    mpfr_clear(m);
}

// The value rounded once to the extended format, subnormals and overflow included (exact stays
// unchanged: MPFR takes no operand outside its exponent range, so the precision is cut by hand).
long double ExtendedOf(mpfr_srcptr exact) {
    if (mpfr_zero_p(exact)) return 0;
    constexpr mpfr_exp_t kLowest = -16444, kNormal = -16381;  // 2^-16445 = 0.1b x 2^-16444
    const mpfr_exp_t e = mpfr_get_exp(exact);
    mpfr_t r;
    mpfr_init2(r, mpfr_get_prec(exact));
    mpfr_abs(r, exact, MPFR_RNDN);
    long double v = 0;
    if (e >= kLowest) {
        mpfr_prec_round(r, e >= kNormal ? 64 : e - kLowest + 1, MPFR_RNDN);
        v = mpfr_get_exp(r) > 16384 ? HUGE_VALL : mpfr_get_ld(r, MPFR_RNDN);
    } else if (e == kLowest - 1) {  // [2^-16446, 2^-16445): above the half way, the smallest subnormal
        v = mpfr_cmp_ui_2exp(r, 1, -16446) > 0 ? 0x1p-16445L : 0;
    }
    mpfr_clear(r);
    return mpfr_signbit(exact) ? -v : v;
}

// Factors whose definition is a ratio, or a ratio with pi: the literal is the ratio rounded.
TEST(Catalogue, RatioFactorsAreTheirRatioRounded) {
    struct Row {
        int Cat, Unit;
        unsigned Num, Den;
        bool OverPi;
    };
    std::vector<Row> rows = {{11, 1, 1000, 3600, false}, {11, 4, 1852, 3600, false}};
    for (std::size_t u = 0; u < AngleSizes().size(); ++u)
        rows.push_back({kAngleCategory, static_cast<int>(u), AngleSizes()[u].Num, AngleSizes()[u].Den, AngleSizes()[u].OverPi});
    ASSERT_EQ(AngleSizes().size(), static_cast<std::size_t>(UnitCount(kAngleCategory)));
    mpfr_t v, pi;
    mpfr_init2(v, 256);
    mpfr_init2(pi, 256);
    mpfr_const_pi(pi, MPFR_RNDN);
    for (const Row& r : rows) {
        mpfr_set_ui(v, r.Num, MPFR_RNDN);
        mpfr_div_ui(v, v, r.Den, MPFR_RNDN);
        if (r.OverPi) mpfr_div(v, v, pi, MPFR_RNDN);
        const Unit& u = Catalogue()[static_cast<std::size_t>(r.Cat)].Units[static_cast<std::size_t>(r.Unit)];
        EXPECT_EQ(u.Factor, ExtendedOf(v)) << u.English;
    }
    mpfr_clear(v);
    mpfr_clear(pi);
}

// Every angle unit to every other, against MPFR: rounded once from the exact sizes, through the
// subnormal range and into overflow; the values a student checks first are exact.
TEST(Catalogue, AngleConversionsAreCorrectlyRounded) {
    std::vector<long double> xs = {1, 90, 180, 360, -45, 1e-3L, 123456789, 0x1p-16440L, -0x1p-16445L,
                                   0x1.fffffffffffffffep16383L, 1e4930L, 3.14159265358979323851L};
    std::uint64_t seed = 0x9e3779b97f4a7c15U;
    for (int i = 0; i < 400; ++i) {  // significands of every shape, exponents over the whole range
        seed = seed * 6364136223846793005U + 1442695040888963407U;
        const long double m = 1 + static_cast<long double>(seed >> 11) * 0x1p-53L + static_cast<long double>(seed & 0x7ff) * 0x1p-64L;
        xs.push_back(std::ldexp(i % 2 ? -m : m, static_cast<int>(seed % 32000) - 16000));
    }
    mpfr_t v, pi;
    mpfr_init2(v, 512);
    mpfr_init2(pi, 512);
    mpfr_const_pi(pi, MPFR_RNDN);
    const auto sizes = AngleSizes();
    int checked = 0;
    for (std::size_t a = 0; a < sizes.size(); ++a) {
        for (std::size_t b = 0; b < sizes.size(); ++b) {
            for (long double x : xs) {
                mpfr_set_ld(v, x, MPFR_RNDN);
                mpfr_mul_ui(v, v, sizes[a].Num, MPFR_RNDN);
                mpfr_mul_ui(v, v, sizes[b].Den, MPFR_RNDN);
                mpfr_div_ui(v, v, sizes[a].Den, MPFR_RNDN);
                mpfr_div_ui(v, v, sizes[b].Num, MPFR_RNDN);
                if (sizes[a].OverPi) mpfr_div(v, v, pi, MPFR_RNDN);
                if (sizes[b].OverPi) mpfr_mul(v, v, pi, MPFR_RNDN);
                const long double want = ExtendedOf(v);
                const long double got = ConvertAngle(x, static_cast<int>(a), static_cast<int>(b));
                EXPECT_EQ(got, want) << a << " -> " << b << " of " << static_cast<double>(x);
                ++checked;
            }
        }
    }
    mpfr_clear(v);
    mpfr_clear(pi);
    EXPECT_EQ(checked, 64 * 412);
    EXPECT_EQ(ConvertAngle(90, 0, 3), 0.25L);
    EXPECT_EQ(ConvertAngle(180, 0, 1), 3.14159265358979323851L);  // the extended value nearest pi
    EXPECT_EQ(ConvertAngle(1, 3, 7), 6400.0L);
    EXPECT_EQ(ConvertAngle(7, 0, 8), 7.0L);  // no such unit: unchanged
}

TEST(Catalogue, TemperatureConstantsAreNearestExtended) {
    // In the order of the temperature units, and it must have an entry for each one the loop
    // reads. Entry 3 is Reaumur's degree: -273.15 * 0.8 = -218.52.
    const char* limits[5] = {"-273.15", "0", "-459.67", "-218.52", "0"};
    std::string why;
    EXPECT_TRUE(NearestExtended("273.15", kKelvinOffset, why)) << why;
    for (int u = 0; u < kTempUnitCount; ++u) EXPECT_TRUE(NearestExtended(limits[u], kTempLimits[u], why)) << u << ": " << why;
}

TEST(Catalogue, CategoriesCaptionsAndSizes) {
    struct Row {
        const char* Ru;
        const char* En;
        int Units;
    };
    const Row rows[] = {
        {"ДЛИНА", "LENGTH", 50},       {"ПЛОЩАДЬ", "AREA", 24},   {"ОБЪЕМ", "VOLUME&CAPACITY", 79},
        {"МАССА", "MASS", 41},         {"ТЕМПЕРАТУРА", "TEMPERATURE", 5}, {"ДАВЛЕНИЕ", "PRESSURE", 21},
        {"ВРЕМЯ", "TIME", 9},          {"СИЛА", "STRENGTH", 10},  {"МОЩНОСТЬ", "POWER", 10},
        {"ПРИСТАВКИ", "PREFIXES", 25}, {"ЭНЕРГИЯ", "ENERGY", 17}, {"СКОРОСТЬ", "SPEED", 8},
        {"ИНФОРМАЦИЯ", "DATA", 27},    {"УГОЛ", "ANGLE", 8},
    };
    // Sized by its own rows, so a category added to the catalogue fails here instead of reading past them.
    ASSERT_EQ(Catalogue().size(), std::size(rows));
    ASSERT_EQ(static_cast<std::size_t>(kCategoryCount), std::size(rows));
    int total = 0;
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        EXPECT_EQ(CategoryCaption(i, "Russian"), rows[i].Ru);
        EXPECT_EQ(CategoryCaption(i, "English"), rows[i].En);
        EXPECT_EQ(UnitCount(i), rows[i].Units) << i;
        total += UnitCount(i);
        const UnitCategory& cat = Catalogue()[static_cast<std::size_t>(i)];
        EXPECT_EQ(cat.HasFactors, i != kTemperatureCategory);
        if (cat.HasFactors) {
            EXPECT_EQ(cat.Units[0].Factor, 1.0L) << "base unit of " << i;
        }
        for (const Unit& u : cat.Units) {
            EXPECT_FALSE(u.Russian.empty() || u.English.empty()) << i;
            EXPECT_EQ(u.FactorText.empty(), !cat.HasFactors) << u.English;
        }
    }
    EXPECT_EQ(total, 334);
    EXPECT_EQ(CategoryCaption(static_cast<int>(std::size(rows)), "English"), "");
    EXPECT_EQ(CategoryCaption(-1, "Russian"), "");
}

// The repaired rows, the rows after the removed mass unit, and names whose blank belongs to them.
TEST(Catalogue, CorrectedAndShiftedRows) {
    struct Row {
        int Cat, Unit;
        const char* Ru;      // not checked when null
        const char* En;
        const char* Factor;
    };
    // Units are addressed by position, so inserting or removing a row in the catalogue shifts the
    // entries after it in that category.
    const Row rows[] = {
        {0, 21, "Кабельтов (USA)", "Cable - US", "219.456"},
        {0, 31, "Кубит", "Cubit", "0.4572"},
        {0, 37, "Нейл", "Nail", "0.05715"},
        {0, 47, "Пядь", "Pyad - Russian", "0.1778"},
        {1, 9, "Кв. дюйм", "Square inch", "0.00064516"},
        {2, 22, "Лоуд (для круглого леса)", "Load (small)", "1.13267386368"},
        {2, 29, "Баррель (для неочищенного масла) - USA", nullptr, "0.158987294928"},
        {2, 40, "Драхма (для жидкостей) - USA", nullptr, "3.6966911953125e-6"},
        {2, 45, "Чайная ложка", "Tea-spoon", "5e-6"},
        {2, 46, "Миним", "Minim", "5.91938802083e-8"},
        {2, 56, "Пек - British", nullptr, "0.00909218"},
        {2, 57, "Пек - USA", nullptr, "0.00880976754172"},
        {2, 58, nullptr, "Quart (dry) - British", "0.00114"},
        {2, 59, nullptr, "Quart (dry) - USA", "0.001101"},
        {2, 71, "Кружка - Russian", nullptr, "0.001229941"},
        {2, 76, "Водочная бутылка - Russian", nullptr, "0.0006149705"},
        {3, 3, "Центнер", "Centner", "100"},
        {3, 16, "Драхма аптекарская", nullptr, "0.0038879346"},
        {3, 22, "Хандредвейт", "Hundredweight", "50.8"},
        {3, 26, "Тод ", "Tod ", "12.7"},
        {3, 28, "Клов ", "Clove", "3.175"},
        {3, 34, "Блэнк", "Blank", "2.8e-10"},
        {3, 35, "Берковец", "Bercovetsk - Russian", "163.8"},
        {3, 40, "Доля", "Dolya - Russian", "4.4435e-5"},
        {5, 15, "Фунт-сила на кв. дюйм", "Pound-force per square inch", "6894.76"},
        {6, 6, "Год", "Year", "31556925.4442"},
        {6, 7, nullptr, "Century", "3155692544.42"},
        {6, 8, nullptr, "Millenium", "31556925444.2"},
        {7, 4, "Понд", "Pond", "0.00980665"},
    };
    for (const Row& r : rows) {
        const Unit& u = Catalogue()[static_cast<std::size_t>(r.Cat)].Units[static_cast<std::size_t>(r.Unit)];
        // Adds the pair, such as "2/45", to a failure message, which would otherwise not tell
        // which row was meant.
        SCOPED_TRACE(std::to_string(r.Cat) + "/" + std::to_string(r.Unit));
        if (r.Ru) {
            EXPECT_EQ(u.Russian, r.Ru);
        }
        if (r.En) {
            EXPECT_EQ(u.English, r.En);
        }
        // Compares the spelling, not the value: "0.000005" would fail against "5e-6". That the
        // stored number agrees with the text is tested above.
        EXPECT_EQ(u.FactorText, r.Factor);
    }
    // Category 3 is mass, and a dyne is a unit of force.
    for (std::string_view name : UnitNames(3, "English")) EXPECT_NE(name, "Dyne");
}

TEST(Catalogue, LoadConvFactorLoadsOrLeavesUnchanged) {
    struct Case {
        int Cat, Unit;
        long double Expected;  // 7 is the value held before: left unchanged
    };
    const Case cases[] = {
        {0, 0, 1.0L},   {9, 3, 1e18L},  {3, 40, 4.4435e-5L}, {9, 20, 1e-24L},
        {4, 2, 7.0L},   {0, 50, 7.0L},  {1, -1, 7.0L},       {3, 41, 7.0L},
        {kCategoryCount, 0, 7.0L},  {-1, 0, 7.0L}, {10, 5, 3.6e6L}, {12, 26, 0x1p63L},
    };
    for (const Case& k : cases) {
        ConvState s;
        s.ConvFactor = 7;
        LoadConvFactor(s, k.Cat, k.Unit);
        EXPECT_EQ(s.ConvFactor, k.Expected) << k.Cat << "/" << k.Unit;
    }
}

TEST(UnitLists, FollowCategoryAndLanguageAndResetSelection) {
    ConvState s;
    // Set to values that a conversion or a reset would disturb; both are compared at the end,
    // after three changes of category.
    s.ConvFactor = 3;
    s.BaseValue = 4;
    SelectCategory(s, 0, "Russian");
    ASSERT_EQ(s.Items.size(), 50u);
    EXPECT_EQ(s.Items[0], "Метр");
    // Selections other than 0, so that the reset can be seen. They would also lie outside the next
    // list, which has 5 entries.
    s.Cb1Index = 7;
    s.Cb2Index = 9;

    SelectCategory(s, 4, "russian");  // only the exact name is Russian
    ASSERT_EQ(s.Items.size(), 5u);
    EXPECT_EQ(s.Items[3], "Reaumur's degree");
    EXPECT_EQ(s.Cb1Index, 0);
    EXPECT_EQ(s.Cb2Index, 0);

    // An invalid category empties the list, and the indexes become -1 because there is no entry 0
    // to select.
    SelectCategory(s, -1, "English");
    EXPECT_TRUE(s.Items.empty());
    EXPECT_EQ(s.Cb1Index, -1);
    EXPECT_EQ(s.Cb2Index, -1);
    EXPECT_EQ(s.ConvFactor, 3.0L);  // filling never converts
    EXPECT_EQ(s.BaseValue, 4.0L);
}

}  // namespace
