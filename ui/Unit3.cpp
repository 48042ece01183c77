// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit3.h"

#include <QFrame>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "help_desk.h"
#include "qt_glue.h"

namespace calvorex {

namespace {

// A small calculator: body, indicator and a grid of keys.
QPixmap ProgramPicture(QSize size, qreal dpr) {
    // The pixmap holds size * dpr device pixels; with the ratio set on it, the drawing below stays
    // in logical units and is still sharp on dense screens.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(8.5, 0.5, size.width() - 17.0, size.height() - 1.0);
    p.setPen(QPen(QColor(0x30, 0x30, 0x50), 1));
    p.setBrush(QColor(0xC8, 0xCC, 0xD8));
    p.drawRoundedRect(body, 4, 4);
    const QRectF screen(body.left() + 4, body.top() + 4, body.width() - 8, 11);
    p.setBrush(Qt::white);
    p.drawRect(screen);
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.setFont(DesignFont(FontFace::TimesNewRoman, 9, true));
    // The version on its screen.
    p.drawText(screen.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
               Tr(TextId::AboutVersion, Lang::English));
    const int cols = 4, rows = 4;
    const qreal gap = 2;
    const qreal top = screen.bottom() + 4;
    // The keys share what the margins and gaps leave: for a 65 x 56 picture kw = (48 - 8 - 6) / 4
    // = 8.5 and kh = (55.5 - 4 - 19.5 - 6) / 4 = 6.5.
    const qreal kw = (body.width() - 8 - gap * (cols - 1)) / cols;
    const qreal kh = (body.bottom() - 4 - top - gap * (rows - 1)) / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const bool op = c == cols - 1;
            p.setPen(QPen(QColor(0x50, 0x50, 0x60), 0.8));
            p.setBrush(op ? QColor(0xE0, 0x90, 0x40) : QColor(0xF4, 0xF4, 0xF4));
            p.drawRoundedRect(QRectF(body.left() + 4 + c * (kw + gap), top + r * (kh + gap), kw, kh), 1.5, 1.5);
        }
    return pm;
}

}  // namespace

CreditsPanel::CreditsPanel(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(StepMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
}

// The offset stays as it is, so a change of text does not restart the scroll; if the period
// shrinks, the modulo in Step brings the offset back into range.
void CreditsPanel::SetLines(const QStringList& lines) {
    lines_ = lines;
    update();
}

void CreditsPanel::Start() { timer_.start(); }

void CreditsPanel::Stop() { timer_.stop(); }

// The lines enter at the bottom and leave at the top; then they come round again.
int CreditsPanel::Period() const { return height() + int(lines_.size()) * fontMetrics().height(); }

void CreditsPanel::Step() {
    // The lower bound of 1 keeps the modulo from dividing by zero when the panel has neither
    // height nor lines.
    offset_ = (offset_ + 1) % std::max(1, Period());
    update();
}

void CreditsPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().height();
    const int period = std::max(1, Period());
    // Drawn twice, one period apart, so the head of the next round follows the tail of this one.
    for (int round = 0; round < 2; ++round) {
        // At offset 0 the first line starts just below the bottom edge. With height 71 and four
        // lines of 17 the period is 139, so at offset 138 it starts at -67 and one pixel row of
        // the last line is left.
        int y = height() - offset_ + round * period;
        for (const QString& line : lines_) {
            p.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += lineHeight;
        }
    }
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setFocusPolicy(Qt::TabFocus); }

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const int k = event->key();
    // Enter on the keypad carries KeypadModifier, so that one is masked out; with Ctrl, Alt or
    // Shift held the key goes to QLabel instead.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (OnClick) OnClick();
        // Returning without the base call leaves the event accepted, so Enter does not travel on
        // to the dialog and press its default button.
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus()) DrawFocusFrame(*this);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label opens nothing, so a press can be cancelled by dragging away. An
    // empty OnClick is tested for because calling it would throw.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
    QLabel::mouseReleaseEvent(event);
}

TAbout::TAbout(Lang lang, QWidget* parent) : QDialog(parent), lang_(lang) {
    setObjectName(QStringLiteral("TAbout"));
    UseDesignPalette(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Tr(TextId::AboutDesignTitle, lang_));  // the box's own until shown
    setFixedSize(QSize(294, 149) - DialogFrame);
    move(266, 199);
    UseDialogFont(this);

    auto* bevel2 = new QFrame(this);
    bevel2->setObjectName(QStringLiteral("Bevel2"));
    bevel2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel2->setGeometry(2, 2, 210, 81);

    spAbout = new CreditsPanel(this);
    spAbout->setObjectName(QStringLiteral("spAbout"));
    spAbout->setGeometry(6, 6, 204, 71);
    spAbout->setFont(DesignFont(FontFace::TimesNewRoman, 15, true, true));
    QPalette pal = spAbout->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    SetDesignedPalette(spAbout, pal);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(218, 14, 65, 56);
    Image2->setPixmap(ProgramPicture(QSize(65, 56), devicePixelRatioF()));

    auto* bevel1 = new QFrame(this);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel1->setGeometry(2, 86, 280, 2);

    RxLabel1 = new LinkLabel(MailAddress(), this);
    RxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    RxLabel1->setFont(DesignFont(FontFace::TimesNewRoman, 16, true));
    pal = RxLabel1->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    SetDesignedPalette(RxLabel1, pal);
    RxLabel1->setCursor(Qt::PointingHandCursor);
    // The configured address may be longer than the designed label: widen it leftwards, short of OK.
    const int textWidth = RxLabel1->fontMetrics().horizontalAdvance(RxLabel1->text()) + 2;
    const int width = std::clamp(textWidth, 125, 210);
    const int left = std::clamp(214 - width, 4, 44);
    RxLabel1->setGeometry(left, 94, width, 19);
    if (textWidth > width)
        RxLabel1->setText(RxLabel1->fontMetrics().elidedText(RxLabel1->text(), Qt::ElideMiddle, width - 2));
    RxLabel1->OnClick = [this] { RxLabel1Click(); };

    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(218, 94, 64, 25);
    BitBtn1->setDefault(true);
    QObject::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    BitBtn1->setText(Tr(TextId::PrefOk, lang_));
    // OK first, so Enter at the opening closes the box; Tab then reaches the mail link.
    setTabOrder(BitBtn1, RxLabel1);
}

void TAbout::showEvent(QShowEvent* event) {
    // The texts are in place before the base class handles the event, and focus goes back to OK at
    // each showing, wherever it was left.
    FormShow();
    QDialog::showEvent(event);
    BitBtn1->setFocus(Qt::OtherFocusReason);
}

void TAbout::FormShow() {
    spAbout->Start();
    retranslate(lang_);
}

void TAbout::retranslate(Lang lang) {
    using T = TextId;
    setWindowTitle(Tr(T::AboutTitle, lang));
    BitBtn1->setText(Tr(T::PrefOk, lang));
    QStringList lines;
    for (TextId id : {T::AboutCredit1, T::AboutVersion, T::AboutCredit3, T::AboutCredit4}) lines << Tr(id, lang);
    spAbout->SetLines(lines);
}

// The timer stops but the offset remains, so the next showing scrolls on from the same place.
void TAbout::BitBtn1Click() {
    spAbout->Stop();
    accept();
}

void TAbout::RxLabel1Click() { HelpDesk::OpenMail(lang_, this); }

}  // namespace calvorex
