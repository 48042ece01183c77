// The main window's tape: lines recorded from each command's steps, the file that keeps them,
// and the tape window, all made on first use so start-up pays nothing for them.
#include <QCloseEvent>
#include <QFile>
#include <QHideEvent>
#include <QScreen>
#include <QTimer>

#include "Unit1.h"
#include "qt_glue.h"

namespace calvorex {

namespace {
constexpr std::string_view kKeepTapeValue = "RKeepTape";  // stored beside the nine preferences
}

void TCalculator::LoadTape() {
    if (tapeLoaded_) return;
    tapeLoaded_ = true;
    if (const auto keep = store_->ReadInteger(kKeepTapeValue)) keepTape_ = *keep != 0;
    tapeFile_ = std::make_unique<TapeFile>(tapeFilePath_.isEmpty() ? TapeFile::DefaultPath() : tapeFilePath_);
    if (!keepTape_) return;
    for (std::string& line : tapeFile_->Load()) tape_.Add(std::move(line));
}

const Tape& TCalculator::TapeRecord() {
    LoadTape();
    return tape_;
}

bool TCalculator::KeepTape() {
    LoadTape();
    return keepTape_;
}

void TCalculator::RecordTape() {
    if (Calc.Report.TapeCount == 0) return;
    LoadTape();
    for (std::string& line : TapeLines(Calc.Report, lang_, Calc.Format.Sep)) {
        if (tapeWindow_) tapeWindow_->Append(line);
        if (keepTape_) unsavedTape_.push_back(line);
        tape_.Add(std::move(line));
    }
    SaveTapeSoon();
}

// The file is written once the key's frame is painted, and once for keys that come in a burst.
void TCalculator::SaveTapeSoon() {
    if (!keepTape_ || tapeSavePending_) return;
    tapeSavePending_ = true;
    QTimer::singleShot(0, this, [this] { SaveTapeNow(); });
}

// New lines are added to what the file holds now, so a second calculator's lines are kept too;
// a cleared tape, or one kept again, replaces the file with this tape.
void TCalculator::SaveTapeNow() {
    if (!tapeSavePending_) return;
    tapeSavePending_ = false;
    if (tapeReplace_) tapeFile_->Save(tape_);
    else tapeFile_->Append(unsavedTape_);
    tapeReplace_ = false;
    unsavedTape_.clear();
}

void TCalculator::SetKeepTape(bool keep) {
    LoadTape();
    if (keep == keepTape_) return;
    keepTape_ = keep;
    KeepStartupValues();
    store_->WriteInteger(kKeepTapeValue, keep ? 1 : 0);
    if (tapeWindow_) tapeWindow_->SetKeep(keep);
    unsavedTape_.clear();
    if (keep) {
        tapeReplace_ = true;
        SaveTapeSoon();
    } else {
        tapeSavePending_ = false;
        QFile::remove(tapeFile_->Path());  // a tape the user does not keep is not left behind
    }
}

void TCalculator::ClearTape() {
    LoadTape();
    tape_.Clear();
    unsavedTape_.clear();
    tapeReplace_ = true;
    if (tapeWindow_) tapeWindow_->Reload(tape_);
    SaveTapeSoon();
}

void TCalculator::RecallTapeLine(const QString& line) {
    const std::string number = TapeResultText(line.toStdString(), Calc.Format.Sep);
    if (!number.empty()) Perform(Command::Paste(number));
}

void TCalculator::miTapeClick() {
    if (tapeWindow_ && tapeWindow_->isVisible()) {
        tapeWindow_->close();
        return;
    }
    LoadTape();
    if (!tapeWindow_) {
        tapeWindow_ = new TapeWindow(this, tape_, keepTape_, lang_);
        UseDesignPalette(tapeWindow_);
        tapeWindow_->Text->setFont(pnOut->font());
        tapeWindow_->OnRecall = [this](const QString& line) { RecallTapeLine(line); };
        tapeWindow_->OnClear = [this] { ClearTape(); };
        tapeWindow_->OnKeepChanged = [this](bool keep) { SetKeepTape(keep); };
        tapeWindow_->OnClosed = [this] { miTape->setChecked(false); };
        tapeWindow_->setWindowFlag(Qt::WindowStaysOnTopHint, Set.StayOnTop);
        PlaceTapeWindow();
    }
    tapeWindow_->show();
    tapeWindow_->raise();
    miTape->setChecked(true);
}

// Beside the main window, on its right where there is room, and never off the desktop. Not yet
// shown, the tape window has no frame: the main window's tells its size.
void TCalculator::PlaceTapeWindow() {
    const QRect owner = frameGeometry();
    const QSize frame = tapeWindow_->size() + owner.size() - size();
    QPoint at(owner.x() + owner.width() + 4, owner.y());
    if (QScreen* s = screen()) {
        const QRect desk = s->availableGeometry();
        const view::Point p = view::PlaceBeside({owner.x(), owner.y(), owner.width(), owner.height()},
                                                {frame.width(), frame.height()}, 4,
                                                {desk.x(), desk.y(), desk.width(), desk.height()});
        at = QPoint(p.X, p.Y);
    }
    tapeWindow_->move(at);
}

// A view change that grows or moves the main window over the tape window puts the tape beside
// it again: as the main window's tool window it would stand on top and hide the panels.
void TCalculator::KeepTapeBeside() {
    if (tapeWindow_ && tapeWindow_->isVisible() && tapeWindow_->frameGeometry().intersects(frameGeometry()))
        PlaceTapeWindow();
}

// The tape window goes to the notification area with the main window and comes back with it.
void TCalculator::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (event->spontaneous()) return;
    tapeShownBeforeHide_ = tapeWindow_ && tapeWindow_->isVisible();
    if (tapeShownBeforeHide_) tapeWindow_->hide();
}

void TCalculator::closeEvent(QCloseEvent* event) {
    SaveTapeNow();
    if (tapeWindow_) tapeWindow_->close();
    QMainWindow::closeEvent(event);
}

}  // namespace calvorex
