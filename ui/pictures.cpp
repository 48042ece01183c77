// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "qt_glue.h"

namespace calvorex::pictures {

namespace {

// Static storage lets the lambdas below use it without a capture, which those in ViewIcon need in
// order to become plain function pointers.
const QColor Navy(0, 0, 0x80);

// All points are fractions of r. For a 20 by 20 square at (14, 4) the stroke runs (14, 16), (18,
// 14), (23, 24), (28, 4) and ends with the bar at (34, 4). The pen is left set to colour for the
// caller.
void DrawRoot(QPainter& p, const QRectF& r, const QColor& colour) {
    QPainterPath path;
    path.moveTo(r.left(), r.top() + r.height() * 0.6);
    path.lineTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.5);
    path.lineTo(r.left() + r.width() * 0.45, r.bottom());
    path.lineTo(r.left() + r.width() * 0.7, r.top());
    path.lineTo(r.right(), r.top());
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The path is open, and drawPath would fill it as if closed if a brush were still set.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Draws main text centred with small raised/lowered parts after it.
void DrawScripted(QPainter& p, const QRect& r, const QString& main, const QString& low, const QString& high,
                  const QColor& colour, bool overline) {
    const QFont big = DesignFont(FontFace::TimesNewRoman, 14, true, true);
    const QFont small = DesignFont(FontFace::TimesNewRoman, 10, true);
    const QFontMetricsF fb(big), fs(small);
    const qreal wMain = fb.horizontalAdvance(main);
    // Both scripts start at the same x, one above the other, so the wider one counts. Empty
    // strings measure 0, which leaves main alone centred.
    const qreal wScript = std::max(fs.horizontalAdvance(low), fs.horizontalAdvance(high));
    const qreal x = r.left() + (r.width() - wMain - wScript) / 2;
    // drawText takes the baseline, not the top. With height 23, ascent 13 and descent 3 the
    // baseline is at 16.5, so the text fills 3.5 to 19.5 with equal space above and below.
    const qreal base = r.top() + (r.height() + fb.ascent() - fb.descent()) / 2;
    p.setPen(colour);
    p.setFont(big);
    p.drawText(QPointF(x, base), main);
    // The bar is placed at three quarters of the ascent, close above a lower-case letter such as
    // the x of the mean, and is one pixel shorter at each end.
    if (overline) p.drawLine(QPointF(x + 1, base - fb.ascent() * 0.75), QPointF(x + wMain - 1, base - fb.ascent() * 0.75));
    p.setFont(small);
    if (!high.isEmpty()) p.drawText(QPointF(x + wMain + 1, base - fb.ascent() * 0.45), high);
    if (!low.isEmpty()) p.drawText(QPointF(x + wMain + 1, base + fs.ascent() * 0.35), low);
}

// Takes a plain function pointer, so only lambdas without captures fit. A QPixmap needs the
// application object, so no icon can be made before that exists.
QIcon IconFrom(void (*draw)(QPainter&, const QRect&)) {
    QIcon icon;
    // Each size is drawn afresh rather than enlarged, always in 16 by 16 coordinates. For 32 the
    // scale is 2, so a line at y = 5 lands on pixel row 10 and stays sharp.
    for (int size : {16, 32, 64}) {
        QPixmap pm(size, size);
        // A new pixmap has undefined contents until it is filled.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        draw(p, QRect(0, 0, 16, 16));
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace

TButtonPanel::Picture RootSign() {
    // Fixed in size and offset from the left edge, so a wider key leaves it where it is.
    return [](QPainter& p, const QRect& r) { DrawRoot(p, QRectF(r.left() + 14, r.top() + 4, 20, 20), Qt::black); };
}

TButtonPanel::Picture Power(const QString& exponent) {
    return [exponent](QPainter& p, const QRect& r) { DrawScripted(p, r, "x", "", exponent, Navy, false); };
}

TButtonPanel::Picture CubeRoot() {
    return [](QPainter& p, const QRect& r) {
        // For a 44 by 23 rectangle at the origin the sign takes x from 9 to 33 and y from 4 to 19.
        // Its bar begins at 9 + 24 * 0.7 = 25.8, which is why the x below starts at 0.68 of the
        // width.
        const QRectF root(r.center().x() - 12, r.top() + 4, 24, r.height() - 8);
        DrawRoot(p, root, Navy);
        // The digit and the x are drawn in the pen colour DrawRoot left behind, so the root must
        // come first.
        p.setFont(DesignFont(FontFace::TimesNewRoman, 9, true));
        p.drawText(QPointF(root.left() + 1, root.top() + 7), "3");
        // The radicand sits under the bar, right of the rising stroke.
        p.setFont(DesignFont(FontFace::TimesNewRoman, 12, true, true));
        p.drawText(QRectF(root.left() + root.width() * 0.68, root.top() + 1, root.width() * 0.34, root.height()),
                   Qt::AlignCenter, "x");
    };
}

TButtonPanel::Picture LogBase() {
    return [](QPainter& p, const QRect& r) {
        const QFont f = DesignFont(FontFace::TimesNewRoman, 12, true);
        const QFont s = DesignFont(FontFace::TimesNewRoman, 9, true, true);
        const QFontMetricsF fm(f), sm(s);
        // The three parts are measured together before drawing so the group can be centred; x then
        // moves on by each part's width. The space in " x" separates the argument from the base.
        const qreal w = fm.horizontalAdvance("log") + sm.horizontalAdvance("y") + fm.horizontalAdvance(" x");
        qreal x = r.left() + (r.width() - w) / 2;
        const qreal base = r.top() + (r.height() + fm.ascent() - fm.descent()) / 2;
        p.setPen(Navy);
        p.setFont(f);
        p.drawText(QPointF(x, base), "log");
        x += fm.horizontalAdvance("log");
        p.setFont(s);
        p.drawText(QPointF(x, base + 3), "y");
        x += sm.horizontalAdvance("y");
        p.setFont(DesignFont(FontFace::TimesNewRoman, 12, true, true));
        p.drawText(QPointF(x, base), " x");
    };
}

TButtonPanel::Picture Pi() {
    return [](QPainter& p, const QRect& r) {
        p.setPen(Navy);
        p.setFont(DesignFont(FontFace::TimesNewRoman, 16, true));
        p.drawText(r, Qt::AlignCenter, QString(QChar(0x03C0)));
    };
}

TButtonPanel::Picture Formula(const QString& main, const QString& lowered, const QString& raised, bool overline) {
    return [=](QPainter& p, const QRect& r) { DrawScripted(p, r, main, lowered, raised, Navy, overline); };
}

TButtonPanel::Picture EnterArrow() {
    return [](QPainter& p, const QRect& r) {
        // Converted to QRectF because QRect::center works in whole pixels: a 44 by 23 rectangle at
        // the origin gives (21, 11) there but (22, 11.5) here.
        const QPointF c = QRectF(r).center();
        QPainterPath path;
        path.moveTo(c.x() + 8, c.y() - 6);
        path.lineTo(c.x() + 8, c.y() + 2);
        path.lineTo(c.x() - 7, c.y() + 2);
        p.setPen(QPen(Navy, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        QPainterPath head;
        head.moveTo(c.x() - 9, c.y() + 2);
        head.lineTo(c.x() - 4, c.y() - 2);
        head.lineTo(c.x() - 4, c.y() + 6);
        head.closeSubpath();
        // Set after the shaft is drawn, or the open shaft path would be filled too. The shaft ends
        // at -7, inside the head that spans -9 to -4, so no gap shows.
        p.setBrush(Navy);
        p.drawPath(head);
    };
}

TButtonPanel::Picture Arrow(bool up) {
    return [up](QPainter& p, const QRect& r) {
        // The insets need a rectangle wider than 24 and higher than 12. For 45 by 40 the arrow
        // fills x 12 to 33 and y 6 to 34; pointing up, its tip is at 6, the head ends at 6 + 28 *
        // 0.45 = 18.6 and the tail is at 34.
        const QRectF a = QRectF(r).adjusted(12, 6, -12, -6);
        QPainterPath path;
        const qreal tip = up ? a.top() : a.bottom();
        const qreal back = up ? a.top() + a.height() * 0.45 : a.bottom() - a.height() * 0.45;
        const qreal tail = up ? a.bottom() : a.top();
        // shaft is half the thickness, laid off on both sides of mid.
        const qreal mid = a.center().x(), shaft = a.width() * 0.18;
        path.moveTo(mid, tip);
        path.lineTo(a.right(), back);
        path.lineTo(mid + shaft, back);
        path.lineTo(mid + shaft, tail);
        path.lineTo(mid - shaft, tail);
        path.lineTo(mid - shaft, back);
        path.lineTo(a.left(), back);
        path.closeSubpath();
        p.setPen(QPen(Navy, 1));
        p.setBrush(QColor(0x40, 0x60, 0xC0));
        p.drawPath(path);
    };
}

TButtonPanel::Picture SizeMark(bool compact) {
    return [compact](QPainter& p, const QRect& r) {
        // Full size shows a fold-up mark, compact a fold-down mark.
        const QPointF c = QRectF(r).center();
        // The two marks mirror each other about the centre line, both 12 wide and 7 high.
        QPainterPath tri;
        if (compact) {
            tri.moveTo(c.x() - 6, c.y() - 3);
            tri.lineTo(c.x() + 6, c.y() - 3);
            tri.lineTo(c.x(), c.y() + 4);
        } else {
            tri.moveTo(c.x() - 6, c.y() + 3);
            tri.lineTo(c.x() + 6, c.y() + 3);
            tri.lineTo(c.x(), c.y() - 4);
        }
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Navy);
        p.drawPath(tri);
    };
}

// which must be 0, 1 or 2, as it indexes the table unchecked. Each call renders the pixmaps again.
QIcon ViewIcon(int which) {
    static void (*const draws[3])(QPainter&, const QRect&) = {
        [](QPainter& p, const QRect&) {
            p.setPen(QPen(Navy, 1.5));
            // Two half-headed arrows pointing opposite ways. The second is the first turned about
            // (8, 8): the tip (13, 5) becomes (3, 11) and the barb end (10, 2) becomes (6, 14).
            p.drawLine(QPointF(3, 5), QPointF(13, 5));
            p.drawLine(QPointF(10, 2), QPointF(13, 5));
            p.drawLine(QPointF(3, 11), QPointF(13, 11));
            p.drawLine(QPointF(3, 11), QPointF(6, 14));
        },
        [](QPainter& p, const QRect& r) {
            p.setPen(Navy);
            p.setFont(DesignFont(FontFace::TimesNewRoman, 13, true, true));
            p.drawText(r, Qt::AlignCenter, "f");
        },
        [](QPainter& p, const QRect& r) {
            p.setPen(Navy);
            p.setFont(DesignFont(FontFace::TimesNewRoman, 13, true));
            p.drawText(r, Qt::AlignCenter, QString(QChar(0x03A3)));
        },
    };
    return IconFrom(draws[which]);
}

TButtonPanel::Picture OfKey(KeyPicture picture) {
    // Without a default label the compiler can warn when a new KeyPicture has no case. None, and
    // any value outside the list, gives an empty Picture.
    switch (picture) {
        case KeyPicture::None: return {};
        case KeyPicture::RootSign: return RootSign();
        case KeyPicture::CubeRoot: return CubeRoot();
        case KeyPicture::LogBase: return LogBase();
        case KeyPicture::Square: return Power("2");
        case KeyPicture::Cube: return Power("3");
        case KeyPicture::PowerY: return Power("y");
        case KeyPicture::Pi: return Pi();
        case KeyPicture::EnterArrow: return EnterArrow();
        case KeyPicture::Mean: return Formula("x", "", "", true);
        case KeyPicture::Sum: return Formula("\u03A3x", "", "", false);
        case KeyPicture::SumOfSquares: return Formula("\u03A3x", "", "2", false);
        case KeyPicture::SigmaN: return Formula("\u03C3", "n", "", false);
        case KeyPicture::SigmaN1: return Formula("\u03C3", "n-1", "", false);
    }
    return {};
}

}  // namespace calvorex::pictures
