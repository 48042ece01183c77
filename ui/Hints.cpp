// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hints.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include "qt_glue.h"

namespace calvorex {

namespace {

constexpr int HintWidth = 298;

QRect KeptOnDesktop(QRect r) {
    QScreen* screen = QGuiApplication::screenAt(r.topLeft());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return r;
    const QRect desk = screen->availableGeometry();
    if (r.right() > desk.right()) r.moveRight(desk.right());
    if (r.bottom() > desk.bottom()) r.moveBottom(desk.bottom());
    if (r.left() < desk.left()) r.moveLeft(desk.left());
    if (r.top() < desk.top()) r.moveTop(desk.top());
    return r;
}

}  // namespace

TCustomHintWindow::TCustomHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // The system's own font, not the hover hints' Arial: the two hint kinds differ by design.
}

TCustomHintWindow::~TCustomHintWindow() {
    if (filterInstalled_ && qApp) qApp->removeEventFilter(this);
}

void TCustomHintWindow::ActivateHint(const QRect& rect, const QString& text, const QEvent* trigger) {
    text_ = text;
    trigger_ = trigger;
    triggerType_ = trigger ? trigger->type() : QEvent::None;
    // Inclusive corners: the window is right - left + 1 wide, which is rect's own width.
    const QRect placed = KeptOnDesktop(rect);
    setGeometry(placed);
    // A second activation while showing only moves the window and changes its text.
    if (!filterInstalled_) {
        qApp->installEventFilter(this);
        filterInstalled_ = true;
    }
    show();
    raise();
    repaint();
}

bool TCustomHintWindow::IsHintMsg(const QEvent* event) {
    // No context-menu request: it follows the right-button press (or menu key) that may
    // have raised the hint itself, and the press alone already ends an older one.
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Shortcut:
        case QEvent::ApplicationDeactivate:
        case QEvent::ApplicationActivate:
            return true;
        case QEvent::ApplicationStateChange:
            return true;
        default:
            return false;
    }
}

bool TCustomHintWindow::eventFilter(QObject*, QEvent* event) {
    const bool input = dynamic_cast<const QInputEvent*>(event) != nullptr;
    if (trigger_ && input) {
        // The event that raised the hint is passed on to parents after the hint is up.
        if (event == trigger_ && event->type() == triggerType_) return false;
        trigger_ = nullptr;
    }
    if (IsHintMsg(event)) Dismiss();
    return false;
}

void TCustomHintWindow::Dismiss() {
    if (filterInstalled_) {
        qApp->removeEventFilter(this);
        filterInstalled_ = false;
    }
    trigger_ = nullptr;
    hide();
}

void TCustomHintWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintClient(p);
    p.setPen(QColor(0x80, 0, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TCustomHintWindow::PaintClient(QPainter& p) {
    p.fillRect(rect(), palette().toolTipBase());
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawText(rect().adjusted(2, 2, 0, 0), Qt::TextWordWrap, text_);
}

TErrorHintWindow::TErrorHintWindow(QWidget* parent) : TCustomHintWindow(parent) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0, 0));
    SetDesignedPalette(this, pal);
}

void TErrorHintWindow::PaintClient(QPainter& p) {
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(Qt::black);
    p.setFont(font());
    p.drawText(rect().adjusted(2, 2, 0, 0), Qt::TextWordWrap, Text());
}

void ShowErrorHint(TCustomHintWindow& hint, QWidget* control, const QString& text, const QEvent* trigger) {
    if (!control) throw EHintError("Хитрая ошибка в модулe Hints");
    if (control->isVisible()) control->setFocus();
    const QFontMetrics fm(hint.font());
    QRect r = fm.boundingRect(QRect(0, 0, HintWidth, 0), Qt::TextWordWrap, text);
    r.moveTopLeft(QPoint(6, control->height() + 1));
    r.adjust(0, 0, 6, 4);
    // The right and bottom edges lie 6 and 4 pixels past the text, so the window holds the
    // text plus 7 by 5.
    const QPoint topLeft = control->mapToGlobal(r.topLeft());
    // On a Wayland compositor a hint without a parent window would be a window of its own,
    // placed wherever the compositor likes; with one it is a popup beside the indicator.
    if (QWindow* owner = control->window()->windowHandle()) {
        if (!hint.windowHandle()) hint.winId();  // creates it
        if (hint.windowHandle()->transientParent() != owner) hint.windowHandle()->setTransientParent(owner);
    }
    hint.ActivateHint(QRect(topLeft, topLeft + QPoint(r.width(), r.height())), text, trigger);
}

namespace {

class HoverHintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return 1500;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Hover hints are windows Qt creates on demand; make each one a quarter transparent.
class HoverHintOpacity : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->inherits("QTipLabel"))
            static_cast<QWidget*>(watched)->setWindowOpacity(0.75);
        return false;
    }
};

}  // namespace

void InstallHoverHints(QApplication& app) {
    app.setStyle(new HoverHintStyle(app.style()->name()));
    QToolTip::setFont(DesignFont(FontFace::Arial, 11));
    // The hints' black text on their own light ground, whatever the desktop's scheme.
    QPalette pal = QToolTip::palette();
    pal.setColor(QPalette::ToolTipText, Qt::black);
    pal.setColor(QPalette::ToolTipBase, DesignPalette().color(QPalette::ToolTipBase));
    SetDesignedHintPalette(pal);
    app.installEventFilter(new HoverHintOpacity(&app));
}

}  // namespace calvorex
