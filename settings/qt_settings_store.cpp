// QSettings-backed store: opening, damage checks with a backup copy, typed reads and synced writes.
#include "qt_settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QVariant>

#include <limits>

namespace calvorex {

namespace {

constexpr char FileName[] = "Calvorex.conf";

QString Key(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Why the bytes of a settings file cannot be trusted; empty if they can.
std::string DamageIn(const QByteArray& bytes) {
    if (bytes.contains('\0')) return "it holds NUL bytes";
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) return "it is not UTF-8 text";
    return {};
}

std::string FreeBackupName(const QString& path) {
    QString candidate = path + ".damaged";
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = path + ".damaged-" + QString::number(n);
    return candidate.toStdString();
}

bool SameBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
}

}  // namespace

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
    if (folder != "/") folder += '/';
    return folder + FileName;
}

QtSettingsStore::QtSettingsStore(WarningSink warn) : m_warn(std::move(warn)) {
#ifdef _WIN32
    m_isFile = false;
    m_location = "HKEY_CURRENT_USER\\Software\\Calvorex";
#else
    m_location = UserSettingsFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(), QDir::homePath().toStdString());
#endif
}

QtSettingsStore::QtSettingsStore(std::string iniFile, WarningSink warn)
    : m_location(std::move(iniFile)), m_warn(std::move(warn)) {}

QtSettingsStore::~QtSettingsStore() = default;

bool QtSettingsStore::Fail(const std::string& why) {
    m_settings.reset();
    if (m_warn)
        m_warn("Calvorex: cannot use the settings store " + Quoted(m_location) + ": " + why +
               "; preferences are neither read nor saved this run");
    return false;
}

void QtSettingsStore::KeepInMemory(const std::string& why) {
    m_settings.reset();
    m_memoryOnly = true;
    m_memory.Open();
    if (m_warn)
        m_warn("Calvorex: the settings file " + Quoted(m_location) + " " + why +
               "; using the default preferences, and it is left as it is (changes last until the program ends)");
}

bool QtSettingsStore::Open() {
    if (m_open) return true;
    if (m_isFile) {
        m_open = OpenFile();
        return m_open;
    }
    m_settings = std::make_unique<QSettings>(Key(m_location), QSettings::NativeFormat);
    if (!m_settings->isWritable() || m_settings->status() != QSettings::NoError)
        return Fail("the key cannot be opened for writing");
    m_open = true;
    return true;
}

bool QtSettingsStore::OpenFile() {
    const QString path = QString::fromStdString(m_location);
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) return Fail("its folder cannot be created");
    {
        // Probe by writing: permission bits say nothing of read-only mounts or of root.
        QTemporaryFile probe(folder + "/.Calvorex-XXXXXX");
        if (!probe.open()) return Fail("its folder is not writable");
    }
    if (!info.exists()) {
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return true;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        KeepInMemory("cannot be read (" + file.errorString().toStdString() + ")");
        return true;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    {
        QFile writable(path);
        if (!writable.open(QIODevice::ReadWrite))
            return Fail("the file is not writable (" + writable.errorString().toStdString() + ")");
    }

    std::string damage = DamageIn(bytes);
    if (damage.empty()) {
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        if (m_settings->status() == QSettings::NoError) return true;
        damage = m_settings->status() == QSettings::FormatError ? "it is not a valid settings file"
                                                                  : "it cannot be parsed";
        m_settings.reset();
    }

    // Keep the damaged bytes beside the file before anything is written over it.
    const std::string backup = FreeBackupName(path);
    const QString qBackup = QString::fromStdString(backup);
    if (!QFile::copy(path, qBackup) || !SameBytes(qBackup, bytes)) {
        QFile::remove(qBackup);
        KeepInMemory("is damaged (" + damage + ") and no copy of it could be made");
        return true;
    }
    QFile emptied(path);
    if (!emptied.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        KeepInMemory("is damaged (" + damage + ") and cannot be replaced");
        return true;
    }
    emptied.close();
    m_backup = backup;
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (m_warn)
        m_warn("Calvorex: the settings file " + Quoted(m_location) + " is damaged (" + damage + "); kept it as " +
               Quoted(backup) + " and started again from the default preferences");
    return true;
}

bool QtSettingsStore::ValueExists(std::string_view name) const {
    if (!m_open) return false;
    if (m_memoryOnly) return m_memory.ValueExists(name);
    return m_settings->contains(Key(name));
}

std::optional<std::int32_t> QtSettingsStore::ReadInteger(std::string_view name) const {
    if (!m_open) return std::nullopt;
    if (m_memoryOnly) return m_memory.ReadInteger(name);
    const QVariant v = m_settings->value(Key(name));
    switch (v.typeId()) {
        case QMetaType::QString: return ParseStoredInteger(v.toString().toStdString());
        case QMetaType::Int: return v.toInt();
        case QMetaType::UInt: return static_cast<std::int32_t>(v.toUInt());  // a DWORD above 2^31
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            bool ok = false;
            const qlonglong x = v.toLongLong(&ok);
            if (ok && x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(x);
            return std::nullopt;
        }
        default: return std::nullopt;  // missing, a list, bytes, or any other type
    }
}

std::optional<std::string> QtSettingsStore::ReadString(std::string_view name) const {
    if (!m_open) return std::nullopt;
    if (m_memoryOnly) return m_memory.ReadString(name);
    if (!m_settings->contains(Key(name))) return std::string();
    const QVariant v = m_settings->value(Key(name));
    switch (v.typeId()) {
        case QMetaType::QString: return v.toString().toStdString();
        // An unquoted comma in the file splits the text into a list.
        case QMetaType::QStringList: return v.toStringList().join(", ").toStdString();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return v.toString().toStdString();
        default: return std::nullopt;
    }
}

bool QtSettingsStore::Synced() {
    m_settings->sync();
    if (m_writeFailed) return false;  // QSettings keeps the first error for good
    if (m_settings->status() == QSettings::NoError) return true;
    m_writeFailed = true;
    if (m_warn)
        m_warn("Calvorex: cannot save preferences to " + Quoted(m_location) +
               " (access denied); changes last until the program ends");
    return false;
}

bool QtSettingsStore::WriteInteger(std::string_view name, std::int32_t value) {
    if (!m_open) return false;
    if (m_memoryOnly) return m_memory.WriteInteger(name, value);
    m_settings->setValue(Key(name), static_cast<int>(value));
    return Synced();
}

bool QtSettingsStore::WriteString(std::string_view name, std::string_view value) {
    if (!m_open) return false;
    if (m_memoryOnly) return m_memory.WriteString(name, value);
    m_settings->setValue(Key(name), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    return Synced();
}

}  // namespace calvorex
