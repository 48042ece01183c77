// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_glue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QVariant>
#include <QWidget>
#include <string_view>

namespace calvorex {

std::string FileName(const QString& path) {
#ifdef _WIN32
    return QDir::toNativeSeparators(path).toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

namespace {

QStringList FamilyList(FontFace face) {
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

// The first installed family of the list, alone: that is the one Qt would pick, but handed the
// whole list it asks fontconfig for the fallbacks of every missing family and of every face it
// loads, several milliseconds at start. With none installed the list stays as it is.
QStringList InstalledFamily(const QStringList& wanted) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& name : wanted)
        for (const QString& have : installed)
            // A family with several foundries is listed once per foundry, as "Name [Foundry]".
            if (have.compare(name, Qt::CaseInsensitive) == 0 ||
                (have.startsWith(name, Qt::CaseInsensitive) && have.mid(name.size()).startsWith(QLatin1String(" ["))))
                return {name};
    return wanted;
}

QStringList Families(FontFace face) {
    static const QStringList resolved[] = {InstalledFamily(FamilyList(FontFace::SansSerif)),
                                           InstalledFamily(FamilyList(FontFace::TimesNewRoman)),
                                           InstalledFamily(FamilyList(FontFace::Arial))};
    return resolved[static_cast<int>(face)];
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

QPalette DesignPalette() {
    const QColor face(0xF0, 0xF0, 0xF0), text(Qt::black), white(Qt::white), grey(0x78, 0x78, 0x78);
    // Window text, button, light, dark, mid, text, bright text, base, window.
    QPalette pal(text, face, white, QColor(0xA0, 0xA0, 0xA0), QColor(0xC8, 0xC8, 0xC8), text, white, white, face);
    pal.setColor(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
    pal.setColor(QPalette::Shadow, QColor(0x69, 0x69, 0x69));
    pal.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    pal.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    pal.setColor(QPalette::HighlightedText, white);
    pal.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    pal.setColor(QPalette::ToolTipText, text);
    pal.setColor(QPalette::PlaceholderText, grey);
    pal.setColor(QPalette::Link, QColor(0, 0, 0xFF));
    pal.setColor(QPalette::LinkVisited, QColor(0x80, 0, 0x80));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, grey);
    pal.setColor(QPalette::Disabled, QPalette::Base, face);
    return pal;
}

bool PreferXWayland(int argc, const char* const* argv) {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "-platform" || a == "--platform" || a.starts_with("-platform=") || a.starts_with("--platform="))
            return false;
    }
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

bool NativeWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void UseDesignPalette(QWidget* window) { SetDesignedPalette(window, DesignPalette()); }

void UseDesignPaletteInPopup(QComboBox* list) { SetDesignedPalette(list->view(), DesignPalette()); }

namespace {

constexpr char kDesignedPalette[] = "calvorexDesignedPalette";

bool InDesignedWindow(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->property(kDesignedPalette).isValid()) return true;
    return false;
}
constexpr char kKeeperName[] = "calvorexPaletteKeeper";

QPalette& HintPalette() {
    static QPalette kept;
    return kept;
}
bool hintPaletteKept = false;

class PaletteKeeper : public QObject {
public:
    explicit PaletteKeeper(QObject* parent) : QObject(parent) { setObjectName(kKeeperName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ApplicationPaletteChange:
            case QEvent::ApplicationFontChange:
            case QEvent::StyleChange:
            case QEvent::ThemeChange: RestoreLater(); break;
            case QEvent::PaletteChange:
                // A theme may also give its palette to every widget itself.
                if (!restoring_ && watched->isWidgetType()) {
                    const auto* w = static_cast<const QWidget*>(watched);
                    const QVariant kept = w->property(kDesignedPalette);
                    if (kept.isValid() && kept.value<QPalette>().resolve(w->palette()) != w->palette()) RestoreLater();
                }
                break;
            default: break;
        }
        return false;
    }

private:
    // A theme sends its events to every widget in the middle of its change: the palettes are
    // put back once, after it is done.
    void RestoreLater() {
        if (pending_ || restoring_) return;
        pending_ = true;
        QMetaObject::invokeMethod(this, &PaletteKeeper::Restore, Qt::QueuedConnection);
    }

    void Restore() {
        pending_ = false;
        restoring_ = true;
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* w : widgets) {
            const QVariant kept = w->property(kDesignedPalette);
            if (kept.isValid()) {
                w->setPalette(kept.value<QPalette>());
            } else if (w->testAttribute(Qt::WA_SetPalette) && InDesignedWindow(w)) {
                // Every palette the design sets is kept: any other in a designed window is the
                // theme's, given to a widget that inherits the design. It inherits again.
                w->setPalette(QPalette());
            }
        }
        if (hintPaletteKept && QToolTip::palette() != HintPalette()) QToolTip::setPalette(HintPalette());
        restoring_ = false;
    }

    bool pending_ = false;
    bool restoring_ = false;
};

}  // namespace

void SetDesignedPalette(QWidget* w, const QPalette& palette) {
    w->setProperty(kDesignedPalette, QVariant::fromValue(palette));
    w->setPalette(palette);
}

void SetDesignedHintPalette(const QPalette& palette) {
    HintPalette() = palette;
    hintPaletteKept = true;
    QToolTip::setPalette(palette);
}

void KeepDesignedPalettes() {
    // By name: the keeper declares no meta-object of its own to be found by.
    if (!qApp || qApp->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly)) return;
    qApp->installEventFilter(new PaletteKeeper(qApp));
}

void DrawFocusFrame(QWidget& control) {
    QPainter p(&control);
    QStyleOptionFocusRect option;
    option.initFrom(&control);
    option.rect = control.rect().adjusted(3, 3, -3, -3);
    control.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, &control);
}

}  // namespace calvorex
