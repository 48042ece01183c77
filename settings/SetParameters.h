// SPDX-License-Identifier: GPL-3.0-or-later
// The nine persisted preferences, the store they live in, and the rules for reading them at
// start-up. Plain C++: the QSettings-backed store is a separate target (qt_settings_store.h).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace calvorex {

using Colour = std::uint32_t;  // 0x00BBGGRR

inline constexpr Colour White = 0x00FFFFFF;
inline constexpr Colour Navy = 0x00800000;

// The sixteen colours the colour pickers offer, in their order; their names are texts, by the
// same order.
inline constexpr std::array<Colour, 16> StandardColours{
    0x00000000, 0x00000080, 0x00008000, 0x00008080, 0x00800000, 0x00800080, 0x00808000, 0x00808080,
    0x00C0C0C0, 0x000000FF, 0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x00FF00FF, 0x00FFFF00, 0x00FFFFFF,
};

// Position of c among StandardColours; nullopt for any other value (no nearest match).
std::optional<std::size_t> StandardColourIndex(Colour c);

struct FontStyle {
    bool Bold = false;
    bool Italic = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

struct Settings {
    // Member defaults are the values a start-up leaves when the store does not open: the first
    // four are then never read, the other five take their defaults.
    bool ThouSepOn = false;
    Colour IndColor = 0;
    Colour IndFontColor = 0;
    bool MinToTray = false;
    bool StayOnTop = true;
    std::string LangName = "English";
    std::int32_t IndFontSize = 10;
    std::int32_t IndFontStyle = 2;
    std::string IndFontName = "MS Sans Serif";

    // Derived, never stored: the last result of SnapColor and of StyleFromCode.
    Colour SnappedColor = 0;
    FontStyle IndFontStyleSet;
};

// All nine fields at the defaults a missing value is written back with.
Settings DefaultSettings();

// The snapped colour becomes c if c is one of the sixteen, else stays as it was; returns it.
Colour SnapColor(Settings& s, Colour c);

// Codes 1..4 give regular, bold, italic, bold and italic; any other code leaves the set as the
// previous call made it. Returns the set.
FontStyle StyleFromCode(Settings& s, std::int32_t code);

// The inverse of StyleFromCode: 1..4.
std::int32_t CodeFromStyle(FontStyle style);

enum class SettingId : std::uint8_t {
    ThouSepOn, IndColor, IndFontColor, MinToTray, StayOnTop, LangName, IndFontSize, IndFontStyle, IndFontName,
};

enum class StoreType : std::uint8_t { Boolean, Integer, Text };

struct SettingInfo {
    SettingId Id;
    std::string_view Name;  // value name in the store, case-sensitive
    StoreType Type;
};

// The nine values in start-up reading order.
inline constexpr std::array<SettingInfo, 9> SettingTable{{
    {SettingId::ThouSepOn, "RThouSepOn", StoreType::Boolean},
    {SettingId::IndColor, "RIndColor", StoreType::Integer},
    {SettingId::IndFontColor, "RIndFontColor", StoreType::Integer},
    {SettingId::MinToTray, "RMinToTray", StoreType::Boolean},
    {SettingId::StayOnTop, "RStayOnTop", StoreType::Boolean},
    {SettingId::LangName, "RLangName", StoreType::Text},
    {SettingId::IndFontSize, "RIndFontSize", StoreType::Integer},
    {SettingId::IndFontStyle, "RIndFontStyle", StoreType::Integer},
    {SettingId::IndFontName, "RIndFontName", StoreType::Text},
}};

const SettingInfo& InfoOf(SettingId id);

// Where diagnostics go: one line each, no trailing newline.
using WarningSink = std::function<void(std::string_view line)>;
void WarnOnStderr(std::string_view line);

// A per-user key-value store. Booleans are kept as the integers 1 and 0.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Opens the store for reading and writing, creating it if needed; false if that is not
    // possible. Until it succeeds nothing exists, every read fails and every write is refused.
    virtual bool Open() = 0;

    virtual bool ValueExists(std::string_view name) const = 0;

    // nullopt when the value is missing or is not a number (a text is a number only if it is
    // decimal digits with an optional sign and fits in 32 bits).
    virtual std::optional<std::int32_t> ReadInteger(std::string_view name) const = 0;

    // A missing value reads as the empty text; nullopt only for a value that holds no text
    // (a number reads as its decimal text).
    virtual std::optional<std::string> ReadString(std::string_view name) const = 0;

    // Each creates or overwrites one value; false when the store refused or failed to keep it.
    // Inside a batch a write is only taken in: reads see it, CommitBatch keeps it.
    virtual bool WriteInteger(std::string_view name, std::int32_t value) = 0;
    virtual bool WriteString(std::string_view name, std::string_view value) = 0;

    // The writes between BeginBatch and its CommitBatch are kept together, all of them or none
    // (a file is replaced once). Batches nest; the outermost CommitBatch keeps them, and returns
    // false when they could not be kept (they still hold for the run). A CommitBatch with no
    // batch open keeps nothing. Every store counts batches by these two.
    void BeginBatch();
    bool CommitBatch();

    // Whether what is written now outlasts the run: false when the store did not open, can only
    // be read, or its last write failed.
    virtual bool CanKeep() const = 0;

    // True for any non-zero number.
    std::optional<bool> ReadBool(std::string_view name) const;
    bool WriteBool(std::string_view name, bool value);

protected:
    bool InBatch() const { return m_batchDepth > 0; }
    // The outermost batch opens (nothing to do for most stores) and is committed: keep its
    // writes, false when they could not be kept.
    virtual void BatchOpened() {}
    virtual bool KeepBatch() = 0;

private:
    int m_batchDepth = 0;
};

// The integer a stored text stands for, under the rule ReadInteger documents.
std::optional<std::int32_t> ParseStoredInteger(std::string_view text);

// A value that is neither a number nor a text (a binary blob in a real store).
struct OpaqueValue {
    std::string Bytes;
    friend bool operator==(const OpaqueValue&, const OpaqueValue&) = default;
};
using StoredValue = std::variant<std::int32_t, std::string, OpaqueValue>;

// Values kept in memory: for tests, and for a run whose store file cannot be used.
class MemorySettingsStore final : public SettingsStore {
public:
    bool Open() override;
    bool ValueExists(std::string_view name) const override;
    std::optional<std::int32_t> ReadInteger(std::string_view name) const override;
    std::optional<std::string> ReadString(std::string_view name) const override;
    bool WriteInteger(std::string_view name, std::int32_t value) override;
    bool WriteString(std::string_view name, std::string_view value) override;
    bool CanKeep() const override;

    // Straight access to the values, open or not, for setting up and checking a test.
    void Put(std::string_view name, StoredValue value);
    const StoredValue* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

    // Simulated failures: a refused write (or batch) keeps nothing.
    void RefuseOpen(bool refuse) { m_refuseOpen = refuse; }
    void RefuseWrites(bool refuse) { m_refuseWrites = refuse; }
    // How many times values were kept: each write outside a batch, each outermost commit.
    int Commits() const { return m_commits; }

private:
    bool KeepBatch() override;
    const StoredValue* Lookup(std::string_view name) const;
    bool Keep(std::string_view name, StoredValue value);

    std::map<std::string, StoredValue, std::less<>> m_values;
    std::map<std::string, StoredValue, std::less<>> m_pending;  // the open batch's writes
    int m_commits = 0;
    bool m_open = false;
    bool m_refuseOpen = false;
    bool m_refuseWrites = false;
    bool m_lastWriteFailed = false;
};

// How start-up settled one value.
enum class LoadOutcome : std::uint8_t {
    Read,       // the stored value is in force
    Defaulted,  // it was missing: the default is in force and was written
    Replaced,   // it was unusable: the default is in force and was written over it
    NotOpen,    // the store did not open: nothing was read or written
};

struct StartupReport {
    bool Opened = false;
    std::array<LoadOutcome, SettingTable.size()> Outcome{};
};

// Start-up: opens the store, then settles the nine values in table order (the values written
// back are kept together, in one batch). Each takes its
// default, then the stored value if it exists and is usable; a missing or unusable value is
// written back with the default. Unusable: the wrong type, a colour outside the sixteen, a
// font size below 1. Each replacement is reported through warn.
// If the store does not open, the first four fields are left as they are (the caller keeps
// its designed colours and plain minimizing) and the other five take their defaults.
// applied(id) runs right after each value the window must apply: all nine, or the last five.
StartupReport LoadStartupSettings(SettingsStore& store, Settings& s,
                                  const std::function<void(SettingId)>& applied = {},
                                  const WarningSink& warn = WarnOnStderr);

// Writes one field with its store type (the preferences dialog's OK and Apply).
bool WriteValue(SettingsStore& store, const Settings& s, SettingId id);

// Holds a batch open for a scope: the writes made while it lives are kept together when it ends
// (or at Commit), so an interruption leaves all old or all new values.
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore& store) : m_store(&store) { store.BeginBatch(); }
    ~SettingsBatch() { Commit(); }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
    bool Commit() {
        if (!m_store) return m_kept;
        m_kept = m_store->CommitBatch();
        m_store = nullptr;
        return m_kept;
    }

private:
    SettingsStore* m_store;
    bool m_kept = false;
};

// The digit colour after an error: "RIndFontColor" read straight from the store, navy if it
// cannot be read or is none of the sixteen, passed through SnapColor.
Colour RestoreDigitColour(const SettingsStore& store, Settings& s);

}  // namespace calvorex
