// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include "qt_glue.h"

namespace calvorex {

void DrawBevel(QPainter& p, const QRect& r, const QPalette& pal, bool lowered) {
    const QColor topLeft = lowered ? pal.color(QPalette::Dark) : pal.color(QPalette::Light);
    const QColor bottomRight = lowered ? pal.color(QPalette::Light) : pal.color(QPalette::Dark);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), bottomRight);
}

TButtonPanel::TButtonPanel(QWidget* parent, Fire fire) : QWidget(parent), fire_(fire) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TButtonPanel::SetCaption(const QString& caption, const QString& drawn) {
    caption_ = caption;
    staticCaption_.setText(drawn.isEmpty() ? caption : drawn);
    staticCaption_.setTextFormat(Qt::PlainText);
    prepared_ = false;
    update();
}

void TButtonPanel::retranslate(Lang lang) {
    const TextId shown = hint_ != TextId::None ? hint_ : shortcut_.isEmpty() ? TextId::None : name_;
    if (shown != TextId::None) setToolTip(WithShortcut(Tr(shown, lang), shortcut_));
}

void TButtonPanel::SetPicture(Picture picture) {
    picture_ = std::move(picture);
    update();
}

void TButtonPanel::SetLowered(bool lowered) {
    if (lowered_ == lowered) return;
    lowered_ = lowered;
    update();
}

void TButtonPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().button());
    DrawBevel(p, r, palette(), lowered_);
    // The inner border only keeps the caption off the bevel; with no inner bevel it draws nothing.
    const QRect inside = r.adjusted(innerBorder_, innerBorder_, -innerBorder_, -innerBorder_);
    // A sunk key shows its face one pixel down and right, as a pressed panel does.
    const QRect face = lowered_ ? inside.translated(1, 1) : inside;
    if (picture_) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        picture_(p, face);
        p.restore();
    }
    if (!caption_.isEmpty()) {
        p.setFont(font());
        p.setPen(palette().color(QPalette::ButtonText));
        if (!prepared_) {
            staticCaption_.prepare(QTransform(), font());
            prepared_ = true;
        }
        const QSizeF size = staticCaption_.size();
        p.drawStaticText(QPointF(face.left() + (face.width() - size.width()) / 2,
                                 face.top() + (face.height() - size.height()) / 2),
                         staticCaption_);
    }
}

void TButtonPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) prepared_ = false;
    QWidget::changeEvent(event);
}

void TButtonPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    held_ = true;
    if (sinkOnPress_) SetLowered(true);
    if (fire_ == Fire::MouseDown && OnFire) OnFire();
}

void TButtonPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second press is a press too; the keypad must not lose it.
    mousePressEvent(event);
}

void TButtonPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool wasHeld = held_;
    held_ = false;
    if (sinkOnPress_) SetLowered(false);
    // A click is the left button's, as on any button of the desktop; keypad keys fire on any press.
    if (fire_ == Fire::Click && wasHeld && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && OnFire)
        OnFire();
}

}  // namespace calvorex
