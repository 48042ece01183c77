// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences dialog: the indicator's colours and font, digit grouping, tray, stay on top
// and the interface language, with a preview. OK and Apply store and apply; Cancel drops.
#pragma once
#include <QDialog>
#include <QLabel>
#include <functional>
#include <string>
#include <vector>

#include "SetParameters.h"
#include "texts.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QSpinBox;

namespace calvorex {

struct PrefControl;
class HelpDesk;
class PreferencesTarget;

// A small panel that is a toggle: raised when off, sunken when on; a click calls OnClick.
class PanelToggle : public QLabel {
public:
    PanelToggle(const QString& caption, QWidget* parent);
    void SetSunken(bool sunken);
    bool IsSunken() const { return frameShadow() == QFrame::Sunken; }
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Tab reaches it and Space toggles it, as with a check box.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Unit2: the preferences dialog.
class TPreForm : public QDialog {
public:
    TPreForm(Settings& settings, SettingsStore& store, PreferencesTarget& target, HelpDesk& help,
             QWidget* parent = nullptr);

    QLabel* pnOutPref;           // the preview of the indicator
    QLabel* pnSSSPref;           // the preview's operation sign
    QFrame* Panel1;              // the raised panel holding the settings' controls
    QComboBox* cbIndFontColor;   // digit colour
    QComboBox* cbIndFontName;    // digit font
    QSpinBox* spFontSize;        // digit size
    PanelToggle* bB;             // bold digits
    PanelToggle* bI;             // italic digits
    QComboBox* cbIndColor;       // indicator background
    QLabel* lbFont1;             // the three lines of the digit caption
    QLabel* lbFont2;
    QLabel* lbFont3;
    QLabel* lbIndColor1;         // the two lines of the background caption
    QLabel* lbIndColor2;
    QCheckBox* ckbThou;          // thousands separator
    QCheckBox* cbMinToTray;      // minimize to the notification area
    QCheckBox* cbkStayOnTop;     // stay on top
    QLabel* lbLang;
    QComboBox* cbLang;           // interface language: Russian, English
    QPushButton* bbOk;           // store, apply and close
    QPushButton* bbNo;           // close, dropping the changes
    QPushButton* bbApply;        // store and apply
    QPushButton* bbHelp;
    QLabel* lbNotKept;  // shown while the store cannot keep the preferences past this run

    bool BoldOn = false;
    bool ItalicOn = false;

    // Reloads every control from the settings and the store; runs at each opening.
    void FormActivate();
    void ckbThouClick();
    void cbIndColorClick();
    void cbIndFontColorChange();
    void cbIndFontNameClick();
    void spFontSizeChange();
    void bBClick();
    void bIClick();
    void cbMinToTrayClick();
    void cbkStayOnTopClick();
    void cbLangClick();
    void bbOkClick();
    void bbApplyClick();
    void bbNoClick();
    void bbHelpClick();

    void SetStyle();     // the font style code from BoldOn and ItalicOn, onto the preview
    void SetParam();     // stores every setting and applies it to the main window
    void SetLangPref();  // the dialog's texts and help file in the language chosen
    // Sets the dialog's captions, hints and spoken names in lang.
    void retranslate(Lang lang);

    // The colour a swatch list shows selected; 0x00BBGGRR.
    static Colour SelectedColour(const QComboBox* list);
    Colour PreviewBackground() const { return previewBack_; }
    Colour PreviewTextColour() const { return previewText_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeControl(const PrefControl& control);
    void UserChange();
    Lang lang() const;  // the language the dialog shows: the one chosen in it
    void FillFontNames();
    void SelectFontName(const QString& name);
    void ShowWhetherKept();
    void SetPreviewColours(Colour background, Colour text);

    Settings& settings_;
    SettingsStore& store_;
    PreferencesTarget& target_;
    HelpDesk& help_;
    Colour previewBack_ = 0;
    Colour previewText_ = 0;
    bool loading_ = false;
    bool fontsFilled_ = false;
    struct BoundText {
        QWidget* Widget;
        TextId Caption;
        TextId Hint;
    };
    std::vector<BoundText> texts_;  // what retranslate sets, control by control
};

}  // namespace calvorex
