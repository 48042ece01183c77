// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon into a hicolor theme folder at build time:
//   calvorex_icon_export FOLDER NAME SIZE...
// makes FOLDER/hicolor/SIZExSIZE/apps/NAME.png for each SIZE and FOLDER/hicolor/scalable/apps/NAME.svg;
//   calvorex_icon_export --ico FILE SIZE...
// makes the Windows icon file FILE with an image of each SIZE (1 to 256).
#include <QDir>
#include <QFile>
#include <cstdio>

#include "app_icon.h"

namespace {

// Builds the whole icon in memory before opening the file, so refused sizes leave an existing file
// as it was. The result is the exit code: 2 for bad arguments, 1 for a failed write.
int WriteIco(const QString& path, const QList<int>& sizes) {
    const QByteArray ico = calvorex::app_icon::Ico(sizes);
    QFile file(path);
    if (ico.isEmpty()) {
        std::fprintf(stderr, "calvorex_icon_export: an icon file holds sizes 1 to 256 only\n");
        return 2;
    }
    // QFile buffers its writes, so a full disk may show only at the flush.
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size() || !file.flush()) {
        std::fprintf(stderr, "calvorex_icon_export: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Both forms need at least one size: the program name and three arguments make 4.
    if (argc < 4) {
        std::fprintf(stderr, "usage: calvorex_icon_export FOLDER NAME SIZE...\n"
                             "       calvorex_icon_export --ico FILE SIZE...\n");
        return 2;
    }
    if (QByteArray(argv[1]) == "--ico") {
        QList<int> sizes;
        for (int i = 3; i < argc; ++i) {
            bool ok = false;
            // A text such as "48px" appends 0 and clears ok; the return below then drops the list.
            sizes.append(QString::fromLocal8Bit(argv[i]).toInt(&ok));
            if (!ok) {
                std::fprintf(stderr, "calvorex_icon_export: bad size '%s'\n", argv[i]);
                return 2;
            }
        }
        return WriteIco(QString::fromLocal8Bit(argv[2]), sizes);
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // Sizes are handled in turn, so a bad one stops the run but leaves earlier images in
        // place: "16 0 32" writes only the 16 pixel PNG and no SVG.
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "calvorex_icon_export: bad size '%s'\n", argv[i]);
            return 2;
        }
        // arg fills both %1 marks: 48 gives 48x48/apps.
        const QString dir = root + QStringLiteral("%1x%1/apps").arg(size);
        if (!QDir().mkpath(dir) || !calvorex::app_icon::Render(size).save(dir + '/' + name + ".png", "PNG")) {
            std::fprintf(stderr, "calvorex_icon_export: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    const QString dir = root + QStringLiteral("scalable/apps");
    QFile svg(dir + '/' + name + ".svg");
    // The order matters: the folder must exist before the file in it can be opened, and the file
    // must be open before it is written.
    if (!QDir().mkpath(dir) || !svg.open(QIODevice::WriteOnly) || svg.write(calvorex::app_icon::Svg()) < 0 ||
        !svg.flush()) {
        std::fprintf(stderr, "calvorex_icon_export: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    return 0;
}
