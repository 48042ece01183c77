// The views of the main window: basic, conversion, the two side views, compact and the memory row.
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QSystemTrayIcon>
#include <QTimer>

#include "Unit1.h"
#include "qt_glue.h"

namespace calvorex {

namespace {

// Whether a control is shown and lies wholly inside the window's client area: closing a side
// view only narrows the window and leaves its panel outside, still "visible" to Qt.
bool InView(const QWidget& control, const QWidget& content) {
    if (!control.isVisibleTo(content.window())) return false;
    if (&control == content.window()) return true;
    return content.rect().contains(QRect(control.mapTo(&content, QPoint(0, 0)), control.size()));
}

// A control that a view change hides or moves out of sight never keeps the focus: the focus
// returns to the window, also when Qt has passed it on to a neighbour of the hidden control.
class FocusKeeper {
public:
    explicit FocusKeeper(TCalculator& w) : w_(w), before_(w.focusWidget()) {}
    ~FocusKeeper() {
        QWidget* now = w_.focusWidget();
        if (!before_ || before_ == &w_) return;
        if (now != before_ || !InView(*before_, *w_.content)) w_.setFocus(Qt::OtherFocusReason);
    }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    TCalculator& w_;
    QPointer<QWidget> before_;
};

}  // namespace

void TCalculator::SetDesignSize(int width, int height) {
    design_ = QSize(width, height);
    content->setFixedSize(QSize(width, height) - MainWindowFrame);
    // The window follows its content at once, so the next step sees the new size; before the
    // first showing the show itself lays the window out.
    if (shownOnce_) layout()->activate();
}

void TCalculator::PlaceLeft(int indLeft, int memLeft) {
    pnInd->move(indLeft, pnInd->y());
    pnSimple->move(indLeft, pnSimple->y());
    pnMHist->move(memLeft, pnMHist->y());
    Bevel2->move(memLeft, Bevel2->y());
}

void TCalculator::EnableSizing(bool enabled) {
    miMax->setEnabled(enabled);
    miMin->setEnabled(enabled);
}

void TCalculator::Peredvizka() {
    if (pnScience) pnScience->move(pnSimple->x() + 244, pnScience->y());
    if (pnStatist) pnStatist->move(pnSimple->x() + 244, pnStatist->y());
    pnMemory->move(pnSimple->x() + 244, pnMemory->y());
}

void TCalculator::MemIndOpen() {
    if (maxTicked_) SetDesignHeight(249);
}

void TCalculator::MemIndClose() {
    if (maxTicked_) SetDesignHeight(218);
}

void TCalculator::MaxMinClick() {
    FocusKeeper keeper(*this);
    if (!maxTicked_) {
        SetDesignHeight(Calc.Mem.MemIndShown ? 249 : 218);
        maxTicked_ = true;
    } else {
        SetDesignHeight(75);
        maxTicked_ = false;
    }
    pnSize->SetLowered(!maxTicked_);
    pnSize->update();
    miMax->setChecked(maxTicked_);
    miMin->setChecked(!maxTicked_);
}

void TCalculator::miConvertClick() {
    FocusKeeper keeper(*this);
    if (!convertTicked_) {
        EnsureConversionPanel();
        if (!maxTicked_) MaxMinClick();
        Conv.ConvFactor = 1;
        SetDesignWidth(SideViewOpen ? 643 : 415);
        move(x() - 168, y());
        pnSize->setEnabled(false);
        EnableSizing(false);
        PlaceLeft(166, 168);
        pnConvert->show();
        cb1->show();
        cb2->show();
        cb1->raise();
        cb2->raise();
        convertTicked_ = true;
        pnOut->resize(240, pnOut->height());
        pnSize->hide();
        Peredvizka();
    } else {
        if (SideViewOpen) {
            SetDesignWidth(476);
        } else {
            pnOut->resize(210, pnOut->height());
            pnSize->show();
            pnSize->setEnabled(true);
            EnableSizing(true);
            SetDesignWidth(248);
            move(x() + 168, y());
        }
        pnConvert->hide();
        cb1->hide();
        cb2->hide();
        convertTicked_ = false;
        PlaceLeft(0, 0);
        Peredvizka();
    }
    miConvert->setChecked(convertTicked_);
}

void TCalculator::OpenSideView(bool science) {
    EnsureSidePanels();
    bool& own = science ? scienceTicked_ : statistTicked_;
    bool& other = science ? statistTicked_ : scienceTicked_;
    QWidget* ownPanel = science ? static_cast<QWidget*>(pnScience) : pnStatist;
    QWidget* otherPanel = science ? static_cast<QWidget*>(pnStatist) : pnScience;
    SideViewOpen = true;
    ownPanel->show();
    otherPanel->hide();
    if (!other) {
        if (!maxTicked_) MaxMinClick();
        EnableSizing(false);
        pnOut->resize(240, pnOut->height());
        pnSize->hide();
        Bevel2->resize(463, Bevel2->height());
        Peredvizka();
        MemIndOpen();
        SetDesignWidth(design_.width() + 228);
    }
    other = false;
    own = true;
}

void TCalculator::CloseSideView(bool science) {
    SideViewOpen = false;
    if (!convertTicked_) {
        pnSize->show();
        pnSize->setEnabled(true);
        pnOut->resize(209, pnOut->height());
        SetDesignWidth(248);
    } else {
        SetDesignWidth(415);
    }
    Bevel2->resize(237, Bevel2->height());
    Peredvizka();
    EnableSizing(true);
    MemIndClose();
    (science ? scienceTicked_ : statistTicked_) = false;
}

void TCalculator::miScienceClick() {
    FocusKeeper keeper(*this);
    if (scienceTicked_)
        CloseSideView(true);
    else
        OpenSideView(true);
    miScience->setChecked(scienceTicked_);
    miStatist->setChecked(statistTicked_);
}

void TCalculator::miStatistClick() {
    FocusKeeper keeper(*this);
    if (statistTicked_)
        CloseSideView(false);
    else
        OpenSideView(false);
    miScience->setChecked(scienceTicked_);
    miStatist->setChecked(statistTicked_);
}

void TCalculator::FormShow() {
    SetLang(Set.LangName);
    if (!shownOnce_) {
        shownOnce_ = true;
        if (QScreen* screen = this->screen()) {
            const QRect desk = screen->availableGeometry();
            move(desk.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        }
    }
}

void TCalculator::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;
    FormShow();
    if (tapeShownBeforeHide_ && tapeWindow_) tapeWindow_->show();
    tapeShownBeforeHide_ = false;
}

void TCalculator::CalcMinimize() {
    // Without a notification area the window would be lost: minimize as usual then.
    if (storeOpened_ && Set.MinToTray && RxTrayIcon1 && RxTrayIcon1->isVisible() &&
        QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, [this] { hide(); });
}

void TCalculator::RxTrayIcon1DblClick() {
    if (!Set.MinToTray) return;
    showNormal();
    raise();
    activateWindow();
}

void TCalculator::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) CalcMinimize();
}

}  // namespace calvorex
