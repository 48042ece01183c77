// SPDX-License-Identifier: GPL-3.0-or-later
// One table of cases for every store implementation: the start-up load rule over stored values
// of every kind, and the store operations themselves.
#include <gtest/gtest.h>

#include "store_rig.h"

namespace calvorex::test {
namespace {

// Each row runs every test below once more against another store. The QSettings row exists only
// when the build defines CALVOREX_HAVE_QT_STORE.
const RigKind Kinds[] = {
    {"Memory", MakeMemoryRig},
#ifdef CALVOREX_HAVE_QT_STORE
    {"QSettings", MakeQtRig},
#endif
};

using Values = std::vector<std::pair<std::string, StoredValue>>;

// A complete, valid store in which every value differs from its default.
const Values UserValues = {
    {"RThouSepOn", 0},           {"RIndColor", 0x0000FFFF},  {"RIndFontColor", 0x00FF0000},
    {"RMinToTray", 0},           {"RStayOnTop", 0},          {"RLangName", std::string("Russian")},
    {"RIndFontSize", 8},         {"RIndFontStyle", 3},       {"RIndFontName", std::string("Courier New")},
};

// This must match UserValues entry by entry, with 0 as false and 3 as the raw style code. LoadRule
// puts UserValues into the store and compares the result with this, so a change to one needs the
// same change to the other.
Settings UserSettings() {
    Settings s;
    s.ThouSepOn = false;
    s.IndColor = 0x0000FFFF;
    s.IndFontColor = 0x00FF0000;
    s.MinToTray = false;
    s.StayOnTop = false;
    s.LangName = "Russian";
    s.IndFontSize = 8;
    s.IndFontStyle = 3;
    s.IndFontName = "Courier New";
    return s;
}

// Shared by all tests in this file, because Collect is a plain function without state of its own.
// It grows until someone clears it, so a test that counts lines must clear it first.
std::vector<std::string> Warnings;
void Collect(std::string_view line) {
    Warnings.emplace_back(line);
}

// Each test makes its own rig. NewRun() stands for another start of the program over the same
// persisted values.
class Stores : public ::testing::TestWithParam<RigKind> {};

TEST_P(Stores, FirstRunWritesTheNineDefaultsInOrder) {
    auto rig = GetParam().Make();
    // RecordingStore passes calls on to the store of this run and notes each write as "Name=value"
    // in order, which Persisted() cannot show.
    RecordingStore store(rig->NewRun());
    Settings s;
    const StartupReport report = LoadStartupSettings(store, s, {}, Collect);

    ASSERT_TRUE(report.Opened);
    for (const LoadOutcome o : report.Outcome) EXPECT_EQ(o, LoadOutcome::Defaulted);
    EXPECT_EQ(Describe(s), Describe(DefaultSettings()));
    // The order is that of the settings table. Colours appear in decimal: 16777215 is White,
    // 0x00FFFFFF, and 8388608 is Navy, 0x00800000.
    const std::vector<std::string> defaults = {
        "RThouSepOn=1", "RIndColor=16777215", "RIndFontColor=8388608", "RMinToTray=1", "RStayOnTop=1",
        "RLangName=English", "RIndFontSize=10", "RIndFontStyle=2", "RIndFontName=MS Sans Serif"};
    EXPECT_EQ(store.Writes, defaults);
    std::map<std::string, std::string> persisted;
    // Splits at the first "=", so "RIndFontSize=10" gives the name RIndFontSize and the value 10.
    for (const auto& w : defaults) persisted[w.substr(0, w.find('='))] = w.substr(w.find('=') + 1);
    EXPECT_EQ(rig->Persisted(), persisted);

    // The next run finds every value and writes nothing.
    RecordingStore again(rig->NewRun());
    Settings t;
    LoadStartupSettings(again, t, {}, Collect);
    EXPECT_EQ(Describe(t), Describe(DefaultSettings()));
    // Equal settings alone would prove little, since missing values give the same defaults. Only
    // the absence of writes shows that all nine were found.
    EXPECT_TRUE(again.Writes.empty());
    EXPECT_TRUE(rig->StoreWarnings.empty());
}

// Values are written through the store interface in one run and read in the next, each both as an
// integer and as text, whichever way it was written.
TEST_P(Stores, WrittenValuesReachTheNextRun) {
    struct Row {
        const char* Name;
        StoredValue Written;
        std::optional<std::int32_t> AsInteger;
        std::string AsText;
    };
    // Reading does not alter what is stored: "0012" gives the integer 12 but stays "0012" as text.
    // The texts hold characters with a meaning in a settings file, such as quotes, commas, "@" and
    // outer blanks, and must return byte for byte.
    const Row rows[] = {
        {"IntMax", 2147483647, 2147483647, "2147483647"},
        {"IntMin", -2147483647 - 1, -2147483647 - 1, "-2147483648"},
        {"DigitsText", std::string("0012"), 12, "0012"},
        {"Comma", std::string("Arial, Bold"), std::nullopt, "Arial, Bold"},
        {"Cyrillic", std::string("Русский шрифт"), std::nullopt, "Русский шрифт"},
        {"Markup", std::string("say \"hi\" @home \\ ;#=[x]"), std::nullopt, "say \"hi\" @home \\ ;#=[x]"},
        {"Padded", std::string("  padded  "), std::nullopt, "  padded  "},
        {"Empty", std::string(), std::nullopt, ""},
        {"Overwritten", 5, 5, "5"},
    };
    auto rig = GetParam().Make();
    SettingsStore& first = rig->NewRun();
    ASSERT_TRUE(first.Open());
    // The later write of 5 under this name must replace both the value and its kind, leaving no
    // trace of the text.
    ASSERT_TRUE(first.WriteString("Overwritten", "text first"));
    for (const Row& r : rows) {
        // Rows may hold only integers or strings, since std::get throws for anything else.
        if (const auto* i = std::get_if<std::int32_t>(&r.Written)) EXPECT_TRUE(first.WriteInteger(r.Name, *i));
        else EXPECT_TRUE(first.WriteString(r.Name, std::get<std::string>(r.Written)));
    }
    // No save call comes before this, so the writes made above must reach the new run by
    // themselves.
    SettingsStore& next = rig->NewRun();
    ASSERT_TRUE(next.Open());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        EXPECT_TRUE(next.ValueExists(r.Name));
        EXPECT_EQ(next.ReadInteger(r.Name), r.AsInteger);
        EXPECT_EQ(next.ReadString(r.Name), r.AsText);
    }
}

TEST_P(Stores, MissingValuesAndAnUnopenedStore) {
    auto rig = GetParam().Make();
    rig->Put("RLangName", std::string("Russian"));
    // Taken before the refused writes, so the comparison below shows that they left no change
    // behind.
    const auto before = rig->Persisted();

    SettingsStore& closed = rig->NewRun();
    EXPECT_FALSE(closed.ValueExists("RLangName"));
    EXPECT_EQ(closed.ReadString("RLangName"), std::nullopt);
    EXPECT_FALSE(closed.WriteInteger("RIndFontSize", 9));
    EXPECT_FALSE(closed.WriteString("RLangName", "English"));
    EXPECT_EQ(rig->Persisted(), before);

    // The same object is opened after the refused calls, which must not have spoiled it for later
    // use.
    ASSERT_TRUE(closed.Open());
    EXPECT_EQ(closed.ReadString("RLangName"), "Russian");
    EXPECT_FALSE(closed.ValueExists("RIndFontSize"));
    EXPECT_EQ(closed.ReadInteger("RIndFontSize"), std::nullopt);
    EXPECT_EQ(closed.ReadBool("RIndFontSize"), std::nullopt);
    // In an open store a missing text reads as "", just like a stored empty text, while a missing
    // integer gives no value. Only ValueExists tells the two texts apart. Before Open() the same
    // read gives no value at all.
    EXPECT_EQ(closed.ReadString("RIndFontName"), "");
    EXPECT_FALSE(closed.ValueExists("rlangname"));  // names are case-sensitive
}

// Every store counts batches the same way: a nested batch's commit keeps nothing yet, the
// outermost keeps it all, and a commit with no batch open keeps nothing and writes nothing.
TEST_P(Stores, NestedBatchesKeepAtTheOutermostCommit) {
    auto rig = GetParam().Make();
    SettingsStore& store = rig->NewRun();
    ASSERT_TRUE(store.Open());
    const auto before = rig->Persisted();
    store.BeginBatch();
    store.BeginBatch();
    EXPECT_TRUE(store.WriteInteger("RIndFontSize", 9));
    EXPECT_TRUE(store.CommitBatch());
    EXPECT_TRUE(store.WriteString("RLangName", "Russian"));
    EXPECT_EQ(store.ReadInteger("RIndFontSize"), 9);  // a batch's writes are read back at once
    EXPECT_EQ(rig->Persisted(), before);
    EXPECT_TRUE(store.CommitBatch());
    auto kept = before;
    kept["RIndFontSize"] = "9";
    kept["RLangName"] = "Russian";
    EXPECT_EQ(rig->Persisted(), kept);

    EXPECT_TRUE(store.CommitBatch());  // none open
    EXPECT_EQ(rig->Persisted(), kept);
    EXPECT_TRUE(store.WriteInteger("RIndFontSize", 10));  // outside a batch: kept at once
    kept["RIndFontSize"] = "10";
    EXPECT_EQ(rig->Persisted(), kept);
}

// Reading goes through the integer rule: any number but zero is true, also when stored as the text
// "7". The word "true" is not a number and gives no value.
TEST_P(Stores, BooleansAreTheIntegersOneAndZero) {
    auto rig = GetParam().Make();
    rig->Put("Seven", 7);
    rig->Put("MinusOne", -1);
    rig->Put("Zero", 0);
    rig->Put("SevenText", std::string("7"));
    rig->Put("Word", std::string("true"));
    SettingsStore& store = rig->NewRun();
    ASSERT_TRUE(store.Open());
    EXPECT_EQ(store.ReadBool("Seven"), true);
    EXPECT_EQ(store.ReadBool("MinusOne"), true);
    EXPECT_EQ(store.ReadBool("Zero"), false);
    EXPECT_EQ(store.ReadBool("SevenText"), true);
    EXPECT_EQ(store.ReadBool("Word"), std::nullopt);

    ASSERT_TRUE(store.WriteBool("On", true));
    ASSERT_TRUE(store.WriteBool("Off", false));
    const auto persisted = rig->Persisted();
    EXPECT_EQ(persisted.at("On"), "1");
    EXPECT_EQ(persisted.at("Off"), "0");
}

// Expect is a plain function pointer, so the lambdas in the table cannot capture anything.
// Rewritten also fixes the number of warnings, since each replaced value gives one line.
struct LoadCase {
    const char* Title;
    Values Stored;                       // over UserValues
    void (*Expect)(Settings&);           // from UserSettings() to what start-up gives
    std::vector<std::string> Rewritten;  // start-up's writes, in order
};

// A case with an empty Rewritten list says that the stored value is accepted as it is. Style codes
// 0 and 5 are kept although StyleFromCode does not know them, and 7 stays 7 in the store while it
// loads as true. Size 14 is kept too, but size 0 is replaced.
const LoadCase LoadCases[] = {
    {"AllReadBack", {}, [](Settings&) {}, {}},
    {"LowerCaseRussianKeptAsText",
     {{"RLangName", std::string("russian")}},
     [](Settings& s) { s.LangName = "russian"; },
     {}},
    {"OtherLanguageKeptAsText",
     {{"RLangName", std::string("Deutsch")}},
     [](Settings& s) { s.LangName = "Deutsch"; },
     {}},
    {"BackgroundOutsideTheSixteen",
     {{"RIndColor", 0x00FFFFFE}},
     [](Settings& s) { s.IndColor = White; },
     {"RIndColor=16777215"}},
    {"BothColoursOutsideTheSixteen",
     {{"RIndColor", 0x00123456}, {"RIndFontColor", 0x00123456}},
     [](Settings& s) {
         // Both hold the same bad colour, yet each falls back to its own default, so the outcome
         // for the background does not carry over to the digits.
         s.IndColor = White;
         s.IndFontColor = Navy;
     },
     {"RIndColor=16777215", "RIndFontColor=8388608"}},
    {"ColourWithHighBits",
     {{"RIndFontColor", -1}},
     [](Settings& s) { s.IndFontColor = Navy; },
     {"RIndFontColor=8388608"}},
    {"StyleCodeZeroKept", {{"RIndFontStyle", 0}}, [](Settings& s) { s.IndFontStyle = 0; }, {}},
    {"StyleCodeFiveKept", {{"RIndFontStyle", 5}}, [](Settings& s) { s.IndFontStyle = 5; }, {}},
    {"SizeFourteenKept", {{"RIndFontSize", 14}}, [](Settings& s) { s.IndFontSize = 14; }, {}},
    {"SizeBelowOne",
     {{"RIndFontSize", 0}},
     [](Settings& s) { s.IndFontSize = 10; },
     {"RIndFontSize=10"}},
    {"ThouSepOnSevenIsTrue", {{"RThouSepOn", 7}}, [](Settings& s) { s.ThouSepOn = true; }, {}},
    {"NumbersStoredAsText",
     {{"RThouSepOn", std::string("7")}, {"RIndFontSize", std::string("9")}, {"RIndColor", std::string("255")}},
     [](Settings& s) {
         // Numbers stored as text are used without being written back as integers. The text "255"
         // is 0x000000FF, one of the standard colours.
         s.ThouSepOn = true;
         s.IndFontSize = 9;
         s.IndColor = 0x000000FF;
     },
     {}},
    {"TextsThatAreNoNumber",
     {{"RThouSepOn", std::string("yes")},
      {"RIndColor", std::string("white")},
      {"RStayOnTop", std::string()},
      {"RIndFontSize", std::string("abc")},
      {"RIndFontStyle", std::string("2.5")}},
     [](Settings& s) {
         // The empty text is no number either, so StayOnTop becomes true. For "2.5" the result 2
         // could also come from cutting off the fraction; the entry RIndFontStyle=2 in the writes
         // shows that it was replaced by the default.
         s.ThouSepOn = true;
         s.IndColor = White;
         s.StayOnTop = true;
         s.IndFontSize = 10;
         s.IndFontStyle = 2;
     },
     {"RThouSepOn=1", "RIndColor=16777215", "RStayOnTop=1", "RIndFontSize=10", "RIndFontStyle=2"}},
    {"NumbersBeyond32Bits",
     {{"RMinToTray", std::string("4294967296")}, {"RIndFontSize", std::string("-2147483649")}},
     [](Settings& s) {
         // 4294967296 is 2 to the 32nd and would become 0, so false, if cut to 32 bits. Expecting
         // true shows that it is rejected instead.
         s.MinToTray = true;
         s.IndFontSize = 10;
     },
     {"RMinToTray=1", "RIndFontSize=10"}},
    {"ValuesThatAreNoText",
     {{"RLangName", OpaqueValue{"\x01\x02"}}, {"RIndFontName", OpaqueValue{"font"}}, {"RIndFontSize", OpaqueValue{"8"}}},
     [](Settings& s) {
         // The opaque "8" is not taken as a number although its bytes look like one, so the size
         // is the default 10.
         s.LangName = "English";
         s.IndFontSize = 10;
         s.IndFontName = "MS Sans Serif";
     },
     {"RLangName=English", "RIndFontSize=10", "RIndFontName=MS Sans Serif"}},
    {"NumbersWhereTextIsExpected",
     {{"RLangName", 5}, {"RIndFontName", 0}},
     [](Settings& s) {
         // An integer can be read as text, so 5 becomes "5" and even 0 becomes "0" instead of
         // counting as empty.
         s.LangName = "5";
         s.IndFontName = "0";
     },
     {}},
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// LoadCase. Failures then show the title instead of the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.Title; }

class LoadRule : public ::testing::TestWithParam<std::tuple<RigKind, LoadCase>> {};

TEST_P(LoadRule, StoredValuesReadOrReplaced) {
    const auto& [kind, c] = GetParam();
    auto rig = kind.Make();
    for (const auto& [name, value] : UserValues) rig->Put(name, value);
    // Put after UserValues so that the case's own values replace those of the same name, and all
    // others stay valid.
    for (const auto& [name, value] : c.Stored) rig->Put(name, value);
    auto expectedStore = rig->Persisted();
    // Starts from what the rig really persisted, so accepted values are expected back in their
    // stored form, and only the names in Rewritten change.
    for (const auto& w : c.Rewritten) expectedStore[w.substr(0, w.find('='))] = w.substr(w.find('=') + 1);

    Warnings.clear();
    RecordingStore store(rig->NewRun());
    Settings s;
    ASSERT_TRUE(LoadStartupSettings(store, s, {}, Collect).Opened);
    Settings want = UserSettings();
    c.Expect(want);
    EXPECT_EQ(Describe(s), Describe(want));
    EXPECT_EQ(store.Writes, c.Rewritten);
    EXPECT_EQ(Warnings.size(), c.Rewritten.size());  // one line for each value replaced
    EXPECT_EQ(rig->Persisted(), expectedStore);      // nothing else written, nothing lost

    RecordingStore next(rig->NewRun());
    Settings t;
    LoadStartupSettings(next, t, {}, Collect);
    // A second start must give the same settings without writing, so a replaced value has to be
    // one that the load rule itself accepts.
    EXPECT_EQ(Describe(t), Describe(want));
    EXPECT_TRUE(next.Writes.empty());
    EXPECT_TRUE(rig->StoreWarnings.empty());
}

// GoogleTest wants names that are unique and made of letters, digits and underscores, which binds
// the Name of each kind.
INSTANTIATE_TEST_SUITE_P(Each, Stores, ::testing::ValuesIn(Kinds),
                         [](const auto& p) { return std::string(p.param.Name); });
// Every kind is paired with every case, so a new row in either table needs no further
// registration.
INSTANTIATE_TEST_SUITE_P(Each, LoadRule, ::testing::Combine(::testing::ValuesIn(Kinds), ::testing::ValuesIn(LoadCases)),
                         [](const auto& p) {
                             // Gives names such as Memory_SizeBelowOne. A Title with blanks or one
                             // used twice would break the registration.
                             return std::string(std::get<0>(p.param).Name) + "_" + std::get<1>(p.param).Title;
                         });

}  // namespace
}  // namespace calvorex::test
