// The settings store: a file read and saved through its own text model (one atomic replacement
// per save, with the cause of a failure as the system gave it), or the Windows registry through
// QSettings.
#include "qt_settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>

#ifdef _WIN32
#include <QFile>
#include <QSaveFile>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "settings_text.h"

namespace calvorex {

namespace {

constexpr char FileName[] = "Calvorex.conf";

QString Key(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// A cause as the warnings name it.
std::string Cause(int err) {
    switch (err) {
        case ENOSPC: return "no space left on the device";
#ifdef EDQUOT
        case EDQUOT: return "the disk quota is used up";
#endif
        case EACCES:
        case EPERM: return "access denied";
        case EROFS: return "the file system is read-only";
        case EISDIR: return "a folder stands in its place";
        case ENOTDIR: return "a file stands where a folder of its path should be";
        case EIO: return "an input/output error";
        case ENAMETOOLONG: return "the name is too long";
        default: break;
    }
    std::string text = std::strerror(err);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string Parent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FreeBackupName(const std::string& path) {
    std::string candidate = path + ".damaged";
    std::error_code ec;
    for (int n = 2; std::filesystem::symlink_status(candidate, ec).type() != std::filesystem::file_type::not_found; ++n)
        candidate = path + ".damaged-" + std::to_string(n);
    return candidate;
}

// A name beside `path` that no other file has, for a file being written.
std::string ScratchName(const std::string& path, int attempt) {
    static unsigned counter = 0;
    const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + base + "-" + std::to_string((now ^ (++counter * 2654435761ULL)) % 1000000007ULL) + "-" +
           std::to_string(attempt);
}

#ifdef _WIN32

std::optional<std::string> ReadBytes(const std::string& path, std::string& bytes) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return f.errorString().toStdString();
    bytes = f.readAll().toStdString();
    return std::nullopt;
}

std::optional<std::string> WritableFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadWrite)) return f.errorString().toStdString();
    return std::nullopt;
}

std::optional<std::string> WritableFolder(const std::string& folder) {
    QFile f(QString::fromStdString(ScratchName(folder + "/probe", 0)));
    if (!f.open(QIODevice::NewOnly)) return f.errorString().toStdString();
    f.remove();
    return std::nullopt;
}

std::optional<std::string> WriteNewFile(const std::string& path, std::string_view bytes) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::NewOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) != qint64(bytes.size()) ||
        !f.flush()) {
        const std::string why = f.errorString().toStdString();
        f.remove();
        return why;
    }
    return std::nullopt;
}

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes) {
    QSaveFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) != qint64(bytes.size()) ||
        !f.commit())
        return f.errorString().toStdString();
    return std::nullopt;
}

bool IsPlainFile(const std::string& path, bool& exists) {
    const QFileInfo info(QString::fromStdString(path));
    exists = info.exists();
    return info.isFile();
}

#else

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> ReadBytes(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Cause(errno);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return Cause(err);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return std::nullopt;
}

std::optional<std::string> WritableFile(const std::string& path) {
    // Opening for writing without truncating tells what permission bits cannot: read-only
    // mounts, and root's rights.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Cause(errno);
    ::close(fd);
    return std::nullopt;
}

// Writes bytes to a file that must not exist yet, synced to the disk; 0 or the error.
int WriteNewFileError(const std::string& path, std::string_view bytes, mode_t mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return errno;
    if (!WriteAll(fd, bytes) || ::fdatasync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return err;
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(path.c_str());
        return err;
    }
    return 0;
}

std::optional<std::string> WriteNewFile(const std::string& path, std::string_view bytes) {
    if (const int err = WriteNewFileError(path, bytes, 0666)) return Cause(err);
    return std::nullopt;
}

std::optional<std::string> WritableFolder(const std::string& folder) {
    for (int attempt = 0;; ++attempt) {
        const std::string probe = ScratchName(folder + "/probe", attempt);
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            return std::nullopt;
        }
        if (errno != EEXIST || attempt > 50) return Cause(errno);
    }
}

// The new text goes to a file beside the old one, reaches the disk, and is renamed over the
// old: whatever stops the program, the file holds the old text or the new.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes) {
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Replace what the link points at, not the link.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool existed = ::stat(target.c_str(), &st) == 0;
    for (int attempt = 0;; ++attempt) {
        const std::string scratch = ScratchName(target, attempt);
        if (const int err = WriteNewFileError(scratch, bytes, existed ? (st.st_mode & 07777) : 0666)) {
            if (err == EEXIST && attempt < 50) continue;
            return Cause(err);
        }
        if (existed) ::chmod(scratch.c_str(), st.st_mode & 07777);  // the umask may have cut it
        if (::rename(scratch.c_str(), target.c_str()) != 0) {
            const int err = errno;
            ::unlink(scratch.c_str());
            return Cause(err);
        }
        return std::nullopt;
    }
}

bool IsPlainFile(const std::string& path, bool& exists) {
    struct stat st {};
    exists = ::stat(path.c_str(), &st) == 0;
    return exists && S_ISREG(st.st_mode);
}

#endif

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : "; ") + item;
    return out;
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

#ifdef _WIN32
QtSettingsStore::QtSettingsStore(WarningSink warn)
    : QtSettingsStore(NativeKey{"HKEY_CURRENT_USER\\Software\\Calvorex"}, std::move(warn)) {}
#else
QtSettingsStore::QtSettingsStore(WarningSink warn)
    : m_location(UserSettingsFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(),
                                  QDir::homePath().toStdString())),
      m_warn(std::move(warn)) {}
#endif

QtSettingsStore::QtSettingsStore(std::string iniFile, WarningSink warn)
    : m_location(std::move(iniFile)), m_warn(std::move(warn)) {}

QtSettingsStore::QtSettingsStore(NativeKey key, WarningSink warn)
    : m_location(std::move(key.Location)), m_isFile(false), m_warn(std::move(warn)) {}

QtSettingsStore::~QtSettingsStore() = default;

bool QtSettingsStore::Fail(const std::string& why) {
    if (m_warn)
        m_warn("Calvorex: cannot use the settings store " + Quoted(m_location) + ": " + why +
               "; preferences are neither read nor saved this run");
    return false;
}

void QtSettingsStore::KeepInMemory(const std::string& why) {
    m_memoryOnly = true;
    if (m_warn) m_warn("Calvorex: the settings file " + Quoted(m_location) + " " + why);
}

bool QtSettingsStore::Open() {
    if (m_open) return true;
    m_open = m_isFile ? OpenFile() : OpenRegistry();
    if (m_open) m_values.Open();
    return m_open;
}

bool QtSettingsStore::OpenRegistry() {
    m_registry = std::make_unique<QSettings>(Key(m_location), QSettings::NativeFormat);
    if (!m_registry->isWritable() || m_registry->status() != QSettings::NoError) {
        m_registry.reset();
        return Fail("the key cannot be opened for writing");
    }
    return true;
}

bool QtSettingsStore::OpenFile() {
    const std::string& path = m_location;
    const std::string folder = Parent(path);
    bool exists = false;
    const bool plain = IsPlainFile(path, exists);
    if (!exists) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return Fail("its folder cannot be created (" + Cause(ec.value()) + ")");
        if (const auto why = WritableFolder(folder)) return Fail("its folder is not writable (" + *why + ")");
        return true;  // a first run: the file is made by the first save
    }

    std::string bytes;
    if (!plain) {
        KeepInMemory("cannot be read (it is not a plain file); using the default preferences, and it is left as it "
                     "is (changes last until the program ends)");
        return true;
    }
    if (const auto why = ReadBytes(path, bytes)) {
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

    std::optional<std::string> readOnly = WritableFile(path);
    if (!readOnly) readOnly = WritableFolder(folder);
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
    const std::string backup = FreeBackupName(path);
    if (const auto why = WriteNewFile(backup, bytes)) {
        take();
        KeepInMemory("is damaged (" + damage + ") and no copy of it could be made (" + *why +
                     "); it is left as it is, and changes last until the program ends");
        return true;
    }
    std::string repaired = parsed.Unusable.empty() ? std::move(parsed.Clean) : std::string();
    if (const auto why = ReplaceFile(path, repaired)) {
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
    const QVariant v = m_registry->value(Key(name));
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
    if (!m_registry) return m_values.ReadString(name);
    if (!m_registry->contains(Key(name))) return std::string();
    const QVariant v = m_registry->value(Key(name));
    switch (v.typeId()) {
        case QMetaType::QString: return v.toString().toStdString();
        case QMetaType::QStringList: return v.toStringList().join(", ").toStdString();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return v.toString().toStdString();
        default: return std::nullopt;
    }
}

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
    if (!Saved(ReplaceFile(m_location, text))) return false;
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
    return m_open && !m_memoryOnly && !m_writeFailed;
}

}  // namespace calvorex
