// SPDX-License-Identifier: GPL-3.0-or-later
// The panels the main window shows and hides: scientific, statistics, memory and conversion.
// Each only holds its controls and reports which key was used; the window runs the engine.
#pragma once
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ButtonPanel.h"
#include "angle_unit.h"
#include "keys.h"
#include "shortcuts.h"
#include "stat_list.h"
#include "texts.h"

namespace calvorex {

using KeySink = std::function<void(Key)>;

// A key's or control's keyboard way (shortcuts.h) as its hint shows it; empty for none.
QString ShortcutTextOf(Key k);
QString ShortcutTextOf(PanelControl c);

// The indicator pnOut: a sunk panel with right-aligned text. It paints itself directly because
// it is repainted after every key.
class IndicatorLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// pnScience: the angle-unit buttons and thirty function keys.
class ScientificPanel : public QFrame {
public:
    ScientificPanel(QWidget* parent, KeySink onKey, Lang lang);
    void retranslate(Lang lang);
    // Ticks the unit's button, as an undo leaves it, without pressing its key.
    void ShowAngle(AngleUnit unit);
    std::vector<TButtonPanel*> Keys;  // bpSin .. bpExp, row by row

private:
    // An angle unit's radio button (rbRad .. rbCycle), with its hint and keyboard way.
    struct UnitButton {
        QRadioButton* Button;
        AngleUnit Unit;
        TextId Hint;
        QString Shortcut;
    };
    std::vector<UnitButton> units_;
};

// mmStat, the editable list of the statistics panel. Typed keys reach it only while the user has
// put the focus there with a click or Tab; focus handed to it otherwise goes back to the window.
class StatisticsList : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Qt 6.4 reads the first format of a pasted mime object unchecked, and under X11 an empty
    // clipboard is a mime object with none: such a paste is refused.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool chosen_ = false;  // the user's click or Tab put the focus here
};

// pnStatist: seven keys and the editable list mmStat.
class StatisticsPanel : public QFrame {
public:
    StatisticsPanel(QWidget* parent, KeySink onKey, Lang lang);
    void retranslate(Lang lang);
    StatisticsList* mmStat;
    std::vector<TButtonPanel*> Keys;  // bpStatEnter .. bpStatSigmaNm1, top to bottom

    // Each edit the user makes in mmStat, as the paragraphs [first, first + count) it had before
    // and their text now (ListParagraph's form).
    std::function<void(std::size_t first, std::size_t count, const std::vector<std::string>& paragraphs)> OnListEdit;
    // Shows a change the engine made to the list: an entry appended, or the list emptied. The
    // control gets the new text at its end, not a new text.
    void ShowList(const StatList& list);
    // Shows an undo or redo of the list: the control's paragraphs [first, first + removed) become
    // the list's [first, first + added).
    void ShowReplaced(const StatList& list, std::size_t first, std::size_t removed, std::size_t added);
    std::size_t ParagraphCount() const;
    std::vector<std::string> Paragraphs() const;  // every paragraph, ListParagraph's form
    // Selects the list's line (0 for the first; a soft break starts a line too), as the
    // engine counts them.
    void SelectLine(std::size_t line);

private:
    void ListChanged(int position, int added);
    bool showing_ = false;   // ShowList is changing the control: no edit to report
    std::size_t blocks_ = 1;  // paragraphs before the change being reported
};

// pnMHist with its label Panel15.
class MemoryIndicator : public QFrame {
public:
    MemoryIndicator(QWidget* parent, Lang lang);
    void retranslate(Lang lang);
    QLabel* Panel15;  // the selected cell's label, "M1=" to "M10="
    QLabel* text;     // right-aligned memory value
};

// pnMemory: the ten cell keys.
class MemoryStrip : public QWidget {
public:
    MemoryStrip(QWidget* parent, KeySink onKey, Lang lang);
    void retranslate(Lang lang);
    std::array<TButtonPanel*, 10> Cells{};
    void ShowSelected(int cell);  // 1..10 lowered, the others raised
};

// A list of the conversion panel. It takes the focus only from a click or Tab, turns with the
// wheel only while focused, and says when its popup has closed.
class ConversionList : public QComboBox {
public:
    explicit ConversionList(QWidget* parent);
    std::function<void()> OnPopupClosed;
    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    virtual void PopupClosed();

private:
    void HideItemsFromReaders();
    bool watching_ = false;
};

// A unit list that widens while its drop-down is open.
class UnitList : public ConversionList {
public:
    using ConversionList::ConversionList;
    bool DroppedDown() const { return dropped_; }
    void showPopup() override;

protected:
    void PopupClosed() override;

private:
    bool dropped_ = false;
    int narrowWidth_ = 0;
};

// pnConvert with its title, category list and arrows; cb1 and cb2 are the window's children.
class ConversionPanel : public QFrame {
public:
    // Its texts in lang, with category selected in the list of categories.
    ConversionPanel(QWidget* parent, Lang lang, int category);
    void retranslate(Lang lang, int category);
    QLabel* rl1;                   // the panel's title
    ConversionList* cbVibor;       // the category list ("vibor": choice)
    TButtonPanel* RxSpeedButton7;  // up: converts from the lower unit (cb2) to the upper (cb1)
    TButtonPanel* RxSpeedButton8;  // down: from the upper unit to the lower
};

}  // namespace calvorex
