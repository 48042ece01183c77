#include "ButtonPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

namespace calvorex {

TButtonPanel::TButtonPanel(QWidget* parent, Fire fire) : QWidget(parent), fire_(fire) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

void TButtonPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TButtonPanel::SetPicture(Picture picture) {
    picture_ = std::move(picture);
    update();
}

void TButtonPanel::SetLowered(bool lowered) {
    if (lowered_ == lowered) return;
    lowered_ = lowered;
    // Keyboard-driven keys must look pressed at once, not at the next idle paint.
    repaint();
}

void TButtonPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().button());
    qDrawShadePanel(&p, r, palette(), lowered_, 1);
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
        p.drawText(face, Qt::AlignCenter, caption_);
    }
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
    if (fire_ == Fire::Click && wasHeld && rect().contains(event->position().toPoint()) && OnFire) OnFire();
}

}  // namespace calvorex
