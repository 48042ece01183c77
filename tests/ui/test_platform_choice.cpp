// SPDX-License-Identifier: GPL-3.0-or-later
// Which platform the window asks Qt for in a Wayland session: XWayland when the session has it,
// unless the user chose, by QT_QPA_PLATFORM or by -platform.
#include <QtTest>
#include <vector>

#include "qt_glue.h"
#include "ui_test_main.h"

using namespace calvorex;

namespace {

// Sets or unsets the variables for one case and restores them afterwards.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            if (value) qputenv(name, value);
            else qunsetenv(name);
        }
    }
    ~Environment() {
        for (const Saved& s : saved_) {
            if (s.Set) qputenv(s.Name, s.Value);
            else qunsetenv(s.Name);
        }
    }

private:
    struct Saved {
        const char* Name;
        bool Set;
        QByteArray Value;
    };
    std::vector<Saved> saved_;
};

}  // namespace

class PlatformChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void xwaylandWhenThereAndNobodyChose_data() {
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("platform");  // QT_QPA_PLATFORM, "-" for unset
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("xwayland");
        const QStringList none;
        QTest::newRow("Wayland session with XWayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("-") << none << true;
        QTest::newRow("no XWayland") << QByteArray("wayland-0") << QByteArray("") << QByteArray("-") << none << false;
        QTest::newRow("an X session") << QByteArray("") << QByteArray(":0") << QByteArray("-") << none << false;
        QTest::newRow("QT_QPA_PLATFORM chose") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland") << none << false;
        QTest::newRow("QT_QPA_PLATFORM set empty") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("") << none << false;
        QTest::newRow("-platform chose") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("-")
                                         << QStringList{"-platform", "wayland"} << false;
        QTest::newRow("--platform= chose") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("-")
                                           << QStringList{"--platform=wayland"} << false;
        QTest::newRow("-platformtheme is no choice") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("-")
                                                     << QStringList{"-platformtheme", "qt6ct"} << true;
    }
    void xwaylandWhenThereAndNobodyChose() {
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, platform);
        QFETCH(QStringList, args);
        QFETCH(bool, xwayland);
        const Environment env{{"WAYLAND_DISPLAY", wayland.constData()},
                              {"DISPLAY", display.constData()},
                              {"QT_QPA_PLATFORM", platform == "-" ? nullptr : platform.constData()}};
        std::vector<QByteArray> held{"calvorex"};
        for (const QString& a : args) held.push_back(a.toLocal8Bit());
        std::vector<const char*> argv;
        for (const QByteArray& a : held) argv.push_back(a.constData());
        QCOMPARE(PreferXWayland(static_cast<int>(argv.size()), argv.data()), xwayland);
    }
};

CALVOREX_UI_TEST_MAIN(PlatformChoiceTest)
#include "test_platform_choice.moc"
