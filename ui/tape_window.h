// The tape's window beside the main window, and the file that keeps the tape between runs.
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

// The tape's file in the per-user data folder: read once, replaced whole (atomically) on save.
// A file that cannot be read gives what it can; a failed write is reported once on standard
// error and the tape goes on in memory.
class TapeFile {
public:
    explicit TapeFile(QString path);
    static QString DefaultPath();  // <AppDataLocation>/tape.txt
    std::vector<std::string> Load() const;
    bool Save(const Tape& tape);  // the file holds exactly this tape
    // Adds lines to what the file holds now (another calculator may have written it meanwhile),
    // keeping its last entries; a lock beside it keeps two writers apart.
    bool Append(const std::vector<std::string>& lines);
    const QString& Path() const { return path_; }

private:
    bool Write(const Tape& tape);
    QString path_;
    bool failureReported_ = false;
};

// Read-only text, newest entry at the bottom, kept scrolled to it.
class TapeView : public QPlainTextEdit {
public:
    explicit TapeView(QWidget* parent);
    std::function<void(const QString& line)> OnRecall;  // an entry was double-clicked
    std::function<void(QMenu& menu)> OnContextMenu;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData*) const override { return false; }
};

class TapeWindow : public QWidget {
public:
    TapeWindow(QWidget* owner, const Tape& tape, bool keep, Lang lang);
    void retranslate(Lang lang);
    void Append(const std::string& line);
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
