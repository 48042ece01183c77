// SPDX-License-Identifier: GPL-3.0-or-later
// The tape's file: what a stored text gives back, run headers kept with their entries, and the
// store on real files: appends, trims, damaged and cut files, links and devices at its path.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

#include "tape.h"
#include "scratch_folder.h"
#include "tape_file.h"

using namespace calvorex;
namespace fs = std::filesystem;
using namespace std::literals;

namespace {

using Lines = std::vector<std::string>;

Lines Of(const Tape& t) { return {t.Lines.begin(), t.Lines.end()}; }

const std::string kHead1 = "\u2014 2027-01-03 09:00 \u2014", kHead2 = "\u2014 2027-01-04 14:05 \u2014";

TEST(RunHeader, IsALocalIsoDateAndMinuteBetweenDashes) {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 4;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_isdst = -1;
    EXPECT_EQ(RunHeader(std::mktime(&t)), kHead2);
    EXPECT_TRUE(IsRunHeader(kHead2));
    for (const char* line : {"12 + 3 = 15", "\u2014", "\u2014 \u2014", "- 2027-01-04 14:05 -", ""}) EXPECT_FALSE(IsRunHeader(line)) << line;
}

TEST(Tape, KeepsTheLastEntriesWithTheHeadersOfTheirRuns) {
    Tape t;
    t.Add(kHead1);
    t.Add("old");
    t.Add(kHead2);
    for (std::size_t i = 0; i < Tape::kKept; ++i) t.Add(std::to_string(i));
    EXPECT_EQ(t.Entries(), Tape::kKept);
    // The first run has lost its only entry, so its header went with it; the second keeps its own.
    ASSERT_EQ(t.Lines.size(), Tape::kKept + 1);
    EXPECT_EQ(t.Lines.front(), kHead2);
    EXPECT_EQ(t.Lines[1], "0");
    // Past the oldest entry of a run that keeps others, the header stays at the top.
    t.Add("last");
    EXPECT_EQ(t.Lines.front(), kHead2);
    EXPECT_EQ(t.Lines[1], "1");
    EXPECT_EQ(t.Lines.back(), "last");
    EXPECT_EQ(t.Entries(), Tape::kKept);
}

struct TextCase {
    const char* Name;
    std::string Bytes;
    Lines Kept;
    std::size_t Damaged;
    bool Torn;
};

TEST(ReadTapeText, KeepsTextLinesAndCountsTheRest) {
    const TextCase cases[] = {
        {"empty", "", {}, 0, false},
        {"byte-order mark and CRLF", "\xEF\xBB\xBF" "1 + 1 = 2\r\n2 + 2 = 4\r\n", {"1 + 1 = 2", "2 + 2 = 4"}, 0, false},
        {"blank lines are nothing", "a\n\n\r\nb\n", {"a", "b"}, 0, false},
        {"invalid UTF-8, controls, NUL, a surrogate",
         std::string("a\n\xFF\xFE\nb\x01" "c\n\xC3\n\xED\xA0\x80\nx\0y\nd \u00D7 e\n"sv),
         {"a", "d \u00D7 e"}, 5, false},
        {"a second byte-order mark is no text", "\xEF\xBB\xBF\xEF\xBB\xBF 1\n2\n", {"2"}, 1, false},
        {"a line far too long", "a\n" + std::string(10 << 20, '7') + "\nb\n", {"a", "b"}, 1, false},
        {"a cut last line is no entry", "1 + 1 = 2\n3 + 3 = ", {"1 + 1 = 2"}, 0, true},
        {"headers are lines, not entries", kHead1 + "\n1\n" + kHead2 + "\n2\n", {kHead1, "1", kHead2, "2"}, 0, false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const StoredTape s = ReadTapeText(c.Bytes);
        EXPECT_EQ(Of(s.Kept), c.Kept);
        EXPECT_EQ(s.Damaged, c.Damaged);
        EXPECT_EQ(s.Torn, c.Torn);
    }
    // A large file gives its last entries.
    std::string big;
    for (int i = 0; i < 200000; ++i) big += "1234567890 + " + std::to_string(i) + "\n";
    const StoredTape s = ReadTapeText(big);
    EXPECT_EQ(s.Entries, 200000u);
    ASSERT_EQ(s.Kept.Lines.size(), Tape::kKept);
    EXPECT_EQ(s.Kept.Lines.front(), "1234567890 + 199000");
    EXPECT_EQ(s.Kept.Lines.back(), "1234567890 + 199999");
}

using scratch::Names;
using scratch::Put;
using scratch::Slurp;

class TapeStoreTest : public ::testing::Test {
protected:
    scratch::Folder folder_{"calvorex-tape"};
    const fs::path dir_ = folder_.Path();
    // A store that keeps what it says.
    std::unique_ptr<TapeStore> Store(const fs::path& path) {
        auto s = std::make_unique<TapeStore>(path.string());
        s->Say = [this](const std::string& text) { said_.push_back(text); };
        return s;
    }
    Lines said_;
};

TEST_F(TapeStoreTest, AppendsLinesAndTrimsPastTwiceTheKeptOnes) {
    const fs::path path = dir_ / "new" / "tape.txt";  // the folder is made on the first append
    auto store = Store(path);
    EXPECT_TRUE(store->Load().Lines.empty());
    store->Append({kHead2, "1 + 1 = 2"});
    store->Append({"2 + 2 = 4"});
    EXPECT_EQ(Slurp(path), kHead2 + "\n1 + 1 = 2\n2 + 2 = 4\n");
    // Up to twice the kept lines the file only grows; past that it holds the kept entries again.
    for (std::size_t i = 3; i <= 2 * Tape::kKept - 1; ++i) store->Append({std::to_string(i)});
    EXPECT_EQ(ReadTapeText(Slurp(path)).Entries, 2 * Tape::kKept - 1);  // and the header: 2000 lines
    store->Append({"last"});
    const StoredTape after = ReadTapeText(Slurp(path));
    EXPECT_EQ(after.Entries, Tape::kKept);
    EXPECT_EQ(after.Kept.Lines.front(), kHead2);  // the run's header stays above its entries
    EXPECT_EQ(after.Kept.Lines.back(), "last");
    store->Flush();
    EXPECT_TRUE(said_.empty());
    // The next start finds the kept record.
    auto next = Store(path);
    EXPECT_EQ(Of(next->Load()), Of(after.Kept));
}

TEST_F(TapeStoreTest, TwoStoresKeepEachOthersLinesThroughATrim) {
    const fs::path path = dir_ / "tape.txt";
    auto a = Store(path), b = Store(path);
    a->Load();
    b->Load();
    Lines all;
    for (std::size_t i = 0; i < 2100; ++i) {
        a->Append({"a" + std::to_string(i)});
        b->Append({"b" + std::to_string(i)});
        all.push_back("a" + std::to_string(i));
        all.push_back("b" + std::to_string(i));
    }
    // Each trimmed past its 2000th line: the file is the end of both runs of lines, none lost.
    const Lines kept = Of(ReadTapeText(Slurp(path)).Kept);
    ASSERT_GE(kept.size(), Tape::kKept);
    ASSERT_LT(kept.size(), 2 * Tape::kKept);
    EXPECT_EQ(kept, Lines(all.end() - static_cast<std::ptrdiff_t>(kept.size()), all.end()));
}

// While another calculator holds the file (its trim), lines wait and a trim or a clear of this
// one does not replace the file; each goes through once the file is free.
TEST_F(TapeStoreTest, WhileAnotherHoldsTheFileLinesWaitAndNothingIsReplaced) {
    const fs::path path = dir_ / "tape.txt";
    auto store = Store(path);
    store->Load();
    store->Append({"1"});
    files::LockFile other(path.string());
    ASSERT_EQ(other.Take(true), files::Taken::Held);
    store->Append({"2"});
    store->Flush();
    EXPECT_TRUE(store->Waiting());
    EXPECT_EQ(Slurp(path), "1\n");
    other.Release();
    store->Flush();
    EXPECT_FALSE(store->Waiting());
    EXPECT_EQ(Slurp(path), "1\n2\n");

    // A clear waits too, and so do the lines after it; nothing before it comes back.
    ASSERT_EQ(other.Take(true), files::Taken::Held);
    Tape cleared;
    cleared.Add("3");
    store->Replace(cleared);
    store->Append({"4"});
    EXPECT_TRUE(store->Waiting());
    EXPECT_EQ(Slurp(path), "1\n2\n");
    other.Release();
    store->Flush();
    EXPECT_FALSE(store->Waiting());
    EXPECT_EQ(Slurp(path), "3\n4\n");

    // A start that finds the file held reads it and leaves it, however much it holds.
    std::string many;
    for (std::size_t i = 0; i < 3 * Tape::kKept; ++i) many += std::to_string(i) + "\n";
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << many; }
    ASSERT_EQ(other.Take(true), files::Taken::Held);
    EXPECT_EQ(Store(path)->Load().Entries(), Tape::kKept);
    EXPECT_EQ(Slurp(path), many);
    other.Release();
    EXPECT_TRUE(said_.empty());
}

TEST_F(TapeStoreTest, DamagedFileIsKeptAsACopyAndCutLineDropped) {
    const fs::path path = dir_ / "tape.txt";
    const std::string bytes = std::string("1 + 1 = 2\n\xFF\xFE\x00\x01garbage\n3 + 3 = 6\n4 + 4 = "sv);
    Put(path, bytes);
    auto store = Store(path);
    EXPECT_EQ(Of(store->Load()), (Lines{"1 + 1 = 2", "3 + 3 = 6"}));
    EXPECT_EQ(Slurp(dir_ / "tape.txt.damaged"), bytes);
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_NE(said_[0].find("tape.txt.damaged"), std::string::npos) << said_[0];
    // The file holds the kept lines whole, so the next line starts a line of its own.
    EXPECT_EQ(Slurp(path), "1 + 1 = 2\n3 + 3 = 6\n");
    store->Append({"5 + 5 = 10"});
    EXPECT_EQ(Slurp(path), "1 + 1 = 2\n3 + 3 = 6\n5 + 5 = 10\n");
    // A file only cut at its end is tidied without a copy.
    Put(dir_ / "cut.txt", "1 + 1 = 2\n2 + 2 = ");
    auto cut = Store(dir_ / "cut.txt");
    EXPECT_EQ(Of(cut->Load()), Lines{"1 + 1 = 2"});
    EXPECT_EQ(Slurp(dir_ / "cut.txt"), "1 + 1 = 2\n");
    EXPECT_EQ(Names(dir_), (Lines{"cut.txt", "cut.txt.lock", "tape.txt", "tape.txt.damaged", "tape.txt.lock"}));
}

TEST_F(TapeStoreTest, AFileTooLargeToReadIsReadFromItsEndAndKeptWhole) {
    const fs::path path = dir_ / "tape.txt";
    std::string big = "\xFF damaged, far before the end\n";
    for (int i = 0; big.size() < (std::size_t{17} << 20); ++i) big += "1234567890 + " + std::to_string(i) + " = x\n";
    const std::string last = "1234567890 + 1 = 1234567891";
    big += last + "\n";
    Put(path, big);
    auto store = Store(path);
    const Tape t = store->Load();
    EXPECT_EQ(t.Entries(), Tape::kKept);
    EXPECT_EQ(t.Lines.back(), last);
    // The whole file as it was is kept beside, the file itself holds the kept entries.
    EXPECT_EQ(fs::file_size(dir_ / "tape.txt.damaged"), big.size());
    EXPECT_EQ(Slurp(path), TapeFileText(t));
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_NE(said_[0].find("tape.txt.damaged"), std::string::npos) << said_[0];
}

#ifndef _WIN32

TEST_F(TapeStoreTest, FileIsPrivateAndStaleScratchGoes) {
    const mode_t old = ::umask(0);
    const fs::path path = dir_ / "tape.txt";
    Put(dir_ / ".tape.txt-999999999-1", "half a trim");  // no such process
    auto store = Store(path);
    store->Load();
    store->Append({"1 + 1 = 2"});
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(dir_ / ".tape.txt-999999999-1"));
}

TEST_F(TapeStoreTest, LinksAndDevicesAtThePathAreOnlyAppendedTo) {
    // A link to /dev/null switches the kept tape off: nothing is read, nothing replaced.
    fs::create_symlink("/dev/null", dir_ / "null.txt");
    auto null = Store(dir_ / "null.txt");
    EXPECT_TRUE(null->Load().Lines.empty());
    null->Append({"1 + 1 = 2"});
    null->Flush();
    Tape t;
    t.Add("x");
    null->Replace(t);
    null->Remove();
    EXPECT_TRUE(fs::is_symlink(dir_ / "null.txt"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A link to a regular file: the file it leads to is trimmed, cleared, emptied; the link stays.
    Put(dir_ / "real.txt", "a\n\xFF\nb\n");
    fs::create_symlink(dir_ / "real.txt", dir_ / "link.txt");
    auto link = Store(dir_ / "link.txt");
    EXPECT_EQ(Of(link->Load()), (Lines{"a", "b"}));
    EXPECT_EQ(Slurp(dir_ / "real.txt"), "a\nb\n");
    link->Append({"c"});
    EXPECT_EQ(Slurp(dir_ / "real.txt"), "a\nb\nc\n");
    link->Remove();
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(Slurp(dir_ / "real.txt"), "");
    // A FIFO with no reader: refused at once, said once, never replaced.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.txt").c_str(), 0600), 0);
    auto fifo = Store(dir_ / "fifo.txt");
    EXPECT_TRUE(fifo->Load().Lines.empty());
    fifo->Append({"1"});
    fifo->Append({"2"});
    fifo->Replace(t);
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.txt"));
    EXPECT_EQ(said_.size(), 2u) << said_.back();  // the link's damaged line, the FIFO once
}

TEST_F(TapeStoreTest, FullDiskKeepsTheFileWholeAndSaysSoOnce) {
    const fs::path folder = dir_ / "small";
    fs::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        fs::path Where;
        ~Unmount() { ::umount2(Where.c_str(), MNT_DETACH); }
    } unmount{folder};
    const fs::path path = folder / "tape.txt";
    Put(path, "1 + 1 = 2\n");
    auto store = Store(path);
    EXPECT_EQ(Of(store->Load()), Lines{"1 + 1 = 2"});
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs(folder.c_str(), &vfs), 0);
    Put(folder / "filler", std::string(vfs.f_bavail * vfs.f_frsize - 100, 'f'));
    // Lines longer than the room left in the file's last page: each append is refused whole,
    // the part that fitted taken back.
    const std::string line(6000, '7');
    for (int i = 0; i < 3; ++i) store->Append({line + " = 7"});
    Tape t;
    t.Add("2 + 2 = 4");
    store->Replace(t);
    store->Flush();
    EXPECT_EQ(Slurp(path), "1 + 1 = 2\n");
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_NE(said_[0].find("no space left"), std::string::npos) << said_[0];
    // With room again the next line goes on where the file ended.
    fs::remove(folder / "filler");
    store->Append({"3 + 3 = 6"});
    EXPECT_EQ(Slurp(path), "1 + 1 = 2\n3 + 3 = 6\n");
}

TEST_F(TapeStoreTest, UnwritableFolderIsSaidOnceAndLosesNothingKept) {
    if (::geteuid() == 0) {
        // Root writes anywhere: a file where the folder should be fails for everyone.
        Put(dir_ / "blocker", "");
    } else {
        fs::create_directory(dir_ / "blocker");
        fs::permissions(dir_ / "blocker", fs::perms::owner_read | fs::perms::owner_exec);
    }
    auto store = Store(dir_ / "blocker" / "sub" / "tape.txt");
    store->Load();
    store->Append({"1"});
    store->Append({"2"});
    store->Flush();
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_NE(said_[0].find("goes on in memory"), std::string::npos) << said_[0];
    fs::permissions(dir_ / "blocker", fs::perms::owner_all, fs::perm_options::add);
}

#endif

}  // namespace
