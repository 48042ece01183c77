// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_icon.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace calvorex::app_icon {

namespace {

// Boxes of a 16-unit grid: the case, the indicator and the keys of a pocket calculator. A box
// with a pitch repeats Count x Count times, so the keys stay alike at every size.
struct Box {
    int X, Y, W, H;  // grid units
    qreal Radius;    // of the outer corners, grid units
    QRgb Fill;
    bool Border;     // one unit of navy inside the box's edge
    int Pitch = 0;   // grid units from one copy to the next
    int Count = 1;
};

constexpr QRgb Navy = 0xFF000080;
constexpr int Grid = 16;

constexpr Box Drawing[] = {
    {2, 0, 12, 16, 2, 0xFFE0E0E0, true},      // the case
    {4, 2, 8, 4, 0, 0xFFFFFFFF, true},        // the indicator
    {4, 7, 2, 2, 0, 0xFFC00000, false, 3, 3},  // the keys
};

// Grid units to whole pixels.
int Snap(qreal units, qreal scale) { return static_cast<int>(std::lround(units * scale)); }

void Fill(QPainter& p, const QRect& r, qreal radius, QRgb colour) {
    if (r.isEmpty()) return;
    if (radius <= 0) {
        p.fillRect(r, QColor::fromRgba(colour));
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(r), radius, radius);
    p.fillPath(path, QColor::fromRgba(colour));
}

}  // namespace

QImage Render(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);  // only the rounded corners fall between pixels
    const qreal scale = qreal(size) / Grid;
    const int border = std::max(1, static_cast<int>(scale));
    for (const Box& b : Drawing) {
        const QRect first(Snap(b.X, scale), Snap(b.Y, scale), std::max(1, Snap(b.W, scale)),
                          std::max(1, Snap(b.H, scale)));
        const int pitch = static_cast<int>(b.Pitch * scale);  // rounded down: the copies stay inside the case
        const qreal radius = b.Radius * scale;
        for (int row = 0; row < b.Count; ++row)
            for (int col = 0; col < b.Count; ++col) {
                const QRect outer = first.translated(col * pitch, row * pitch);
                if (!b.Border) {
                    Fill(p, outer, radius, b.Fill);
                    continue;
                }
                Fill(p, outer, radius, Navy);
                Fill(p, outer.adjusted(border, border, -border, -border), std::max<qreal>(0, radius - border),
                     b.Fill);
            }
    }
    return image;
}

QByteArray Svg() {
    auto colour = [](QRgb c) { return QColor::fromRgba(c).name().toLatin1(); };
    auto rect = [&](qreal x, qreal y, qreal w, qreal h, qreal r, QRgb c) {
        QByteArray s = "  <rect x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) + "\" width=\"" +
                       QByteArray::number(w) + "\" height=\"" + QByteArray::number(h) + "\"";
        if (r > 0) s += " rx=\"" + QByteArray::number(r) + "\"";
        return s + " fill=\"" + colour(c) + "\"/>\n";
    };
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 16 16\">\n";
    for (const Box& b : Drawing)
        for (int row = 0; row < b.Count; ++row)
            for (int col = 0; col < b.Count; ++col) {
                const int x = b.X + col * b.Pitch, y = b.Y + row * b.Pitch;
                if (!b.Border) {
                    svg += rect(x, y, b.W, b.H, b.Radius, b.Fill);
                    continue;
                }
                svg += rect(x, y, b.W, b.H, b.Radius, Navy);
                svg += rect(x + 1, y + 1, b.W - 2, b.H - 2, std::max<qreal>(0, b.Radius - 1), b.Fill);
            }
    return svg + "</svg>\n";
}

QByteArray Ico(const QList<int>& sizes) {
    QList<QByteArray> pngs;
    for (int size : sizes) {
        if (size < 1 || size > 256) return {};
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !Render(size).save(&buffer, "PNG")) return {};
        pngs.append(png);
    }
    // Little-endian: the header (reserved, type 1 = icon, count), one 16-byte entry per image,
    // then the images. A width or height of 0 means 256.
    QByteArray out;
    const auto put16 = [&out](quint32 v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    const auto put32 = [&](quint32 v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(0);
    put16(1);
    put16(quint32(sizes.size()));
    quint32 offset = 6 + 16 * quint32(sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const char side = char(sizes[i] == 256 ? 0 : sizes[i]);
        out.append(side);
        out.append(side);
        out.append('\0');  // no palette
        out.append('\0');
        put16(1);   // colour planes
        put16(32);  // bits per pixel
        put32(quint32(pngs[i].size()));
        put32(offset);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs) out.append(png);
    return out;
}

QIcon Icon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(Render(size)));
    return icon;
}

}  // namespace calvorex::app_icon
