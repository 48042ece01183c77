// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicator_view.h"

#include <QLabel>
#include <algorithm>
#include <initializer_list>

#include "ButtonPanel.h"
#include "Hints.h"
#include "accessibility.h"
#include "panels.h"
#include "qt_glue.h"
#include "window_controls.h"

namespace calvorex {

IndicatorView::IndicatorView(const WindowControls& controls, const Calculator& calc)
    : controls_(controls), calc_(calc) {}

void IndicatorView::Show(const KeyReport& report) {
    const WindowControls& c = controls_;
    c.pnOut->setText(QString::fromStdString(calc_.IndicatorText));
    c.pnSSS->setText(QString::fromStdString(calc_.SignText));
    if (wasRed_ && !calc_.Red && StoredDigitColour) digits_ = StoredDigitColour();
    wasRed_ = calc_.Red;
    PaintIndicatorColours();
    c.pnMHist->Panel15->setText(QString::fromStdString(MemLabel(calc_)));
    c.pnMHist->text->setText(QString::fromStdString(calc_.Mem.MemDisplayText));
    c.pnMemory->ShowSelected(calc_.Mem.MemIndex);
    for (int i = 0; i < KeypadKeyCount; ++i)
        if (report.RaiseKeys & (std::uint32_t{1} << i)) c.Keys[static_cast<std::size_t>(i)]->SetLowered(false);
}

void IndicatorView::ShowHint(const KeyReport& report, Lang lang, const QEvent* input) {
    if (report.Hint == Msg::None) return;
    ShowErrorHint(*controls_.ErrorHint, controls_.pnOut, Q(MessageText(report.Hint, report.HintLine, lang)), input);
    AnnounceAlert(*controls_.ErrorHint);
}

void IndicatorView::PaintIndicatorColours() {
    const QColor back = ToQColor(background_);
    const QColor text = calc_.Red ? QColor(0xFF, 0, 0) : ToQColor(digits_);
    QPalette pal = controls_.pnOut->palette();
    // A palette change costs a full relayout of the label; most keys keep the colours.
    if (pal.color(QPalette::Window) == back && pal.color(QPalette::WindowText) == text) return;
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, text);
    SetDesignedPalette(controls_.pnOut, pal);
}

void IndicatorView::ApplyIndColor(std::uint32_t colour) {
    background_ = colour;
    const WindowControls& c = controls_;
    const QColor q = ToQColor(colour);
    for (QWidget* w :
         std::initializer_list<QWidget*>{c.pnSSS, c.cb1, c.cb2, c.Vibor(), c.pnMHist, c.pnMHist->Panel15, c.StatList()}) {
        if (!w) continue;
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, q);
        pal.setColor(QPalette::Base, q);
        pal.setColor(QPalette::Button, q);
        SetDesignedPalette(w, pal);
        w->setAutoFillBackground(true);
    }
    PaintIndicatorColours();
}

void IndicatorView::ApplyIndFontColor(std::uint32_t colour) {
    digits_ = colour;
    const WindowControls& c = controls_;
    const QColor q = ToQColor(colour);
    for (QWidget* w : std::initializer_list<QWidget*>{c.pnSSS, c.cb1, c.cb2, c.Vibor(), c.pnConvert ? c.pnConvert->rl1 : nullptr,
                                                      c.pnMHist->text, c.pnMHist->Panel15, c.StatList()}) {
        if (!w) continue;
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, q);
        pal.setColor(QPalette::Text, q);
        pal.setColor(QPalette::ButtonText, q);
        SetDesignedPalette(w, pal);
    }
    PaintIndicatorColours();
}

void IndicatorView::ApplyToPanels() {
    ApplyIndColor(background_);
    ApplyIndFontColor(digits_);
}

namespace {

// The displays written in the indicator's font: the indicator, the memory value and the list.
template <class Change>
void ChangeFonts(const WindowControls& c, Change change) {
    for (QWidget* w : std::initializer_list<QWidget*>{c.pnOut, c.pnMHist->text, c.StatList()}) {
        if (!w) continue;
        QFont f = w->font();
        change(f);
        w->setFont(f);
    }
}

}  // namespace

void IndicatorView::ApplyFontSize(int points) {
    ChangeFonts(controls_, [points](QFont& f) { f.setPointSize(std::max(1, points)); });
}

void IndicatorView::ApplyFontStyle(bool bold, bool italic) {
    ChangeFonts(controls_, [bold, italic](QFont& f) {
        f.setBold(bold);
        f.setItalic(italic);
    });
}

void IndicatorView::ApplyFontName(std::string_view name) {
    const QFont named = NamedFont(Q(name));
    ChangeFonts(controls_, [&named](QFont& f) { f.setFamilies(named.families()); });
}

}  // namespace calvorex
