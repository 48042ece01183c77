// The QSettings store against real files in a temporary configuration folder: where the file
// lives, and every way the file or its folder can fail without losing what is on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "qt_settings_store.h"
#include "store_rig.h"

namespace calvorex::test {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// True when this process may write where permission bits forbid it (root).
bool IgnoresPermissions(const QString& folder) {
    return access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

class QtStore : public ::testing::Test {
protected:
    QString Path() const { return m_dir.filePath("cfg/Calvorex.conf"); }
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
        EXPECT_EQ(raw.childGroups(), QStringList());
        EXPECT_EQ(raw.value("RThouSepOn").toString(), "1");
        EXPECT_EQ(raw.value("RIndColor").toString(), "16777215");
        EXPECT_EQ(raw.value("RIndFontColor").toString(), "8388608");
        EXPECT_EQ(raw.value("RMinToTray").toString(), "1");
        EXPECT_EQ(raw.value("RStayOnTop").toString(), "1");
        EXPECT_EQ(raw.value("RLangName").toString(), "English");
        EXPECT_EQ(raw.value("RIndFontSize").toString(), "10");
        EXPECT_EQ(raw.value("RIndFontStyle").toString(), "2");
        EXPECT_EQ(raw.value("RIndFontName").toString(), "MS Sans Serif");
        EXPECT_EQ(raw.childKeys().size(), 9);
    }

    QTemporaryDir m_dir;
    std::vector<std::string> warnings;
};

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
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    QtSettingsStore store;
    if (hadXdg) qputenv("XDG_CONFIG_HOME", saved);
    else qunsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(store.Location(), (folder + "/Calvorex.conf").toStdString());
    Settings s;
    ASSERT_TRUE(LoadStartupSettings(store, s, {}, {}).Opened);
    ExpectDefaultsOnDisk(folder + "/Calvorex.conf");
    EXPECT_TRUE(ReadAll(folder + "/Calvorex.conf").contains("RThouSepOn=1\n"));
    // Nothing else is left in the folder (no probe or temporary file).
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Calvorex.conf"});
}

TEST_F(QtStore, FolderThatCannotBeCreatedLeavesTheStoreClosed) {
    WriteAll(m_dir.filePath("plain"), "not a folder");
    const QString path = m_dir.filePath("plain/cfg/Calvorex.conf");
    QtSettingsStore store(path.toStdString());  // reports on standard error
    Settings s;
    testing::internal::CaptureStderr();
    const StartupReport report = LoadStartupSettings(store, s, {}, {});
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(report.Opened);
    EXPECT_EQ(Describe(s), Describe(Settings{}));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path.toStdString()), std::string::npos) << err;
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
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not writable"), std::string::npos) << warnings[0];
}

TEST_F(QtStore, ReadOnlyFolderOrFileIsNotTouched) {
    const QByteArray content = "[General]\nRLangName=Russian\nRIndFontSize=8\n";
    const QString folder = m_dir.filePath("cfg");
    struct Row {
        const char* Title;
        QFile::Permissions FolderMode, FileMode;
    };
    const QFile::Permissions rwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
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
        const bool bypassed = IgnoresPermissions(folder) && IgnoresPermissions(Path());
        if (!bypassed) {
            auto store = MakeStore(Path());
            Settings s;
            EXPECT_FALSE(Load(*store, s).Opened);
            EXPECT_EQ(Describe(s), Describe(Settings{}));
            EXPECT_EQ(warnings.size(), 1u);
        }
        QFile::setPermissions(folder, rwx);
        EXPECT_EQ(ReadAll(Path()), content);
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
        if (bypassed) GTEST_SKIP() << "permission bits do not bind this user";
    }
}

TEST_F(QtStore, DamagedFileIsKeptBesideAndReplacedByDefaults) {
    struct Row {
        const char* Title;
        QByteArray Bytes;
    };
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
        for (const LoadOutcome o : report.Outcome) EXPECT_EQ(o, LoadOutcome::Defaulted);
        EXPECT_EQ(Describe(s), Describe(DefaultSettings()));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(store->BackupFile(), (Path() + ".damaged").toStdString());
        EXPECT_NE(warnings[0].find(store->BackupFile()), std::string::npos) << warnings[0];
        EXPECT_EQ(ReadAll(Path() + ".damaged"), r.Bytes);
        ExpectDefaultsOnDisk(Path());
    }
}

TEST_F(QtStore, EachDamagedFileGetsABackupOfItsOwn) {
    WriteAll(Path(), "[first\n");
    Settings s;
    Load(*MakeStore(Path()), s);
    WriteAll(Path(), "[second\n");
    auto store = MakeStore(Path());
    Load(*store, s);
    EXPECT_EQ(store->BackupFile(), (Path() + ".damaged-2").toStdString());
    EXPECT_EQ(ReadAll(Path() + ".damaged"), "[first\n");
    EXPECT_EQ(ReadAll(Path() + ".damaged-2"), "[second\n");
}

TEST_F(QtStore, UnreadableFileRunsOnDefaultsAndIsLeftAlone) {
    // A folder where the file should be cannot be read by anyone.
    WriteAll(Path() + "/inside", "keep");
    auto store = MakeStore(Path());
    Settings s;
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
    EXPECT_EQ(QDir(m_dir.filePath("cfg")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Calvorex.conf"});
}

TEST_F(QtStore, FileWithoutReadPermissionIsLeftAlone) {
    const QByteArray content = "[General]\nRIndFontSize=8\n";
    WriteAll(Path(), content);
    QFile::setPermissions(Path(), QFile::WriteOwner);
    if (QFile f(Path()); f.open(QIODevice::ReadOnly)) {
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
        GTEST_SKIP() << "permission bits do not bind this user";
    }
    auto store = MakeStore(Path());
    Settings s;
    ASSERT_TRUE(Load(*store, s).Opened);
    EXPECT_EQ(Describe(s), Describe(DefaultSettings()));
    EXPECT_EQ(warnings.size(), 1u);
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
    EXPECT_EQ(s.IndFontSize, 10);
    EXPECT_EQ(s.LangName, "Russian");

    QSettings raw(m_dir.filePath("cfg/copy.conf"), QSettings::IniFormat);
    QFile::copy(Path(), m_dir.filePath("cfg/copy.conf"));
    QSettings disk(m_dir.filePath("cfg/copy.conf"), QSettings::IniFormat);
    EXPECT_EQ(disk.value("RIndFontSize").toString(), "10");
    EXPECT_EQ(disk.value("RLangName").toString(), "Russian");
    EXPECT_EQ(disk.value("Other").toString(), "keep me");
    EXPECT_EQ(disk.value("Window/width").toString(), "300");
    EXPECT_EQ(disk.value("Window/names").toStringList(), (QStringList{"a", "b"}));
    EXPECT_EQ(disk.childKeys().size(), 10);
}

TEST_F(QtStore, HandEditedFileIsReadAsWritten) {
    struct Row {
        const char* Title;
        QByteArray Line;
        std::string Name, Value;
    };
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
        for (int run = 0; run < 2; ++run) {  // the rewritten file reads the same
            auto store = MakeStore(Path());
            Settings s;
            ASSERT_TRUE(Load(*store, s).Opened);
            EXPECT_EQ(store->ReadString(r.Name), r.Value);
        }
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(QtStore, FailedWriteIsReportedOnceAndNeverCrashes) {
    auto store = MakeStore(Path());
    Settings s;
    ASSERT_TRUE(Load(*store, s).Opened);
    ASSERT_TRUE(warnings.empty());
    // The file's place taken by a folder: the atomic replace fails even for root.
    const QByteArray before = ReadAll(Path());
    QFile::rename(Path(), Path() + ".aside");
    QDir().mkpath(Path());

    EXPECT_FALSE(store->WriteInteger("RIndFontSize", 8));
    EXPECT_FALSE(store->WriteString("RLangName", "Russian"));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(QFileInfo(Path()).isDir());
    EXPECT_EQ(ReadAll(Path() + ".aside"), before);
}

}  // namespace
}  // namespace calvorex::test
