// SPDX-License-Identifier: GPL-3.0-or-later
// The real settings file store on a file holding arbitrary bytes: it always opens, keeps a copy
// of a damaged file, leaves a file that reads cleanly, and the next run reads the same settings
// without a word. Where the file reads cleanly at once, QSettings reads the nine values as the
// store does.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

#include "SetParameters.h"
#include "fuzz_check.h"
#include "settings_shown.h"
#include "qt_settings_store.h"
#include "settings_text.h"

namespace {

using namespace calvorex;

// An unreadable file gives the same empty string as an empty one. It is opened without text
// translation, so the comparisons below are byte for byte.
std::string ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// A folder in memory when there is one: every save syncs.
QString Scratch() {
    // Static, so one folder serves the whole process and each run makes its own subfolder in it;
    // it is removed when the process exits normally.
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/calvorex-fuzz-XXXXXX")
                                                        : QDir::tempPath() + "/calvorex-fuzz-XXXXXX");
    return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int serial = 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString folder = Scratch() + "/run" + QString::number(++serial);
    QDir().mkpath(folder);
    const QString path = folder + "/Calvorex.conf";
    {
        // The inner block closes the file, which flushes the bytes before anything else reads the
        // path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const ParsedSettingsText before = ParseSettingsText(bytes);
    const bool damaged = !before.Unusable.empty() || !before.Problems.empty();

    // Where the bytes read cleanly, QSettings must read the nine values as the store will.
    if (!damaged) {
        // QSettings works on a copy, so nothing it does can alter the file the store is about to
        // open.
        QFile::copy(path, folder + "/peek.conf");
        QSettings raw(folder + "/peek.conf", QSettings::IniFormat);
        for (const SettingInfo& info : SettingTable) {
            const QString key = QString::fromUtf8(info.Name.data(), static_cast<qsizetype>(info.Name.size()));
            const auto it = before.Values.find(info.Name);
            FUZZ_CHECK(raw.contains(key) == (it != before.Values.end()), std::string(info.Name) + " in " + fuzz::Shown(bytes));
            if (it == before.Values.end()) continue;
            const QVariant v = raw.value(key);
            const std::string* ours = std::get_if<std::string>(&it->second);
            // QSettings splits an unquoted value at its commas into a list: Arial, Bold comes back
            // as two items, and joining them with ", " must give the parser's text.
            if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QStringList) {
                const std::string theirs = v.typeId() == QMetaType::QString ? v.toString().toStdString()
                                                                             : v.toStringList().join(", ").toStdString();
                FUZZ_CHECK(ours && *ours == theirs, std::string(info.Name) + ": QSettings reads " + fuzz::Shown(theirs) +
                                                         " in " + fuzz::Shown(bytes));
            } else {
                // ours is null when the parser holds something other than a string, which must be
                // so wherever QSettings finds no text.
                FUZZ_CHECK(!ours, std::string(info.Name) + ": QSettings reads no text in " + fuzz::Shown(bytes));
            }
        }
        QFile::remove(folder + "/peek.conf");
    }

    std::vector<std::string> warnings;
    const auto warn = [&](std::string_view line) { warnings.emplace_back(line); };
    Settings s;
    {
        // The store lives in its own block so that it is destroyed, and done with the file, before
        // the file is read back.
        QtSettingsStore store(path.toStdString(), warn);
        const StartupReport report = LoadStartupSettings(store, s, {}, warn);
        FUZZ_CHECK(report.Opened && store.CanKeep(), fuzz::Shown(bytes));
        // A backup must exist exactly when the input was damaged.
        FUZZ_CHECK(store.BackupFile().empty() == !damaged, fuzz::Shown(bytes));
        if (damaged) FUZZ_CHECK(ReadAll(QString::fromStdString(store.BackupFile())) == bytes, fuzz::Shown(bytes));
    }
    const std::string after = ReadAll(path);
    const ParsedSettingsText clean = ParseSettingsText(after);
    FUZZ_CHECK(clean.Unusable.empty() && clean.Problems.empty(), fuzz::Shown(bytes) + " left " + fuzz::Shown(after));

    Settings t;
    std::vector<std::string> more;
    {
        // A second store on the same path plays the next run. Its own messages and those of the
        // load both land in more, so either kind fails the check.
        QtSettingsStore store(path.toStdString(), [&](std::string_view line) { more.emplace_back(line); });
        LoadStartupSettings(store, t, {}, [&](std::string_view line) { more.emplace_back(line); });
    }
    FUZZ_CHECK(more.empty(), fuzz::Shown(bytes) + ": " + (more.empty() ? std::string() : more[0]));
    FUZZ_CHECK(fuzz::ShownSettings(s) == fuzz::ShownSettings(t),
               fuzz::ShownSettings(s) + " then " + fuzz::ShownSettings(t));
    // Equal settings are not enough: the second run must not change a byte of the file either.
    FUZZ_CHECK(ReadAll(path) == after, fuzz::Shown(after) + " rewritten");
    // The scratch folder may be in memory and outlives the run, so leftovers would pile up there.
    QDir(folder).removeRecursively();
    return 0;
}
