// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: every size on its pixel grid (only the case's rounded corners blend), and
// the SVG the same drawing as the pixels.
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include "app_icon.h"
#include "ui_test_main.h"

using namespace calvorex;

namespace {

// The case's corner squares, where antialiased pixels belong: the bounding box of the drawn
// pixels, corners of `side` pixels.
bool InCorner(const QRect& box, int side, int x, int y) {
    const bool left = x < box.left() + side, right = x > box.right() - side;
    const bool top = y < box.top() + side, bottom = y > box.bottom() - side;
    return (left || right) && (top || bottom);
}

QRect Drawn(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

class AppIconTest : public QObject {
    Q_OBJECT

private slots:
    void onThePixelGrid_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) QTest::addRow("%d px", size) << size;
    }
    void onThePixelGrid() {
        QFETCH(int, size);
        const QImage img = app_icon::Render(size).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(img.size(), QSize(size, size));
        const QSet<QRgb> palette = {0x00000000, 0xFF000080, 0xFFE0E0E0, 0xFFFFFFFF, 0xFFC00000};
        const QRect box = Drawn(img);
        QVERIFY(box.width() > size / 2 && box.height() == size);
        const int corner = int(std::ceil(2.0 * size / 16)) + 1;  // the case's corner radius, and a pixel
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                QRgb c = img.pixel(x, y);
                if (qAlpha(c) == 0) c = 0;
                if (!palette.contains(c) && !InCorner(box, corner, x, y))
                    QFAIL(qPrintable(QStringLiteral("a blended pixel %1 at %2,%3").arg(c, 8, 16).arg(x).arg(y)));
            }
        // The nine keys are alike: as many red pixels as nine times one key.
        int red = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) red += img.pixel(x, y) == 0xFFC00000;
        const int key = int(std::lround(2.0 * size / 16));
        QCOMPARE(red, 9 * key * key);
    }

    // The scalable icon is the same drawing: its rectangles, filled at 16 px, give the 16 px
    // icon's pixels everywhere but in the rounded corners.
    void svgIsTheSameDrawing() {
        const QByteArray svg = app_icon::Svg();
        QXmlStreamReader xml(svg);
        QImage fromSvg(16, 16, QImage::Format_ARGB32);
        fromSvg.fill(Qt::transparent);
        QPainter p(&fromSvg);
        int rects = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("svg")) {
                QCOMPARE(xml.attributes().value("viewBox").toString(), QStringLiteral("0 0 16 16"));
                continue;
            }
            QCOMPARE(xml.name().toString(), QStringLiteral("rect"));
            const auto a = xml.attributes();
            const QRectF r(a.value("x").toDouble(), a.value("y").toDouble(), a.value("width").toDouble(),
                           a.value("height").toDouble());
            p.fillRect(r, QColor(a.value("fill").toString()));
            ++rects;
            xml.skipCurrentElement();
        }
        p.end();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(rects, 2 + 2 + 9);  // the case and the indicator, each a border and a fill; the keys
        const QImage raster = app_icon::Render(16).convertToFormat(QImage::Format_ARGB32);
        const QRect box = Drawn(raster);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (!InCorner(box, 3, x, y)) QCOMPARE(raster.pixel(x, y), fromSvg.pixel(x, y));
    }

    // The Windows icon file: a directory of every size, each entry the PNG of that size's
    // drawing, in bounds and back to back; 256 is written as 0; a size past 256 makes none.
    void icoHoldsEverySizeAsItsPng() {
        const QList<int> sizes{16, 24, 32, 48, 256};
        const QByteArray ico = app_icon::Ico(sizes);
        const auto u16 = [&ico](qsizetype at) { return quint32(quint8(ico[at])) | quint32(quint8(ico[at + 1])) << 8; };
        const auto u32 = [&u16](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
        QVERIFY(ico.size() > 6 + 16 * sizes.size());
        QCOMPARE(u16(0), 0u);
        QCOMPARE(u16(2), 1u);
        QCOMPARE(u16(4), quint32(sizes.size()));
        quint32 next = 6 + 16 * quint32(sizes.size());
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const qsizetype entry = 6 + 16 * i;
            QCOMPARE(int(quint8(ico[entry])), sizes[i] % 256);
            QCOMPARE(int(quint8(ico[entry + 1])), sizes[i] % 256);
            QCOMPARE(u16(entry + 6), 32u);
            const quint32 length = u32(entry + 8), offset = u32(entry + 12);
            QCOMPARE(offset, next);
            QVERIFY(qsizetype(offset + length) <= ico.size());
            next = offset + length;
            const QImage image = QImage::fromData(ico.mid(offset, length), "PNG");
            QCOMPARE(image.size(), QSize(sizes[i], sizes[i]));
            QCOMPARE(image.convertToFormat(QImage::Format_ARGB32),
                     app_icon::Render(sizes[i]).convertToFormat(QImage::Format_ARGB32));
        }
        QCOMPARE(qsizetype(next), ico.size());
        QVERIFY(app_icon::Ico({16, 512}).isEmpty());
        QVERIFY(app_icon::Ico({0}).isEmpty());
    }
};

CALVOREX_UI_TEST_MAIN(AppIconTest)
#include "test_app_icon.moc"
