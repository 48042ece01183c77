// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tape: lines recorded from each command's report, the file that keeps them
// and the tape window, all made on first use so start-up pays nothing for them.
#pragma once
#include <QFont>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tape.h"
#include "tape_file.h"
#include "tape_window.h"
#include "texts.h"

class QTimer;
class QWidget;

namespace calvorex {

class SettingsStore;

class TapeKeeper {
public:
    // owner is the main window, beside which the tape window stands; beforeStoreWrite runs before
    // the keeper writes its own value to the store.
    TapeKeeper(QWidget& owner, SettingsStore& store, std::function<void()> beforeStoreWrite);
    ~TapeKeeper();
    TapeKeeper(const TapeKeeper&) = delete;
    TapeKeeper& operator=(const TapeKeeper&) = delete;

    // Where the tape is kept; set before its first use (tests keep it in a folder of their own).
    void SetFilePath(const QString& path) { filePath_ = path; }
    const Tape& Record();
    bool Keep();
    void SetKeep(bool keep);
    void Clear();
    TapeWindow* Box() const { return window_; }
    bool IsShown() const;

    // Adds the computed steps of a command's report.
    void Add(const KeyReport& report, Lang lang, const FormatOptions& format);

    // What the tape window needs of the main window when it is built.
    struct Look {
        Lang Language = Lang::English;
        QFont Font;  // the indicator's
        bool StayOnTop = false;
    };
    // Opens the tape window, or closes it when it is open (F8).
    void Toggle(const Look& look);
    std::function<void(const QString& line)> OnRecall;  // a line double-clicked in the tape window
    std::function<void(bool shown)> OnShown;            // the tape window opened or closed

    void retranslate(Lang lang);
    void SetFont(const QFont& font);
    void SetStayOnTop(bool onTop);
    // After a view change: a tape window the main window now covers moves beside it again.
    void KeepBeside();

    // The tape window hides and shows with the main window; closing it saves the tape.
    void OwnerHidden();
    void OwnerShown();
    void OwnerClosing();

private:
    void Load();
    void SaveSoon();
    void SaveNow();
    void FlushSoon();
    void Place();
    bool PlaceAsKept();
    void KeepGeometry();

    QWidget& owner_;
    SettingsStore& store_;
    std::function<void()> beforeStoreWrite_;
    Tape tape_;
    bool loaded_ = false;
    bool keep_ = true;
    bool savePending_ = false;
    bool replace_ = false;                 // the file gets this tape whole
    bool headerAdded_ = false;             // this run's block has its header
    bool shownBeforeHide_ = false;
    std::vector<std::string> unsaved_;     // lines not yet in the file
    QString filePath_;
    std::unique_ptr<TapeStore> file_;
    QTimer* saveTimer_ = nullptr;
    QTimer* flushTimer_ = nullptr;
    QRect keptGeometry_;
    TapeWindow* window_ = nullptr;
};

}  // namespace calvorex
