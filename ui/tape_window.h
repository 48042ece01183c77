// SPDX-License-Identifier: GPL-3.0-or-later
// The tape's window beside the main window.
#pragma once
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "tape.h"
#include "texts.h"

class QAction;
class QMenu;

namespace calvorex {

// Read-only text, newest entry at the bottom, kept scrolled to it.
class TapeView : public QPlainTextEdit {
public:
    explicit TapeView(QWidget* parent);
    std::function<void(const QString& line)> OnRecall;  // an entry was double-clicked
    std::function<void(QMenu& menu)> OnContextMenu;
    QRect LineRect(int line) const;  // where a line stands in the viewport, the viewport's width wide

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData*) const override { return false; }
};

class TapeWindow : public QWidget {
public:
    TapeWindow(QWidget* owner, const Tape& tape, bool keep, Lang lang);
    void retranslate(Lang lang);
    // Adds a line and drops the oldest ones the tape no longer keeps: the window shows the record.
    void Append(const std::string& line, const Tape& tape);
    void Reload(const Tape& tape);  // shows exactly the tape's lines
    void SetKeep(bool keep);
    QString Selection() const;
    QString AllText() const;

    std::function<void(const QString& line)> OnRecall;
    std::function<void()> OnClear;
    std::function<void(bool keep)> OnKeepChanged;
    std::function<void()> OnClosed;

    TapeView* Text;
    QAction *CopyAction, *CopyAllAction, *SaveAsAction, *ClearAction, *KeepAction;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SaveAs();
    Lang lang_;
};

}  // namespace calvorex
