/*
 * Keeps a calculator's tape in a text file and shows it in a tool window. Loading takes the tail
 * of the file and splits it into lines; the two ways of saving take a lock file beside it and end
 * in one shared write that replaces the file. The window is filled from a tape, then gets new
 * entries one at a time, and reports double-clicks, clearing, the keep switch and closing through
 * callbacks that may be left unset. File and window do not call each other, so their user carries
 * lines and settings between them.
 */
#include "tape_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <cstdio>

#include "qt_glue.h"

namespace calvorex {

namespace {

// A damaged or huge file is read only as far as the last entries need.
constexpr qint64 kReadTail = qint64{1} << 20;

QByteArray TapeBytes(const Tape& tape) {
    const std::string text = TapeFileText(tape);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TapeFile::TapeFile(QString path) : path_(std::move(path)) {}

// The folder depends on the application's names, so these must be set before the first call.
QString TapeFile::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/tape.txt";
}

std::vector<std::string> TapeFile::Load() const {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const qint64 size = f.size();
    if (size > kReadTail) f.seek(size - kReadTail);
    const QByteArray bytes = f.read(kReadTail);
    // Cut from the middle of a file, the first line is only a piece of one.
    std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A file of 1,048,586 bytes is read from byte 10. All up to the first line end is dropped,
    // even if the cut falls exactly between two lines; a tail without a line end gives nothing.
    if (size > kReadTail) {
        const std::size_t nl = text.find('\n');
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    }
    return TapeLinesFromFile(text);
}

bool TapeFile::Save(const Tape& tape) {
    // The lock file lies in the same folder, so the folder must exist before the lock is tried.
    // Write makes the folder again and reports a failure.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QLockFile lock(path_ + ".lock");
    lock.tryLock(200);  // a writer that died leaves a stale lock, which QLockFile takes over
    return Write(tape);
}

bool TapeFile::Append(const std::vector<std::string>& lines) {
    if (lines.empty()) return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QLockFile lock(path_ + ".lock");
    lock.tryLock(200);
    Tape merged;
    // Read after the lock step, so that lines another writer saved during the wait are included.
    // Old lines go in first, which keeps the newest at the end.
    for (std::string& l : Load()) merged.Add(std::move(l));
    for (const std::string& l : lines) merged.Add(l);
    return Write(merged);
}

bool TapeFile::Write(const Tape& tape) {
    QString why;
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        why = "cannot make the folder";
    } else {
        QSaveFile f(path_);
        // QSaveFile writes to a temporary file until commit, so a failure in any of the three
        // steps leaves the former tape in place.
        if (!f.open(QIODevice::WriteOnly) || f.write(TapeBytes(tape)) < 0 || !f.commit()) why = f.errorString();
    }
    if (why.isEmpty()) return true;
    if (!failureReported_) {
        failureReported_ = true;
        std::fprintf(stderr, "calvorex: cannot keep the tape in %s (%s); it goes on in memory\n",
                     qPrintable(QDir::toNativeSeparators(path_)), qPrintable(why));
    }
    return false;
}

TapeView::TapeView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    // setReadOnly chooses interaction flags of its own, so these must come after it.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// The base class is not called, so a double click selects no word. The nearest line counts: a
// click below the last entry recalls that entry, and an empty tape gives an empty line.
void TapeView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QTextBlock block = cursorForPosition(event->position().toPoint()).block();
    if (block.isValid() && OnRecall) OnRecall(block.text());
    event->accept();
}

// The menu lives only for this call; the actions put into it belong to the window and outlast it.
void TapeView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    if (OnContextMenu) OnContextMenu(menu);
    menu.exec(event->globalPos());
}

TapeWindow::TapeWindow(QWidget* owner, const Tape& tape, bool keep, Lang lang)
    : QWidget(owner, Qt::Tool), lang_(lang) {
    setObjectName("TapeWindow");
    Text = new TapeView(this);
    Text->setObjectName("mmTape");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text);
    resize(260, 320);

    auto action = [this](const char* name, auto handler) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    CopyAction = action("miTapeCopy", [this] { QApplication::clipboard()->setText(Selection()); });
    CopyAction->setShortcut(QKeySequence::Copy);
    CopyAllAction = action("miTapeCopyAll", [this] { QApplication::clipboard()->setText(AllText()); });
    SaveAsAction = action("miTapeSaveAs", [this] { SaveAs(); });
    ClearAction = action("miTapeClear", [this] {
        Text->clear();
        if (OnClear) OnClear();
    });
    KeepAction = action("miTapeKeep", [this](bool on) {
        if (OnKeepChanged) OnKeepChanged(on);
    });
    KeepAction->setCheckable(true);
    KeepAction->setChecked(keep);
    Text->OnContextMenu = [this](QMenu& menu) {
        CopyAction->setEnabled(Text->textCursor().hasSelection());
        menu.addAction(CopyAction);
        menu.addAction(CopyAllAction);
        menu.addAction(SaveAsAction);
        menu.addSeparator();
        menu.addAction(ClearAction);
        menu.addSeparator();
        menu.addAction(KeepAction);
    };
    Text->OnRecall = [this](const QString& line) {
        if (OnRecall) OnRecall(line);
    };
    Text->addAction(CopyAction);  // Ctrl+C with the text focused
    Reload(tape);
    retranslate(lang);
}

void TapeWindow::retranslate(Lang lang) {
    lang_ = lang;
    using T = TextId;
    setWindowTitle(Tr(T::TapeTitle, lang));
    Text->setAccessibleName(Tr(T::TapeTitle, lang));
    CopyAction->setText(Tr(T::TapeCopy, lang));
    CopyAllAction->setText(Tr(T::TapeCopyAll, lang));
    SaveAsAction->setText(Tr(T::TapeSaveAs, lang));
    ClearAction->setText(Tr(T::TapeClear, lang));
    KeepAction->setText(Tr(T::TapeKeep, lang));
}

// The newest entry is shown from its start: a line read from the middle shows another sum.
void TapeWindow::Append(const std::string& line) {
    Text->appendPlainText(Q(line));
    // appendPlainText follows the end only if the view was there already, so the bar is moved
    // explicitly for a user who had scrolled up.
    Text->verticalScrollBar()->setValue(Text->verticalScrollBar()->maximum());
    Text->horizontalScrollBar()->setValue(0);
}

void TapeWindow::Reload(const Tape& tape) {
    QString all;
    for (const std::string& l : tape.Lines) {
        // Line ends go only between entries, so the last block is the newest entry and not an
        // empty one.
        if (!all.isEmpty()) all += '\n';
        all += Q(l);
    }
    Text->setPlainText(all);
    // At the start of the last line: the end of a long one would scroll every line's start away.
    Text->moveCursor(QTextCursor::End);
    Text->moveCursor(QTextCursor::StartOfBlock);
    Text->verticalScrollBar()->setValue(Text->verticalScrollBar()->maximum());
    Text->horizontalScrollBar()->setValue(0);
}

// Does not call OnKeepChanged: setChecked emits toggled, while the action's handler is connected
// to triggered.
void TapeWindow::SetKeep(bool keep) { KeepAction->setChecked(keep); }

QString TapeWindow::Selection() const {
    // The document's paragraph separators become line breaks.
    return Text->textCursor().selection().toPlainText();
}

// The last entry gets a line end too, so copied or saved text consists of whole lines; an empty
// tape stays empty.
QString TapeWindow::AllText() const {
    QString text = Text->toPlainText();
    if (!text.isEmpty()) text += '\n';
    return text;
}

// OnClosed runs while the window is still shown, because Qt hides it after this event.
void TapeWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (OnClosed) OnClosed();
}

void TapeWindow::SaveAs() {
    const QString path = QFileDialog::getSaveFileName(this, Tr(TextId::TapeSaveAs, lang_).remove(QChar(0x2026)),
                                                      QDir::homePath() + "/tape.txt", "*.txt");
    if (path.isEmpty()) return;
    QSaveFile f(path);
    const QByteArray bytes = AllText().toUtf8();
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return;
    // The two-argument arg fills both places in one pass, so a "%2" within the path is left as it
    // is.
    QMessageBox::warning(this, windowTitle(), Tr(TextId::TapeSaveFailed, lang_).arg(path, f.errorString()));
}

}  // namespace calvorex
