// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "accessibility.h"
#include "file_writer.h"
#include "qt_glue.h"

namespace calvorex {

TapeView::TapeView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // As on an adding machine's roll: every line ends at the right edge, so the results stand in
    // one column, and a line too long for the window goes on below instead of out of sight.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption roll = document()->defaultTextOption();
    roll.setAlignment(Qt::AlignRight);
    roll.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDefaultTextOption(roll);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QRect TapeView::LineRect(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid()) return {};
    QRect r = blockBoundingGeometry(block).translated(contentOffset()).toAlignedRect();
    r.setLeft(0);
    r.setWidth(viewport()->width());
    return r;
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
    // Nothing selected, nothing is copied: the clipboard keeps what the user put there.
    CopyAction = action("miTapeCopy", [this] {
        if (Text->textCursor().hasSelection()) QApplication::clipboard()->setText(Selection());
    });
    CopyAction->setShortcut(QKeySequence::Copy);
    CopyAction->setEnabled(false);
    connect(Text, &QPlainTextEdit::copyAvailable, CopyAction, &QAction::setEnabled);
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

// The newest entry in sight at the bottom.
void TapeWindow::Append(const std::string& line, const Tape& tape) {
    Text->appendPlainText(Q(line));
    QTextDocument* doc = Text->document();
    // The record drops its oldest entries but keeps the header of the run they belong to while
    // an entry of that run is left: the window drops the same lines, not its first.
    const QString keptHeader = IsRunHeader(tape.Lines.front()) ? Q(tape.Lines.front()) : QString();
    while (static_cast<std::size_t>(doc->blockCount()) > tape.Lines.size()) {
        QTextBlock drop = doc->firstBlock();
        if (!keptHeader.isEmpty() && drop.text() == keptHeader && drop.next().isValid()) drop = drop.next();
        QTextCursor cut(drop);
        if (drop.next().isValid()) {
            cut.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        } else {  // the last block goes with the break before it
            cut.movePosition(QTextCursor::PreviousCharacter);
            cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        cut.removeSelectedText();
    }
    Text->verticalScrollBar()->setValue(Text->verticalScrollBar()->maximum());
    AnnounceTapeLine(*Text);
}

void TapeWindow::Reload(const Tape& tape) {
    QString all;
    for (const std::string& l : tape.Lines) {
        if (!all.isEmpty()) all += '\n';
        all += Q(l);
    }
    Text->setPlainText(all);
    Text->moveCursor(QTextCursor::End);
    Text->verticalScrollBar()->setValue(Text->verticalScrollBar()->maximum());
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
    const QByteArray bytes = AllText().toUtf8();
    const files::Failure f = files::ReplaceWhole(FileName(path),
                                                 std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!f) return;
    QMessageBox::warning(this, windowTitle(), Tr(TextId::TapeSaveFailed, lang_).arg(path, Q(FileReasonText(*f, lang_))));
}

}  // namespace calvorex
