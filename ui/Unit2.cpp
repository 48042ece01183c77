#include "Unit2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

#include "help_desk.h"
#include "texts.h"
#include "preferences_access.h"
#include "preferences_target.h"
#include "qt_glue.h"

namespace calvorex {

namespace {

QIcon Swatch(Colour c, QSize size) {
    QPixmap pm(size);
    pm.fill(ToQColor(c));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pm);
}

QComboBox* ColourList(QWidget* parent, const char* name, int x, int y) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(x, y, 170, 22);
    const QSize swatch(130, 12);
    list->setIconSize(swatch);
    // No visible names: the colours' names, for screen readers and hover, come with the language.
    for (Colour c : StandardColours) list->addItem(Swatch(c, swatch), QString(), QVariant::fromValue(c));
    return list;
}

void SelectColour(QComboBox* list, Colour c) {
    if (const auto i = StandardColourIndex(c)) list->setCurrentIndex(int(*i));
}

QLabel* Label(QWidget* parent, const char* name, int x, int y) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->move(x, y);
    l->resize(76 - x, 15);
    return l;
}

QFrame* Line(QWidget* parent, int y) {
    auto* f = new QFrame(parent);
    f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    f->setGeometry(4, y, 249, 2);
    return f;
}

// Captions longer than the designed font allowed for are drawn a little smaller, never cut.
void FitCaption(QWidget* w, const QString& text, int room) {
    QFont f = w->parentWidget() ? w->parentWidget()->font() : w->font();
    while (f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(text) > room) f.setPixelSize(f.pixelSize() - 1);
    w->setFont(f);
}

void SetCaption(QWidget* w, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        FitCaption(label, text, label->width());
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->setText(text);
        FitCaption(button, text, button->width() - 8);
    } else if (auto* box = qobject_cast<QAbstractButton*>(w)) {
        box->setText(text);
    }
}

}  // namespace

PanelToggle::PanelToggle(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setFrameShape(QFrame::Panel);
    setLineWidth(2);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    SetSunken(false);
}

void PanelToggle::SetSunken(bool sunken) { setFrameShadow(sunken ? QFrame::Sunken : QFrame::Raised); }

void PanelToggle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnClick) OnClick();
    QLabel::mousePressEvent(event);
}

TPreForm::TPreForm(Settings& settings, SettingsStore& store, PreferencesTarget& target, HelpDesk& help,
                   QWidget* parent)
    : QDialog(parent), settings_(settings), store_(store), target_(target), help_(help) {
    setObjectName(QStringLiteral("TPreForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(QSize(269, 339) - DialogFrame);
    move(227, 170);
    SetHelpContext(this, HelpPreferences);
    UseDialogFont(this);

    pnOutPref = new QLabel(this);
    pnOutPref->setObjectName(QStringLiteral("pnOutPref"));
    pnOutPref->setGeometry(2, 4, 257, 25);
    pnOutPref->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnOutPref->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnOutPref->setAutoFillBackground(true);
    QFont previewFont(QStringLiteral("MS Sans Serif"));
    previewFont.setPixelSize(13);
    previewFont.setBold(true);
    pnOutPref->setFont(previewFont);

    pnSSSPref = new QLabel(QString(QChar(0x00D7)), pnOutPref);
    pnSSSPref->setObjectName(QStringLiteral("pnSSSPref"));
    pnSSSPref->setGeometry(1, 3, 20, 16);
    pnSSSPref->setAlignment(Qt::AlignCenter);
    pnSSSPref->setAutoFillBackground(true);
    QFont signFont = pnSSSPref->font();
    signFont.setPixelSize(14);
    signFont.setBold(true);
    pnSSSPref->setFont(signFont);
    SetPreviewColours(FromQColor(palette().color(QPalette::Window)), Navy);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(2, 34, 257, 243);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    cbIndFontColor = ColourList(Panel1, "cbIndFontColor", 80, 10);
    cbIndFontName = new QComboBox(Panel1);
    cbIndFontName->setObjectName(QStringLiteral("cbIndFontName"));
    cbIndFontName->setGeometry(80, 38, 170, 22);
    spFontSize = new QSpinBox(Panel1);
    spFontSize->setObjectName(QStringLiteral("spFontSize"));
    spFontSize->setGeometry(80, 66, 55, 24);
    spFontSize->setRange(6, 10);
    spFontSize->findChild<QLineEdit*>()->setReadOnly(true);  // the arrows only
    bB = new PanelToggle(Tr(TextId::PrefBold, lang()), Panel1);
    bB->setObjectName(QStringLiteral("bB"));
    bB->setGeometry(198, 66, 24, 24);
    QFont bFont = bB->font();
    bFont.setBold(true);
    bB->setFont(bFont);
    bI = new PanelToggle(Tr(TextId::PrefItalic, lang()), Panel1);
    bI->setObjectName(QStringLiteral("bI"));
    bI->setGeometry(224, 66, 24, 24);
    bFont.setItalic(true);
    bI->setFont(bFont);
    cbIndColor = ColourList(Panel1, "cbIndColor", 80, 104);

    lbFont1 = Label(Panel1, "lbFont1", 5, 13);
    lbFont2 = Label(Panel1, "lbFont2", 5, 41);
    lbFont3 = Label(Panel1, "lbFont3", 5, 70);
    lbIndColor1 = Label(Panel1, "lbIndColor1", 5, 100);
    lbIndColor2 = Label(Panel1, "lbIndColor2", 5, 114);
    Line(Panel1, 97);
    Line(Panel1, 134);
    Line(Panel1, 208);

    ckbThou = new QCheckBox(Panel1);
    ckbThou->setObjectName(QStringLiteral("ckbThou"));
    ckbThou->setGeometry(8, 142, 240, 18);
    cbMinToTray = new QCheckBox(Panel1);
    cbMinToTray->setObjectName(QStringLiteral("cbMinToTray"));
    cbMinToTray->setGeometry(8, 164, 240, 18);
    cbkStayOnTop = new QCheckBox(Panel1);
    cbkStayOnTop->setObjectName(QStringLiteral("cbkStayOnTop"));
    cbkStayOnTop->setGeometry(8, 186, 240, 18);

    lbLang = Label(Panel1, "lbLang", 8, 218);
    cbLang = new QComboBox(Panel1);
    cbLang->setObjectName(QStringLiteral("cbLang"));
    cbLang->setGeometry(82, 214, 170, 22);
    cbLang->addItem(Q(RussianName));
    cbLang->addItem(Q(EnglishName));

    const auto button = [this](const char* name, int left) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 284, 64, 25);
        b->setAutoDefault(false);  // Enter presses none of them
        return b;
    };
    bbOk = button("bbOk", 2);
    bbNo = button("bbNo", 66);
    bbApply = button("bbApply", 130);
    bbHelp = button("bbHelp", 194);
    SetHelpContext(bbHelp, HelpPrefButton);

    connect(ckbThou, &QCheckBox::clicked, this, [this] { ckbThouClick(); });
    connect(cbIndColor, &QComboBox::activated, this, [this] { cbIndColorClick(); });
    connect(cbIndFontColor, &QComboBox::activated, this, [this] { cbIndFontColorChange(); });
    connect(cbIndFontName, &QComboBox::activated, this, [this] { cbIndFontNameClick(); });
    connect(spFontSize, &QSpinBox::valueChanged, this, [this] {
        if (!loading_) spFontSizeChange();
    });
    bB->OnClick = [this] { bBClick(); };
    bI->OnClick = [this] { bIClick(); };
    connect(cbMinToTray, &QCheckBox::clicked, this, [this] { cbMinToTrayClick(); });
    connect(cbkStayOnTop, &QCheckBox::clicked, this, [this] { cbkStayOnTopClick(); });
    connect(cbLang, &QComboBox::activated, this, [this] { cbLangClick(); });
    connect(bbOk, &QPushButton::clicked, this, [this] { bbOkClick(); });
    connect(bbNo, &QPushButton::clicked, this, [this] { bbNoClick(); });
    connect(bbApply, &QPushButton::clicked, this, [this] { bbApplyClick(); });
    connect(bbHelp, &QPushButton::clicked, this, [this] { bbHelpClick(); });

    // Labelled from the start, but the help file stays the application's until a language is applied.
    retranslate(lang());
}

Colour TPreForm::SelectedColour(const QComboBox* list) { return list->currentData().value<Colour>(); }

void TPreForm::showEvent(QShowEvent* event) {
    FormActivate();
    QDialog::showEvent(event);
}

void TPreForm::SetPreviewColours(Colour background, Colour text) {
    previewBack_ = background;
    previewText_ = text;
    for (QLabel* l : {pnOutPref, pnSSSPref}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, ToQColor(background));
        pal.setColor(QPalette::WindowText, ToQColor(text));
        l->setPalette(pal);
    }
}

// The font list is built at the first opening, not at start-up: asking for every installed
// family takes long on systems with many fonts.
void TPreForm::FillFontNames() {
    if (fontsFilled_) return;
    fontsFilled_ = true;
    cbIndFontName->addItems(QFontDatabase::families());
}

void TPreForm::SelectFontName(const QString& name) {
    int i = cbIndFontName->findText(name, Qt::MatchFixedString);
    if (i < 0) {
        // A stored face that is not installed is still the setting in force; show it as such.
        cbIndFontName->insertItem(0, name);
        i = 0;
    }
    cbIndFontName->setCurrentIndex(i);
}

void TPreForm::FormActivate() {
    loading_ = true;
    bbApply->setEnabled(false);

    ckbThou->setChecked(settings_.ThouSepOn);
    pnOutPref->setText(Tr(settings_.ThouSepOn ? TextId::PrefPreviewGrouped : TextId::PrefPreviewPlain, lang()));

    cbkStayOnTop->setChecked(settings_.StayOnTop);
    cbMinToTray->setChecked(settings_.MinToTray);

    SetPreviewColours(target_.IndicatorBackground(), target_.IndicatorTextColour());
    // The lists show what the indicator shows. That is the snapped setting whenever the store
    // opened; when it did not, the fields were never read (black and black) while the indicator
    // kept its designed colours, and OK would then paint the digits in the background's colour.
    const auto shown = [](Colour onScreen, Colour snapped) {
        return StandardColourIndex(onScreen) ? onScreen : snapped;
    };
    SelectColour(cbIndColor, shown(target_.IndicatorBackground(), SnapColor(settings_, settings_.IndColor)));
    SelectColour(cbIndFontColor, shown(target_.IndicatorTextColour(), SnapColor(settings_, settings_.IndFontColor)));

    // Straight from the store: a language chosen and then cancelled is dropped here.
    if (auto lang = store_.ReadString(InfoOf(SettingId::LangName).Name)) settings_.LangName = *lang;
    cbLang->setCurrentIndex(LangFromName(settings_.LangName) == Lang::Russian ? 0 : 1);
    SetLangPref();

    QFont preview = pnOutPref->font();
    const std::int32_t size = store_.ReadInteger(InfoOf(SettingId::IndFontSize).Name).value_or(settings_.IndFontSize);
    if (size >= 1) preview.setPointSize(size);
    spFontSize->setValue(preview.pointSize());  // the box clamps to its range

    if (auto code = store_.ReadInteger(InfoOf(SettingId::IndFontStyle).Name)) settings_.IndFontStyle = *code;
    const FontStyle style = StyleFromCode(settings_, settings_.IndFontStyle);
    preview.setBold(style.Bold);
    preview.setItalic(style.Italic);
    if (settings_.IndFontStyle >= 1 && settings_.IndFontStyle <= 4) {
        BoldOn = settings_.IndFontStyle == 2 || settings_.IndFontStyle == 4;
        ItalicOn = settings_.IndFontStyle == 3 || settings_.IndFontStyle == 4;
        bB->SetSunken(BoldOn);
        bI->SetSunken(ItalicOn);
    }

    if (auto name = store_.ReadString(InfoOf(SettingId::IndFontName).Name)) settings_.IndFontName = *name;
    FillFontNames();
    SelectFontName(QString::fromStdString(settings_.IndFontName));
    preview.setFamily(QString::fromStdString(settings_.IndFontName));
    pnOutPref->setFont(preview);
    loading_ = false;
}

void TPreForm::UserChange() { bbApply->setEnabled(true); }

void TPreForm::ckbThouClick() {
    UserChange();
    pnOutPref->setText(Tr(ckbThou->isChecked() ? TextId::PrefPreviewGrouped : TextId::PrefPreviewPlain, lang()));
}

void TPreForm::cbIndColorClick() {
    UserChange();
    SetPreviewColours(SnapColor(settings_, SelectedColour(cbIndColor)), previewText_);
}

void TPreForm::cbIndFontColorChange() {
    UserChange();
    SetPreviewColours(previewBack_, SnapColor(settings_, SelectedColour(cbIndFontColor)));
}

void TPreForm::cbIndFontNameClick() {
    UserChange();
    settings_.IndFontName = cbIndFontName->currentText().toStdString();
    QFont f = pnOutPref->font();
    f.setFamily(cbIndFontName->currentText());
    pnOutPref->setFont(f);
}

void TPreForm::spFontSizeChange() {
    UserChange();
    QFont f = pnOutPref->font();
    f.setPointSize(spFontSize->value());
    pnOutPref->setFont(f);
}

void TPreForm::bBClick() {
    UserChange();
    BoldOn = !BoldOn;
    bB->SetSunken(BoldOn);
    SetStyle();
}

void TPreForm::bIClick() {
    UserChange();
    ItalicOn = !ItalicOn;
    bI->SetSunken(ItalicOn);
    SetStyle();
}

void TPreForm::cbMinToTrayClick() { UserChange(); }

void TPreForm::cbkStayOnTopClick() { UserChange(); }

void TPreForm::cbLangClick() {
    UserChange();
    settings_.LangName = std::string(cbLang->currentIndex() == 0 ? RussianName : EnglishName);
    SetLangPref();
}

void TPreForm::SetStyle() {
    settings_.IndFontStyle = CodeFromStyle(FontStyle{BoldOn, ItalicOn});
    const FontStyle style = StyleFromCode(settings_, settings_.IndFontStyle);
    QFont f = pnOutPref->font();
    f.setBold(style.Bold);
    f.setItalic(style.Italic);
    pnOutPref->setFont(f);
}

Lang TPreForm::lang() const { return LangFromName(settings_.LangName); }

void TPreForm::retranslate(Lang lang) {
    using T = TextId;
    setWindowTitle(Tr(T::PrefTitle, lang));
    const std::pair<QWidget*, TextId> captions[] = {
        {lbLang, T::PrefLanguage},       {lbFont1, T::PrefDigits1},     {lbFont2, T::PrefDigits2},
        {lbFont3, T::PrefDigits3},       {lbIndColor1, T::PrefBackground1}, {lbIndColor2, T::PrefBackground2},
        {ckbThou, T::PrefThousands},     {cbMinToTray, T::PrefMinToTray}, {cbkStayOnTop, T::PrefStayOnTop},
        {bbNo, T::PrefCancel},           {bbApply, T::PrefApply},       {bbHelp, T::PrefHelp},
    };
    for (const auto& [w, id] : captions) SetCaption(w, Tr(id, lang));
    bbOk->setText(Tr(T::PrefOk, lang));
    const std::pair<QWidget*, TextId> hints[] = {
        {bbHelp, T::PrefHintHelp},         {pnOutPref, T::PrefHintPreview}, {pnSSSPref, T::PrefHintPreviewSign},
        {cbIndFontColor, T::PrefHintDigitColour}, {cbIndFontName, T::PrefHintFont}, {spFontSize, T::PrefHintSize},
        {bB, T::PrefHintBold},             {bI, T::PrefHintItalic},         {cbIndColor, T::PrefHintBackground},
        {cbLang, T::PrefHintLanguage},     {bbOk, T::PrefHintOk},           {bbNo, T::PrefHintCancel},
        {bbApply, T::PrefHintApply},
    };
    for (const auto& [w, id] : hints) w->setToolTip(Tr(id, lang));
    NamePreferenceControls(*this, lang);
}

void TPreForm::SetLangPref() {
    retranslate(lang());
    help_.HelpFile = std::string(Text(TextId::PrefHelpFile, lang()));
}

void TPreForm::SetParam() {
    settings_.ThouSepOn = ckbThou->isChecked();
    WriteValue(store_, settings_, SettingId::ThouSepOn);
    target_.Reformat();

    settings_.IndColor = SelectedColour(cbIndColor);
    WriteValue(store_, settings_, SettingId::IndColor);
    target_.ApplyIndColor(SnapColor(settings_, settings_.IndColor));

    settings_.IndFontColor = SelectedColour(cbIndFontColor);
    WriteValue(store_, settings_, SettingId::IndFontColor);
    target_.ApplyIndFontColor(SnapColor(settings_, settings_.IndFontColor));

    settings_.MinToTray = cbMinToTray->isChecked();
    WriteValue(store_, settings_, SettingId::MinToTray);
    target_.SetTrayIconVisible(settings_.MinToTray);

    WriteValue(store_, settings_, SettingId::LangName);
    SetLangPref();
    target_.SetLang(settings_.LangName);

    settings_.IndFontSize = spFontSize->value();
    WriteValue(store_, settings_, SettingId::IndFontSize);
    target_.ApplyFontSize(settings_.IndFontSize);

    SetStyle();
    WriteValue(store_, settings_, SettingId::IndFontStyle);
    const FontStyle style = StyleFromCode(settings_, settings_.IndFontStyle);
    target_.ApplyFontStyle(style.Bold, style.Italic);

    settings_.IndFontName = cbIndFontName->currentText().toStdString();
    WriteValue(store_, settings_, SettingId::IndFontName);
    target_.ApplyFontName(settings_.IndFontName);
}

void TPreForm::bbOkClick() {
    settings_.StayOnTop = cbkStayOnTop->isChecked();
    WriteValue(store_, settings_, SettingId::StayOnTop);
    target_.SetTopMost();
    SetParam();
    accept();
}

void TPreForm::bbApplyClick() {
    SetParam();
    bbApply->setEnabled(false);
}

void TPreForm::bbNoClick() { reject(); }

void TPreForm::bbHelpClick() { help_.OpenContext(HelpPreferences); }

}  // namespace calvorex
