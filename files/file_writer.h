// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the program writes a file it keeps: a replacement that leaves the old file whole
// until the new one is on the disk, an append that never rewrites, and the checks of what
// stands at a path. Every system call's result is checked; a failure comes back as its cause
// in words. Plain C++: POSIX, and the Windows API on Windows.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace calvorex::files {

// The cause of a failure, as a warning names it; nullopt: it went well.
using Failure = std::optional<std::string>;

// The system calls the writer makes, for a test to fail one of them.
enum class Call : std::uint8_t { Open, Write, Sync, Close, Rename, Link, Remove };

// Tests only: before each call the hook is asked; a non-zero errno makes the call fail with
// it (the call is not made). An empty hook lets every call through.
void SetFaultHook(std::function<int(Call)> hook);

std::string Cause(int err);

enum class Kind : std::uint8_t { Missing, Regular, Folder, Other };  // Other: a FIFO, a device, ...

struct PathInfo {
    Kind Type = Kind::Missing;  // of what the path leads to, links followed
    bool Link = false;          // the path itself is a symbolic link
};
PathInfo Inspect(const std::string& path);

// The whole file; only a regular file (or a link to one) is read: a FIFO or a device could
// block or never end.
Failure ReadWhole(const std::string& path, std::string& bytes);

// The file's last limit bytes at most; cut tells whether there was more before them.
Failure ReadTail(const std::string& path, std::size_t limit, std::string& bytes, bool& cut);

Failure WritableFile(const std::string& path);  // opens it for writing without changing it
Failure WritableFolder(const std::string& folder);

// The mode of a file the writer creates; Exact ignores the umask (a private file).
struct NewMode {
    unsigned Bits = 0666;
    bool Exact = false;
};

// A file that must not exist yet, written and synced; on failure nothing is left.
Failure WriteNewFile(const std::string& path, std::string_view bytes, NewMode mode = {});

// The file at path holds exactly bytes, or (on failure) what it held before:
// - a regular file or none: the bytes go to a scratch file beside it (".<name>-<pid>-<n>"),
//   are written, synced and their size checked, and the scratch file is renamed over it;
//   an existing file keeps its mode, a new one gets mode;
// - a link to a regular file: the same for the file it leads to, so the link stays;
// - a FIFO, a device, or a link to one: the bytes are written to it; it is never replaced;
// - a folder, a link to nothing: a failure.
Failure ReplaceWhole(const std::string& path, std::string_view bytes, NewMode mode = {});

// Keeps a copy of the file at path as "<path>.damaged" (".damaged-2", ... when taken): the
// same file under a second name where the file system allows, else the given bytes written
// anew. The copy's name goes to copyName.
Failure KeepCopy(const std::string& path, std::string_view bytes, std::string& copyName);

// The same, for a file too large to copy: a second name only, or a failure.
Failure KeepSecondName(const std::string& path, std::string& copyName);

// Removes the scratch files that saves of path left when they were stopped (their process is
// gone); returns how many.
int RemoveStaleScratch(const std::string& path);

// What taking a lock came to. None: no lock can be had here (an odd file system, a folder
// where the lock file cannot be made), and the caller goes on without it.
enum class Taken : std::uint8_t { Held, Busy, None };

// An advisory lock on "<path>.lock": shared for appenders, exclusive for one that reads a file
// and replaces it. The lock file stays open between takes, so taking it costs one call. Taken
// at once or within waitMs; Busy when another holds it all that time.
class LockFile {
public:
    explicit LockFile(std::string path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    Taken Take(bool exclusive, int waitMs = 200);
    void Release();

private:
    std::string name_;
    std::intptr_t handle_ = -1;
    bool held_ = false;
};

// Holds a lock while the object lives.
class FileLock {
public:
    FileLock(LockFile& file, bool exclusive) : file_(&file), taken_(file.Take(exclusive)) {}
    FileLock(const std::string& path, bool exclusive) : own_(path), file_(&*own_), taken_(own_->Take(exclusive)) {}
    ~FileLock() {
        if (Held()) file_->Release();
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return taken_ == Taken::Held; }
    bool Busy() const { return taken_ == Taken::Busy; }  // another holds it: leave what it guards alone

private:
    std::optional<LockFile> own_;
    LockFile* file_;
    Taken taken_;
};

// A file that grows by appends only, kept open between them. Each append is one write at the
// end (O_APPEND), so two processes appending to one file keep each other's bytes. When the file
// at the path was replaced by another process, the next append reopens the path. A regular file
// that does not end with a line break gets one before the first append (a line cut by a power
// loss stays a line of its own); that is looked at when the file is first opened.
// With a lock, each append holds it shared, so a replacement that read the file under it
// exclusively cannot drop the append. Bytes that find the lock busy for a moment wait (Pending)
// and go first with the next append or Sync; at Close they are written after a longer wait in
// any case (a lock held that long is held by a stuck process).
class AppendFile {
public:
    explicit AppendFile(std::string path, NewMode mode = {0600, true}, LockFile* lock = nullptr);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    Failure Append(std::string_view bytes);
    Failure Sync();  // what was appended reaches the disk; what waits for the lock, unless it stays busy
    void Close();
    bool Pending() const { return !pending_.empty(); }
    void DropPending() { pending_.clear(); }  // the file was replaced with a text that holds them
    const std::string& Path() const { return path_; }

private:
    Failure Open();
    Failure Write(std::string_view bytes);
    Failure WritePending(int waitMs, bool unlocked);
    Failure SyncWritten();
    void Shut();
    std::string path_;
    NewMode mode_;
    LockFile* lock_;
    std::string pending_;
    std::intptr_t handle_ = -1;
    std::uint64_t device_ = 0, inode_ = 0;
    bool unsynced_ = false;
    bool breakFirst_ = false;  // the file ended inside a line when it was opened
    bool endLooked_ = false;
};

}  // namespace calvorex::files
