// SPDX-License-Identifier: GPL-3.0-or-later
// Calvorex: the desktop calculator.
#include <QApplication>
#include <QCommandLineParser>

#include "Hints.h"
#include "Unit1.h"
#include "qt_glue.h"
#include "qt_settings_store.h"

int main(int argc, char** argv) {
    QApplication::setApplicationName("Calvorex");
    QApplication::setApplicationVersion(QStringLiteral(CALVOREX_VERSION));

    QCommandLineParser parser;
    // Qt's options are single-dash words (-reverse, -platformtheme): read as letters, they
    // would hold -v or -h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("A desktop calculator on 80-bit extended values."));
    const QCommandLineOption help = parser.addHelpOption();
    // -V as well, as calvorex-cli takes it.
    const QCommandLineOption version({"v", "V", "version"}, QStringLiteral("Displays version information."));
    parser.addOption(version);
    // --help and --version are answered before the window system is reached, so they work
    // without a display. Qt's own options (-platform, -style, ...) are not known yet: errors wait.
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    parser.parse(args);
    if (parser.isSet(version)) parser.showVersion();
    if (parser.isSet(help)) {
        QCoreApplication core(argc, argv);  // the usage line names the program from its arguments
        parser.showHelp(0);
    }

    // In a Wayland session the window goes through XWayland when there is one: only there can it
    // keep itself on top, place itself and find the notification area. QT_QPA_PLATFORM or
    // -platform chooses otherwise. Only this process is told; what it starts inherits nothing.
    const bool throughXWayland = calvorex::PreferXWayland(argc, argv);
    if (throughXWayland) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QApplication app(argc, argv);
    if (throughXWayland) qunsetenv("QT_QPA_PLATFORM");
    QGuiApplication::setDesktopFileName(QStringLiteral(CALVOREX_APP_ID));
    parser.process(app);  // an unknown option ends here with a message and status 1
    calvorex::InstallHoverHints(app);
    calvorex::TCalculator window(std::make_unique<calvorex::QtSettingsStore>());
    window.show();
    return QApplication::exec();
}
