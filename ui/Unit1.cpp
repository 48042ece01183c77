// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTranslator>
#include <utility>

#include "Hints.h"
#include "Unit2.h"
#include "Unit3.h"
#include "accessibility.h"
#include "app_icon.h"
#include "memory.h"
#include "pictures.h"
#include "qt_glue.h"

namespace calvorex {

QWidget* WindowControls::Vibor() const { return pnConvert ? pnConvert->cbVibor : nullptr; }

QWidget* WindowControls::StatList() const { return pnStatist ? pnStatist->mmStat : nullptr; }

TCalculator::TCalculator(std::unique_ptr<SettingsStore> store, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      store_(std::move(store)),
      keyPreview_(*this, controls_, [this] { return static_cast<QWidget*>(tape_.Box()); },
                  [this](Key k) { KeypadDown(k); }, [this] { ListEnter(); }),
      tape_(*this, *store_, [this] { KeepStartupValues(); }) {
    setObjectName("Calculator");
    UseDesignPalette(this);
    KeepDesignedPalettes();
    // The application's title is the main window's: a Qt display name would be appended to the
    // title of every dialog ("About — Calvorex"), so none is set.
    controls_.ErrorHint = new TErrorHintWindow();
    BuildControls();
    BuildMenu();
    // Menus are windows of their own: the window's palette does not reach them by itself.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) UseDesignPalette(menu);
    tape_.OnRecall = [this](const QString& line) { RecallTapeLine(line); };
    tape_.OnShown = [this](bool shown) { controls_.miTape->setChecked(shown); };
    retranslate(lang_);
    InstallAccessibility(*this);
    FormCreate();
    SetHelpContext(this, HelpMainWindow);
    qApp->installEventFilter(&helpDesk_);
    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(&keyPreview_);
}

TCalculator::~TCalculator() {
    KeepStartupValues();
    qApp->removeEventFilter(&keyPreview_);
    qApp->removeEventFilter(&helpDesk_);
    delete controls_.ErrorHint;
}

void TCalculator::BuildControls() {
    WindowControls& c = controls_;
    c.content = new QWidget(this);
    c.content->setObjectName("content");
    setCentralWidget(c.content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    c.pnInd = new QWidget(c.content);
    c.pnInd->setObjectName("pnInd");
    c.pnInd->setGeometry(0, 0, 241, 29);
    c.pnOut = new IndicatorLabel(c.pnInd);
    c.pnOut->setObjectName("pnOut");
    c.pnOut->setGeometry(0, 2, 209, 24);
    c.pnOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.pnOut->setContentsMargins(3, 1, 4, 1);
    c.pnOut->setAttribute(Qt::WA_OpaquePaintEvent);
    c.pnSSS = new QLabel(c.pnOut);
    c.pnSSS->setObjectName("pnSSS");
    c.pnSSS->setGeometry(1, 1, 16, 18);
    c.pnSSS->setAlignment(Qt::AlignCenter);
    c.pnSSS->setAutoFillBackground(true);
    c.pnSSS->setFont(DesignFont(FontFace::SansSerif, 13, true));
    c.pnSize = new TButtonPanel(c.pnInd, TButtonPanel::Fire::Click);
    c.pnSize->setObjectName("pnSize");
    c.pnSize->setGeometry(212, 2, 26, 24);
    c.pnSize->SetSinkOnPress(false);
    c.pnSize->SetTexts(TextId::HintSize);
    c.pnSize->SetPicture([this](QPainter& p, const QRect& r) { pictures::SizeMark(view_.Compact)(p, r); });
    c.pnSize->OnFire = [this] {
        if (controls_.pnSize->isEnabled()) pnSizeClick();
    };

    c.pnSimple = new QWidget(c.content);
    c.pnSimple->setObjectName("pnSimple");
    c.pnSimple->setGeometry(0, 30, 241, 141);
    c.Keys = BuildKeypad(c.pnSimple, [this](Key k) { KeypadDown(k); }, lang_);

    c.Bevel2 = new QFrame(c.content);
    c.Bevel2->setObjectName("Bevel2");
    c.Bevel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    c.Bevel2->setGeometry(0, 174, 237, 2);
    c.pnMHist = new MemoryIndicator(c.content, lang_);
    c.pnMHist->move(0, 179);

    c.pnMemory = new MemoryStrip(c.content, [this](Key k) { PanelKeyClick(k); }, lang_);

    c.pnOut->setFont(DesignFont(FontFace::SansSerif, 16, true));
}

void TCalculator::BuildMenu() {
    WindowControls& c = controls_;
    auto item = [this](QMenu* menu, const char* name, QKeySequence shortcut, auto handler) {
        QAction* a = menu->addAction(name);
        a->setObjectName(name);
        if (!shortcut.isEmpty()) a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* edit = menuBar()->addMenu("miEdit");
    c.miEdit = edit->menuAction();
    c.miEdit->setObjectName("miEdit");
    c.miUndo = item(edit, "miUndo", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { miUndoClick(); });
    c.miRedo = item(edit, "miRedo", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { miRedoClick(); });
    c.miRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    c.miCopy = item(edit, "miCopy", QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { miCopyClick(); });
    c.miPaste = item(edit, "miPaste", QKeySequence(Qt::SHIFT | Qt::Key_Insert), [this] { miPasteClick(); });
    edit->addSeparator();
    c.miPrefer = item(edit, "miPrefer", QKeySequence(Qt::Key_F2), [this] { miPreferClick(); });

    QMenu* view = menuBar()->addMenu("miView");
    c.miView = view->menuAction();
    c.miView->setObjectName("miView");
    c.miConvert = item(view, "miConvert", QKeySequence(Qt::Key_F5), [this] { miConvertClick(); });
    c.miScience = item(view, "miScience", QKeySequence(Qt::Key_F6), [this] { miScienceClick(); });
    c.miStatist = item(view, "miStatist", QKeySequence(Qt::Key_F7), [this] { miStatistClick(); });
    // The pictures are drawn when the menu first opens, not at start-up.
    connect(view, &QMenu::aboutToShow, this, [this] {
        const WindowControls& shown = controls_;
        if (!shown.miConvert->icon().isNull()) return;
        shown.miConvert->setIcon(pictures::ViewIcon(0));
        shown.miScience->setIcon(pictures::ViewIcon(1));
        shown.miStatist->setIcon(pictures::ViewIcon(2));
    });
    for (QAction* a : {c.miConvert, c.miScience, c.miStatist}) a->setCheckable(true);
    view->addSeparator();
    // One key cannot act for two items: F4 belongs to miMax in the window, and miMin shows it
    // with a shortcut that only counts while its menu itself has the focus.
    c.miMax = item(view, "miMax", QKeySequence(Qt::Key_F4), [this] { miMaxClick(); });
    c.miMin = item(view, "miMin", QKeySequence(Qt::Key_F4), [this] { miMinClick(); });
    c.miMin->setShortcutContext(Qt::WidgetShortcut);
    // A radio pair; MaxMinClick sets both ticks itself.
    auto* sizes = new QActionGroup(this);
    for (QAction* a : {c.miMax, c.miMin}) {
        a->setCheckable(true);
        sizes->addAction(a);
    }
    c.miMax->setChecked(true);
    view->addSeparator();
    c.miTape = item(view, "miTape", QKeySequence(Qt::Key_F8), [this] { miTapeClick(); });
    c.miTape->setCheckable(true);

    QMenu* help = menuBar()->addMenu("miHelp");
    c.miHelp = help->menuAction();
    c.miHelp->setObjectName("miHelp");
    // The contents follow LangName itself, which the dialog may have changed since SetLang.
    c.miContens =
        item(help, "miContens", QKeySequence(), [this] { helpDesk_.OpenContents(LangFromName(set_.LangName)); });
    help->addSeparator();
    c.miPage = item(help, "miPage", QKeySequence(), [this] { HelpDesk::OpenHomePage(lang_, this); });
    help->addSeparator();
    c.miAbout = item(help, "miAbout", QKeySequence(), [this] { miAboutClick(); });
}

void TCalculator::ApplySetting(SettingId id) {
    switch (id) {
        case SettingId::ThouSepOn: calc_.Format.ThouSepOn = set_.ThouSepOn; break;
        case SettingId::IndColor: ApplyIndColor(SnapColor(set_, set_.IndColor)); break;
        case SettingId::IndFontColor: ApplyIndFontColor(SnapColor(set_, set_.IndFontColor)); break;
        case SettingId::MinToTray: break;  // read by CalcMinimize
        case SettingId::StayOnTop: SetTopMost(); break;
        case SettingId::LangName: break;   // applied when the window is shown
        case SettingId::IndFontSize: ApplyFontSize(set_.IndFontSize); break;
        case SettingId::IndFontStyle: {
            const FontStyle st = StyleFromCode(set_, set_.IndFontStyle);
            ApplyFontStyle(st.Bold, st.Italic);
            break;
        }
        case SettingId::IndFontName: ApplyFontName(set_.IndFontName); break;
    }
}

void TCalculator::FormCreate() {
    // The system's separators; the indicator never guesses them from the language.
    const QLocale locale = QLocale::system();
    calc_.Format.Sep = locale.decimalPoint() == "," ? ',' : '.';
    calc_.Format.GroupSep = locale.groupSeparator().toStdString();
    if (calc_.Format.GroupSep.empty()) calc_.Format.GroupSep = " ";

    helpDesk_.HelpFile = std::string(Text(TextId::StartHelpFile, lang_));
    // The defaults a first run writes back are kept once the first frame is up: an outer batch
    // holds them (reads see them at once), so the file's sync does not delay the window.
    store_->BeginBatch();
    startupBatchOpen_ = true;
    const StartupReport report = LoadStartupSettings(*store_, set_, [this](SettingId id) { ApplySetting(id); });
    storeOpened_ = report.Opened;
    if (storeOpened_) indicator_.StoredDigitColour = [this] { return RestoreDigitColour(*store_, set_); };
    else indicator_.ApplyToPanels();

    conv_.Category = 0;
    FillUnitLists(conv_, set_.LangName);
    FillUnitCombos();

    ApplyView();
    StartUp(calc_);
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
        // The application's icon, so that the help window, a window of its own, shows it too.
        QApplication::setWindowIcon(app_icon::Icon());
        KeepStartupValues();
        tray_.Create(lang_);
    });
}

void TCalculator::KeypadDown(Key k) {
    controls_.Keys[static_cast<std::size_t>(k)]->SetLowered(true);
    RunKey(k);
    JoinListEdit();
}

void TCalculator::ListEnter() {
    Perform(Command::ListLineEnd());
    JoinListEdit();
}

void TCalculator::JoinListEdit() {
    // From the keyboard, into the focused list: the list edits the same key makes join its step
    // (an edit comes while the key is being delivered; the flag is gone once it is).
    const QWidget* list = controls_.StatList();
    if (keyPreview_.CurrentInput() && list && list->hasFocus()) {
        keyIntoList_ = true;
        QTimer::singleShot(0, this, [this] { keyIntoList_ = false; });
    }
}

void TCalculator::PanelKeyClick(Key k) { RunKey(k); }

void TCalculator::RunKey(Key k) {
    Perform(Command::Press(k, SideViewOpen()));
}

void TCalculator::Perform(const Command& cmd) {
    keyIntoList_ = false;
    history_.Perform(calc_, conv_, cmd);
    Render(calc_.Report);
    tape_.Add(calc_.Report, lang_, calc_.Format);
}

void TCalculator::ShowUndoState() {
    controls_.miUndo->setEnabled(history_.UndoCount() > 0);
    controls_.miRedo->setEnabled(history_.RedoCount() > 0);
}

void TCalculator::Render(const KeyReport& report) {
    indicator_.Show(report);
    if (StatisticsPanel* stat = controls_.pnStatist) {
        if (report.ListReplaced) stat->ShowReplaced(calc_.StatLines, report.ListFirst, report.ListRemoved, report.ListAdded);
        else if (report.StatListChanged) stat->ShowList(calc_.StatLines);
    }
    if (controls_.pnScience) controls_.pnScience->ShowAngle(calc_.Angle);
    ShowUndoState();
    if (report.MemRow == MemRowRequest::Open) MemIndOpen();
    if (report.MemRow == MemRowRequest::Close) MemIndClose();
    indicator_.ShowHint(report, lang_, keyPreview_.CurrentInput());
    if (report.HintLine > 0 && controls_.pnStatist) controls_.pnStatist->SelectLine(report.HintLine - 1);
    AnnounceDisplays(*this);
    // Keyboard-driven keys must show on the indicator before the next key arrives.
    controls_.pnOut->repaint();
}

void TCalculator::cbViborClick(int index) {
    SelectCategory(conv_, index, set_.LangName);
    FillUnitCombos();
}

void TCalculator::FillUnitCombos() {
    const WindowControls& c = controls_;
    if (!c.cb1) return;
    QStringList items;
    for (std::string_view name : conv_.Items)
        items << Q(name);
    for (UnitList* cb : {c.cb1, c.cb2}) {
        cb->clear();
        cb->addItems(items);
    }
    c.cb1->setCurrentIndex(conv_.Cb1Index);
    c.cb2->setCurrentIndex(conv_.Cb2Index);
}

void TCalculator::RxSpeedButton7Click() { Perform(Command::ConvertUp()); }

void TCalculator::RxSpeedButton8Click() { Perform(Command::ConvertDown()); }

void TCalculator::miCopyClick() {
    if (QClipboard* clip = QGuiApplication::clipboard()) clip->setText(QString::fromStdString(calc_.Reg.EntryText));
}

void TCalculator::miPasteClick() {
    QClipboard* clip = QGuiApplication::clipboard();
    if (!clip) return;
    const std::string text = clip->text().toStdString();
    Perform(Command::Paste(text));
}

void TCalculator::miTapeClick() {
    tape_.Toggle({.Language = lang_, .Font = controls_.pnOut->font(), .StayOnTop = set_.StayOnTop});
}

void TCalculator::RecallTapeLine(const QString& line) {
    const std::string number = TapeResultText(line.toStdString(), calc_.Format);
    if (!number.empty()) Perform(Command::Paste(number));
}

void TCalculator::KeepStartupValues() {
    if (!startupBatchOpen_) return;
    startupBatchOpen_ = false;
    store_->CommitBatch();
}

TPreForm& TCalculator::Preferences() {
    KeepStartupValues();  // the dialog's OK keeps its own batch
    if (!preForm_) {
        preForm_ = new TPreForm(set_, *store_, *this, helpDesk_, this);
        // Modal to this window only: the notification-area icon, a window of its own, still
        // answers a double-click while the dialog is open.
        preForm_->setWindowModality(Qt::WindowModal);
    }
    return *preForm_;
}

// The box shows in the language of the moment: LangName, which the dialog may have changed
// since SetLang.
TAbout& TCalculator::AboutBox() {
    const Lang lang = LangFromName(set_.LangName);
    if (!about_) {
        about_ = new TAbout(lang, this);
        about_->setWindowModality(Qt::WindowModal);
    }
    about_->SetLang(lang);
    return *about_;
}

void TCalculator::miPreferClick() { Preferences().exec(); }

void TCalculator::miAboutClick() { AboutBox().exec(); }

void TCalculator::BuildPanels() {
    EnsureConversionPanel();
    EnsureSidePanels();
    ApplyView();
}

// The tape writes in the indicator's font.
void TCalculator::ApplyFontSize(int points) {
    indicator_.ApplyFontSize(points);
    tape_.SetFont(controls_.pnOut->font());
}

void TCalculator::ApplyFontStyle(bool bold, bool italic) {
    indicator_.ApplyFontStyle(bold, italic);
    tape_.SetFont(controls_.pnOut->font());
}

void TCalculator::ApplyFontName(std::string_view name) {
    indicator_.ApplyFontName(name);
    tape_.SetFont(controls_.pnOut->font());
}

void TCalculator::Reformat() {
    calc_.Format.ThouSepOn = set_.ThouSepOn;
    RefreshIndicators(calc_);
    Render(KeyReport{});
}

std::string TCalculator::PreviewNumber(bool grouped) const {
    FormatOptions format = calc_.Format;
    format.ThouSepOn = grouped;
    return IndicatorSample(format);
}

void TCalculator::SetLang(std::string_view langName) {
    lang_ = LangFromName(langName);
    UseQtTexts(lang_);
    AnnounceKeyNames(*this);
    helpDesk_.HelpFile = std::string(Text(TextId::WindowHelpFile, lang_));
    SelectCategory(conv_, 0, langName);
    retranslate(lang_);
    FillUnitCombos();
}

void TCalculator::retranslate(Lang lang) {
    const WindowControls& c = controls_;
    setWindowTitle(Tr(TextId::WindowTitle, lang));  // also the application's title in the task bar
    using T = TextId;
    const std::pair<QAction*, TextId> menus[] = {
        {c.miEdit, T::MenuEdit},       {c.miUndo, T::MenuUndo},         {c.miRedo, T::MenuRedo},
        {c.miCopy, T::MenuCopy},       {c.miPaste, T::MenuPaste},
        {c.miPrefer, T::MenuPrefer},   {c.miView, T::MenuView},         {c.miConvert, T::MenuConvert},
        {c.miScience, T::MenuScience}, {c.miStatist, T::MenuStatist},   {c.miMax, T::MenuMax},
        {c.miHelp, T::MenuHelp},       {c.miContens, T::MenuContents},  {c.miPage, T::MenuHomePage},
        {c.miAbout, T::MenuAbout},     {c.miTape, T::MenuTape},
    };
    for (const auto& [action, id] : menus) action->setText(Tr(id, lang));
    c.miMin->setText(Tr(T::MenuMin, lang));
    c.pnOut->setToolTip(Tr(T::HintIndicator, lang));
    c.pnSSS->setToolTip(Tr(T::HintOperationSign, lang));
    c.pnSize->retranslate(lang);
    for (TButtonPanel* key : c.Keys) key->retranslate(lang);
    c.pnMHist->retranslate(lang);
    c.pnMemory->retranslate(lang);
    if (c.pnConvert) {
        c.pnConvert->retranslate(lang, conv_.Category);
        ShowUnitHints(lang);
    }
    if (c.pnScience) c.pnScience->retranslate(lang);
    if (c.pnStatist) c.pnStatist->retranslate(lang);
    tape_.retranslate(lang);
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
    WindowControls& c = controls_;
    if (c.pnConvert) return;
    c.pnConvert = new ConversionPanel(c.content, lang_, conv_.Category);
    c.pnConvert->hide();
    c.cb1 = new UnitList(c.content);
    c.cb1->setObjectName("cb1");
    c.cb2 = new UnitList(c.content);
    c.cb2->setObjectName("cb2");
    for (UnitList* cb : {c.cb1, c.cb2}) {
        cb->setFont(DesignFont(FontFace::SansSerif, 11, true));
        cb->setCursor(Qt::PointingHandCursor);
        cb->hide();
    }
    connect(c.pnConvert->cbVibor, &QComboBox::activated, this, [this](int i) { cbViborClick(i); });
    // After a choice the keys belong to the calculator again, not to the list.
    for (ConversionList* list :
         {static_cast<ConversionList*>(c.cb1), static_cast<ConversionList*>(c.cb2), c.pnConvert->cbVibor})
        list->OnPopupClosed = [this] { setFocus(Qt::PopupFocusReason); };
    connect(c.cb1, &QComboBox::activated, this, [this](int i) { conv_.Cb1Index = i; });
    connect(c.cb2, &QComboBox::activated, this, [this](int i) { conv_.Cb2Index = i; });
    c.pnConvert->RxSpeedButton7->OnFire = [this] { RxSpeedButton7Click(); };
    c.pnConvert->RxSpeedButton8->OnFire = [this] { RxSpeedButton8Click(); };
    ShowUnitHints(lang_);
    indicator_.ApplyToPanels();
    FillUnitCombos();
}

void TCalculator::EnsureSidePanels() {
    // Built on first use: neither is in sight before its view opens, and they cost start-up time.
    WindowControls& c = controls_;
    if (c.pnScience) return;
    const KeySink panelKey = [this](Key k) { PanelKeyClick(k); };
    c.pnScience = new ScientificPanel(c.content, panelKey, lang_);
    c.pnStatist = new StatisticsPanel(c.content, panelKey, lang_);
    c.pnStatist->mmStat->setFont(c.pnOut->font());
    // Each edit typed, pasted or undone in the list reaches the engine as one command; the list
    // shows it already. Should the control's report not add up, the whole text is sent.
    // Each edit is a step of the undo history; a key typed into the list and its edit are one.
    c.pnStatist->OnListEdit = [this](std::size_t first, std::size_t count, const std::vector<std::string>& paragraphs) {
        if (keyIntoList_) history_.JoinNext();
        keyIntoList_ = false;
        const bool taken = history_.Perform(calc_, conv_, Command::StatEdit(first, count, paragraphs));
        if (!taken || calc_.StatLines.ParagraphCount() != controls_.pnStatist->ParagraphCount()) {
            if (taken) history_.JoinNext();
            const std::vector<std::string> all = controls_.pnStatist->Paragraphs();
            history_.Perform(calc_, conv_, Command::StatEdit(0, calc_.StatLines.ParagraphCount(), all));
        }
        ShowUndoState();
    };
    if (calc_.StatLines.Count() > 0) c.pnStatist->ShowList(calc_.StatLines);
    indicator_.ApplyToPanels();
}

void TCalculator::ShowUnitHints(Lang lang) {
    const WindowControls& c = controls_;
    c.cb1->setToolTip(WithShortcut(Tr(TextId::HintUnits, lang), ShortcutTextOf(PanelControl::UpperUnit)));
    c.cb2->setToolTip(WithShortcut(Tr(TextId::HintUnits, lang), ShortcutTextOf(PanelControl::LowerUnit)));
}

void TCalculator::SetTopMost() {
    // A changed window flag hides the window: one in sight is shown again.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, set_.StayOnTop);
    if (visible) show();
    tape_.SetStayOnTop(set_.StayOnTop);
    helpDesk_.SetStayOnTop(set_.StayOnTop);
}

}  // namespace calvorex
