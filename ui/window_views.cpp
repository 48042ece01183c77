// SPDX-License-Identifier: GPL-3.0-or-later
// The views of the main window: basic, conversion, the two side views, compact and the memory row;
// the window's showing, hiding, closing and minimizing.
#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QCloseEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QTimer>

#include "Unit1.h"
#include "qt_glue.h"
#include "view_layout.h"

namespace calvorex {

namespace {

// Whether a control is shown and lies wholly inside the window's client area: closing a side
// view only narrows the window and leaves its panel outside, still "visible" to Qt.
bool InView(const QWidget& control, const QWidget& content) {
    if (!control.isVisibleTo(content.window())) return false;
    // The window itself, its menu bar (focused by Alt) and the tape window lie outside the
    // views, so no view change hides them; mapping them into the content has no answer.
    if (!content.isAncestorOf(&control)) return true;
    return content.rect().contains(QRect(control.mapTo(&content, QPoint(0, 0)), control.size()));
}

// A control that a view change hides or moves out of sight never keeps the focus: the focus
// returns to the window, also when Qt has passed it on to a neighbour of the hidden control.
class FocusKeeper {
public:
    explicit FocusKeeper(TCalculator& w) : w_(w), before_(w.focusWidget()) {}
    ~FocusKeeper() {
        QWidget* now = w_.focusWidget();
        if (before_ == &w_ && now == &w_) return;
        // With no control chosen Qt would hand the focus, at the next activation, to the first
        // control that takes it (a unit list, an angle button): the window keeps it instead.
        if (!before_ || now != before_ || !InView(*before_, *w_.Controls().content)) w_.setFocus(Qt::OtherFocusReason);
    }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    TCalculator& w_;
    QPointer<QWidget> before_;
};

QRect ToQRect(const view::Rect& r) { return QRect(r.X, r.Y, r.Width, r.Height); }

void Put(QWidget* w, const view::Placed& p) {
    if (!w) return;  // a panel not built yet
    w->setGeometry(ToQRect(p.Place));
    w->setVisible(p.Shown);
}

}  // namespace

void TCalculator::SetDesignSize(int width, int height) {
    design_ = QSize(width, height);
    controls_.content->setFixedSize(width - view::DesignFrame.Width, height - view::DesignFrame.Height);
    // The window follows its content at once, so the next step sees the new size; before the
    // first showing the show itself lays the window out.
    if (shownOnce_) layout()->activate();
}

void TCalculator::ChangeView(view::Command command) {
    FocusKeeper keeper(*this);
    const view::ViewState before = view_;
    view_ = view::Apply(view_, command, calc_.Mem.MemIndShown);
    if (view_.Conversion) EnsureConversionPanel();
    if (view_.SideView != view::Side::None) EnsureSidePanels();
    ApplyView();
    PlaceOnDesktop(before);
    tape_.KeepBeside();
}

void TCalculator::ApplyView() {
    const WindowControls& c = controls_;
    const view::ViewLayout l = view::LayoutOf(view_);
    Put(c.pnInd, l.Indicator);
    c.pnOut->resize(l.IndicatorWidth, c.pnOut->height());
    Put(c.pnSize, l.SizeButton);
    c.pnSize->setEnabled(l.SizeButton.Shown);
    c.pnSize->SetLowered(view_.Compact);
    c.pnSize->update();
    Put(c.pnSimple, l.Keypad);
    Put(c.Bevel2, l.Bevel);
    Put(c.pnMHist, l.MemoryRow);
    Put(c.pnConvert, l.Conversion);
    Put(c.cb1, l.UpperUnits);
    Put(c.cb2, l.LowerUnits);
    Peredvizka(l);
    SetDesignSize(l.Window.Width, l.Window.Height);

    c.miConvert->setChecked(view_.Conversion);
    c.miScience->setChecked(view_.SideView == view::Side::Science);
    c.miStatist->setChecked(view_.SideView == view::Side::Statistics);
    c.miMax->setChecked(!view_.Compact);
    c.miMin->setChecked(view_.Compact);
    const bool sizing = view::SizingEnabled(view_);
    c.miMax->setEnabled(sizing);
    c.miMin->setEnabled(sizing);
}

void TCalculator::Peredvizka(const view::ViewLayout& l) {
    Put(controls_.pnScience, l.Science);
    Put(controls_.pnStatist, l.Statistics);
    Put(controls_.pnMemory, l.Cells);
}

void TCalculator::PlaceOnDesktop(const view::ViewState& before) {
    QScreen* screen = this->screen();
    if (!shownOnce_ || !isVisible() || !screen) return;
    const QRect desk = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const view::Point to = view::PlaceAfterViewChange(
        {frame.x(), frame.y()}, view::LayoutOf(before).WindowShiftX, view::LayoutOf(view_).WindowShiftX,
        {frame.width(), frame.height()}, {desk.x(), desk.y(), desk.width(), desk.height()}, placement_);
    if (QPoint(to.X, to.Y) != frame.topLeft()) move(to.X, to.Y);
}

void TCalculator::MemIndOpen() { ChangeView(view::Command::MemoryRowOpen); }

void TCalculator::MemIndClose() { ChangeView(view::Command::MemoryRowClose); }

void TCalculator::MaxMinClick() { ChangeView(view::Command::CompactOrFull); }

void TCalculator::miConvertClick() {
    if (!view_.Conversion) conv_.ConvFactor = 1;
    ChangeView(view::Command::Conversion);
}

void TCalculator::miScienceClick() { ChangeView(view::Command::Science); }

void TCalculator::miStatistClick() { ChangeView(view::Command::Statistics); }

void TCalculator::FormShow() {
    SetLang(set_.LangName);
    if (!shownOnce_) {
        shownOnce_ = true;
        setFocus(Qt::OtherFocusReason);  // the keys are the calculator's, no control's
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
    tape_.OwnerShown();
}

void TCalculator::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (event->spontaneous()) return;
    tape_.OwnerHidden();
}

void TCalculator::closeEvent(QCloseEvent* event) {
    tape_.OwnerClosing();
    QMainWindow::closeEvent(event);
}

void TCalculator::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) tray_.CalcMinimize(storeOpened_);
}

}  // namespace calvorex
