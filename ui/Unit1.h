// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls, menu, settings, language and views, with four parts of its own
// (the key preview, the indicator view, the tape keeper and the tray keeper).
#pragma once
#include <QMainWindow>
#include <memory>
#include <string>

#include "Convert.h"
#include "SetParameters.h"
#include "calculator.h"
#include "command.h"
#include "Hints.h"
#include "help_desk.h"
#include "history.h"
#include "indicator_view.h"
#include "key_preview.h"
#include "panels.h"
#include "preferences_target.h"
#include "tape_keeper.h"
#include "texts.h"
#include "tray_keeper.h"
#include "view_layout.h"
#include "window_controls.h"

class QTranslator;

namespace calvorex {

class TAbout;
class TPreForm;

// Unit1: the main window. Controls keep the form names of the design; docs/architecture.md has
// the glossary. Which file holds what: Unit1.cpp the controls, menu, commands, settings and
// language; window_views.cpp the views; the parts each in their own file.
class TCalculator : public QMainWindow, public PreferencesTarget {
public:
    // The window opens the store itself at start-up; tests pass a store of their own.
    explicit TCalculator(std::unique_ptr<SettingsStore> store, QWidget* parent = nullptr);
    ~TCalculator() override;

    // The state the window owns for the whole run.
    Calculator& Calc() { return calc_; }
    const Calculator& Calc() const { return calc_; }
    const History& Steps() const { return history_; }  // the undo history
    const Settings& Set() const { return set_; }
    SettingsStore& Store() { return *store_; }
    HelpDesk& Help() { return helpDesk_; }
    Lang Language() const { return lang_; }

    const WindowControls& Controls() const { return controls_; }
    TapeKeeper& Tape() { return tape_; }
    const TapeKeeper& Tape() const { return tape_; }
    TrayKeeper& Tray() { return tray_; }
    // The preferences dialog (Unit2) and the About box (Unit3), built on first use: start-up does
    // not pay for them.
    TPreForm& Preferences();
    TAbout& AboutBox();

    // View state.
    QSize DesignSize() const { return design_; }  // on the designed platform: content + view::DesignFrame
    bool SideViewOpen() const { return view_.SideView != view::Side::None; }  // scientific or statistics
    // The conversion and side panels are built when their view first opens; this builds them now.
    void BuildPanels();
    void cbViborClick(int index);  // the category list's choice

    // PreferencesTarget: what the preferences dialog applies.
    void ApplyIndColor(std::uint32_t colour) override { indicator_.ApplyIndColor(colour); }
    void ApplyIndFontColor(std::uint32_t colour) override { indicator_.ApplyIndFontColor(colour); }
    void ApplyFontSize(int points) override;
    void ApplyFontStyle(bool bold, bool italic) override;
    void ApplyFontName(std::string_view name) override;
    void Reformat() override;
    void SetTrayIconVisible(bool visible) override { tray_.SetVisible(visible); }
    void SetLang(std::string_view langName) override;
    void SetTopMost() override;
    bool NotificationAreaAvailable() const override { return tray_.TrayAvailable(); }
    std::uint32_t IndicatorBackground() const override { return indicator_.Background(); }
    std::uint32_t IndicatorTextColour() const override { return indicator_.TextColour(); }
    std::string PreviewNumber(bool grouped) const override;

    // Sets every text of the window and of the panels built so far in lang.
    void retranslate(Lang lang);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Keys: the keypad acts on mouse-down (and from the keyboard), the panels on a click.
    void KeypadDown(Key k);
    void ListEnter();       // Enter typed into the focused statistics list
    void JoinListEdit();    // the list's edit of the key being delivered joins its step
    void PanelKeyClick(Key k);
    void RunKey(Key k);
    // Every action reaches the calculator here, through the undo history, then the window shows
    // what it left.
    void Perform(const Command& cmd);
    void Render(const KeyReport& report);
    void ShowUndoState();  // Undo and Redo enabled while there is a step to take back or bring again

    // Views (window_views.cpp).
    void FormShow();  // each showing applies the language; the first also centres the window
    void miConvertClick();
    void miScienceClick();
    void miStatistClick();
    void pnSizeClick() { MaxMinClick(); }
    void miMaxClick() { MaxMinClick(); }
    void miMinClick() { MaxMinClick(); }
    void MaxMinClick();  // toggles compact (indicator only) and full size
    void Peredvizka(const view::ViewLayout& l);  // moves the side panels to the right of the keypad
    // Every view change: the new state, its sizes and places, the focus and the window's place.
    void ChangeView(view::Command command);
    void ApplyView();
    void PlaceOnDesktop(const view::ViewState& before);
    void MemIndOpen();   // full size grows to show the memory-cell row (the memory is in use)
    void MemIndClose();  // and shrinks back without it
    void SetDesignSize(int width, int height);

    // Menu items and the conversion panel's arrows.
    void miUndoClick() { Perform(Command::Undo()); }
    void miRedoClick() { Perform(Command::Redo()); }
    void miCopyClick();
    void miPasteClick();
    void miPreferClick();
    void miAboutClick();
    void miTapeClick();
    void RecallTapeLine(const QString& line);
    void RxSpeedButton7Click();
    void RxSpeedButton8Click();

    void BuildControls();
    void BuildMenu();
    void FormCreate();
    void ApplySetting(SettingId id);
    void FillUnitCombos();
    void ShowUnitHints(Lang lang);  // cb1's and cb2's hints, with their keyboard ways
    // Build a view's panels on first use; ApplyView, which follows each, places them.
    void EnsureSidePanels();
    void EnsureConversionPanel();
    void FirstFrameShown();    // the work that waits for the first frame, once
    void KeepStartupValues();  // commits the start-up's write-back, once
    void UseQtTexts(Lang lang);

    Calculator calc_;
    Settings set_;
    ConvState conv_;
    History history_;
    // A key typed into the focused statistics list is also an edit of the list: the edit joins
    // the key's step while the key is being delivered.
    bool keyIntoList_ = false;
    std::unique_ptr<SettingsStore> store_;
    bool storeOpened_ = false;
    bool startupBatchOpen_ = false;
    WindowControls controls_;
    IndicatorView indicator_{controls_, calc_};
    KeyPreview keyPreview_;
    TapeKeeper tape_;
    TrayKeeper tray_{*this, controls_, set_};
    TPreForm* preForm_ = nullptr;
    TAbout* about_ = nullptr;
    HelpDesk helpDesk_;
    Lang lang_ = Lang::English;
    std::unique_ptr<QTranslator> qtTexts_;  // Qt's Russian texts while the language is Russian
    QSize design_{248, 218};
    view::ViewState view_;
    view::PlacementMemory placement_;  // what view changes did to the window's place
    bool shownOnce_ = false;
    bool firstPaintDone_ = false;
};

}  // namespace calvorex
