// The main window: indicator, keypad, panels, menu, views and the key preview.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>

#include "Convert.h"
#include "Hints.h"
#include "SetParameters.h"
#include "calculator.h"
#include "command.h"
#include "help_desk.h"
#include "help_topics.h"
#include "keypad.h"
#include "texts.h"
#include "panels.h"
#include "preferences_target.h"

class QAction;
class QKeyEvent;
class QLabel;
class QSystemTrayIcon;

namespace calvorex {

class TAbout;
class TPreForm;

class TCalculator : public QMainWindow, public PreferencesTarget {
public:
    // The window opens the store itself at start-up; tests pass a store of their own.
    explicit TCalculator(std::unique_ptr<SettingsStore> store, QWidget* parent = nullptr);
    ~TCalculator() override;

    // The state the window owns for the whole run.
    Calculator Calc;
    ConvState Conv;
    Settings Set;
    SettingsStore& Store() { return *store_; }
    bool StoreOpened() const { return storeOpened_; }
    HelpDesk& Help() { return helpDesk_; }

    // Controls, by their form names.
    QWidget* content;  // the client area below the menu bar
    QWidget* pnInd;
    QLabel* pnOut;
    QLabel* pnSSS;
    TButtonPanel* pnSize;
    QWidget* pnSimple;
    KeypadKeys Keys{};
    QFrame* Bevel2;
    MemoryIndicator* pnMHist;
    ConversionPanel* pnConvert = nullptr;  // built with cb1 and cb2 when the view first opens
    UnitList* cb1 = nullptr;
    UnitList* cb2 = nullptr;
    ScientificPanel* pnScience = nullptr;  // both built when a side view first opens
    StatisticsPanel* pnStatist = nullptr;
    MemoryStrip* pnMemory;
    TErrorHintWindow* ErrorHint;
    QSystemTrayIcon* RxTrayIcon1 = nullptr;
    // The preferences dialog and the About box are built on first use: start-up does not pay for them.
    TPreForm& Preferences();
    TAbout& AboutBox();
    QAction *miEdit, *miCopy, *miPaste, *miPrefer, *miView, *miConvert, *miScience, *miStatist, *miMax,
        *miMin, *miHelp, *miContens, *miPage, *miAbout;

    // The window's size on the designed platform (its content is this less 7 by 46).
    QSize DesignSize() const { return design_; }
    bool SideViewOpen = false;
    Lang Language() const { return lang_; }

    // The conversion and side panels are built when their view first opens; this builds them now.
    void BuildPanels();

    // Keys: the keypad acts on mouse-down (and from the keyboard), the panels on a click.
    void KeypadDown(Key k);
    void PanelKeyClick(Key k);
    bool FormKeyDown(int key, quint32 scanCode, Qt::KeyboardModifiers shift);
    void FormKeyPress(const QString& text);
    void FormKeyUp();
    // The enabled menu item whose shortcut the key is, if any.
    QAction* MenuShortcut(const QKeyEvent& ke) const;
    void ErrorButUp();

    // Views.
    void FormShow();
    void miConvertClick();
    void miScienceClick();
    void miStatistClick();
    void pnSizeClick() { MaxMinClick(); }
    void miMaxClick() { MaxMinClick(); }
    void miMinClick() { MaxMinClick(); }
    void MaxMinClick();
    void Peredvizka();
    void MemIndOpen();
    void MemIndClose();
    void CalcMinimize();
    void RxTrayIcon1DblClick();

    // Conversion panel.
    void cbViborClick(int index);
    void RxSpeedButton7Click();
    void RxSpeedButton8Click();

    // Edit and help menus.
    void miCopyClick();
    void miPasteClick();
    void miPreferClick();
    void miAboutClick();

    // PreferencesTarget.
    void ApplyIndColor(std::uint32_t colour) override;
    void ApplyIndFontColor(std::uint32_t colour) override;
    void ApplyFontSize(int points) override;
    void ApplyFontStyle(bool bold, bool italic) override;
    void ApplyFontName(std::string_view name) override;
    void Reformat() override;
    void SetTrayIconVisible(bool visible) override;
    void SetLang(std::string_view langName) override;
    // Sets every text of the window and of the panels built so far in lang.
    void retranslate(Lang lang);
    void SetTopMost() override;
    std::uint32_t IndicatorBackground() const override { return background_; }
    std::uint32_t IndicatorTextColour() const override { return digits_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void FormCreate();
    void ApplySetting(SettingId id);
    void SetDesignSize(int width, int height);
    void SetDesignWidth(int width) { SetDesignSize(width, design_.height()); }
    void SetDesignHeight(int height) { SetDesignSize(design_.width(), height); }
    void PlaceLeft(int indLeft, int memLeft);
    void EnableSizing(bool enabled);
    void OpenSideView(bool science);
    void CloseSideView(bool science);
    void RunKey(Key k);
    // Every action reaches the calculator here, then the window shows what it left.
    void Perform(const Command& cmd);
    void Render(const KeyReport& report);
    void PaintIndicatorColours();
    void FillUnitCombos();
    void EnsureSidePanels();
    void EnsureConversionPanel();
    void CreateTrayIcon();
    QWidget* Vibor() const;
    QWidget* StatList() const;

    std::unique_ptr<SettingsStore> store_;
    bool storeOpened_ = false;
    TPreForm* preForm_ = nullptr;
    bool firstPaintDone_ = false;
    TAbout* about_ = nullptr;
    HelpDesk helpDesk_;
    Lang lang_ = Lang::English;
    QSize design_{248, 218};
    bool convertTicked_ = false, scienceTicked_ = false, statistTicked_ = false;
    bool maxTicked_ = true;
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
    } lastKey_;
    bool FirstDelivery(QWidget& receiver, const QKeyEvent& ke);
};

}  // namespace calvorex
