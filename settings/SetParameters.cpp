// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences record, its conversions, the in-memory store and the start-up load rule.
#include "SetParameters.h"

#include <cstdio>
#include <limits>

namespace calvorex {

// Compares the whole 32-bit value, so a set top byte is enough to miss: 0x01FFFFFF is not White.
std::optional<std::size_t> StandardColourIndex(Colour c) {
    for (std::size_t i = 0; i < StandardColours.size(); ++i)
        if (StandardColours[i] == c) return i;
    return std::nullopt;
}

// Overrides the four members whose initialisers are meant for a store that did not open.
// LoadStartupSettings copies single fields from this record, so a change here also changes what is
// written back for a missing value.
Settings DefaultSettings() {
    Settings s;
    s.ThouSepOn = true;
    s.IndColor = White;
    s.IndFontColor = Navy;
    s.MinToTray = true;
    return s;  // the other five already hold their defaults
}

// The result depends on earlier calls with the same record: an unlisted colour returns the last
// one accepted, or 0 (black) if none has been accepted yet.
Colour SnapColor(Settings& s, Colour c) {
    if (StandardColourIndex(c)) s.SnappedColor = c;
    return s.SnappedColor;
}

// Code 4 followed by code 7 returns bold italic twice, while code 7 on a fresh record returns
// regular, the initial state of IndFontStyleSet.
FontStyle StyleFromCode(Settings& s, std::int32_t code) {
    switch (code) {
        case 1: s.IndFontStyleSet = {false, false}; break;
        case 2: s.IndFontStyleSet = {true, false}; break;
        case 3: s.IndFontStyleSet = {false, true}; break;
        case 4: s.IndFontStyleSet = {true, true}; break;
        default: break;
    }
    return s.IndFontStyleSet;
}

std::int32_t CodeFromStyle(FontStyle style) {
    if (style.Bold) return style.Italic ? 4 : 2;
    return style.Italic ? 3 : 1;
}

// Uses the enumerator's number as the index, so the rows of SettingTable must stay in the order of
// SettingId; a row out of place would hand out another setting's name and type.
const SettingInfo& InfoOf(SettingId id) {
    return SettingTable[static_cast<std::size_t>(id)];
}

void WarnOnStderr(std::string_view line) {
    // A string_view need not end in a null character, so the precision argument bounds what is
    // printed.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

void SettingsStore::BeginBatch() {
    if (m_batchDepth++ == 0) BatchOpened();
}

bool SettingsStore::CommitBatch() {
    if (m_batchDepth == 0) return CanKeep();
    if (--m_batchDepth > 0) return CanKeep();
    return KeepBatch();
}

// Goes through ReadInteger, so a stored text "0" is false and "-3" is true, while the text "true"
// is no number and gives nullopt.
std::optional<bool> SettingsStore::ReadBool(std::string_view name) const {
    const auto v = ReadInteger(name);
    if (!v) return std::nullopt;
    return *v != 0;
}

bool SettingsStore::WriteBool(std::string_view name, bool value) {
    return WriteInteger(name, value ? 1 : 0);
}

// Takes one optional sign and then digits only: spaces, a second sign or a decimal point make the
// whole text unusable.
std::optional<std::int32_t> ParseStoredInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches both the empty text and a sign standing alone.
    if (text.empty()) return std::nullopt;
    // Accumulate as a negative number so INT32_MIN fits.
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    std::int64_t v = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        // "-12" goes 0, -1, -12; the sign is applied only after the loop.
        v = v * 10 - (ch - '0');
        // Tested after every digit, so v is at least INT32_MIN before the next multiplication and
        // the 64-bit value cannot overflow, however long the text is.
        if (v < lowest) return std::nullopt;
    }
    if (!negative) {
        v = -v;
        // "2147483648" passes the loop as -2147483648, but its positive form is one above
        // INT32_MAX and is refused here.
        if (v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

// --- MemorySettingsStore ---

bool MemorySettingsStore::Open() {
    m_open = !m_refuseOpen;
    return m_open;
}

// Looks in the open batch first, so a read inside a batch sees what was just written. The pointer
// refers into one of the maps and must not be kept across a write or commit.
const StoredValue* MemorySettingsStore::Lookup(std::string_view name) const {
    if (!m_open) return nullptr;
    if (const auto it = m_pending.find(name); it != m_pending.end()) return &it->second;
    return Find(name);
}

bool MemorySettingsStore::ValueExists(std::string_view name) const {
    return Lookup(name) != nullptr;
}

std::optional<std::int32_t> MemorySettingsStore::ReadInteger(std::string_view name) const {
    const StoredValue* v = Lookup(name);
    if (!v) return std::nullopt;
    if (const auto* i = std::get_if<std::int32_t>(v)) return *i;
    if (const auto* t = std::get_if<std::string>(v)) return ParseStoredInteger(*t);
    return std::nullopt;
}

std::optional<std::string> MemorySettingsStore::ReadString(std::string_view name) const {
    // Lookup gives null both for a closed store and for a missing value; testing m_open first
    // keeps them apart, as nullopt and the empty text.
    if (!m_open) return std::nullopt;
    const StoredValue* v = Lookup(name);
    if (!v) return std::string();
    if (const auto* t = std::get_if<std::string>(v)) return *t;
    if (const auto* i = std::get_if<std::int32_t>(v)) return std::to_string(*i);
    return std::nullopt;
}

bool MemorySettingsStore::Keep(std::string_view name, StoredValue value) {
    if (!m_open) return false;
    if (InBatch()) {
        m_pending.insert_or_assign(std::string(name), std::move(value));
        return true;
    }
    ++m_commits;
    m_lastWriteFailed = m_refuseWrites;
    if (m_refuseWrites) return false;
    Put(name, std::move(value));
    return true;
}

bool MemorySettingsStore::WriteInteger(std::string_view name, std::int32_t value) {
    return Keep(name, value);
}

bool MemorySettingsStore::WriteString(std::string_view name, std::string_view value) {
    return Keep(name, std::string(value));
}

bool MemorySettingsStore::KeepBatch() {
    auto pending = std::move(m_pending);
    m_pending.clear();
    if (pending.empty()) return !m_lastWriteFailed;
    ++m_commits;
    m_lastWriteFailed = m_refuseWrites;
    if (m_refuseWrites) return false;
    for (auto& [name, value] : pending) Put(name, std::move(value));
    return true;
}

bool MemorySettingsStore::CanKeep() const {
    return m_open && !m_lastWriteFailed;
}

// Ignores the open state, the batch and the simulated refusals. A pending write of the same name
// still hides this value from the reads until the batch ends.
void MemorySettingsStore::Put(std::string_view name, StoredValue value) {
    m_values.insert_or_assign(std::string(name), std::move(value));
}

const StoredValue* MemorySettingsStore::Find(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    const auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

std::vector<std::string> MemorySettingsStore::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : m_values) names.push_back(name);
    return names;
}

// --- start-up ---

bool WriteValue(SettingsStore& store, const Settings& s, SettingId id) {
    const std::string_view name = InfoOf(id).Name;
    // There is no default case, so a compiler with switch warnings on can point out an id added to
    // the enum but not here.
    switch (id) {
        case SettingId::ThouSepOn: return store.WriteBool(name, s.ThouSepOn);
        // The sixteen colours are at most 0x00FFFFFF, so they stay positive as signed integers,
        // and ReadInto casts them back unchanged.
        case SettingId::IndColor: return store.WriteInteger(name, static_cast<std::int32_t>(s.IndColor));
        case SettingId::IndFontColor: return store.WriteInteger(name, static_cast<std::int32_t>(s.IndFontColor));
        case SettingId::MinToTray: return store.WriteBool(name, s.MinToTray);
        case SettingId::StayOnTop: return store.WriteBool(name, s.StayOnTop);
        case SettingId::LangName: return store.WriteString(name, s.LangName);
        case SettingId::IndFontSize: return store.WriteInteger(name, s.IndFontSize);
        case SettingId::IndFontStyle: return store.WriteInteger(name, s.IndFontStyle);
        case SettingId::IndFontName: return store.WriteString(name, s.IndFontName);
    }
    return false;
}

namespace {

// Supplies the default for the warning text, for example "16777215 (white)". The colour names are
// fixed words, so they must be changed together with the colours in DefaultSettings.
std::string DefaultText(const Settings& d, SettingId id) {
    switch (id) {
        case SettingId::ThouSepOn: return d.ThouSepOn ? "1" : "0";
        case SettingId::IndColor: return std::to_string(d.IndColor) + " (white)";
        case SettingId::IndFontColor: return std::to_string(d.IndFontColor) + " (navy)";
        case SettingId::MinToTray: return d.MinToTray ? "1" : "0";
        case SettingId::StayOnTop: return d.StayOnTop ? "1" : "0";
        case SettingId::LangName: return "\"" + d.LangName + "\"";
        case SettingId::IndFontSize: return std::to_string(d.IndFontSize);
        case SettingId::IndFontStyle: return std::to_string(d.IndFontStyle);
        case SettingId::IndFontName: return "\"" + d.IndFontName + "\"";
    }
    return {};
}

// Reads one value into s, or explains why the stored one cannot be used.
// Returns nullopt when the value was taken, else the reason it was not.
std::optional<std::string> ReadInto(const SettingsStore& store, Settings& s, SettingId id) {
    // The helpers below assign their field only once the value has passed its checks.
    // LoadStartupSettings relies on this: after a refusal s still holds the default, which it then
    // writes back.
    const std::string_view name = InfoOf(id).Name;
    const auto asColour = [&](Colour& field) -> std::optional<std::string> {
        const auto v = store.ReadInteger(name);
        if (!v) return "is not a number";
        // A negative number wraps to a large unsigned one and so fails the lookup: -1 becomes
        // 0xFFFFFFFF, which is not White.
        const Colour c = static_cast<Colour>(*v);
        // An unknown colour would leave the previous snapped colour in force, which can paint
        // the digits in the background's colour.
        if (!StandardColourIndex(c)) return "is not one of the sixteen colours";
        field = c;
        return std::nullopt;
    };
    const auto asBool = [&](bool& field) -> std::optional<std::string> {
        const auto v = store.ReadBool(name);
        if (!v) return "is not a number";
        field = *v;
        return std::nullopt;
    };
    const auto asText = [&](std::string& field) -> std::optional<std::string> {
        auto v = store.ReadString(name);
        if (!v) return "is not text";
        field = std::move(*v);
        return std::nullopt;
    };
    switch (id) {
        case SettingId::ThouSepOn: return asBool(s.ThouSepOn);
        case SettingId::IndColor: return asColour(s.IndColor);
        case SettingId::IndFontColor: return asColour(s.IndFontColor);
        case SettingId::MinToTray: return asBool(s.MinToTray);
        case SettingId::StayOnTop: return asBool(s.StayOnTop);
        case SettingId::LangName: return asText(s.LangName);
        case SettingId::IndFontName: return asText(s.IndFontName);
        case SettingId::IndFontSize: {
            const auto v = store.ReadInteger(name);
            if (!v) return "is not a number";
            // A size of zero or less points cannot be shown at all.
            if (*v < 1) return "is not a font size";
            s.IndFontSize = *v;
            return std::nullopt;
        }
        case SettingId::IndFontStyle: {
            // Codes outside 1..4 are kept: StyleFromCode shows them as the previous style.
            const auto v = store.ReadInteger(name);
            if (!v) return "is not a number";
            s.IndFontStyle = *v;
            return std::nullopt;
        }
    }
    return "is unknown";
}

// Copies one field and leaves the derived SnappedColor and IndFontStyleSet alone, so they change
// only through SnapColor and StyleFromCode.
void SetToDefault(Settings& s, const Settings& d, SettingId id) {
    switch (id) {
        case SettingId::ThouSepOn: s.ThouSepOn = d.ThouSepOn; break;
        case SettingId::IndColor: s.IndColor = d.IndColor; break;
        case SettingId::IndFontColor: s.IndFontColor = d.IndFontColor; break;
        case SettingId::MinToTray: s.MinToTray = d.MinToTray; break;
        case SettingId::StayOnTop: s.StayOnTop = d.StayOnTop; break;
        case SettingId::LangName: s.LangName = d.LangName; break;
        case SettingId::IndFontSize: s.IndFontSize = d.IndFontSize; break;
        case SettingId::IndFontStyle: s.IndFontStyle = d.IndFontStyle; break;
        case SettingId::IndFontName: s.IndFontName = d.IndFontName; break;
    }
}

// The four values start-up touches only when the store opened.
bool NeedsOpenStore(SettingId id) {
    return id == SettingId::ThouSepOn || id == SettingId::IndColor || id == SettingId::IndFontColor ||
           id == SettingId::MinToTray;
}

}  // namespace

// The batch object commits in its destructor, after the last applied call, and the result of that
// commit is not in the report. A caller who needs to know whether the defaults were kept has to
// ask the store's CanKeep.
StartupReport LoadStartupSettings(SettingsStore& store, Settings& s, const std::function<void(SettingId)>& applied,
                                  const WarningSink& warn) {
    StartupReport report;
    report.Opened = store.Open();
    const Settings d = DefaultSettings();
    // Every value written back reaches the store in one replacement (one sync on a first run).
    SettingsBatch batch(store);
    for (std::size_t i = 0; i < SettingTable.size(); ++i) {
        const SettingInfo& info = SettingTable[i];
        LoadOutcome& outcome = report.Outcome[i];
        if (!report.Opened) {
            outcome = LoadOutcome::NotOpen;
            // Skips applied as well, so the window is not told to apply a value that was never
            // settled.
            if (NeedsOpenStore(info.Id)) continue;
            SetToDefault(s, d, info.Id);
        } else {
            // The default goes in before the store is consulted; the two WriteValue calls below
            // write whatever s holds at that point.
            SetToDefault(s, d, info.Id);
            if (!store.ValueExists(info.Name)) {
                outcome = LoadOutcome::Defaulted;
                WriteValue(store, s, info.Id);
            } else if (const auto why = ReadInto(store, s, info.Id)) {
                outcome = LoadOutcome::Replaced;
                if (warn) {
                    // Must run before WriteValue replaces the stored value. A stored font size of
                    // 0 is reported as: holds "0", which is not a font size; using the default 10
                    // instead.
                    const auto text = store.ReadString(info.Name);
                    const std::string held = text ? "\"" + *text + "\", which " + *why
                                                  : std::string("a value that is neither a number nor text");
                    warn("Calvorex: the setting " + std::string(info.Name) + " holds " + held + "; using the default " +
                         DefaultText(d, info.Id) + " instead");
                }
                WriteValue(store, s, info.Id);
            } else {
                outcome = LoadOutcome::Read;
            }
        }
        if (applied) applied(info.Id);
    }
    return report;
}

Colour RestoreDigitColour(const SettingsStore& store, Settings& s) {
    const auto v = store.ReadInteger(InfoOf(SettingId::IndFontColor).Name);
    Colour c = v ? static_cast<Colour>(*v) : Navy;
    if (!StandardColourIndex(c)) c = Navy;
    return SnapColor(s, c);
}

}  // namespace calvorex
