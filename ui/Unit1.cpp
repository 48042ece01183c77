#include "Unit1.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QTranslator>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <utility>

#include "Unit2.h"
#include "accessibility.h"
#include "app_icon.h"
#include "first_frame.h"
#include "Unit3.h"
#include "key_table.h"
#include "native_letters.h"
#include "memory.h"
#include "pictures.h"
#include "qt_glue.h"

namespace calvorex {

namespace {

// Letters by their key, so Ctrl+R works in a Cyrillic layout too: the key code names the key on
// X11, the virtual key on Windows (the scan codes of C, M, P and R on X11 are other keys there).
char LetterOf(int key, quint32 nativeKey) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>('A' + (key - Qt::Key_A));
#ifdef Q_OS_WIN
    return LetterOfNativeKey(NativeKeyCodes::Windows, nativeKey);
#else
    return LetterOfNativeKey(NativeKeyCodes::X11, nativeKey);
#endif
}

quint32 NativeKeyOf(const QKeyEvent& ke) {
#ifdef Q_OS_WIN
    return ke.nativeVirtualKey();
#else
    return ke.nativeScanCode();
#endif
}

NamedKey NamedKeyOf(int key) {
    switch (key) {
        case Qt::Key_Backspace: return NamedKey::Backspace;
        case Qt::Key_Return:
        case Qt::Key_Enter: return NamedKey::Enter;
        case Qt::Key_Escape: return NamedKey::Escape;
        case Qt::Key_Delete: return NamedKey::Delete;
        default: return NamedKey::None;
    }
}

}  // namespace

TCalculator::TCalculator(std::unique_ptr<SettingsStore> store, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      store_(std::move(store)) {
    setObjectName("Calculator");
    UseDesignPalette(this);
    // The application's title is the main window's: a Qt display name would be appended to the
    // title of every dialog ("About — Calvorex"), so none is set.
    ErrorHint = new TErrorHintWindow();
    BuildControls();
    BuildMenu();
    // Menus are windows of their own: the window's palette does not reach them by itself.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) UseDesignPalette(menu);
    retranslate(lang_);
    InstallAccessibility(*this);
    FormCreate();
    trayWatch_.setInterval(1000);
    connect(&trayWatch_, &QTimer::timeout, this, [this] { WatchTray(); });
    SetHelpContext(this, HelpMainWindow);
    qApp->installEventFilter(&helpDesk_);
    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
}

TCalculator::~TCalculator() {
    KeepStartupValues();
    qApp->removeEventFilter(this);
    qApp->removeEventFilter(&helpDesk_);
    delete ErrorHint;
}

void TCalculator::BuildControls() {
    content = new QWidget(this);
    content->setObjectName("content");
    setCentralWidget(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    pnInd = new QWidget(content);
    pnInd->setObjectName("pnInd");
    pnInd->setGeometry(0, 0, 241, 29);
    pnOut = new IndicatorLabel(pnInd);
    pnOut->setObjectName("pnOut");
    pnOut->setGeometry(0, 2, 209, 24);
    pnOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnOut->setContentsMargins(3, 1, 4, 1);
    pnOut->setAttribute(Qt::WA_OpaquePaintEvent);
    pnSSS = new QLabel(pnOut);
    pnSSS->setObjectName("pnSSS");
    pnSSS->setGeometry(1, 1, 16, 18);
    pnSSS->setAlignment(Qt::AlignCenter);
    pnSSS->setAutoFillBackground(true);
    pnSSS->setFont(DesignFont(FontFace::SansSerif, 13, true));
    pnSize = new TButtonPanel(pnInd, TButtonPanel::Fire::Click);
    pnSize->setObjectName("pnSize");
    pnSize->setGeometry(212, 2, 26, 24);
    pnSize->SetSinkOnPress(false);
    pnSize->SetTexts(TextId::HintSize);
    pnSize->SetPicture([this](QPainter& p, const QRect& r) { pictures::SizeMark(view_.Compact)(p, r); });
    pnSize->OnFire = [this] {
        if (pnSize->isEnabled()) pnSizeClick();
    };

    pnSimple = new QWidget(content);
    pnSimple->setObjectName("pnSimple");
    pnSimple->setGeometry(0, 30, 241, 141);
    Keys = BuildKeypad(pnSimple, [this](Key k) { KeypadDown(k); }, lang_);

    Bevel2 = new QFrame(content);
    Bevel2->setObjectName("Bevel2");
    Bevel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel2->setGeometry(0, 174, 237, 2);
    pnMHist = new MemoryIndicator(content, lang_);
    pnMHist->move(0, 179);

    pnMemory = new MemoryStrip(content, [this](Key k) { PanelKeyClick(k); }, lang_);

    pnOut->setFont(DesignFont(FontFace::SansSerif, 16, true));
}

void TCalculator::BuildMenu() {
    auto item = [this](QMenu* menu, const char* name, QKeySequence shortcut, auto handler) {
        QAction* a = menu->addAction(name);
        a->setObjectName(name);
        if (!shortcut.isEmpty()) a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* edit = menuBar()->addMenu("miEdit");
    miEdit = edit->menuAction();
    miEdit->setObjectName("miEdit");
    miCopy = item(edit, "miCopy", QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { miCopyClick(); });
    miPaste = item(edit, "miPaste", QKeySequence(Qt::SHIFT | Qt::Key_Insert), [this] { miPasteClick(); });
    edit->addSeparator();
    miPrefer = item(edit, "miPrefer", QKeySequence(Qt::Key_F2), [this] { miPreferClick(); });

    QMenu* view = menuBar()->addMenu("miView");
    miView = view->menuAction();
    miView->setObjectName("miView");
    miConvert = item(view, "miConvert", QKeySequence(Qt::Key_F5), [this] { miConvertClick(); });
    miScience = item(view, "miScience", QKeySequence(Qt::Key_F6), [this] { miScienceClick(); });
    miStatist = item(view, "miStatist", QKeySequence(Qt::Key_F7), [this] { miStatistClick(); });
    // The pictures are drawn when the menu first opens, not at start-up.
    connect(view, &QMenu::aboutToShow, this, [this] {
        if (!miConvert->icon().isNull()) return;
        miConvert->setIcon(pictures::ViewIcon(0));
        miScience->setIcon(pictures::ViewIcon(1));
        miStatist->setIcon(pictures::ViewIcon(2));
    });
    for (QAction* a : {miConvert, miScience, miStatist}) a->setCheckable(true);
    view->addSeparator();
    // One key cannot act for two items: F4 belongs to miMax in the window, and miMin shows it
    // with a shortcut that only counts while its menu itself has the focus.
    miMax = item(view, "miMax", QKeySequence(Qt::Key_F4), [this] { miMaxClick(); });
    miMin = item(view, "miMin", QKeySequence(Qt::Key_F4), [this] { miMinClick(); });
    miMin->setShortcutContext(Qt::WidgetShortcut);
    // A radio pair; MaxMinClick sets both ticks itself.
    auto* sizes = new QActionGroup(this);
    for (QAction* a : {miMax, miMin}) {
        a->setCheckable(true);
        sizes->addAction(a);
    }
    miMax->setChecked(true);
    view->addSeparator();
    miTape = item(view, "miTape", QKeySequence(Qt::Key_F8), [this] { miTapeClick(); });
    miTape->setCheckable(true);

    QMenu* help = menuBar()->addMenu("miHelp");
    miHelp = help->menuAction();
    miHelp->setObjectName("miHelp");
    // The contents follow LangName itself, which the dialog may have changed since SetLang.
    miContens = item(help, "miContens", QKeySequence(), [this] { helpDesk_.OpenContents(LangFromName(Set.LangName)); });
    help->addSeparator();
    miPage = item(help, "miPage", QKeySequence(), [] { HelpDesk::OpenHomePage(); });
    help->addSeparator();
    miAbout = item(help, "miAbout", QKeySequence(), [this] { miAboutClick(); });
}

void TCalculator::ApplySetting(SettingId id) {
    switch (id) {
        case SettingId::ThouSepOn: Calc.Format.ThouSepOn = Set.ThouSepOn; break;
        case SettingId::IndColor: ApplyIndColor(SnapColor(Set, Set.IndColor)); break;
        case SettingId::IndFontColor: ApplyIndFontColor(SnapColor(Set, Set.IndFontColor)); break;
        case SettingId::MinToTray: break;  // read by CalcMinimize
        case SettingId::StayOnTop: SetTopMost(); break;
        case SettingId::LangName: break;   // applied when the window is shown
        case SettingId::IndFontSize: ApplyFontSize(Set.IndFontSize); break;
        case SettingId::IndFontStyle: {
            const FontStyle st = StyleFromCode(Set, Set.IndFontStyle);
            ApplyFontStyle(st.Bold, st.Italic);
            break;
        }
        case SettingId::IndFontName: ApplyFontName(Set.IndFontName); break;
    }
}

void TCalculator::FormCreate() {
    // The system's separators; the indicator never guesses them from the language.
    const QLocale locale = QLocale::system();
    Calc.Format.Sep = locale.decimalPoint() == "," ? ',' : '.';
    Calc.Format.GroupSep = locale.groupSeparator().toStdString();
    if (Calc.Format.GroupSep.empty()) Calc.Format.GroupSep = " ";

    helpDesk_.HelpFile = std::string(Text(TextId::StartHelpFile, lang_));
    // The defaults a first run writes back are kept once the first frame is up: an outer batch
    // holds them (reads see them at once), so the file's sync does not delay the window.
    store_->BeginBatch();
    startupBatchOpen_ = true;
    const StartupReport report = LoadStartupSettings(*store_, Set, [this](SettingId id) { ApplySetting(id); });
    storeOpened_ = report.Opened;
    if (!storeOpened_) {
        ApplyIndColor(background_);
        ApplyIndFontColor(digits_);
    }

    Conv.Category = 0;
    FillUnitLists(Conv, Set.LangName);
    FillUnitCombos();

    ApplyView();
    StartUp(Calc);
    Render(KeyReport{});

}

void TCalculator::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    FirstFrameShown();
}

void TCalculator::FirstFrameShown() {
    if (firstPaintDone_) return;
    firstPaintDone_ = true;
    // Asking the desktop for a notification area takes a round trip, and the icon is drawn at
    // six sizes: neither before the first frame.
    QTimer::singleShot(0, this, [this] {
        // The kept frame has been on screen: the controls draw themselves from now on.
        delete std::exchange(firstFrameCover_, nullptr);
        setWindowIcon(app_icon::Icon());
        KeepStartupValues();
        CreateTrayIcon();
        if (!firstFrameFile_.isEmpty()) QTimer::singleShot(0, this, [this] { KeepFirstFrame(); });
    });
}

void TCalculator::CoverWithKeptFrame() {
    // A first run has nothing kept: it is not worth describing the controls for.
    if (firstFrameFile_.isEmpty() || firstPaintDone_ || firstFrameCover_ || !QFile::exists(firstFrameFile_))
        return;
    const qreal scale = devicePixelRatioF();
    const QByteArray fingerprint = first_frame::Fingerprint(*content, scale);
    if (fingerprint.isEmpty()) return;
    QImage frame = first_frame::Load(firstFrameFile_, fingerprint, content->size() * scale);
    if (frame.isNull()) return;
    frame.setDevicePixelRatio(scale);
    keptFirstFrame_ = frame;
    // The cover may hide the whole window from its own painting: it tells when it is up.
    firstFrameCover_ = new first_frame::Cover(content, std::move(frame), [this] { FirstFrameShown(); });
    firstFrameCover_->show();
}

void TCalculator::KeepFirstFrame() {
    // What the controls draw now is kept for the next start, unless it is the frame kept already.
    // A frame that no longer matches them (other fonts, another smoothing of text) is replaced.
    const QImage kept = std::exchange(keptFirstFrame_, QImage());
    if (!isVisible()) return;
    const qreal scale = devicePixelRatioF();
    const QByteArray fingerprint = first_frame::Fingerprint(*content, scale);
    if (fingerprint.isEmpty()) return;
    const QImage now = first_frame::Draw(*content, scale);
    if (now != kept) first_frame::Save(firstFrameFile_, fingerprint, now);
}

void TCalculator::CreateTrayIcon() {
    if (TrayAvailable()) {
        RxTrayIcon1 = new QSystemTrayIcon(windowIcon(), this);  // drawn once, for both
        RxTrayIcon1->setToolTip(Tr(TextId::TrayHint, lang_));
        connect(RxTrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            if (why == QSystemTrayIcon::DoubleClick) RxTrayIcon1DblClick();
        });
        RxTrayIcon1->show();
    }
}

void TCalculator::KeypadDown(Key k) {
    Keys[static_cast<std::size_t>(k)]->SetLowered(true);
    RunKey(k);
}

void TCalculator::PanelKeyClick(Key k) { RunKey(k); }

void TCalculator::RunKey(Key k) {
    Calc.SideViewTicked = view_.SideView != view::Side::None;
    Perform(Command::Press(k));
}

void TCalculator::Perform(const Command& cmd) {
    calvorex::Perform(Calc, Conv, cmd);
    Render(Calc.Report);
    RecordTape();
}

void TCalculator::Render(const KeyReport& report) {
    pnOut->setText(QString::fromStdString(Calc.IndicatorText));
    pnSSS->setText(QString::fromStdString(Calc.SignText));
    if (wasRed_ && !Calc.Red && storeOpened_) digits_ = RestoreDigitColour(*store_, Set);
    wasRed_ = Calc.Red;
    PaintIndicatorColours();
    pnMHist->Panel15->setText(QString::fromStdString(MemLabel(Calc)));
    pnMHist->text->setText(QString::fromStdString(Calc.Mem.MemDisplayText));
    pnMemory->ShowSelected(Calc.Mem.MemIndex);
    for (int i = 0; i < KeypadKeyCount; ++i)
        if (report.RaiseKeys & (std::uint32_t{1} << i)) Keys[static_cast<std::size_t>(i)]->SetLowered(false);
    if (report.StatListChanged && pnStatist) pnStatist->ShowList(Calc.StatLines);
    if (report.MemRow == MemRowRequest::Open) MemIndOpen();
    if (report.MemRow == MemRowRequest::Close) MemIndClose();
    if (report.Hint != Msg::None) {
        ShowErrorHint(*ErrorHint, pnOut, Q(MessageText(report.Hint, report.HintLine, lang_)), currentInput_);
        AnnounceAlert(*ErrorHint);
        if (report.HintLine > 0 && pnStatist) pnStatist->SelectLine(report.HintLine - 1);
    }
    AnnounceDisplays(*this);
    // Keyboard-driven keys must show on the indicator before the next key arrives.
    pnOut->repaint();
}

void TCalculator::PaintIndicatorColours() {
    const QColor back = ToQColor(background_);
    const QColor text = Calc.Red ? QColor(0xFF, 0, 0) : ToQColor(digits_);
    QPalette pal = pnOut->palette();
    // A palette change costs a full relayout of the label; most keys keep the colours.
    if (pal.color(QPalette::Window) == back && pal.color(QPalette::WindowText) == text) return;
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, text);
    pnOut->setPalette(pal);
}

bool TCalculator::FormKeyDown(int key, quint32 nativeKey, Qt::KeyboardModifiers shift) {
    shift &= ~Qt::KeypadModifier;
    const bool ctrlOnly = shift == Qt::ControlModifier;
    if (const auto k = KeyFromNamed(NamedKeyOf(key))) {
        KeypadDown(*k);
        return true;
    }
    if (const auto k = KeyFromLetter(LetterOf(key, nativeKey), ctrlOnly)) {
        KeypadDown(*k);
        return true;
    }
    return false;
}

void TCalculator::FormKeyPress(const QString& text) {
    if (text.size() != 1 || text.front().unicode() > 0x7F) return;
    if (const auto k = KeyFromTyped(static_cast<char>(text.front().unicode()))) KeypadDown(*k);
}

QAction* TCalculator::MenuShortcut(const QKeyEvent& ke) const {
    const QKeySequence pressed(QKeyCombination(ke.modifiers() & ~Qt::KeypadModifier, Qt::Key(ke.key())));
    for (QAction* a : {miCopy, miPaste, miPrefer, miConvert, miScience, miStatist, miMax, miTape})
        if (a->isEnabled() && a->shortcut() == pressed) return a;
    return nullptr;
}

void TCalculator::FormKeyUp() {
    for (TButtonPanel* key : Keys) key->SetLowered(false);
}

// Keys typed into the tape window act on the calculator as in the main window.
bool TCalculator::IsOwnWindow(const QWidget* w) const { return w == this || (w && w == tapeWindow_); }

bool TCalculator::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // In the tape window the clipboard keys select and copy its text, not the calculator's.
    if (tapeWindow_ && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* ke = static_cast<QKeyEvent*>(event);
        if (w && w->window() == tapeWindow_ && (ke->matches(QKeySequence::Copy) || ke->matches(QKeySequence::SelectAll)))
            return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // The menu's shortcuts come before the focused control: the statistics list must not
        // take Ctrl+Insert or Shift+Insert for its own copy and paste.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && IsOwnWindow(w->window()) && MenuShortcut(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !IsOwnWindow(w->window())) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (!FirstDelivery(*w, *ke)) return false;
    if (type == QEvent::KeyRelease) {
        if (!ke->isAutoRepeat()) FormKeyUp();
        return false;
    }
    // A menu key arrives as a key only when its shortcut did not fire: the window was not
    // activated (no window manager) and Qt matches shortcuts of the active window alone.
    if (QAction* a = MenuShortcut(*ke)) {
        a->trigger();
        return true;
    }
    currentInput_ = event;
    if (!FormKeyDown(ke->key(), NativeKeyOf(*ke), ke->modifiers()) && !(ke->modifiers() & Qt::ControlModifier))
        FormKeyPress(ke->text());
    currentInput_ = nullptr;
    return false;  // never consumed: the focused control gets the key too
}

// Qt hands a key to the control it holds as focused (a hidden one too, or none while the
// application has no focus widget), then to each parent in turn while it is ignored. The
// window previews it at its first delivery, whichever control that is.
bool TCalculator::FirstDelivery(QWidget& receiver, const QKeyEvent& ke) {
    const bool same = ke.type() == lastKey_.Type && ke.timestamp() == lastKey_.Time && lastKey_.At;
    const bool passedUp = same && &ke == lastKey_.Event && &receiver == lastKey_.At->parentWidget();
    // Under X11 a key whose action shows the error hint can come to the same control a second
    // time, with the same time stamp: it is the same key. (Keys made by a program carry no time
    // stamp at all; two of them are two keys.)
    const bool again = same && ke.timestamp() != 0 && &receiver == lastKey_.At && ke.key() == lastKey_.Key;
    if (again) return false;
    lastKey_ = {&ke, ke.type(), ke.timestamp(), &receiver, ke.key()};
    return !passedUp;
}

void TCalculator::cbViborClick(int index) {
    SelectCategory(Conv, index, Set.LangName);
    FillUnitCombos();
}

void TCalculator::FillUnitCombos() {
    if (!cb1) return;
    QStringList items;
    for (std::string_view name : Conv.Items)
        items << Q(name);
    for (UnitList* cb : {cb1, cb2}) {
        cb->clear();
        cb->addItems(items);
    }
    cb1->setCurrentIndex(Conv.Cb1Index);
    cb2->setCurrentIndex(Conv.Cb2Index);
}

void TCalculator::RxSpeedButton7Click() { Perform(Command::ConvertUp()); }

void TCalculator::RxSpeedButton8Click() { Perform(Command::ConvertDown()); }

void TCalculator::miCopyClick() {
    if (QClipboard* clip = QGuiApplication::clipboard()) clip->setText(QString::fromStdString(Calc.Reg.EntryText));
}

void TCalculator::miPasteClick() {
    QClipboard* clip = QGuiApplication::clipboard();
    if (!clip) return;
    const std::string text = clip->text().toStdString();
    Perform(Command::Paste(text));
}

void TCalculator::KeepStartupValues() {
    if (!startupBatchOpen_) return;
    startupBatchOpen_ = false;
    store_->CommitBatch();
}

TPreForm& TCalculator::Preferences() {
    KeepStartupValues();  // the dialog's OK keeps its own batch
    if (!preForm_) preForm_ = new TPreForm(Set, *store_, *this, helpDesk_, this);
    return *preForm_;
}

TAbout& TCalculator::AboutBox() {
    if (!about_) about_ = new TAbout(Set.LangName, this);
    return *about_;
}

void TCalculator::miPreferClick() { Preferences().exec(); }

void TCalculator::miAboutClick() { AboutBox().exec(); }

void TCalculator::BuildPanels() {
    EnsureConversionPanel();
    EnsureSidePanels();
    ApplyView();
}

void TCalculator::ApplyIndColor(std::uint32_t colour) {
    background_ = colour;
    const QColor c = ToQColor(colour);
    for (QWidget* w : std::initializer_list<QWidget*>{pnSSS, cb1, cb2, Vibor(), pnMHist, pnMHist->Panel15,
                                                      StatList()}) {
        if (!w) continue;
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, c);
        pal.setColor(QPalette::Base, c);
        pal.setColor(QPalette::Button, c);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    PaintIndicatorColours();
}

void TCalculator::ApplyIndFontColor(std::uint32_t colour) {
    digits_ = colour;
    const QColor c = ToQColor(colour);
    for (QWidget* w : std::initializer_list<QWidget*>{pnSSS, cb1, cb2, Vibor(), pnConvert ? pnConvert->rl1 : nullptr,
                                                      pnMHist->text, pnMHist->Panel15, StatList()}) {
        if (!w) continue;
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::Text, c);
        pal.setColor(QPalette::ButtonText, c);
        w->setPalette(pal);
    }
    PaintIndicatorColours();
}

void TCalculator::ApplyFontSize(int points) {
    for (QWidget* w : std::initializer_list<QWidget*>{pnOut, pnMHist->text, StatList()}) {
        if (!w) continue;
        QFont f = w->font();
        f.setPointSize(std::max(1, points));
        w->setFont(f);
    }
    if (tapeWindow_) tapeWindow_->Text->setFont(pnOut->font());  // the tape writes in the indicator's font
}

void TCalculator::ApplyFontStyle(bool bold, bool italic) {
    for (QWidget* w : std::initializer_list<QWidget*>{pnOut, pnMHist->text, StatList()}) {
        if (!w) continue;
        QFont f = w->font();
        f.setBold(bold);
        f.setItalic(italic);
        w->setFont(f);
    }
    if (tapeWindow_) tapeWindow_->Text->setFont(pnOut->font());  // the tape writes in the indicator's font
}

void TCalculator::ApplyFontName(std::string_view name) {
    const QFont named = NamedFont(Q(name));
    for (QWidget* w : std::initializer_list<QWidget*>{pnOut, pnMHist->text, StatList()}) {
        if (!w) continue;
        QFont f = w->font();
        f.setFamilies(named.families());
        w->setFont(f);
    }
    if (tapeWindow_) tapeWindow_->Text->setFont(pnOut->font());  // the tape writes in the indicator's font
}

void TCalculator::Reformat() {
    Calc.Format.ThouSepOn = Set.ThouSepOn;
    ShowValue(Calc);
    RefreshMemoryIndicator(Calc);
    Render(KeyReport{});
}

void TCalculator::SetTrayIconVisible(bool visible) {
    if (RxTrayIcon1) RxTrayIcon1->setVisible(visible);
}

void TCalculator::SetLang(std::string_view langName) {
    lang_ = LangFromName(langName);
    UseQtTexts(lang_);
    AnnounceKeyNames(*this);
    helpDesk_.HelpFile = std::string(Text(TextId::WindowHelpFile, lang_));
    SelectCategory(Conv, 0, langName);
    retranslate(lang_);
    FillUnitCombos();
}

void TCalculator::retranslate(Lang lang) {
    setWindowTitle(Tr(TextId::WindowTitle, lang));  // also the application's title in the task bar
    using T = TextId;
    const std::pair<QAction*, TextId> menus[] = {
        {miEdit, T::MenuEdit},       {miCopy, T::MenuCopy},         {miPaste, T::MenuPaste},
        {miPrefer, T::MenuPrefer},   {miView, T::MenuView},         {miConvert, T::MenuConvert},
        {miScience, T::MenuScience}, {miStatist, T::MenuStatist},   {miMax, T::MenuMax},
        {miHelp, T::MenuHelp},       {miContens, T::MenuContents},  {miPage, T::MenuHomePage},
        {miAbout, T::MenuAbout},     {miTape, T::MenuTape},
    };
    for (const auto& [action, id] : menus) action->setText(Tr(id, lang));
    miMin->setText(Tr(T::MenuMin, lang));
    pnOut->setToolTip(Tr(T::HintIndicator, lang));
    pnSSS->setToolTip(Tr(T::HintOperationSign, lang));
    pnSize->retranslate(lang);
    for (TButtonPanel* key : Keys) key->retranslate(lang);
    pnMHist->retranslate(lang);
    pnMemory->retranslate(lang);
    if (pnConvert) {
        pnConvert->retranslate(lang, Conv.Category);
        for (UnitList* cb : {cb1, cb2}) cb->setToolTip(Tr(T::HintUnits, lang));
    }
    if (pnScience) pnScience->retranslate(lang);
    if (pnStatist) pnStatist->retranslate(lang);
    if (tapeWindow_) tapeWindow_->retranslate(lang);
}

// Qt's own texts (the text fields' context menus, its standard dialogs) follow the language:
// Qt's Russian catalogue comes with Qt's translations package, English is Qt's own.
void TCalculator::UseQtTexts(Lang lang) {
    if (lang != Lang::Russian) {
        if (qtTexts_) QCoreApplication::removeTranslator(qtTexts_.get());
        qtTexts_.reset();
        return;
    }
    if (qtTexts_) return;
    auto texts = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!texts->load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_", folder)) {
        qWarning("calvorex: Qt's Russian texts (qtbase_ru.qm) are not in %s; Qt's menus stay English",
                 qPrintable(folder));
        return;
    }
    QCoreApplication::installTranslator(texts.get());
    qtTexts_ = std::move(texts);
}

void TCalculator::EnsureConversionPanel() {
    // Built when the conversion view first opens: its lists are the dearest controls to create.
    if (pnConvert) return;
    pnConvert = new ConversionPanel(content, lang_, Conv.Category);
    pnConvert->hide();
    cb1 = new UnitList(content);
    cb1->setObjectName("cb1");
    cb2 = new UnitList(content);
    cb2->setObjectName("cb2");
    for (UnitList* cb : {cb1, cb2}) {
        cb->setFont(DesignFont(FontFace::SansSerif, 11, true));
        cb->setCursor(Qt::PointingHandCursor);
        cb->hide();
    }
    connect(pnConvert->cbVibor, &QComboBox::activated, this, [this](int i) { cbViborClick(i); });
    // After a choice the keys belong to the calculator again, not to the list.
    for (ConversionList* list : {static_cast<ConversionList*>(cb1), static_cast<ConversionList*>(cb2), pnConvert->cbVibor})
        list->OnPopupClosed = [this] { setFocus(Qt::PopupFocusReason); };
    connect(cb1, &QComboBox::activated, this, [this](int i) { Conv.Cb1Index = i; });
    connect(cb2, &QComboBox::activated, this, [this](int i) { Conv.Cb2Index = i; });
    pnConvert->RxSpeedButton7->OnFire = [this] { RxSpeedButton7Click(); };
    pnConvert->RxSpeedButton8->OnFire = [this] { RxSpeedButton8Click(); };
    for (UnitList* cb : {cb1, cb2}) cb->setToolTip(Tr(TextId::HintUnits, lang_));
    ApplyIndColor(background_);
    ApplyIndFontColor(digits_);
    FillUnitCombos();
}

QWidget* TCalculator::Vibor() const { return pnConvert ? pnConvert->cbVibor : nullptr; }

QWidget* TCalculator::StatList() const { return pnStatist ? pnStatist->mmStat : nullptr; }

void TCalculator::EnsureSidePanels() {
    // Built on first use: neither is in sight before its view opens, and they cost start-up time.
    if (pnScience) return;
    const KeySink panelKey = [this](Key k) { PanelKeyClick(k); };
    pnScience = new ScientificPanel(content, panelKey, lang_);
    pnStatist = new StatisticsPanel(content, panelKey, lang_);
    pnStatist->mmStat->setFont(pnOut->font());
    // Each edit typed, pasted or undone in the list reaches the engine as one command; the list
    // shows it already. Should the control's report not add up, the whole text is sent.
    pnStatist->OnListEdit = [this](std::size_t first, std::size_t count, const std::vector<std::string>& paragraphs) {
        const bool taken = calvorex::Perform(Calc, Conv, Command::StatEdit(first, count, paragraphs));
        if (!taken || Calc.StatLines.ParagraphCount() != pnStatist->ParagraphCount()) {
            const std::vector<std::string> all = pnStatist->Paragraphs();
            calvorex::Perform(Calc, Conv, Command::StatEdit(0, Calc.StatLines.ParagraphCount(), all));
        }
    };
    if (Calc.StatLines.Count() > 0) pnStatist->ShowList(Calc.StatLines);
    ApplyIndColor(background_);
    ApplyIndFontColor(digits_);
}

void TCalculator::SetTopMost() {
    // A changed window flag hides the window: one in sight is shown again.
    for (QWidget* w : std::initializer_list<QWidget*>{this, tapeWindow_}) {
        if (!w) continue;
        const bool visible = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, Set.StayOnTop);
        if (visible) w->show();
    }
}

}  // namespace calvorex
