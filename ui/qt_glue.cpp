#include "qt_glue.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

#include <QStringList>
#include <QWidget>

namespace calvorex {

namespace {

QStringList Families(FontFace face) {
    switch (face) {
        case FontFace::SansSerif:
            return {"MS Sans Serif", "Liberation Sans", "Nimbus Sans", "DejaVu Sans", "Sans Serif"};
        case FontFace::TimesNewRoman:
            return {"Times New Roman", "Liberation Serif", "Nimbus Roman", "DejaVu Serif", "Serif"};
        case FontFace::Arial:
            return {"Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans", "Sans Serif"};
    }
    return {};
}

}  // namespace

QFont DesignFont(FontFace face, int pixelSize, bool bold, bool italic) {
    QFont f;
    f.setFamilies(Families(face));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont NamedFont(const QString& name) {
    QFont f;
    QStringList families{name};
    if (name == "MS Sans Serif" || name == "Arial")
        families = Families(FontFace::SansSerif);
    else if (name == "Times New Roman")
        families = Families(FontFace::TimesNewRoman);
    else
        families << "DejaVu Sans";
    f.setFamilies(families);
    return f;
}

void UseDialogFont(QWidget* dialog) {
    QFont f = dialog->font();
    f.setPixelSize(11);
    dialog->setFont(f);
}

void DrawFocusFrame(QWidget& control) {
    QPainter p(&control);
    QStyleOptionFocusRect option;
    option.initFrom(&control);
    option.rect = control.rect().adjusted(3, 3, -3, -3);
    control.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, &control);
}

}  // namespace calvorex
