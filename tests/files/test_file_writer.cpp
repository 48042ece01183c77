// SPDX-License-Identifier: GPL-3.0-or-later
// The file writer: every system call it makes failed in turn, a full file system, kills in the
// middle of a save, links and devices at the path, and appenders that run side by side.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <fstream>
#include <set>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "file_writer.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using namespace calvorex::files;

namespace {

using calvorex::scratch::Names;
using calvorex::scratch::Put;
using calvorex::scratch::Slurp;

class FileWriter : public ::testing::Test {
protected:
    void TearDown() override { SetFaultHook({}); }
    std::string At(const char* name) const { return (dir_ / name).string(); }
    calvorex::scratch::Folder folder_{"calvorex-files"};
    const fs::path dir_ = folder_.Path();
};

// The calls one clean run of an action makes, in order.
template <class Action>
std::vector<Call> CallsOf(Action action) {
    std::vector<Call> calls;
    SetFaultHook([&](Call c) {
        calls.push_back(c);
        return 0;
    });
    action();
    SetFaultHook({});
    return calls;
}

// Fails only the n-th call the writer makes (counted from 0).
void FailCall(std::size_t n, int err) {
    auto seen = std::make_shared<std::size_t>(0);
    SetFaultHook([seen, n, err](Call) { return (*seen)++ == n ? err : 0; });
}

TEST_F(FileWriter, EveryFailedCallOfAReplacementLeavesTheOldFileWhole) {
    const std::string path = At("kept.txt");
    const std::string oldText = "old line\n", newText = std::string(100000, 'n') + "\n";
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over an old file" : "a new file");
        const auto reset = [&] {
            fs::remove(path);
            if (existed) Put(path, oldText);
        };
        reset();
        const std::vector<Call> calls = CallsOf([&] { ASSERT_FALSE(ReplaceWhole(path, newText)); });
        ASSERT_GE(calls.size(), 4u);  // open, write, sync, close, rename at least
        for (std::size_t n = 0; n < calls.size(); ++n) {
            for (const int err : {EIO, ENOSPC}) {
                SCOPED_TRACE("call " + std::to_string(n) + " errno " + std::to_string(err));
                reset();
                FailCall(n, err);
                const Failure f = ReplaceWhole(path, newText);
                SetFaultHook({});
                ASSERT_TRUE(f.has_value());
                EXPECT_EQ(*f, Cause(err));
                if (existed) EXPECT_EQ(Slurp(path), oldText);
                else EXPECT_FALSE(fs::exists(path));
                EXPECT_EQ(Names(dir_), existed ? std::vector<std::string>{"kept.txt"} : std::vector<std::string>{});
            }
        }
    }
    EXPECT_FALSE(ReplaceWhole(path, newText));
    EXPECT_EQ(Slurp(path), newText);
}

TEST_F(FileWriter, EveryFailedCallOfAnAppendLeavesTheLinesBeforeIt) {
    const std::string path = At("tape.txt");
    Put(path, "1 + 1 = 2\n");
    const std::vector<Call> calls = CallsOf([&] {
        AppendFile probe(path);
        ASSERT_FALSE(probe.Append("x\n"));
        ASSERT_FALSE(probe.Sync());
    });
    for (std::size_t n = 0; n < calls.size(); ++n) {
        SCOPED_TRACE("call " + std::to_string(n));
        Put(path, "1 + 1 = 2\n");
        AppendFile file(path);
        FailCall(n, EIO);
        const bool failed = file.Append("2 + 2 = 4\n").has_value() || file.Sync().has_value();
        SetFaultHook({});
        EXPECT_TRUE(failed);
        const std::string text = Slurp(path);
        EXPECT_TRUE(text == "1 + 1 = 2\n" || text == "1 + 1 = 2\n2 + 2 = 4\n") << text;
        // The next append goes on as if nothing had happened.
        EXPECT_FALSE(file.Append("3 + 3 = 6\n"));
        EXPECT_EQ(Slurp(path).substr(Slurp(path).size() - 10), "3 + 3 = 6\n");
    }
}

TEST_F(FileWriter, CopyOfADamagedFileTakesAFreeName) {
    const std::string path = At("tape.txt");
    Put(path, "bytes\xFF\n");
    std::string first, second;
    EXPECT_FALSE(KeepCopy(path, "bytes\xFF\n", first));
    SetFaultHook([](Call c) { return c == Call::Link ? EXDEV : 0; });  // no second name here: a copy
    EXPECT_FALSE(KeepCopy(path, "bytes\xFF\n", second));
    SetFaultHook({});
    EXPECT_EQ(first, path + ".damaged");
    EXPECT_EQ(second, path + ".damaged-2");
    EXPECT_EQ(Slurp(first), "bytes\xFF\n");
    EXPECT_EQ(Slurp(second), "bytes\xFF\n");
    // Replacing the file leaves its copies as they were.
    EXPECT_FALSE(ReplaceWhole(path, "clean\n"));
    EXPECT_EQ(Slurp(first), "bytes\xFF\n");
}

TEST_F(FileWriter, AppendStartsOnALineOfItsOwnAfterACutLine) {
    const std::string path = At("tape.txt");
    Put(path, "1 + 1 = 2\n3 + 3 = ");
    AppendFile file(path);
    EXPECT_FALSE(file.Append("4 + 4 = 8\n"));
    EXPECT_FALSE(file.Append("5 + 5 = 10\n"));
    EXPECT_EQ(Slurp(path), "1 + 1 = 2\n3 + 3 = \n4 + 4 = 8\n5 + 5 = 10\n");
}

// An append that finds the lock held by a replacement waits for it and goes into the file that
// replaced the one it would have been written to; one still waiting at the end is written then.
TEST_F(FileWriter, AppendsWaitWhileAReplacementHoldsTheLock) {
    const std::string path = At("tape.txt");
    LockFile own(path), other(path);
    AppendFile file(path, {0600, true}, &own);
    ASSERT_FALSE(file.Append("1\n"));
    ASSERT_EQ(other.Take(true), Taken::Held);  // a trim reads the file
    const std::string read = Slurp(path);
    ASSERT_FALSE(file.Append("2\n"));
    EXPECT_TRUE(file.Pending());
    ASSERT_FALSE(file.Sync());  // the flush waits no longer than a moment either
    EXPECT_TRUE(file.Pending());
    ASSERT_FALSE(ReplaceWhole(path, read + "trimmed\n"));
    other.Release();
    ASSERT_FALSE(file.Append("3\n"));
    EXPECT_FALSE(file.Pending());
    EXPECT_EQ(Slurp(path), "1\ntrimmed\n2\n3\n");

    ASSERT_EQ(other.Take(true), Taken::Held);
    ASSERT_FALSE(file.Append("4\n"));
    other.Release();
    ASSERT_FALSE(file.Sync());
    EXPECT_EQ(Slurp(path), "1\ntrimmed\n2\n3\n4\n");

    // A lock that stays held (a stuck process): at the end the line is written without it.
    ASSERT_EQ(other.Take(true), Taken::Held);
    ASSERT_FALSE(file.Append("5\n"));
    file.Close();
    EXPECT_EQ(Slurp(path), "1\ntrimmed\n2\n3\n4\n5\n");
    EXPECT_EQ(own.Take(false, 0), Taken::Busy);
}

#ifndef _WIN32

struct Umask {
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

mode_t ModeOf(const std::string& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

TEST_F(FileWriter, NewPrivateFilesAre0600AndOldFilesKeepTheirMode) {
    Umask open(0);
    AppendFile tape(At("tape.txt"));
    ASSERT_FALSE(tape.Append("1\n"));
    EXPECT_EQ(ModeOf(At("tape.txt")), 0600u);
    ASSERT_FALSE(ReplaceWhole(At("saved.txt"), "x", {0600, true}));
    EXPECT_EQ(ModeOf(At("saved.txt")), 0600u);
    Umask strict(077);
    Put(At("shared.txt"), "x");
    ::chmod(At("shared.txt").c_str(), 0644);
    ASSERT_FALSE(ReplaceWhole(At("shared.txt"), "y"));
    EXPECT_EQ(ModeOf(At("shared.txt")), 0644u);
}

TEST_F(FileWriter, LinksAndDevicesAreWrittenThroughNeverReplaced) {
    Put(At("target.txt"), "old\n");
    ::symlink(At("target.txt").c_str(), At("to-file").c_str());
    ::symlink("/dev/null", At("to-null").c_str());
    ::mkfifo(At("fifo").c_str(), 0600);
    ::symlink(At("fifo").c_str(), At("to-fifo").c_str());
    ::symlink(At("nothing").c_str(), At("to-nothing").c_str());
    fs::create_directory(dir_ / "folder");

    // A link to a regular file: the file it leads to gets the new text, the link stays.
    EXPECT_FALSE(ReplaceWhole(At("to-file"), "new\n"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "to-file"));
    EXPECT_EQ(Slurp(dir_ / "target.txt"), "new\n");
    // /dev/null through a link: written to, still the device.
    EXPECT_FALSE(ReplaceWhole(At("to-null"), "gone\n"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "to-null"));
    AppendFile null(At("to-null"));
    EXPECT_FALSE(null.Append("gone\n"));
    EXPECT_FALSE(null.Sync());
    // A FIFO without a reader refuses without blocking, and stays a FIFO.
    for (const char* name : {"fifo", "to-fifo"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ReplaceWhole(At(name), "x\n").has_value());
        EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
        std::string bytes;
        EXPECT_TRUE(ReadWhole(At(name), bytes).has_value());
    }
    // A link to nothing and a folder are failures that change nothing.
    EXPECT_TRUE(ReplaceWhole(At("to-nothing"), "x\n").has_value());
    EXPECT_FALSE(fs::exists(dir_ / "nothing"));
    EXPECT_EQ(ReplaceWhole(At("folder"), "x\n"), Cause(EISDIR));
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"fifo", "folder", "target.txt", "to-fifo", "to-file",
                                                      "to-nothing", "to-null"}));
}

TEST_F(FileWriter, ScratchFilesOfStoppedSavesAreRemovedOthersKept) {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(::getppid()),
                      own = std::to_string(::getpid());
    for (const std::string& name : std::vector<std::string>{".Calvorex.conf-" + dead + "-0", ".Calvorex.conf-987654321-0",
                                    ".Calvorex.conf-" + alive + "-3", ".Calvorex.conf-" + own + "-1",
                                    ".Calvorex.conf-x-1", ".Calvorex.conf-" + dead, ".Other.conf-" + dead + "-0",
                                    "Calvorex.conf"})
        Put(dir_ / name, "x");
    EXPECT_EQ(RemoveStaleScratch(At("Calvorex.conf")), 2);
    std::vector<std::string> kept{".Calvorex.conf-" + alive + "-3", ".Calvorex.conf-" + own + "-1",
                                  ".Calvorex.conf-" + dead, ".Calvorex.conf-x-1", ".Other.conf-" + dead + "-0",
                                  "Calvorex.conf"};
    std::ranges::sort(kept);  // Names is in name order, and the process ids sort any way
    EXPECT_EQ(Names(dir_), kept);
}

// A small tmpfs of the test's own, where this process may mount one.
class Tmpfs {
public:
    Tmpfs(const fs::path& where, const char* options) : where_(where) {
        fs::create_directories(where);
        mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options) == 0;
    }
    ~Tmpfs() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }

private:
    fs::path where_;
    bool mounted_ = false;
};

TEST_F(FileWriter, FullFileSystemLeavesTheOldFileAndNoHalfLine) {
    const fs::path folder = dir_ / "small";
    Tmpfs tmpfs(folder, "size=64k");
    const std::string path = (folder / "tape.txt").string();
    Put(path, "1 + 1 = 2\n");
    if (tmpfs.Mounted()) {
        // Leave a page and a half free: the next appends are written in part, then refused.
        struct statvfs vfs {};
        ASSERT_EQ(::statvfs(folder.c_str(), &vfs), 0);
        Put(folder / "filler", std::string(vfs.f_bavail * vfs.f_frsize - 4096, 'f'));
    } else {
        SetFaultHook([](Call c) { return c == Call::Write ? ENOSPC : 0; });  // no mount here: say the disk is full
    }
    AppendFile file(path);
    EXPECT_EQ(file.Append(std::string(20000, '3') + "\n"), Cause(ENOSPC));
    EXPECT_EQ(ReplaceWhole(path, std::string(20000, 'r') + "\n"), Cause(ENOSPC));
    SetFaultHook({});
    EXPECT_EQ(Slurp(path), "1 + 1 = 2\n");
    EXPECT_EQ(Names(folder), (tmpfs.Mounted() ? std::vector<std::string>{"filler", "tape.txt"}
                                              : std::vector<std::string>{"tape.txt"}));
    fs::remove(folder / "filler");
    EXPECT_FALSE(file.Append("2 + 2 = 4\n"));
    EXPECT_EQ(Slurp(path), "1 + 1 = 2\n2 + 2 = 4\n");
}

TEST_F(FileWriter, AKillDuringASaveLeavesTheOldTextOrTheNew) {
    const std::string path = At("kept.txt");
    ASSERT_FALSE(ReplaceWhole(path, std::string(30000, 'a')));
    std::mt19937 random(2027);
    for (int kill = 0; kill < 15; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned round = 0;; ++round)
                (void)ReplaceWhole(path, std::string(10000 + round % 5 * 10000, static_cast<char>('a' + round % 26)));
        }
        ::usleep(static_cast<useconds_t>(1000 + random() % 15000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string text = Slurp(path);
        SCOPED_TRACE(kill);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.size() % 10000, 0u);
        EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos);
    }
    RemoveStaleScratch(path);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"kept.txt"});
}

// Two appenders and a process that reads the file and replaces it whole, as a trim does: under
// the lock no line is lost and none is cut, however long a replacement holds it.
TEST_F(FileWriter, AppendersAndAReplacementKeepEveryLine) {
    const std::string path = At("tape.txt");
    constexpr int kLines = 3000;
    std::vector<pid_t> children;
    for (const char* who : {"a", "b"}) {
        const pid_t child = ::fork();
        if (child == 0) {
            LockFile lock(path);
            AppendFile file(path, {0600, true}, &lock);
            for (int i = 0; i < kLines; ++i) {
                if (file.Append(std::string(who) + " " + std::to_string(i) + " = " + std::to_string(i) + "\n")) ::_exit(1);
                if (i % 10 == 0) ::usleep(1000);  // lines over the whole run of replacements
            }
            file.Close();
            ::_exit(0);
        }
        children.push_back(child);
    }
    const pid_t trimmer = ::fork();
    if (trimmer == 0) {
        for (int i = 0; i < 200; ++i) {
            FileLock lock(path, true);
            if (!lock.Held()) continue;  // a replacement without the lock would lose lines
            std::string bytes;
            (void)ReadWhole(path, bytes);
            if (i % 20 == 0) ::usleep(30000);  // a slow disk: longer than an append waits
            if (ReplaceWhole(path, bytes, {0600, true})) ::_exit(1);
        }
        ::_exit(0);
    }
    children.push_back(trimmer);
    for (const pid_t c : children) {
        int status = 0;
        ::waitpid(c, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::istringstream in(Slurp(path));
    std::set<std::string> lines;
    std::size_t count = 0;
    for (std::string line; std::getline(in, line); ++count) {
        lines.insert(line);
        const std::size_t eq = line.find(" = ");
        ASSERT_TRUE(line.size() > 2 && (line[0] == 'a' || line[0] == 'b') && line[1] == ' ' && eq != std::string::npos &&
                    line.substr(2, eq - 2) == line.substr(eq + 3))
            << "cut or joined line [" << line << "] at " << count;
    }
    EXPECT_EQ(count, 2u * kLines);
    EXPECT_EQ(lines.size(), 2u * kLines);
    EXPECT_EQ(lines.count("a 2999 = 2999"), 1u);
    EXPECT_EQ(lines.count("b 0 = 0"), 1u);
}

#endif

}  // namespace
