// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace calvorex::files {

namespace {

std::function<int(Call)>& Hook() {
    static std::function<int(Call)> hook;
    return hook;
}

// True (with errno set) when a test asked this call to fail.
bool Injected(Call c) {
    const auto& hook = Hook();
    if (!hook) return false;
    if (const int err = hook(c)) {
        errno = err;
        return true;
    }
    return false;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".<name>-<pid>-<n>" beside path: the pid tells a later start whether its writer is gone.
std::string ScratchName(const std::string& path, unsigned long pid) {
    static unsigned counter = 0;
    const std::size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + "." + NameOf(path) + "-" + std::to_string(pid) + "-" + std::to_string(++counter);
}

// The pid of a scratch name of path's file, or 0 when the name is none.
unsigned long ScratchPid(const std::string& entry, const std::string& base) {
    const std::string prefix = "." + base + "-";
    if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string rest = entry.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 12) return 0;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return 0;
    return std::strtoul(rest.substr(0, dash).c_str(), nullptr, 10);
}

std::string FreeCopyName(const std::string& path) {
    std::string candidate = path + ".damaged";
    for (int n = 2;; ++n) {
        const PathInfo info = Inspect(candidate);
        if (info.Type == Kind::Missing && !info.Link) return candidate;
        candidate = path + ".damaged-" + std::to_string(n);
    }
}

}  // namespace

void SetFaultHook(std::function<int(Call)> hook) { Hook() = std::move(hook); }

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
        case ENOENT: return "no such file or folder";
        default: break;
    }
    std::string text = std::strerror(err);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string Narrow(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// The system's last error as an errno, so causes read the same on both systems.
int LastErrno() {
    switch (GetLastError()) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EACCES;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_DIRECTORY: return ENOTDIR;
        default: return EIO;
    }
}

HANDLE OpenHandle(const std::string& path, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    if (Injected(Call::Open)) return INVALID_HANDLE_VALUE;
    HANDLE h = CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) errno = LastErrno();
    return h;
}

bool WriteAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        if (Injected(Call::Write)) return false;
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD done = 0;
        if (!WriteFile(h, bytes.data(), chunk, &done, nullptr)) {
            errno = LastErrno();
            return false;
        }
        if (done == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(done);
    }
    return true;
}

bool SyncHandle(HANDLE h) {
    if (Injected(Call::Sync)) return false;
    if (FlushFileBuffers(h)) return true;
    errno = LastErrno();
    return false;
}

bool CloseHandleChecked(HANDLE h) {
    const bool injected = Injected(Call::Close);
    const int err = errno;
    const bool closed = CloseHandle(h) != 0;
    if (injected) {
        errno = err;
        return false;
    }
    if (!closed) errno = LastErrno();
    return closed;
}

bool RemovePath(const std::string& path) {
    if (Injected(Call::Remove)) return false;
    return DeleteFileW(Wide(path).c_str()) != 0;
}

std::string FinalPath(const std::string& path) {
    HANDLE h = CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    CloseHandle(h);
    if (n == 0 || n >= buffer.size()) return {};
    buffer.resize(n);
    return Narrow(buffer);
}

unsigned long OwnPid() { return GetCurrentProcessId(); }

bool ProcessGone(unsigned long pid) {
    HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!p) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(p, &code) && code == STILL_ACTIVE;
    CloseHandle(p);
    return !running;
}

Failure WriteToOther(const std::string& path, std::string_view bytes) {
    HANDLE h = OpenHandle(path, GENERIC_WRITE, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return Cause(errno);
    const bool ok = WriteAll(h, bytes);
    const int err = errno;
    if (!CloseHandleChecked(h) && ok) return Cause(errno);
    if (!ok) return Cause(err);
    return std::nullopt;
}

Failure ReplaceRegular(const std::string& target, std::string_view bytes, NewMode) {
    std::string scratch;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; h == INVALID_HANDLE_VALUE; ++attempt) {
        scratch = ScratchName(target, OwnPid());
        h = OpenHandle(scratch, GENERIC_WRITE, CREATE_NEW);
        if (h == INVALID_HANDLE_VALUE && (errno != EEXIST || attempt > 50)) return Cause(errno);
    }
    const auto fail = [&](int err) -> Failure {
        DeleteFileW(Wide(scratch).c_str());
        return Cause(err);
    };
    if (!WriteAll(h, bytes) || !SyncHandle(h)) {
        const int err = errno;
        CloseHandle(h);
        return fail(err);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size) || static_cast<unsigned long long>(size.QuadPart) != bytes.size()) {
        CloseHandle(h);
        return fail(EIO);
    }
    if (!CloseHandleChecked(h)) return fail(errno);
    if (const Kind now = Inspect(target).Type; now == Kind::Other || now == Kind::Folder) return fail(EEXIST);
    if (Injected(Call::Rename)) return fail(errno);
    if (!MoveFileExW(Wide(scratch).c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(LastErrno());
    return std::nullopt;
}

}  // namespace

PathInfo Inspect(const std::string& path) {
    PathInfo info;
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return info;
    info.Link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    HANDLE h = CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        info.Type = info.Link ? Kind::Missing : ((attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::Regular);
        return info;
    }
    BY_HANDLE_FILE_INFORMATION data{};
    const DWORD type = GetFileType(h);
    if (type != FILE_TYPE_DISK) info.Type = Kind::Other;
    else if (GetFileInformationByHandle(h, &data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        info.Type = Kind::Folder;
    else info.Type = Kind::Regular;
    CloseHandle(h);
    return info;
}

Failure ReadTail(const std::string& path, std::size_t limit, std::string& bytes, bool& cut) {
    const PathInfo info = Inspect(path);
    if (info.Type == Kind::Folder) return Cause(EISDIR);
    if (info.Type == Kind::Other) return std::string("it is not a plain file");
    HANDLE h = OpenHandle(path, GENERIC_READ, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return Cause(errno);
    LARGE_INTEGER size{};
    cut = false;
    if (GetFileSizeEx(h, &size) && static_cast<unsigned long long>(size.QuadPart) > limit) {
        LARGE_INTEGER at{};
        at.QuadPart = size.QuadPart - static_cast<LONGLONG>(limit);
        if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN)) {
            const int err = LastErrno();
            CloseHandle(h);
            return Cause(err);
        }
        cut = true;
    }
    char buffer[65536];
    while (bytes.size() < limit) {
        DWORD n = 0;
        if (!::ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
            const int err = LastErrno();
            CloseHandle(h);
            return Cause(err);
        }
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    if (bytes.size() > limit) bytes.erase(0, bytes.size() - limit);  // it grew while being read
    CloseHandle(h);
    return std::nullopt;
}

Failure WritableFile(const std::string& path) {
    HANDLE h = OpenHandle(path, GENERIC_WRITE, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return Cause(errno);
    CloseHandle(h);
    return std::nullopt;
}

Failure WritableFolder(const std::string& folder) {
    for (int attempt = 0;; ++attempt) {
        HANDLE h = OpenHandle(ScratchName(folder + "/probe", OwnPid()), GENERIC_WRITE, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return std::nullopt;
        }
        if (errno != EEXIST || attempt > 50) return Cause(errno);
    }
}

Failure WriteNewFile(const std::string& path, std::string_view bytes, NewMode) {
    HANDLE h = OpenHandle(path, GENERIC_WRITE, CREATE_NEW);
    if (h == INVALID_HANDLE_VALUE) return Cause(errno);
    if (!WriteAll(h, bytes) || !SyncHandle(h)) {
        const int err = errno;
        CloseHandle(h);
        DeleteFileW(Wide(path).c_str());
        return Cause(err);
    }
    if (!CloseHandleChecked(h)) {
        const int err = errno;
        DeleteFileW(Wide(path).c_str());
        return Cause(err);
    }
    return std::nullopt;
}

namespace {
// The regular file a link at path leads to.
Failure LinkTarget(const std::string& path, std::string& target) {
    target = FinalPath(path);
    if (target.empty()) return Cause(LastErrno());
    return std::nullopt;
}
}  // namespace

Failure KeepSecondName(const std::string& path, std::string& copyName) {
    copyName = FreeCopyName(path);
    if (Injected(Call::Link)) return Cause(errno);
    if (CreateHardLinkW(Wide(copyName).c_str(), Wide(path).c_str(), nullptr)) return std::nullopt;
    return Cause(LastErrno());
}

Failure KeepCopy(const std::string& path, std::string_view bytes, std::string& copyName) {
    if (!KeepSecondName(path, copyName)) return std::nullopt;
    return WriteNewFile(copyName, bytes);
}

int RemoveStaleScratch(const std::string& path) {
    const std::string folder = FolderOf(path), base = NameOf(path);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(Wide(folder + "\\." + base + "-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        const std::string entry = Narrow(found.cFileName);
        const unsigned long pid = ScratchPid(entry, base);
        if (pid != 0 && pid != OwnPid() && ProcessGone(pid) && RemovePath(folder + "\\" + entry)) ++removed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}


// Opened for each append: a replaced file is then never written behind its replacement's back.
Failure AppendFile::Open() { return std::nullopt; }

Failure AppendFile::Write(std::string_view bytes) {
    // The end is looked at on the first append only (handle_ 0 after it: no handle is kept
    // here), as on POSIX: a look while another process appends could cut its line.
    const bool existed = handle_ == -1 && Inspect(path_).Type != Kind::Missing;
    HANDLE h = OpenHandle(path_, FILE_APPEND_DATA, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) return Cause(errno);
    std::string joined;
    LARGE_INTEGER size{};
    if (existed && GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size) && size.QuadPart > 0) {
        HANDLE r = CreateFileW(Wide(path_).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (r != INVALID_HANDLE_VALUE) {
            LARGE_INTEGER at{};
            at.QuadPart = size.QuadPart - 1;
            char last = '\n';
            DWORD n = 0;
            if (SetFilePointerEx(r, at, nullptr, FILE_BEGIN) && ::ReadFile(r, &last, 1, &n, nullptr) && n == 1 &&
                last != '\n') {
                joined = "\n";
                joined += bytes;
                bytes = joined;
            }
            CloseHandle(r);
        }
    }
    const bool ok = WriteAll(h, bytes);
    const int err = errno;
    if (!CloseHandleChecked(h) && ok) return Cause(errno);
    if (!ok) return Cause(err);
    handle_ = 0;
    unsynced_ = true;
    return std::nullopt;
}

Failure AppendFile::SyncWritten() {
    if (!unsynced_) return std::nullopt;
    HANDLE h = OpenHandle(path_, FILE_APPEND_DATA, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return Cause(errno);
    const bool ok = GetFileType(h) != FILE_TYPE_DISK || SyncHandle(h);
    const int err = errno;
    CloseHandle(h);
    if (!ok) return Cause(err);
    unsynced_ = false;
    return std::nullopt;
}

void AppendFile::Shut() { handle_ = -1; }

LockFile::LockFile(std::string path) : name_(std::move(path) + ".lock") {}

LockFile::~LockFile() {
    if (handle_ == -1) return;
    Release();
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

Taken LockFile::Take(bool exclusive, int waitMs) {
    if (handle_ == -1) {
        HANDLE h = CreateFileW(Wide(name_).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return Taken::None;
        handle_ = reinterpret_cast<std::intptr_t>(h);
    }
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    for (int wait = 0;; ++wait) {
        OVERLAPPED at{};
        if (LockFileEx(h, (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            held_ = true;
            return Taken::Held;
        }
        const DWORD err = GetLastError();
        if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) return Taken::None;
        if (wait >= waitMs) return Taken::Busy;
        Sleep(1);
    }
}

void LockFile::Release() {
    if (!held_ || handle_ == -1) return;
    OVERLAPPED at{};
    UnlockFileEx(reinterpret_cast<HANDLE>(handle_), 0, 1, 0, &at);
    held_ = false;
}

#else  // POSIX

namespace {

int OpenFd(const std::string& path, int flags, mode_t mode = 0) {
    if (Injected(Call::Open)) return -1;
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, std::string_view bytes, std::size_t* done = nullptr) {
    while (!bytes.empty()) {
        if (Injected(Call::Write)) return false;
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        if (done) *done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFd(int fd) {
    if (Injected(Call::Sync)) return false;
    return ::fsync(fd) == 0;
}

// A failed close may mean a write never reached the file (NFS): it fails the save. The
// descriptor is gone either way.
bool CloseFd(int fd) {
    const bool injected = Injected(Call::Close);
    const int err = errno;
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (injected) errno = err;
    return closed && !injected;
}

bool RemovePath(const std::string& path) {
    if (Injected(Call::Remove)) return false;
    return ::unlink(path.c_str()) == 0;
}

// The rename reaches the disk with its folder; a folder that cannot be synced (some file
// systems refuse) leaves the rename done all the same, so this only tries.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

unsigned long OwnPid() { return static_cast<unsigned long>(::getpid()); }

bool ProcessGone(unsigned long pid) {
    return pid > 0x7fffffffUL || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

Failure WriteToOther(const std::string& path, std::string_view bytes) {
    // Never truncated, never blocking: a FIFO without a reader or a full one is a failure.
    const int fd = OpenFd(path, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Cause(errno);
    const bool ok = WriteAll(fd, bytes);
    const int err = errno;
    if (!CloseFd(fd) && ok) return Cause(errno);
    if (!ok) return Cause(err);
    return std::nullopt;
}

Failure ReplaceRegular(const std::string& target, std::string_view bytes, NewMode mode) {
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t bits = existed ? (old.st_mode & 07777) : static_cast<mode_t>(mode.Bits);
    std::string scratch;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        scratch = ScratchName(target, OwnPid());
        fd = OpenFd(scratch, O_WRONLY | O_CREAT | O_EXCL, existed ? 0600 : bits);
        if (fd < 0 && (errno != EEXIST || attempt > 50)) return Cause(errno);
    }
    const auto fail = [&](int err) -> Failure {
        ::unlink(scratch.c_str());
        return Cause(err);
    };
    // The old file's mode whatever the umask cut, or an exact new one (a private file).
    if ((existed || mode.Exact) && ::fchmod(fd, bits) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    struct stat written {};
    if (!WriteAll(fd, bytes) || !SyncFd(fd)) {
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    if (::fstat(fd, &written) != 0 || static_cast<std::uint64_t>(written.st_size) != bytes.size()) {
        ::close(fd);
        return fail(EIO);
    }
    if (!CloseFd(fd)) return fail(errno);
    // A link or a device put at the path meanwhile is not replaced.
    struct stat now {};
    if (::lstat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) return fail(EEXIST);
    if (Injected(Call::Rename) || ::rename(scratch.c_str(), target.c_str()) != 0) return fail(errno);
    SyncFolder(FolderOf(target));
    return std::nullopt;
}

}  // namespace

PathInfo Inspect(const std::string& path) {
    PathInfo info;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return info;
    info.Link = S_ISLNK(st.st_mode);
    if (info.Link && ::stat(path.c_str(), &st) != 0) return info;
    info.Type = S_ISREG(st.st_mode) ? Kind::Regular : S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
    return info;
}

Failure ReadTail(const std::string& path, std::size_t limit, std::string& bytes, bool& cut) {
    const int fd = OpenFd(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Cause(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return folder ? Cause(EISDIR) : std::string("it is not a plain file");
    }
    cut = static_cast<std::uint64_t>(st.st_size) > limit;
    if (cut && ::lseek(fd, st.st_size - static_cast<off_t>(limit), SEEK_SET) < 0) {
        const int err = errno;
        ::close(fd);
        return Cause(err);
    }
    char buffer[65536];
    while (bytes.size() < limit) {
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
    if (bytes.size() > limit) bytes.erase(0, bytes.size() - limit);  // it grew while being read
    ::close(fd);
    return std::nullopt;
}

Failure WritableFile(const std::string& path) {
    // Opening for writing without truncating tells what permission bits cannot: read-only
    // mounts, and root's rights.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Cause(errno);
    ::close(fd);
    return std::nullopt;
}

Failure WritableFolder(const std::string& folder) {
    for (int attempt = 0;; ++attempt) {
        const std::string probe = ScratchName(folder + "/probe", OwnPid());
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            return std::nullopt;
        }
        if (errno != EEXIST || attempt > 50) return Cause(errno);
    }
}

Failure WriteNewFile(const std::string& path, std::string_view bytes, NewMode mode) {
    const int fd = OpenFd(path, O_WRONLY | O_CREAT | O_EXCL, static_cast<mode_t>(mode.Bits));
    if (fd < 0) return Cause(errno);
    const auto fail = [&](int err) -> Failure {
        ::unlink(path.c_str());
        return Cause(err);
    };
    if ((mode.Exact && ::fchmod(fd, static_cast<mode_t>(mode.Bits)) != 0) || !WriteAll(fd, bytes) || !SyncFd(fd)) {
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    if (!CloseFd(fd)) return fail(errno);
    return std::nullopt;
}

namespace {
// The regular file a link at path leads to.
Failure LinkTarget(const std::string& path, std::string& target) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return Cause(errno);
    target = real;
    std::free(real);
    return std::nullopt;
}
}  // namespace

Failure KeepSecondName(const std::string& path, std::string& copyName) {
    copyName = FreeCopyName(path);
    // The same file under a second name costs no space and no time, however large it is.
    if (Injected(Call::Link)) return Cause(errno);
    if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, copyName.c_str(), AT_SYMLINK_FOLLOW) == 0) return std::nullopt;
    return Cause(errno);
}

Failure KeepCopy(const std::string& path, std::string_view bytes, std::string& copyName) {
    if (!KeepSecondName(path, copyName)) return std::nullopt;
    struct stat st {};
    const unsigned bits = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0600;
    return WriteNewFile(copyName, bytes, {bits, true});
}

int RemoveStaleScratch(const std::string& path) {
    const std::string folder = FolderOf(path), base = NameOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const unsigned long pid = ScratchPid(e->d_name, base);
        if (pid == 0 || pid == OwnPid() || !ProcessGone(pid)) continue;
        const std::string full = folder + "/" + e->d_name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && RemovePath(full)) ++removed;
    }
    ::closedir(dir);
    return removed;
}


static bool EndsInsideALine(int fd) {
    for (int look = 0; look < 50; ++look) {
        struct stat st {};
        char last = '\n';
        if (::fstat(fd, &st) != 0 || st.st_size == 0 || ::pread(fd, &last, 1, st.st_size - 1) != 1 || last == '\n')
            return false;
        const timespec pause{0, 2000000};
        ::nanosleep(&pause, nullptr);
        struct stat later {};
        if (::fstat(fd, &later) != 0) return false;
        if (later.st_size == st.st_size) return true;  // no writer is at work: the line was cut
    }
    return false;
}

// Read and write for a regular file (its last byte tells whether a line was cut), write only
// for anything else: a FIFO opened for reading too would take its own bytes.
static int OpenForAppend(const std::string& path) {
    int fd = OpenFd(path, O_RDWR | O_APPEND | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
        ::close(fd);
    } else if (errno != EACCES && errno != EISDIR) {
        return -1;
    }
    return OpenFd(path, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY);
}

Failure AppendFile::Open() {
    int fd = OpenForAppend(path_);
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
        fd = OpenFd(path_, O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOCTTY, static_cast<mode_t>(mode_.Bits));
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = OpenForAppend(path_);
    }
    if (fd < 0) return Cause(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (created && mode_.Exact && ::fchmod(fd, static_cast<mode_t>(mode_.Bits)) != 0)) {
        const int err = errno;
        ::close(fd);
        return Cause(err);
    }
    handle_ = fd;
    device_ = static_cast<std::uint64_t>(st.st_dev);
    inode_ = static_cast<std::uint64_t>(st.st_ino);
    // Looked at on the first opening only: a file put in its place later is a whole replacement.
    // While another process appends, a line that crosses a page shows a size in the middle of
    // it, so the end counts as cut only when it stays so for a moment.
    if (!endLooked_) {
        endLooked_ = true;
        breakFirst_ = S_ISREG(st.st_mode) && EndsInsideALine(fd);
    }
    return std::nullopt;
}

Failure AppendFile::Write(std::string_view bytes) {
    if (handle_ >= 0) {
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != device_ ||
            static_cast<std::uint64_t>(st.st_ino) != inode_)
            Shut();  // replaced (a trim) or removed: the path's file is the one to grow
    }
    if (handle_ < 0)
        if (Failure f = Open()) return f;
    const int fd = static_cast<int>(handle_);
    std::string joined;
    if (breakFirst_) {
        joined.reserve(bytes.size() + 1);
        joined = "\n";
        joined += bytes;
        bytes = joined;
    }
    std::size_t written = 0;
    if (WriteAll(fd, bytes, &written)) {
        breakFirst_ = false;
        unsynced_ = true;
        return std::nullopt;
    }
    const int err = errno;
    // A part written before the disk filled is taken back where no other writer came after it,
    // so no half line stays in the file. Each write went to the end, so the part ends there.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat after {};
    if (written > 0 && end >= static_cast<off_t>(written) && ::fstat(fd, &after) == 0 && S_ISREG(after.st_mode) &&
        after.st_size == end)
        (void)::ftruncate(fd, end - static_cast<off_t>(written));
    return Cause(err);
}

Failure AppendFile::SyncWritten() {
    if (!unsynced_ || handle_ < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(static_cast<int>(handle_), &st) == 0 && !S_ISREG(st.st_mode)) return std::nullopt;
    if (Injected(Call::Sync) || ::fdatasync(static_cast<int>(handle_)) != 0) return Cause(errno);
    unsynced_ = false;
    return std::nullopt;
}

void AppendFile::Shut() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = -1;
}

LockFile::LockFile(std::string path) : name_(std::move(path) + ".lock") {}

LockFile::~LockFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing releases the lock
}

Taken LockFile::Take(bool exclusive, int waitMs) {
    if (handle_ < 0) {
        const int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) return Taken::None;
        handle_ = fd;
    }
    const int fd = static_cast<int>(handle_);
    for (int wait = 0;; ++wait) {
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
            held_ = true;
            return Taken::Held;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return Taken::None;
        if (wait >= waitMs) return Taken::Busy;
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

void LockFile::Release() {
    if (!held_ || handle_ < 0) return;
    (void)::flock(static_cast<int>(handle_), LOCK_UN);
    held_ = false;
}

#endif

Failure ReadWhole(const std::string& path, std::string& bytes) {
    bool cut = false;
    return ReadTail(path, static_cast<std::size_t>(-1), bytes, cut);
}

// A folder is refused, a FIFO or device only written to, and a link to a regular file written
// through to its target: never a rename over anything that is not the regular file itself.
Failure ReplaceWhole(const std::string& path, std::string_view bytes, NewMode mode) {
    const PathInfo info = Inspect(path);
    switch (info.Type) {
        case Kind::Folder: return Cause(EISDIR);
        case Kind::Other: return WriteToOther(path, bytes);
        case Kind::Missing:
            if (info.Link) return std::string("a link to nothing stands in its place");
            return ReplaceRegular(path, bytes, mode);
        case Kind::Regular: break;
    }
    if (!info.Link) return ReplaceRegular(path, bytes, mode);
    std::string target;
    if (Failure f = LinkTarget(path, target)) return f;
    return ReplaceRegular(target, bytes, mode);
}

namespace {
// How long bytes wait for a lock a replacement holds: a moment on the key path, longer when
// the program flushes, and longest at the end (after which they are written without it).
constexpr int kAppendWaitMs = 20, kSyncWaitMs = 200, kCloseWaitMs = 2000;
}  // namespace

AppendFile::AppendFile(std::string path, NewMode mode, LockFile* lock)
    : path_(std::move(path)), mode_(mode), lock_(lock) {}
AppendFile::~AppendFile() { Close(); }

Failure AppendFile::Append(std::string_view bytes) {
    if (!lock_) return Write(bytes);
    pending_.append(bytes);
    return WritePending(kAppendWaitMs, false);
}

// What waits is written under the lock shared, unless another holds it the whole wait; written
// or failed, it is done with (a failure is said as for any append).
Failure AppendFile::WritePending(int waitMs, bool unlocked) {
    if (pending_.empty()) return std::nullopt;
    const Taken taken = lock_->Take(false, waitMs);
    if (taken == Taken::Busy && !unlocked) return std::nullopt;
    Failure f = Write(pending_);
    if (taken == Taken::Held) lock_->Release();
    pending_.clear();
    return f;
}

Failure AppendFile::Sync() {
    if (lock_)
        if (Failure f = WritePending(kSyncWaitMs, false)) return f;
    return SyncWritten();
}

void AppendFile::Close() {
    if (lock_ && !pending_.empty()) {
        (void)WritePending(kCloseWaitMs, true);
        (void)SyncWritten();
    }
    Shut();
}

}  // namespace calvorex::files
