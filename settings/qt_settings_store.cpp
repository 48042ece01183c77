// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store: a file read and saved through its own text model (one atomic replacement
// per save by the program's file writer, with the cause of a failure as the system gave it), or
// the Windows registry through QSettings.
#include "qt_settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <filesystem>
#include <limits>

#include "file_writer.h"
#include "settings_text.h"

namespace calvorex {

namespace {

constexpr char FileName[] = "Calvorex.conf";

// Passes the length along because the view need not be null-terminated. Serves for value names and
// for the registry path alike.
QString Key(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// "a.conf" gives ".", "/a.conf" gives "/" and "/x/a.conf" gives "/x"; without the root case the
// second would give an empty path.
std::string Parent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : "; ") + item;
    return out;
}

}  // namespace

// With no usable XDG folder, the home "/home/u/" gives "/home/u/.config/Calvorex.conf".
std::string UserSettingsFile(std::string_view xdgConfigHome, std::string_view home) {
    std::string folder;
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/') {
        folder = xdgConfigHome;
    } else {
        // A relative XDG_CONFIG_HOME is invalid and ignored.
        folder = home;
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        folder += "/.config";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Only the root keeps its slash after the trimming, so "/" gives "/Calvorex.conf" and not a
    // doubled slash.
    if (folder != "/") folder += '/';
    return folder + FileName;
}

#ifdef _WIN32
QtSettingsStore::QtSettingsStore(WarningSink warn)
    : QtSettingsStore(NativeKey{"HKEY_CURRENT_USER\\Software\\Calvorex"}, std::move(warn)) {}
#else
// An unset XDG_CONFIG_HOME reads as an empty string, which UserSettingsFile answers with the
// folder under home.
QtSettingsStore::QtSettingsStore(WarningSink warn)
    : m_location(UserSettingsFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(),
                                  QDir::homePath().toStdString())),
      m_warn(std::move(warn)) {}
#endif

QtSettingsStore::QtSettingsStore(std::string iniFile, WarningSink warn)
    : m_location(std::move(iniFile)), m_warn(std::move(warn)) {}

QtSettingsStore::QtSettingsStore(NativeKey key, WarningSink warn)
    : m_location(std::move(key.Location)), m_isFile(false), m_warn(std::move(warn)) {}

// Defined here, where QSettings is a complete type, as destroying it through m_registry requires.
QtSettingsStore::~QtSettingsStore() = default;

// Returns false so that the open functions can warn and fail in one statement.
bool QtSettingsStore::Fail(const std::string& why) {
    if (m_warn)
        m_warn("Calvorex: cannot use the settings store " + Quoted(m_location) + ": " + why +
               "; preferences are neither read nor saved this run");
    return false;
}

// Unlike Fail, this leaves the store usable: Open still succeeds, and reads and writes work on
// m_values. Write then queues nothing and CanKeep stays false, so the file is not touched again.
void QtSettingsStore::KeepInMemory(const std::string& why) {
    m_memoryOnly = true;
    if (m_warn) m_warn("Calvorex: the settings file " + Quoted(m_location) + " " + why);
}

bool QtSettingsStore::Open() {
    // A second call must not load the file again over values changed since. A failed open is not
    // remembered, so the next call tries anew and may warn again.
    if (m_open) return true;
    m_open = m_isFile ? OpenFile() : OpenRegistry();
    // The in-memory store answers no read until it is open. The values OpenFile has already put
    // there survive, because Put works on a closed store and Open clears nothing.
    if (m_open) m_values.Open();
    return m_open;
}

bool QtSettingsStore::OpenRegistry() {
    m_registry = std::make_unique<QSettings>(Key(m_location), QSettings::NativeFormat);
    if (!m_registry->isWritable() || m_registry->status() != QSettings::NoError) {
        // A non-null m_registry is what sends reads, writes and Save to the registry, so a failed
        // key must not stay behind.
        m_registry.reset();
        return Fail("the key cannot be opened for writing");
    }
    return true;
}

bool QtSettingsStore::OpenFile() {
    const std::string& path = m_location;
    const std::string folder = Parent(path);
    // What saves and write probes stopped by a kill left beside it.
    files::RemoveStaleScratch(path);
    files::RemoveStaleScratch(folder + "/probe");
    const files::PathInfo info = files::Inspect(path);
    const bool exists = info.Type != files::Kind::Missing;
    const bool plain = info.Type == files::Kind::Regular;
    if (!exists) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return Fail("its folder cannot be created (" + files::Cause(ec.value()) + ")");
        if (const auto why = files::WritableFolder(folder)) return Fail("its folder is not writable (" + *why + ")");
        return true;  // a first run: the file is made by the first save
    }

    std::string bytes;
    if (!plain) {
        KeepInMemory("cannot be read (it is not a plain file); using the default preferences, and it is left as it "
                     "is (changes last until the program ends)");
        return true;
    }
    if (const auto why = files::ReadWhole(path, bytes)) {
        KeepInMemory("cannot be read (" + *why +
                     "); using the default preferences, and it is left as it is (changes last until the program ends)");
        return true;
    }
    ParsedSettingsText parsed = ParseSettingsText(bytes);
    const std::string damage = parsed.Unusable.empty() ? Joined(parsed.Problems) : parsed.Unusable;
    const auto take = [&] {
        if (parsed.Unusable.empty())
            for (auto& [name, value] : parsed.Values) m_values.Put(name, std::move(value));
    };

    std::optional<std::string> readOnly = files::WritableFile(path);
    if (!readOnly) readOnly = files::WritableFolder(folder);
    if (readOnly) {
        take();
        KeepInMemory("cannot be written (" + *readOnly + "); its preferences are used" +
                     (damage.empty() ? std::string() : ", except what its damage hides (" + damage + ")") +
                     ", and changes last until the program ends");
        return true;
    }
    if (damage.empty()) {
        take();
        m_text = std::move(bytes);
        return true;
    }

    // Keep the damaged bytes beside the file before anything is written over it.
    std::string backup;
    if (const auto why = files::KeepCopy(path, bytes, backup)) {
        take();
        KeepInMemory("is damaged (" + damage + ") and no copy of it could be made (" + *why +
                     "); it is left as it is, and changes last until the program ends");
        return true;
    }
    std::string repaired = parsed.Unusable.empty() ? std::move(parsed.Clean) : std::string();
    if (const auto why = files::ReplaceWhole(path, repaired)) {
        take();
        KeepInMemory("is damaged (" + damage + ") and cannot be replaced (" + *why + "); kept a copy as " +
                     Quoted(backup) + ", and changes last until the program ends");
        return true;
    }
    take();
    m_backup = backup;
    m_text = std::move(repaired);
    if (m_warn)
        m_warn("Calvorex: the settings file " + Quoted(m_location) + " is damaged (" + damage + "); kept it as " +
               Quoted(backup) +
               (parsed.Unusable.empty() ? " and kept the values of its other lines"
                                        : " and started again from the default preferences"));
    return true;
}

bool QtSettingsStore::ValueExists(std::string_view name) const {
    if (!m_open) return false;
    if (m_registry) return m_registry->contains(Key(name));
    return m_values.ValueExists(name);
}

std::optional<std::int32_t> QtSettingsStore::ReadInteger(std::string_view name) const {
    if (!m_open) return std::nullopt;
    if (!m_registry) return m_values.ReadInteger(name);
    // A missing name yields an invalid QVariant, which ends in the default case.
    const QVariant v = m_registry->value(Key(name));
    switch (v.typeId()) {
        case QMetaType::QString: return ParseStoredInteger(v.toString().toStdString());
        case QMetaType::Int: return v.toInt();
        // The cast wraps, so 4294967295 reads as -1.
        case QMetaType::UInt: return static_cast<std::int32_t>(v.toUInt());  // a DWORD above 2^31
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            bool ok = false;
            const qlonglong x = v.toLongLong(&ok);
            // Refuses what 32 bits cannot hold instead of cutting it: 5000000000 gives nullopt.
            if (ok && x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(x);
            return std::nullopt;
        }
        default: return std::nullopt;  // missing, a list, bytes, or any other type
    }
}

std::optional<std::string> QtSettingsStore::ReadString(std::string_view name) const {
    if (!m_open) return std::nullopt;
    if (!m_registry) return m_values.ReadString(name);
    // Separates a missing value, read as the empty text, from one of a type that has no text, read
    // as nullopt.
    if (!m_registry->contains(Key(name))) return std::string();
    const QVariant v = m_registry->value(Key(name));
    switch (v.typeId()) {
        case QMetaType::QString: return v.toString().toStdString();
        // The entries "a" and "b" read as "a, b", so a warning can show the value even though
        // ReadInteger refuses a list.
        case QMetaType::QStringList: return v.toStringList().join(", ").toStdString();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return v.toString().toStdString();
        default: return std::nullopt;
    }
}

// Warns only on the first of several failures in a row. A success clears the flag, so a later
// failure is reported again.
bool QtSettingsStore::Saved(const std::optional<std::string>& error) {
    if (!error) {
        m_writeFailed = false;
        return true;
    }
    if (!m_writeFailed && m_warn)
        m_warn("Calvorex: cannot save preferences to " + Quoted(m_location) + " (" + *error +
               "); changes last until the program ends");
    m_writeFailed = true;
    return false;
}

bool QtSettingsStore::Save() {
    if (m_registry) {
        m_registry->sync();
        return Saved(m_registry->status() == QSettings::NoError ? std::nullopt
                                                                : std::optional<std::string>("the registry refused it"));
    }
    if (m_unsaved.empty()) return !m_writeFailed;
    std::string text = WithValues(m_text, m_unsaved);
    if (!Saved(files::ReplaceWhole(m_location, text))) return false;
    m_text = std::move(text);
    m_unsaved.clear();
    return true;
}

bool QtSettingsStore::Write(std::string_view name, StoredValue value) {
    if (!m_open) return false;
    if (m_registry) {
        // The variant's type picks the registry's: an int is written as REG_DWORD, a QString as
        // REG_SZ (a bool would be the REG_SZ "true").
        if (const auto* i = std::get_if<std::int32_t>(&value)) m_registry->setValue(Key(name), static_cast<int>(*i));
        else m_registry->setValue(Key(name), QString::fromStdString(std::get<std::string>(value)));
    } else {
        m_values.Put(name, value);
        if (m_memoryOnly) return true;
        m_unsaved.emplace_back(std::string(name), std::move(value));
    }
    return InBatch() || Save();
}

bool QtSettingsStore::WriteInteger(std::string_view name, std::int32_t value) {
    return Write(name, value);
}

bool QtSettingsStore::WriteString(std::string_view name, std::string_view value) {
    return Write(name, std::string(value));
}

bool QtSettingsStore::KeepBatch() {
    if (!m_open || m_memoryOnly) return CanKeep();
    return Save();
}

bool QtSettingsStore::CanKeep() const {
    // A failed save makes this false until a later one succeeds, whereas a memory-only run stays
    // false to its end.
    return m_open && !m_memoryOnly && !m_writeFailed;
}

}  // namespace calvorex
