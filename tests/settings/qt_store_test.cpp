// SPDX-License-Identifier: GPL-3.0-or-later
// The QSettings store against real files in a temporary configuration folder: where the file
// lives, and every way the file or its folder can fail without losing what is on disk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "qt_settings_store.h"
#include "store_rig.h"

namespace calvorex::test {
namespace {

// A file that is missing or cannot be opened gives empty bytes, so a caller has to compare with
// non-empty content to prove that the file is there.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    // Creates the parent folders too, so tests can name nested paths directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed assertion leaves this helper but not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// True when this process may write where permission bits forbid it (root).
bool IgnoresPermissions(const QString& folder) {
    // Asks the system instead of looking at the mode bits, because root passes this check whatever
    // the bits say.
    return access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// Gives each test its own temporary folder and one list of warnings. Messages from the store and
// from the startup load land in the same list, so a count of one covers both.
class QtStore : public ::testing::Test {
protected:
    QString Path() const { return m_dir.filePath("cfg/Calvorex.conf"); }
    // The callback holds a pointer to the fixture, so a store must not outlive the test object.
    // The tests keep their stores in locals.
    std::unique_ptr<QtSettingsStore> MakeStore(const QString& path) {
        return std::make_unique<QtSettingsStore>(path.toStdString(),
                                                 [this](std::string_view line) { warnings.emplace_back(line); });
    }
    StartupReport Load(QtSettingsStore& store, Settings& s) {
        return LoadStartupSettings(store, s, {}, [this](std::string_view line) { warnings.emplace_back(line); });
    }
    // The nine defaults as QSettings reads them back from the file.
    void ExpectDefaultsOnDisk(const QString& path) {
        QSettings raw(path, QSettings::IniFormat);
        // Keys of the [General] section count as top level in QSettings, so a correct file shows
        // no groups.
        EXPECT_EQ(raw.childGroups(), QStringList());
        // The INI format carries no types, so numbers are compared as text. 16777215 is 0xFFFFFF
        // and 8388608 is 0x800000.
        EXPECT_EQ(raw.value("RThouSepOn").toString(), "1");
        EXPECT_EQ(raw.value("RIndColor").toString(), "16777215");
        EXPECT_EQ(raw.value("RIndFontColor").toString(), "8388608");
        EXPECT_EQ(raw.value("RMinToTray").toString(), "1");
        EXPECT_EQ(raw.value("RStayOnTop").toString(), "1");
        EXPECT_EQ(raw.value("RLangName").toString(), "English");
        EXPECT_EQ(raw.value("RIndFontSize").toString(), "10");
        EXPECT_EQ(raw.value("RIndFontStyle").toString(), "2");
        EXPECT_EQ(raw.value("RIndFontName").toString(), "MS Sans Serif");
        // Catches a tenth key that the lookups above would not notice.
        EXPECT_EQ(raw.childKeys().size(), 9);
    }

    QTemporaryDir m_dir;
    std::vector<std::string> warnings;
};

// An empty or relative first argument is passed over in favour of .config under the second. A
// trailing slash is not doubled, and the root folder gives a path with one slash.
TEST(UserSettingsFile, XdgConfigHomeWhenAbsoluteElseHomeConfig) {
    struct Row {
        const char* Xdg;
        const char* Home;
        const char* Path;
    };
    const Row rows[] = {
        {"/x/cfg", "/home/u", "/x/cfg/Calvorex.conf"},
        {"/x/cfg/", "/home/u", "/x/cfg/Calvorex.conf"},
        {"", "/home/u", "/home/u/.config/Calvorex.conf"},
        {"relative/cfg", "/home/u", "/home/u/.config/Calvorex.conf"},
        {"", "/home/u/", "/home/u/.config/Calvorex.conf"},
        {"/", "/home/u", "/Calvorex.conf"},
    };
    for (const Row& r : rows) EXPECT_EQ(UserSettingsFile(r.Xdg, r.Home), r.Path) << r.Xdg << " | " << r.Home;
}

TEST_F(QtStore, PerUserFileHoldsTheNineAtTopLevel) {
    const QString folder = m_dir.filePath("new/config");  // does not exist yet
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // qgetenv returns empty bytes both for an unset and for an empty variable, so this flag is
    // needed to put back the right one of the two.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    // The variable is restored right after this line, so the store has to settle its path in the
    // constructor. Restoring before the first assertion also keeps a failure from leaking the
    // changed variable into other tests.
    QtSettingsStore store;
    if (hadXdg) qputenv("XDG_CONFIG_HOME", saved);
    else qunsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(store.Location(), (folder + "/Calvorex.conf").toStdString());
    Settings s;
    ASSERT_TRUE(LoadStartupSettings(store, s, {}, {}).Opened);
    ExpectDefaultsOnDisk(folder + "/Calvorex.conf");
    // Checks the raw bytes as well, since QSettings would also accept a quoted value.
    EXPECT_TRUE(ReadAll(folder + "/Calvorex.conf").contains("RThouSepOn=1\n"));
    // Nothing else is left in the folder (no probe or temporary file).
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Calvorex.conf"});
}

// The registry's code path, on QSettings' native format. On Windows QSettings writes an int
// variant as REG_DWORD and a QString as REG_SZ (a bool would become the REG_SZ "true", a text
// with a NUL REG_BINARY), so the variants the store hands over say the registry types. A second
// QSettings on the same location shares them within the process.
TEST_F(QtStore, RegistryValuesAreDwordsAndStrings) {
    const QString path = m_dir.filePath("native/Calvorex");
    QtSettingsStore store(QtSettingsStore::NativeKey{path.toStdString()},
                          [this](std::string_view line) { warnings.emplace_back(line); });
    Settings s;
    ASSERT_TRUE(Load(store, s).Opened);
    // One integer and one text are changed after the load, so the table below covers values
    // written as defaults and values written singly.
    s.ThouSepOn = false;
    s.LangName = "Russian";
    ASSERT_TRUE(WriteValue(store, s, SettingId::ThouSepOn));
    ASSERT_TRUE(WriteValue(store, s, SettingId::LangName));

    // Maps a variant to the registry type it would get. Text with a NUL or a leading @ is not
    // counted as a plain string, because QSettings encodes it specially; the fallback names the
    // actual type for the failure message.
    const auto registryType = [](const QVariant& v) -> std::string {
        if (v.typeId() == QMetaType::Int) return "REG_DWORD";
        if (v.typeId() == QMetaType::QString && !v.toString().contains(QChar(0)) && !v.toString().startsWith('@'))
            return "REG_SZ";
        return std::string("other: ") + v.typeName();
    };
    const struct {
        const char* Name;
        const char* Type;
        QVariant Value;
    } rows[] = {
        {"RThouSepOn", "REG_DWORD", 0},
        {"RIndColor", "REG_DWORD", 0x00FFFFFF},
        {"RIndFontColor", "REG_DWORD", 0x00800000},
        {"RMinToTray", "REG_DWORD", 1},
        {"RStayOnTop", "REG_DWORD", 1},
        {"RLangName", "REG_SZ", "Russian"},
        {"RIndFontSize", "REG_DWORD", 10},
        {"RIndFontStyle", "REG_DWORD", 2},
        {"RIndFontName", "REG_SZ", "MS Sans Serif"},
    };
    // Path and format must match those of the store for the two to share values. Only then do
    // integers keep their type; parsed from a text file they would come back as strings.
    QSettings native(path, QSettings::NativeFormat);
    EXPECT_EQ(native.childKeys().size(), 9);
    EXPECT_EQ(native.childGroups(), QStringList());
    for (const auto& row : rows) {
        const QVariant v = native.value(row.Name);
        EXPECT_EQ(registryType(v), row.Type) << row.Name;
        EXPECT_EQ(v, row.Value) << row.Name;
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(QtStore, FolderThatCannotBeCreatedLeavesTheStoreClosed) {
    // A plain file where a parent folder is needed makes creating the folder fail for root too.
    WriteAll(m_dir.filePath("plain"), "not a folder");
    const QString path = m_dir.filePath("plain/cfg/Calvorex.conf");
    QtSettingsStore store(path.toStdString());  // reports on standard error
    Settings s;
    // Capturing starts after the constructor, so the single line counted below comes from the
    // load.
    testing::internal::CaptureStderr();
    const StartupReport report = LoadStartupSettings(store, s, {}, {});
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(report.Opened);
    // The comparison is with a freshly built Settings: a failed open leaves the caller's object as
    // it was.
    EXPECT_EQ(Describe(s), Describe(Settings{}));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path.toStdString()), std::string::npos) << err;
    // A closed store refuses writes, unlike a read-only one, which accepts them for the run.
    EXPECT_FALSE(store.WriteInteger("RIndFontSize", 9));
    EXPECT_EQ(ReadAll(m_dir.filePath("plain")), "not a folder");
}

TEST_F(QtStore, UnwritableFolderLeavesTheStoreClosed) {
    // /proc refuses new files even to root.
    if (!QFileInfo(QStringLiteral("/proc")).isDir()) GTEST_SKIP() << "no /proc";
    auto store = MakeStore(QStringLiteral("/proc/Calvorex.conf"));
    Settings s;
    EXPECT_FALSE(Load(*store, s).Opened);
    EXPECT_EQ(Describe(s), Describe(Settings{}));
    // One message in all, although the failed open affects every setting.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not writable"), std::string::npos) << warnings[0];
}

TEST_F(QtStore, ReadOnlyFolderOrFileIsReadAndNeverWritten) {
    const QByteArray content = "[General]\nRLangName=Russian\nRIndFontSize=8\n";
    const QString folder = m_dir.filePath("cfg");
    struct Row {
        const char* Title;
        QFile::Permissions FolderMode, FileMode;
    };
    const QFile::Permissions rwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The two rows differ in what blocks the save. Replacing a file needs write permission on its
    // folder, not on the file, so the second row shows that the file's own mode is respected
    // although a replacement would succeed.
    const Row rows[] = {
        {"read-only folder", QFile::ReadOwner | QFile::ExeOwner, QFile::ReadOwner | QFile::WriteOwner},
        {"read-only file", rwx, QFile::ReadOwner},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Title);
        warnings.clear();
        WriteAll(Path(), content);
        QFile::setPermissions(Path(), r.FileMode);
        QFile::setPermissions(folder, r.FolderMode);
        // Both must be writable for the row to be pointless. An ordinary user lacks the folder in
        // the first row and the file in the second, so the checks run; root has both.
        const bool bypassed = IgnoresPermissions(folder) && IgnoresPermissions(Path());
        if (!bypassed) {
            auto store = MakeStore(Path());
            Settings s;
            EXPECT_TRUE(Load(*store, s).Opened);
            EXPECT_EQ(s.LangName, "Russian");
            EXPECT_EQ(s.IndFontSize, 8);
            EXPECT_FALSE(store->CanKeep());
            EXPECT_TRUE(store->WriteInteger("RIndFontSize", 9));  // for the run
            EXPECT_EQ(store->ReadInteger("RIndFontSize"), 9);
            // Still one after the defaults of the load and the extra write, so later writes do not
            // repeat the message.
            EXPECT_EQ(warnings.size(), 1u);
        }
        // Write access has to return before the next row writes its file and before the temporary
        // folder is removed.
        QFile::setPermissions(folder, rwx);
        EXPECT_EQ(ReadAll(Path()), content);
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
        // Skipping comes last so that the permissions are already restored.
        if (bypassed) GTEST_SKIP() << "permission bits do not bind this user";
    }
}

// A small tmpfs of the test's own; nullopt where this process may not mount one.
class TmpfsMount {
public:
    explicit TmpfsMount(const QString& where, const char* options) : m_where(QFile::encodeName(where)) {
        // A mount needs an existing folder to sit on.
        QDir().mkpath(where);
        m_mounted = ::mount("tmpfs", m_where.constData(), "tmpfs", 0, options) == 0;
    }
    ~TmpfsMount() {
        // Detaching works even while a file on the mount is still open, and it frees the folder
        // for the fixture to delete.
        if (m_mounted) ::umount2(m_where.constData(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    bool MakeReadOnly() {
        // A read-only mount binds root as well, which mode bits do not.
        return ::mount("tmpfs", m_where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray m_where;
    bool m_mounted = false;
};

TEST_F(QtStore, ReadOnlyMountIsReadAndNeverWritten) {
    const QString folder = m_dir.filePath("ro");
    TmpfsMount mount(folder, "size=64k");
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const QByteArray content = "[General]\nRLangName=Russian\nRIndFontSize=8\n";
    // The file has to be written before the remount; afterwards nothing can be created here.
    WriteAll(folder + "/Calvorex.conf", content);
    ASSERT_TRUE(mount.MakeReadOnly());

    auto store = MakeStore(folder + "/Calvorex.conf");
    Settings s;
    const StartupReport report = Load(*store, s);
    // Opened and CanKeep are separate answers: the values were read, but changes will not outlast
    // the run.
    EXPECT_TRUE(report.Opened);
    EXPECT_EQ(s.LangName, "Russian");
    EXPECT_EQ(s.IndFontSize, 8);
    EXPECT_EQ(report.Outcome[0], LoadOutcome::Defaulted);  // written for the run only
    EXPECT_FALSE(store->CanKeep());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("read-only"), std::string::npos) << warnings[0];
    EXPECT_EQ(ReadAll(folder + "/Calvorex.conf"), content);
}

TEST_F(QtStore, FullDiskIsNamedAndTheFileKeepsItsOldValues) {
    const QString folder = m_dir.filePath("full");
    // Room enough for the first save, yet small enough to fill with a few blocks.
    TmpfsMount mount(folder, "size=32k");
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString path = folder + "/Calvorex.conf";
    auto store = MakeStore(path);
    Settings s;
    ASSERT_TRUE(Load(*store, s).Opened);
    const QByteArray before = ReadAll(path);
    // ReadAll also returns empty for a missing file, so without this the later comparison could
    // pass with nothing on disk.
    ASSERT_FALSE(before.isEmpty());
    {
        // Take every free block.
        QFile filler(folder + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // write may only fill QFile's buffer. The flush passes the block to the file system, where
        // the lack of space shows, so the loop ends on either failure.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // A full disk is not noticed until a save is attempted.
    EXPECT_TRUE(store->CanKeep());
    {
        SettingsBatch batch(*store);
        store->WriteString("RLangName", "Russian");
        // 8000 bytes do not fit in one 4096-byte block, so the new file needs space that the
        // filler has taken.
        store->WriteString("RIndFontName", std::string(8000, 'f'));
        // The failure surfaces at the commit, where the whole batch is written.
        EXPECT_FALSE(batch.Commit());
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no space left on the device"), std::string::npos) << warnings[0];
    // The cause has to be the right one: a full disk must not be reported as a permission problem.
    EXPECT_EQ(warnings[0].find("access denied"), std::string::npos) << warnings[0];
    EXPECT_FALSE(store->CanKeep());
    EXPECT_EQ(store->ReadString("RLangName"), "Russian");  // the run goes on with it
    EXPECT_EQ(ReadAll(path), before);
    // The failed save must also clear away its scratch file, or it would show up in this list.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Calvorex.conf", "filler"}));

    // Once there is room the next save keeps the values the failed one could not.
    QFile::remove(folder + "/filler");
    // Only the size is written now, yet the language and the font name from the failed batch must
    // reach the disk with it. The second store below proves that by loading all three.
    EXPECT_TRUE(store->WriteInteger("RIndFontSize", 9));
    EXPECT_TRUE(store->CanKeep());
    Settings t;
    auto next = MakeStore(path);
    Load(*next, t);
    EXPECT_EQ(t.LangName, "Russian");
    EXPECT_EQ(t.IndFontName, std::string(8000, 'f'));
    EXPECT_EQ(t.IndFontSize, 9);
    // The successful save adds no message, so the count still stands at the one from the full
    // disk.
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(QtStore, FormatDamageIsKeptBesideAndTheReadableValuesStay) {
    struct Row {
        const char* Title;
        QByteArray Bytes;
        const char* Named;
    };
    const Row rows[] = {
        {"byte-order mark, CRLF", "\xEF\xBB\xBF[General]\r\nRLangName=Russian\r\nRIndFontSize=8\r\n",
         "byte-order mark"},
        {"a line without =", "[General]\nRLangName=Russian\nremember to change the font\nRIndFontSize=8\n",
         "line 3 has no"},
        {"a stray quote", "[General]\nRIndFontName=Ari\"al\nRLangName=Russian\nRIndFontSize=8\n", "line 2 has a quote"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Title);
        warnings.clear();
        // Removes the backup of the previous row; otherwise this one would be stored under the
        // next free name.
        QDir(m_dir.filePath("cfg")).removeRecursively();
        WriteAll(Path(), r.Bytes);
        auto store = MakeStore(Path());
        Settings s;
        ASSERT_TRUE(Load(*store, s).Opened);
        EXPECT_EQ(s.LangName, "Russian");
        EXPECT_EQ(s.IndFontSize, 8);
        // The default in all three rows: two files do not set the name, and in the third the line
        // with the quote is dropped.
        EXPECT_EQ(s.IndFontName, "MS Sans Serif");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(r.Named), std::string::npos) << warnings[0];
        // The backup holds the original bytes, including the lines that could not be read.
        EXPECT_EQ(ReadAll(Path() + ".damaged"), r.Bytes);

        // Saving works and says so: no "cannot save" for a save that happened.
        EXPECT_TRUE(store->CanKeep());
        EXPECT_TRUE(store->WriteInteger("RIndFontStyle", 3));
        EXPECT_EQ(warnings.size(), 1u);

        // The file was rewritten clean: the next run reads it without a word or a new copy.
        auto next = MakeStore(Path());
        Settings t;
        Load(*next, t);
        EXPECT_EQ(t.LangName, "Russian");
        EXPECT_EQ(t.IndFontStyle, 3);
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(Path() + ".damaged-2"));
        QSettings raw(Path(), QSettings::IniFormat);
        EXPECT_EQ(raw.value("RIndFontSize").toString(), "8");
        // QSettings itself finds nothing to object to in the rewritten file.
        EXPECT_EQ(raw.status(), QSettings::NoError);
    }
}

TEST_F(QtStore, ABatchReplacesTheFileOnceWithEveryValue) {
    auto store = MakeStore(Path());
    Settings s;
    ASSERT_TRUE(Load(*store, s).Opened);
    const QByteArray before = ReadAll(Path());
    struct stat was {};
    // The inode number identifies the file behind the name, so comparing it later tells a
    // replacement from a rewrite in place.
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &was), 0);
    store->BeginBatch();
    store->BeginBatch();  // nested: the outer commit keeps
    // Inside a batch true means that the value was taken, not that it has reached the disk.
    EXPECT_TRUE(store->WriteInteger("RThouSepOn", 0));
    EXPECT_TRUE(store->WriteInteger("RMinToTray", 0));
    // The inner commit only closes its own level, and the write after it still belongs to the
    // outer batch.
    EXPECT_TRUE(store->CommitBatch());
    EXPECT_TRUE(store->WriteInteger("RStayOnTop", 0));
    EXPECT_EQ(store->ReadInteger("RStayOnTop"), 0);
    EXPECT_EQ(ReadAll(Path()), before);  // nothing on disk yet
    EXPECT_TRUE(store->CommitBatch());
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &now), 0);
    EXPECT_NE(now.st_ino, was.st_ino);  // a new file took the old one's place
    // QSettings objects on one path share values within a process, so a copy under another name
    // shows what is really in the file.
    QFile::copy(Path(), m_dir.filePath("peek.conf"));
    QSettings raw(m_dir.filePath("peek.conf"), QSettings::IniFormat);
    EXPECT_EQ(raw.value("RThouSepOn").toString(), "0");
    EXPECT_EQ(raw.value("RMinToTray").toString(), "0");
    EXPECT_EQ(raw.value("RStayOnTop").toString(), "0");
}

TEST_F(QtStore, AKillDuringASaveLeavesAllOldOrAllNewValues) {
    // A child saves batches of three values that agree with each other; each is killed at a
    // random moment, and the file must always read as one whole batch.
    {
        auto store = MakeStore(Path());
        Settings s;
        ASSERT_TRUE(Load(*store, s).Opened);
    }
    std::mt19937 random(12345);
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            QtSettingsStore store(Path().toStdString(), {});
            store.Open();
            for (int round = 1;; ++round) {
                const std::string big(static_cast<std::size_t>(round % 7) * 3000, 'x');
                SettingsBatch batch(store);
                store.WriteInteger("RIndFontSize", round);
                store.WriteString("RIndFontName", std::to_string(round) + big);
                store.WriteInteger("RIndFontStyle", round);
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + random() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        auto store = MakeStore(Path());
        Settings s;
        ASSERT_TRUE(Load(*store, s).Opened);
        SCOPED_TRACE(kill);
        EXPECT_EQ(s.IndFontStyle, s.IndFontSize);
        EXPECT_EQ(s.IndFontName.substr(0, s.IndFontName.find('x')), std::to_string(s.IndFontSize));
    }
    EXPECT_TRUE(warnings.empty());
    // The scratch files of killed saves, and of a kill during the open's write probe, were
    // removed by the next start: nothing is left beside the file.
    EXPECT_EQ(QDir(m_dir.filePath("cfg")).entryList(QDir::Files | QDir::Hidden), QStringList{"Calvorex.conf"});
}

TEST_F(QtStore, DamagedFileIsKeptBesideAndReplacedByDefaults) {
    struct Row {
        const char* Title;
        QByteArray Bytes;
    };
    // Each of these makes the file as a whole unusable: an unclosed section header, nothing but
    // NULs, a tail of NULs and invalid UTF-8. The third passes its length because a plain C string
    // would end at the first NUL.
    const Row rows[] = {
        {"format error", "[General\nRIndFontSize=8\n"},
        {"all NUL", QByteArray(64, '\0')},
        {"cut short", QByteArray("[General]\nRThouSepOn=0\nRIndColor=255\0\0\0\0\0\0", 43)},
        {"not UTF-8", "[General]\nRLangName=\xff\xfe\x80\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Title);
        warnings.clear();
        QDir(m_dir.filePath("cfg")).removeRecursively();
        WriteAll(Path(), r.Bytes);
        auto store = MakeStore(Path());
        Settings s;
        const StartupReport report = Load(*store, s);

        ASSERT_TRUE(report.Opened);
        // Nothing is salvaged here, not even RThouSepOn=0, which stands intact in the file that
        // was cut short.
        for (const LoadOutcome o : report.Outcome) EXPECT_EQ(o, LoadOutcome::Defaulted);
        EXPECT_EQ(Describe(s), Describe(DefaultSettings()));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(store->BackupFile(), (Path() + ".damaged").toStdString());
        // The message has to tell the user where the old file went.
        EXPECT_NE(warnings[0].find(store->BackupFile()), std::string::npos) << warnings[0];
        EXPECT_EQ(ReadAll(Path() + ".damaged"), r.Bytes);
        ExpectDefaultsOnDisk(Path());
    }
}

TEST_F(QtStore, EachDamagedFileGetsABackupOfItsOwn) {
    WriteAll(Path(), "[first\n");
    Settings s;
    // The temporary store is destroyed at the end of this statement, before the file is
    // overwritten with the second damage.
    Load(*MakeStore(Path()), s);
    WriteAll(Path(), "[second\n");
    auto store = MakeStore(Path());
    Load(*store, s);
    // The first backup occupies the plain name, so the second gets a number and neither is lost.
    EXPECT_EQ(store->BackupFile(), (Path() + ".damaged-2").toStdString());
    EXPECT_EQ(ReadAll(Path() + ".damaged"), "[first\n");
    EXPECT_EQ(ReadAll(Path() + ".damaged-2"), "[second\n");
}

TEST_F(QtStore, UnreadableFileRunsOnDefaultsAndIsLeftAlone) {
    // A folder where the file should be cannot be read by anyone.
    WriteAll(Path() + "/inside", "keep");
    auto store = MakeStore(Path());
    Settings s;
    // Opens all the same, on defaults held in memory. A parent folder that cannot be created
    // leaves the store closed instead.
    ASSERT_TRUE(Load(*store, s).Opened);
    EXPECT_TRUE(store->InMemoryOnly());
    EXPECT_EQ(Describe(s), Describe(DefaultSettings()));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(Path().toStdString()), std::string::npos);

    // The run keeps its changes in memory; nothing reaches the disk.
    EXPECT_TRUE(store->WriteInteger("RIndFontSize", 8));
    EXPECT_EQ(store->ReadInteger("RIndFontSize"), 8);
    EXPECT_TRUE(QFileInfo(Path()).isDir());
    EXPECT_EQ(ReadAll(Path() + "/inside"), "keep");
    // Neither a backup nor a scratch file may appear beside something that could not be read.
    EXPECT_EQ(QDir(m_dir.filePath("cfg")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Calvorex.conf"});
}

TEST_F(QtStore, FileWithoutReadPermissionIsLeftAlone) {
    const QByteArray content = "[General]\nRIndFontSize=8\n";
    WriteAll(Path(), content);
    // The file can still be written, so a store that saved its defaults would destroy content it
    // had not been able to read.
    QFile::setPermissions(Path(), QFile::WriteOwner);
    // Trying to open the file is the test for root. The permissions go back before the skip.
    if (QFile f(Path()); f.open(QIODevice::ReadOnly)) {
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
        GTEST_SKIP() << "permission bits do not bind this user";
    }
    auto store = MakeStore(Path());
    Settings s;
    ASSERT_TRUE(Load(*store, s).Opened);
    EXPECT_EQ(Describe(s), Describe(DefaultSettings()));
    EXPECT_EQ(warnings.size(), 1u);
    // Reading must be allowed again, or the comparison below would see empty bytes.
    QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadAll(Path()), content);
}

TEST_F(QtStore, ReplacingOneValueKeepsEverythingElseInTheFile) {
    WriteAll(Path(),
             "[General]\nRIndFontSize=abc\nRLangName=Russian\nOther=keep me\n"
             "[Window]\nwidth=300\nnames=a, b\n");
    auto store = MakeStore(Path());
    Settings s;
    ASSERT_TRUE(Load(*store, s).Opened);
    // abc is no number, so the default 10 takes its place and is written back. This is damage to
    // one value, not to the file.
    EXPECT_EQ(s.IndFontSize, 10);
    EXPECT_EQ(s.LangName, "Russian");

    QSettings raw(m_dir.filePath("cfg/copy.conf"), QSettings::IniFormat);
    QFile::copy(Path(), m_dir.filePath("cfg/copy.conf"));
    QSettings disk(m_dir.filePath("cfg/copy.conf"), QSettings::IniFormat);
    EXPECT_EQ(disk.value("RIndFontSize").toString(), "10");
    EXPECT_EQ(disk.value("RLangName").toString(), "Russian");
    EXPECT_EQ(disk.value("Other").toString(), "keep me");
    EXPECT_EQ(disk.value("Window/width").toString(), "300");
    // The list must survive the rewrite as a list and not turn into one quoted text.
    EXPECT_EQ(disk.value("Window/names").toStringList(), (QStringList{"a", "b"}));
    // The nine settings and Other. The keys under Window belong to a group and are not counted.
    EXPECT_EQ(disk.childKeys().size(), 10);
}

TEST_F(QtStore, HandEditedFileIsReadAsWritten) {
    struct Row {
        const char* Title;
        QByteArray Line;
        std::string Name, Value;
    };
    // Forms a person may type by hand. QSettings alone would return the name with the comma as a
    // list, so the store has to give it back as one text.
    const Row rows[] = {
        {"no section header", "RIndFontName=Courier New\n", "RIndFontName", "Courier New"},
        {"comma in the name", "[General]\nRIndFontName=Arial, Bold\n", "RIndFontName", "Arial, Bold"},
        {"spaces around =", "[General]\nRIndFontSize = 8\n", "RIndFontSize", "8"},
        {"quoted", "[General]\nRLangName=\"Russian\"\n", "RLangName", "Russian"},
        {"Cyrillic", "[General]\nRIndFontName=Шрифт\n", "RIndFontName", "Шрифт"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Title);
        QDir(m_dir.filePath("cfg")).removeRecursively();
        WriteAll(Path(), r.Line);
        // The first run adds the missing defaults and so rewrites the file; the second checks that
        // the value survived in the form the store wrote.
        for (int run = 0; run < 2; ++run) {  // the rewritten file reads the same
            auto store = MakeStore(Path());
            Settings s;
            ASSERT_TRUE(Load(*store, s).Opened);
            EXPECT_EQ(store->ReadString(r.Name), r.Value);
        }
    }
    // None of these forms counts as damage.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(QtStore, FailedWriteIsReportedOnceAndNeverCrashes) {
    auto store = MakeStore(Path());
    Settings s;
    ASSERT_TRUE(Load(*store, s).Opened);
    ASSERT_TRUE(warnings.empty());
    // The file's place taken by a folder: the atomic replace fails even for root.
    const QByteArray before = ReadAll(Path());
    // Moved aside instead of deleted, so the end of the test can check that its content was not
    // touched.
    QFile::rename(Path(), Path() + ".aside");
    QDir().mkpath(Path());

    EXPECT_FALSE(store->WriteInteger("RIndFontSize", 8));
    // A second failure for the same reason still returns false but adds no second message.
    EXPECT_FALSE(store->WriteString("RLangName", "Russian"));
    EXPECT_EQ(warnings.size(), 1u);
    // The failed replace must not remove the folder to make room for the file.
    EXPECT_TRUE(QFileInfo(Path()).isDir());
    EXPECT_EQ(ReadAll(Path() + ".aside"), before);
}

}  // namespace
}  // namespace calvorex::test
