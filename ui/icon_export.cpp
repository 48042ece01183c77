// Writes the program's icon into a hicolor theme folder at build time:
//   calvorex_icon_export FOLDER NAME SIZE...
// makes FOLDER/hicolor/SIZExSIZE/apps/NAME.png for each SIZE and FOLDER/hicolor/scalable/apps/NAME.svg.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "app_icon.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: calvorex_icon_export FOLDER NAME SIZE...\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "calvorex_icon_export: bad size '%s'\n", argv[i]);
            return 2;
        }
        const QString dir = root + QStringLiteral("%1x%1/apps").arg(size);
        if (!QDir().mkpath(dir) || !calvorex::app_icon::Render(size).save(dir + '/' + name + ".png", "PNG")) {
            std::fprintf(stderr, "calvorex_icon_export: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    const QString dir = root + QStringLiteral("scalable/apps");
    QFile svg(dir + '/' + name + ".svg");
    if (!QDir().mkpath(dir) || !svg.open(QIODevice::WriteOnly) || svg.write(calvorex::app_icon::Svg()) < 0 ||
        !svg.flush()) {
        std::fprintf(stderr, "calvorex_icon_export: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    return 0;
}
