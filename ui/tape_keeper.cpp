// SPDX-License-Identifier: GPL-3.0-or-later
#include "tape_keeper.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <ctime>

#include "SetParameters.h"
#include "help_desk.h"
#include "help_topics.h"
#include "qt_glue.h"
#include "view_layout.h"

namespace calvorex {

namespace {
constexpr std::string_view kKeepTapeValue = "RKeepTape";  // stored beside the nine preferences
// The tape window's place and size, kept from one run to the next.
constexpr std::string_view kTapeLeft = "RTapeLeft", kTapeTop = "RTapeTop", kTapeWidth = "RTapeWidth",
                           kTapeHeight = "RTapeHeight";
// Lines are written this long after their key, and on the disk this long after they were
// written: a crash takes no more.
constexpr int kWriteAfterMs = 50;
constexpr int kFlushAfterMs = 1000;

QString DefaultPath() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/tape.txt"; }
}  // namespace

TapeKeeper::TapeKeeper(QWidget& owner, SettingsStore& store, std::function<void()> beforeStoreWrite)
    : owner_(owner), store_(store), beforeStoreWrite_(std::move(beforeStoreWrite)) {}

TapeKeeper::~TapeKeeper() = default;

void TapeKeeper::Load() {
    if (loaded_) return;
    loaded_ = true;
    if (const auto keep = store_.ReadInteger(kKeepTapeValue)) keep_ = *keep != 0;
    const QString path = filePath_.isEmpty() ? DefaultPath() : filePath_;
    file_ = std::make_unique<TapeStore>(FileName(path));
    if (!keep_) return;
    tape_ = file_->Load();
}

const Tape& TapeKeeper::Record() {
    Load();
    return tape_;
}

bool TapeKeeper::Keep() {
    Load();
    return keep_;
}

bool TapeKeeper::IsShown() const { return window_ && window_->isVisible(); }

void TapeKeeper::Add(const KeyReport& report, Lang lang, const FormatOptions& format) {
    if (report.TapeCount == 0) return;
    Load();
    std::vector<std::string> lines = TapeLines(report, lang, format);
    if (!headerAdded_) {
        headerAdded_ = true;
        lines.insert(lines.begin(), RunHeader(std::time(nullptr)));
    }
    for (std::string& line : lines) {
        if (keep_) unsaved_.push_back(line);
        tape_.Add(line);
        if (window_) window_->Append(line, tape_);
    }
    SaveSoon();
}

// The lines go to the file a moment after the key's frame is painted: a burst of keys (a
// paste, a held key) is one write.
void TapeKeeper::SaveSoon() {
    if (!keep_ || savePending_) return;
    savePending_ = true;
    if (!saveTimer_) {
        saveTimer_ = new QTimer(&owner_);
        saveTimer_->setSingleShot(true);
        saveTimer_->setInterval(kWriteAfterMs);
        QObject::connect(saveTimer_, &QTimer::timeout, &owner_, [this] { SaveNow(); });
    }
    saveTimer_->start();
}

// New lines are added to what the file holds now, so a second calculator's lines are kept too;
// a cleared tape, or one kept again, replaces the file with this tape.
void TapeKeeper::SaveNow() {
    if (!savePending_) return;
    savePending_ = false;
    if (replace_) file_->Replace(tape_);
    else file_->Append(unsaved_);
    replace_ = false;
    unsaved_.clear();
    FlushSoon();
}

// A second after the first line not yet on the disk, what was written goes there, off the key path.
void TapeKeeper::FlushSoon() {
    if (!flushTimer_) {
        flushTimer_ = new QTimer(&owner_);
        flushTimer_->setSingleShot(true);
        flushTimer_->setInterval(kFlushAfterMs);
        QObject::connect(flushTimer_, &QTimer::timeout, &owner_, [this] {
            file_->Flush();
            if (file_->Waiting()) FlushSoon();  // another calculator held the file: again in a second
        });
    }
    if (!flushTimer_->isActive()) flushTimer_->start();  // a crash loses at most a second's lines
}

void TapeKeeper::SetKeep(bool keep) {
    Load();
    if (keep == keep_) return;
    keep_ = keep;
    if (beforeStoreWrite_) beforeStoreWrite_();
    store_.WriteInteger(kKeepTapeValue, keep ? 1 : 0);
    if (window_) window_->SetKeep(keep);
    unsaved_.clear();
    if (keep) {
        replace_ = true;
        SaveSoon();
    } else {
        savePending_ = false;
        file_->Remove();  // a tape the user does not keep is not left behind
    }
}

void TapeKeeper::Clear() {
    Load();
    tape_.Clear();
    unsaved_.clear();
    replace_ = true;
    if (window_) window_->Reload(tape_);
    SaveSoon();
}

void TapeKeeper::Toggle(const Look& look) {
    if (IsShown()) {
        window_->close();
        return;
    }
    Load();
    if (!window_) {
        window_ = new TapeWindow(&owner_, tape_, keep_, look.Language);
        UseDesignPalette(window_);
        SetHelpContext(window_, HelpTape);  // F1 in the tape opens its own page
        window_->Text->setFont(look.Font);
        window_->OnRecall = [this](const QString& line) {
            if (OnRecall) OnRecall(line);
        };
        window_->OnClear = [this] { Clear(); };
        window_->OnKeepChanged = [this](bool keep) { SetKeep(keep); };
        window_->OnClosed = [this] {
            KeepGeometry();
            if (OnShown) OnShown(false);
        };
        window_->setWindowFlag(Qt::WindowStaysOnTopHint, look.StayOnTop);
        if (!PlaceAsKept()) Place();
    }
    window_->show();
    window_->raise();
    if (OnShown) OnShown(true);
}

void TapeKeeper::retranslate(Lang lang) {
    if (window_) window_->retranslate(lang);
}

// The tape writes in the indicator's font.
void TapeKeeper::SetFont(const QFont& font) {
    if (window_) window_->Text->setFont(font);
}

void TapeKeeper::SetStayOnTop(bool onTop) {
    if (!window_) return;
    // A changed window flag hides the window: one in sight is shown again.
    const bool visible = window_->isVisible();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) window_->show();
}

// Beside the main window, on its right where there is room, and never off the desktop. Not yet
// shown, the tape window has no frame: the main window's tells its size.
void TapeKeeper::Place() {
    const QRect owner = owner_.frameGeometry();
    const QSize frame = window_->size() + owner.size() - owner_.size();
    QPoint at(owner.x() + owner.width() + 4, owner.y());
    if (QScreen* s = owner_.screen()) {
        const QRect desk = s->availableGeometry();
        const view::Point p = view::PlaceBeside({owner.x(), owner.y(), owner.width(), owner.height()},
                                                {frame.width(), frame.height()}, 4,
                                                {desk.x(), desk.y(), desk.width(), desk.height()});
        at = QPoint(p.X, p.Y);
    }
    window_->move(at);
}

// Where the user left it, if that is still on a screen; a size too small to read is not taken.
bool TapeKeeper::PlaceAsKept() {
    const auto left = store_.ReadInteger(kTapeLeft), top = store_.ReadInteger(kTapeTop);
    const auto width = store_.ReadInteger(kTapeWidth), height = store_.ReadInteger(kTapeHeight);
    if (!left || !top || !width || !height || *width < 80 || *height < 60 || *width > 10000 || *height > 10000)
        return false;
    const QRect kept(*left, *top, *width, *height);
    QScreen* screen = QGuiApplication::screenAt(kept.center());
    if (!screen || !screen->availableGeometry().intersects(kept)) return false;
    window_->resize(kept.size());
    window_->move(kept.topLeft());
    return true;
}

void TapeKeeper::KeepGeometry() {
    if (!window_) return;
    const QRect now(window_->pos(), window_->size());
    if (now == keptGeometry_) return;
    keptGeometry_ = now;
    if (beforeStoreWrite_) beforeStoreWrite_();
    SettingsBatch batch(store_);
    store_.WriteInteger(kTapeLeft, now.x());
    store_.WriteInteger(kTapeTop, now.y());
    store_.WriteInteger(kTapeWidth, now.width());
    store_.WriteInteger(kTapeHeight, now.height());
}

// As the main window's tool window it would stand on top and hide the panels.
void TapeKeeper::KeepBeside() {
    if (IsShown() && window_->frameGeometry().intersects(owner_.frameGeometry())) Place();
}

// The tape window goes to the notification area with the main window and comes back with it.
void TapeKeeper::OwnerHidden() {
    shownBeforeHide_ = IsShown();
    if (shownBeforeHide_) window_->hide();
}

void TapeKeeper::OwnerShown() {
    if (shownBeforeHide_ && window_) window_->show();
    shownBeforeHide_ = false;
}

void TapeKeeper::OwnerClosing() {
    SaveNow();
    if (file_) file_->Flush();
    if (IsShown()) KeepGeometry();
    if (window_) window_->close();
}

}  // namespace calvorex
