// The main window: indicator, keypad, panels, menu, views and the key preview.
#pragma once
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "Convert.h"
#include "Hints.h"
#include "tape_window.h"
#include "SetParameters.h"
#include "calculator.h"
#include "command.h"
#include "help_desk.h"
#include "help_topics.h"
#include "keypad.h"
#include "texts.h"
#include "panels.h"
#include "preferences_target.h"
#include "view_layout.h"

class QAction;
class QKeyEvent;
class QLabel;
class QTranslator;

namespace calvorex {

class TAbout;
class TPreForm;

// Unit1: the main window. Members keep the form names of the design; docs/architecture.md has
// the glossary.
class TCalculator : public QMainWindow, public PreferencesTarget {
public:
    // The window opens the store itself at start-up; tests pass a store of their own.
    explicit TCalculator(std::unique_ptr<SettingsStore> store, QWidget* parent = nullptr);
    ~TCalculator() override;

    // The state the window owns for the whole run.
    Calculator Calc;
    Settings Set;
    SettingsStore& Store() { return *store_; }
    HelpDesk& Help() { return helpDesk_; }
    Lang Language() const { return lang_; }

    // Controls.
    QWidget* content;                        // the client area below the menu bar
    QWidget* pnInd;                          // the indicator row: pnOut and pnSize
    QLabel* pnOut;                           // the indicator
    QLabel* pnSSS;                           // the operation sign, at the indicator's left end
    TButtonPanel* pnSize;                    // compact / full size, at the indicator's right end
    QWidget* pnSimple;                       // the keypad
    QFrame* Bevel2;                          // the rule above the memory indicator
    MemoryIndicator* pnMHist;                // the memory indicator: Panel15 "M1=" and the value
    MemoryStrip* pnMemory;                   // the ten memory-cell keys
    ConversionPanel* pnConvert = nullptr;    // built with cb1 and cb2 when the view first opens
    UnitList* cb1 = nullptr;                 // the upper unit
    UnitList* cb2 = nullptr;                 // the lower unit
    ScientificPanel* pnScience = nullptr;    // the scientific panel, built when a side view first opens
    StatisticsPanel* pnStatist = nullptr;    // the statistics panel, built with it
    TErrorHintWindow* ErrorHint;             // the red hint under the indicator
    QSystemTrayIcon* RxTrayIcon1 = nullptr;  // the notification-area icon, once the desktop has one
    // The preferences dialog (Unit2) and the About box (Unit3), built on first use: start-up does
    // not pay for them.
    TPreForm& Preferences();
    TAbout& AboutBox();

    // Menu actions.
    QAction *miEdit, *miCopy, *miPaste, *miPrefer, *miView, *miConvert, *miScience, *miStatist, *miMax,
        *miMin, *miHelp, *miContens, *miPage, *miAbout;

    // The tape: every computed step as a line. Its window is built, and its file read, on first use.
    QAction* miTape;
    const Tape& TapeRecord();
    TapeWindow* TapeBox() const { return tapeWindow_; }
    void miTapeClick();
    bool KeepTape();
    void SetKeepTape(bool keep);
    void ClearTape();
    void RecallTapeLine(const QString& line);
    // Where the tape is kept; set before its first use (tests keep it in a folder of their own).
    void SetTapeFilePath(const QString& path) { tapeFilePath_ = path; }
    // Where the first frame is kept between starts (first_frame.h); set before show(). None by
    // default: tests draw every frame themselves.
    void SetFirstFrameFile(const QString& file) { firstFrameFile_ = file; }

    // View state.
    QSize DesignSize() const { return design_; }  // on the designed platform: content + view::DesignFrame
    bool SideViewOpen = false;                    // the scientific or the statistics view

    // The conversion and side panels are built when their view first opens; this builds them now.
    void BuildPanels();
    void cbViborClick(int index);  // the category list's choice
    void RxTrayIcon1DblClick();
    // Whether the desktop has a notification area now; tests stand in for the desktop.
    std::function<bool()> TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    // PreferencesTarget: what the preferences dialog applies.
    void ApplyIndColor(std::uint32_t colour) override;
    void ApplyIndFontColor(std::uint32_t colour) override;
    void ApplyFontSize(int points) override;
    void ApplyFontStyle(bool bold, bool italic) override;
    void ApplyFontName(std::string_view name) override;
    void Reformat() override;
    void SetTrayIconVisible(bool visible) override;
    void SetLang(std::string_view langName) override;
    void SetTopMost() override;
    std::uint32_t IndicatorBackground() const override { return background_; }
    std::uint32_t IndicatorTextColour() const override { return digits_; }

    // Sets every text of the window and of the panels built so far in lang.
    void retranslate(Lang lang);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Keys: the keypad acts on mouse-down (and from the keyboard), the panels on a click.
    void KeypadDown(Key k);
    void PanelKeyClick(Key k);
    bool FormKeyDown(int key, quint32 nativeKey, Qt::KeyboardModifiers shift);
    void FormKeyPress(const QString& text);
    void FormKeyUp();
    // The enabled menu item whose shortcut the key is, if any.
    QAction* MenuShortcut(const QKeyEvent& ke) const;

    // Views.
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
    void MemIndOpen();    // full size grows to show the memory-cell row (the memory is in use)
    void MemIndClose();   // and shrinks back without it
    void CalcMinimize();  // minimizing: hides the window when it minimizes to the notification area

    // Conversion panel.
    void RxSpeedButton7Click();
    void RxSpeedButton8Click();

    // Edit and help menus.
    void miCopyClick();
    void miPasteClick();
    void miPreferClick();
    void miAboutClick();

    void BuildControls();
    void BuildMenu();
    void FormCreate();
    void ApplySetting(SettingId id);
    void SetDesignSize(int width, int height);
    void RunKey(Key k);
    // Every action reaches the calculator here, then the window shows what it left.
    void Perform(const Command& cmd);
    void Render(const KeyReport& report);
    void PaintIndicatorColours();
    void FillUnitCombos();
    // Build a view's panels on first use; ApplyView, which follows each, places them.
    void EnsureSidePanels();
    void EnsureConversionPanel();
    void CreateTrayIcon();
    void WatchTray();        // brings the window back if the notification area it hides in went away
    void RestoreFromTray();
    void UseQtTexts(Lang lang);
    QWidget* Vibor() const;     // cbVibor, once the conversion panel is built
    QWidget* StatList() const;  // mmStat, once the side panels are built

    ConvState Conv;
    KeypadKeys Keys{};  // the keypad's keys, by Key
    std::unique_ptr<SettingsStore> store_;
    bool storeOpened_ = false;
    void RecordTape();
    void LoadTape();
    void SaveTapeSoon();
    void SaveTapeNow();
    std::vector<std::string> unsavedTape_;  // lines not yet in the file
    bool tapeReplace_ = false;              // the file gets this tape whole
    void PlaceTapeWindow();
    void KeepTapeBeside();
    bool IsOwnWindow(const QWidget* w) const;  // the main window or the tape window
    Tape tape_;
    bool tapeLoaded_ = false;
    bool keepTape_ = true;
    bool tapeSavePending_ = false;
    bool tapeShownBeforeHide_ = false;
    QString tapeFilePath_;
    std::unique_ptr<TapeFile> tapeFile_;
    TapeWindow* tapeWindow_ = nullptr;
    TPreForm* preForm_ = nullptr;
    bool firstPaintDone_ = false;
    QString firstFrameFile_;
    QWidget* firstFrameCover_ = nullptr;  // the kept frame, shown until the first frame is up
    QImage keptFirstFrame_;
    void FirstFrameShown();  // the work that waits for the first frame, once
    void CoverWithKeptFrame();
    void KeepFirstFrame();
    bool startupBatchOpen_ = false;
    void KeepStartupValues();  // commits the start-up's write-back, once
    TAbout* about_ = nullptr;
    HelpDesk helpDesk_;
    Lang lang_ = Lang::English;
    QSize design_{248, 218};
    std::unique_ptr<QTranslator> qtTexts_;  // Qt's Russian texts while the language is Russian
    QTimer trayWatch_;  // runs only while the window is hidden in the notification area
    view::ViewState view_;
    view::PlacementMemory placement_;  // what view changes did to the window's place
    bool shownOnce_ = false;
    std::uint32_t background_ = 0x00FFFFFF;  // designed colours until the settings apply
    std::uint32_t digits_ = 0x00800000;
    bool wasRed_ = false;
    const QEvent* currentInput_ = nullptr;  // the key press being previewed, for the error hint
    // The last delivery of a key, to tell a key passed up to a parent from the next key.
    struct KeyDelivery {
        const QKeyEvent* Event = nullptr;
        QEvent::Type Type = QEvent::None;
        quint64 Time = 0;
        QPointer<QWidget> At;
        int Key = 0;
    } lastKey_;
    bool FirstDelivery(QWidget& receiver, const QKeyEvent& ke);
};

}  // namespace calvorex
