// SPDX-License-Identifier: GPL-3.0-or-later
// The colour and font-style conversions, the integer rule for stored texts, and the start-up
// sequence around the store: the rule for a store that does not open and the order of applying.
#include <gtest/gtest.h>

#include "SetParameters.h"

namespace calvorex {
namespace {

// SnapColor remembers the last standard colour in the Settings it is given, so the rows form a
// sequence and their order matters. The same kind of input gives different results: 0x00FFFFFE
// returns black as the first step, while 0x00123456 returns 0x00FF00FF at the end because that was
// the last match.
TEST(SnapColor, KeepsThePreviousStandardColourForAnyOther) {
    struct Step {
        Colour In, Out;
    };
    const Step steps[] = {
        {0x00FFFFFE, 0x00000000},  // before any standard colour: black
        {0x00C0C0C0, 0x00C0C0C0},
        {0x00C0C0C1, 0x00C0C0C0},  // one step off is not a match
        {0x01FFFFFF, 0x00C0C0C0},  // high byte set
        {0x00000000, 0x00000000},
        {0x00FF00FF, 0x00FF00FF},
        {0x00123456, 0x00FF00FF},
    };
    // One Settings serves all the steps because the remembered colour lives in it. A new one for
    // each step would turn every colour that does not match into black.
    Settings s;
    for (const Step& step : steps) {
        EXPECT_EQ(SnapColor(s, step.In), step.Out) << std::hex << step.In;
        EXPECT_EQ(s.SnappedColor, step.Out);
    }
    // The table leaves 0x00FF00FF remembered, so a standard colour that was not recognised would
    // show up here as that value instead of itself.
    for (Colour c : StandardColours) EXPECT_EQ(SnapColor(s, c), c) << std::hex << c;
}

// Codes 1 to 4 are the valid ones, and code minus one holds the two flags as bits, the first flag
// being the low bit. Code 3 gives 2, binary 10, hence {false, true}. Any other code returns the
// style of the last valid one.
TEST(StyleFromCode, OtherCodesKeepThePreviousStyle) {
    struct Step {
        std::int32_t Code;
        FontStyle Out;
    };
    // Code 5 stands here twice on purpose: before any valid code it gives {false, false}, after
    // code 2 it gives {true, false}. Reordering the rows changes the expected results.
    const Step steps[] = {
        {0, {false, false}},  // regular before any valid code
        {5, {false, false}},
        {2, {true, false}},
        {5, {true, false}},
        {3, {false, true}},
        {-1, {false, true}},
        {4, {true, true}},
        {0, {true, true}},
        {1, {false, false}},
    };
    Settings s;
    for (const Step& step : steps) {
        EXPECT_EQ(StyleFromCode(s, step.Code), step.Out) << step.Code;
        // The remembered style is kept in IndFontStyleSet, apart from the stored code in
        // IndFontStyle, so the returned value and the remembered one are checked separately.
        EXPECT_EQ(s.IndFontStyleSet, step.Out);
    }
}

TEST(StyleFromCode, CodeFromStyleIsItsInverse) {
    for (std::int32_t code = 1; code <= 4; ++code) {
        // A new Settings for each code keeps a style remembered from the previous pass from
        // passing as the result of this one.
        Settings s;
        EXPECT_EQ(CodeFromStyle(StyleFromCode(s, code)), code);
    }
}

// The whole text has to be an optional single sign followed by ASCII digits. Blanks, fractions,
// exponents and hex prefixes make it no number at all, instead of being cut off at the first odd
// character.
TEST(ParseStoredInteger, DecimalDigitsWithinThirtyTwoBits) {
    struct Row {
        const char* Text;
        std::optional<std::int32_t> Value;
    };
    // Leading zeros do not mean octal, so "007" is 7. The smallest value is spelled -2147483647 -
    // 1 because the literal 2147483648 does not fit a 32-bit int before the minus is applied. The
    // two rows just beyond the limits must give nothing, not a wrapped number.
    const Row rows[] = {
        {"0", 0},
        {"007", 7},
        {"+12", 12},
        {"-12", -12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"--1", std::nullopt},
        {"\xd9\xa3", std::nullopt},  // an Arabic-Indic digit
    };
    for (const Row& r : rows) EXPECT_EQ(ParseStoredInteger(r.Text), r.Value) << '"' << r.Text << '"';
}

// With the store closed, the first four settings keep what the Settings already held and are not
// applied. The last five are set to their defaults and applied in table order.
TEST(Startup, StoreThatDoesNotOpenLeavesTheFirstFourAndDefaultsTheRest) {
    MemorySettingsStore store;
    store.Put("RThouSepOn", 1);
    store.Put("RLangName", std::string("Russian"));
    store.Put("RIndFontSize", 8);
    // The values put in above must be neither read nor changed: ThouSepOn stays false although 1
    // is stored, and IndFontSize becomes 10, not the stored 8.
    store.RefuseOpen(true);

    // These three differ from the defaults, so a setting that was merely left alone would fail the
    // checks. The size 7 also differs from the stored 8, which tells all three sources apart.
    Settings s;  // as the window holds it before start-up
    s.StayOnTop = false;
    s.LangName = "Russian";
    s.IndFontSize = 7;
    std::vector<SettingId> applied;
    std::vector<std::string> warnings;
    const StartupReport report = LoadStartupSettings(
        store, s, [&](SettingId id) { applied.push_back(id); },
        [&](std::string_view line) { warnings.emplace_back(line); });

    EXPECT_FALSE(report.Opened);
    // The outcome is NotOpen for every setting, also for the five that received defaults. It tells
    // why nothing was read, not which settings were changed.
    for (const LoadOutcome o : report.Outcome) EXPECT_EQ(o, LoadOutcome::NotOpen);
    EXPECT_FALSE(s.ThouSepOn);
    EXPECT_EQ(s.IndColor, 0u);
    EXPECT_EQ(s.IndFontColor, 0u);
    EXPECT_FALSE(s.MinToTray);
    EXPECT_TRUE(s.StayOnTop);
    EXPECT_EQ(s.LangName, "English");
    EXPECT_EQ(s.IndFontSize, 10);
    EXPECT_EQ(s.IndFontStyle, 2);
    EXPECT_EQ(s.IndFontName, "MS Sans Serif");
    const std::vector<SettingId> lastFive = {SettingId::StayOnTop, SettingId::LangName, SettingId::IndFontSize,
                                             SettingId::IndFontStyle, SettingId::IndFontName};
    EXPECT_EQ(applied, lastFive);
    EXPECT_TRUE(warnings.empty());  // the store says why it did not open
    // Names come back sorted, not in the order they were put in.
    EXPECT_EQ(store.Names(), (std::vector<std::string>{"RIndFontSize", "RLangName", "RThouSepOn"}));
    EXPECT_EQ(std::get<std::int32_t>(*store.Find("RIndFontSize")), 8);
}

// The callback looks into s while the load is still running. That only works because each value is
// stored in s before its callback, and the next value is read after it.
TEST(Startup, EachValueIsAppliedRightAfterItIsSettled) {
    MemorySettingsStore store;
    store.Put("RIndColor", 0x0000FF00);
    store.Put("RIndFontColor", 0x00FFFFFE);  // replaced by navy
    Settings s;
    std::vector<SettingId> order;
    LoadStartupSettings(
        store, s,
        [&](SettingId id) {
            order.push_back(id);
            if (id == SettingId::IndColor) {
                EXPECT_EQ(s.IndColor, 0x0000FF00u);
                EXPECT_EQ(s.IndFontColor, 0u);  // not read yet
            }
            if (id == SettingId::IndFontColor) {
                EXPECT_EQ(s.IndFontColor, Navy);
            }
        },
        {});
    // This has to stop the test on a mismatch, since the loop below uses the length of order to
    // index SettingTable.
    ASSERT_EQ(order.size(), SettingTable.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], SettingTable[i].Id);
}

// Of the nine values one is readable, one is present but no number, and seven are missing. The
// last two groups give the eight values written back, and with RLangName the store then holds nine
// names.
TEST(Startup, TheValuesWrittenBackAreKeptTogether) {
    MemorySettingsStore store;
    store.Put("RLangName", std::string("Russian"));
    store.Put("RIndFontSize", std::string("abc"));
    Settings s;
    LoadStartupSettings(store, s, {}, {});
    EXPECT_EQ(store.Commits(), 1);  // eight values, one commit
    EXPECT_EQ(store.Names().size(), 9u);

    // All or none: a refused commit keeps none of them.
    MemorySettingsStore refusing;
    refusing.RefuseWrites(true);
    // The commit is counted even though it is refused, so Commits() counts attempts and only
    // Names() shows what was kept.
    LoadStartupSettings(refusing, s, {}, {});
    EXPECT_EQ(refusing.Commits(), 1);
    EXPECT_TRUE(refusing.Names().empty());
    EXPECT_FALSE(refusing.CanKeep());
}

TEST(Startup, FailedWriteBackStillGivesTheDefaults) {
    MemorySettingsStore store;
    store.Put("RIndFontSize", std::string("big"));
    store.RefuseWrites(true);
    Settings s;
    const StartupReport report = LoadStartupSettings(store, s, {}, {});
    EXPECT_TRUE(report.Opened);
    // Outcome is indexed in table order, where 6 is IndFontSize. A value that is present but
    // unusable counts as Replaced, a missing one as Defaulted, and a failed write changes neither.
    EXPECT_EQ(report.Outcome[6], LoadOutcome::Replaced);
    EXPECT_EQ(report.Outcome[0], LoadOutcome::Defaulted);
    EXPECT_EQ(s.IndFontSize, 10);
    EXPECT_EQ(store.Names(), std::vector<std::string>{"RIndFontSize"});
}

TEST(Startup, ReplacementIsReportedWithNameValueAndDefault) {
    MemorySettingsStore store;
    store.Put("RIndColor", 0x00FFFFFE);
    store.Put("RIndFontSize", std::string("abc"));
    Settings s;
    std::vector<std::string> warnings;
    LoadStartupSettings(store, s, {}, [&](std::string_view line) { warnings.emplace_back(line); });
    // Seven values are missing here and take their defaults without a line. Only values that were
    // present and had to be replaced are reported.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("RIndColor"), std::string::npos);
    // The stored colour is printed in decimal: 0x00FFFFFE is 16777214.
    EXPECT_NE(warnings[0].find("16777214"), std::string::npos);
    EXPECT_NE(warnings[0].find("sixteen"), std::string::npos);
    EXPECT_NE(warnings[1].find("RIndFontSize"), std::string::npos);
    EXPECT_NE(warnings[1].find("\"abc\""), std::string::npos);
    EXPECT_NE(warnings[1].find("default 10"), std::string::npos);
}

// The digit colour must not fall back to the last snapped colour as SnapColor alone would do,
// because that is the background here and the digits would vanish into it.
TEST(RestoreDigitColour, StoredColourOrNavyNeverTheBackground) {
    struct Row {
        const char* Title;
        std::optional<StoredValue> Stored;
        Colour Out;
    };
    const Row rows[] = {
        {"standard", 0x000000FF, 0x000000FF},
        {"outside the sixteen", 0x00FFFFFE, Navy},
        {"not a number", std::string("red"), Navy},
        {"missing", std::nullopt, Navy},
    };
    for (const Row& r : rows) {
        MemorySettingsStore store;
        if (r.Stored) store.Put("RIndFontColor", *r.Stored);
        // Without this call the store gives no values, and the "standard" row would end in Navy as
        // well.
        store.Open();
        Settings s;
        SnapColor(s, White);  // the background was applied last
        EXPECT_EQ(RestoreDigitColour(store, s), r.Out) << r.Title;
        // The restored colour also becomes the remembered one, replacing White, so a later colour
        // outside the sixteen snaps to it.
        EXPECT_EQ(s.SnappedColor, r.Out) << r.Title;
    }
}

}  // namespace
}  // namespace calvorex
