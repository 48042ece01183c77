// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <type_traits>

#include "help_desk.h"
#include "texts.h"
#include "preferences_access.h"
#include "preferences_target.h"
#include "qt_glue.h"

namespace calvorex {

// The dialog's controls in the order they are made, which is also the order the keyboard and a
// screen reader go through them. Buttons stand on the dialog, everything else on Panel1.
enum class PrefKind { Colours, List, Size, Toggle, Label, Line, Check, Button };

// One row of the table below. K decides both the widget class and the signal that OnUse is
// connected to; OnUse is null for labels and lines, which MakeControl never connects.
struct PrefControl {
    PrefKind K;
    void (*Store)(TPreForm&, QWidget*);  // into its member; none for a line
    const char* Name;
    QRect Place;
    TextId Caption;
    TextId Hint;
    void (TPreForm::*OnUse)();
};

namespace {

// With a one-pixel pen drawRect covers one pixel more than the width and height it is given, hence
// the minus one: for a 130 by 12 swatch the outline runs through columns 0 to 129 and rows 0 to
// 11, all inside the pixmap.
QIcon Swatch(Colour c, QSize size) {
    QPixmap pm(size);
    pm.fill(ToQColor(c));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pm);
}

// Item n is StandardColours entry n, and SelectColour relies on that when it uses the colour's
// index as the item's index. The colour itself travels as item data, from which SelectedColour
// reads it back.
void AddSwatches(QComboBox* list) {
    const QSize swatch(130, 12);
    list->setIconSize(swatch);
    // No visible names: the colours' names, for screen readers and hover, come with the language.
    for (Colour c : StandardColours) list->addItem(Swatch(c, swatch), QString(), QVariant::fromValue(c));
}

// A colour outside the standard ones has no index and leaves the selection as it was, so callers
// pass a snapped colour where they can.
void SelectColour(QComboBox* list, Colour c) {
    if (const auto i = StandardColourIndex(c)) list->setCurrentIndex(int(*i));
}

// Captions longer than the designed font allowed for are drawn a little smaller, never cut.
void FitCaption(QWidget* w, const QString& text, int room) {
    // Starts from the parent's font, not the widget's own, so that a size reduced for a long
    // caption does not stick: after a switch to a language with a shorter text the caption returns
    // to full size. Shrinking goes one pixel at a time and stops at 8.
    QFont f = w->parentWidget() ? w->parentWidget()->font() : w->font();
    while (f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(text) > room) f.setPixelSize(f.pixelSize() - 1);
    w->setFont(f);
}

// The order of the tests matters. A PanelToggle is also a QLabel and would otherwise have its font
// replaced by FitCaption, losing its bold or italic letter; a QPushButton is also a
// QAbstractButton, so only check boxes are left for the last branch.
void SetCaption(QWidget* w, const QString& text) {
    if (auto* toggle = dynamic_cast<PanelToggle*>(w)) {
        toggle->setText(text);  // a letter in its own font
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        FitCaption(label, text, label->width());
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->setText(text);
        // Eight pixels of the width are kept free of text: a button 64 wide gives its caption 56.
        FitCaption(button, text, button->width() - 8);
    } else if (auto* box = qobject_cast<QAbstractButton*>(w)) {
        box->setText(text);
    }
}

// Turns a member pointer into a plain function, so fields of different widget types fit the one
// Store signature. W is the class the field points to, for example QSpinBox for spFontSize.
template <auto Field>
void StoreAt(TPreForm& form, QWidget* w) {
    using W = std::remove_pointer_t<std::remove_reference_t<decltype(form.*Field)>>;
    // The cast is unchecked: the row's kind must make the widget class that the field declares, or
    // the member points to an object of the wrong type.
    form.*Field = static_cast<W*>(w);
}

using T = TextId;
using F = TPreForm;

// The dialog's outer size as designed, and the line under its buttons that grows it when shown.
constexpr QSize DesignSize{269, 339};
constexpr QRect NotKeptLine{4, 312, 253, 28};

// Places are relative to the widget's parent: the dialog for buttons, Panel1 for the rest. Moving
// a row changes the Tab order even if its place stays the same. The constructor uses several of
// the members right after the loop, so their rows must stay in the table.
const PrefControl PrefControls[] = {
    {PrefKind::Colours, StoreAt<&F::cbIndFontColor>, "cbIndFontColor", {80, 10, 170, 22}, T::None,
     T::PrefHintDigitColour, &F::cbIndFontColorChange},
    {PrefKind::List, StoreAt<&F::cbIndFontName>, "cbIndFontName", {80, 38, 170, 22}, T::None, T::PrefHintFont,
     &F::cbIndFontNameClick},
    {PrefKind::Size, StoreAt<&F::spFontSize>, "spFontSize", {80, 66, 55, 24}, T::None, T::PrefHintSize,
     &F::spFontSizeChange},
    {PrefKind::Toggle, StoreAt<&F::bB>, "bB", {198, 66, 24, 24}, T::PrefBold, T::PrefHintBold, &F::bBClick},
    {PrefKind::Toggle, StoreAt<&F::bI>, "bI", {224, 66, 24, 24}, T::PrefItalic, T::PrefHintItalic, &F::bIClick},
    {PrefKind::Colours, StoreAt<&F::cbIndColor>, "cbIndColor", {80, 104, 170, 22}, T::None, T::PrefHintBackground,
     &F::cbIndColorClick},
    {PrefKind::Label, StoreAt<&F::lbFont1>, "lbFont1", {5, 13, 71, 15}, T::PrefDigits1, T::None, nullptr},
    {PrefKind::Label, StoreAt<&F::lbFont2>, "lbFont2", {5, 41, 71, 15}, T::PrefDigits2, T::None, nullptr},
    {PrefKind::Label, StoreAt<&F::lbFont3>, "lbFont3", {5, 70, 71, 15}, T::PrefDigits3, T::None, nullptr},
    {PrefKind::Label, StoreAt<&F::lbIndColor1>, "lbIndColor1", {5, 100, 71, 15}, T::PrefBackground1, T::None, nullptr},
    {PrefKind::Label, StoreAt<&F::lbIndColor2>, "lbIndColor2", {5, 114, 71, 15}, T::PrefBackground2, T::None, nullptr},
    {PrefKind::Line, nullptr, "", {4, 97, 249, 2}, T::None, T::None, nullptr},
    {PrefKind::Line, nullptr, "", {4, 134, 249, 2}, T::None, T::None, nullptr},
    {PrefKind::Line, nullptr, "", {4, 208, 249, 2}, T::None, T::None, nullptr},
    {PrefKind::Check, StoreAt<&F::ckbThou>, "ckbThou", {8, 142, 240, 18}, T::PrefThousands, T::None, &F::ckbThouClick},
    {PrefKind::Check, StoreAt<&F::cbMinToTray>, "cbMinToTray", {8, 164, 240, 18}, T::PrefMinToTray, T::None,
     &F::cbMinToTrayClick},
    {PrefKind::Check, StoreAt<&F::cbkStayOnTop>, "cbkStayOnTop", {8, 186, 240, 18}, T::PrefStayOnTop, T::None,
     &F::cbkStayOnTopClick},
    {PrefKind::Label, StoreAt<&F::lbLang>, "lbLang", {8, 218, 68, 15}, T::PrefLanguage, T::None, nullptr},
    {PrefKind::List, StoreAt<&F::cbLang>, "cbLang", {82, 214, 170, 22}, T::None, T::PrefHintLanguage, &F::cbLangClick},
    {PrefKind::Button, StoreAt<&F::bbOk>, "bbOk", {2, 284, 64, 25}, T::PrefOk, T::PrefHintOk, &F::bbOkClick},
    {PrefKind::Button, StoreAt<&F::bbNo>, "bbNo", {66, 284, 64, 25}, T::PrefCancel, T::PrefHintCancel, &F::bbNoClick},
    {PrefKind::Button, StoreAt<&F::bbApply>, "bbApply", {130, 284, 64, 25}, T::PrefApply, T::PrefHintApply,
     &F::bbApplyClick},
    {PrefKind::Button, StoreAt<&F::bbHelp>, "bbHelp", {194, 284, 64, 25}, T::PrefHelp, T::PrefHintHelp,
     &F::bbHelpClick},
};

}  // namespace

// A QLabel takes no focus by default; the strong focus policy lets both Tab and a click give it,
// which the Space key handling needs.
PanelToggle::PanelToggle(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setFrameShape(QFrame::Panel);
    setLineWidth(2);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    SetSunken(false);
}

// The frame's shadow is the only state the toggle holds, and IsSunken reads it back. Setting it
// does not call OnClick, so loading a value never counts as a user's change. A click does not
// change the shadow either: the handler behind OnClick does that.
void PanelToggle::SetSunken(bool sunken) { setFrameShadow(sunken ? QFrame::Sunken : QFrame::Raised); }

// Acts on the press, not on the release, and for the left button only.
void PanelToggle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnClick) OnClick();
    QLabel::mousePressEvent(event);
}

// A plain Space is used up here. Other keys go on to QLabel, which leaves the ones it has no use
// for to the dialog, so Escape still closes it.
void PanelToggle::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (OnClick) OnClick();
        return;
    }
    QLabel::keyPressEvent(event);
}

// The focus frame is drawn after the label, otherwise the label's own painting would cover it.
void PanelToggle::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus()) DrawFocusFrame(*this);
}

TPreForm::TPreForm(Settings& settings, SettingsStore& store, PreferencesTarget& target, HelpDesk& help,
                   QWidget* parent)
    : QDialog(parent), settings_(settings), store_(store), target_(target), help_(help) {
    setObjectName(QStringLiteral("TPreForm"));
    UseDesignPalette(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(DesignSize - DialogFrame);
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

    for (const PrefControl& c : PrefControls) {
        QWidget* w = MakeControl(c);
        if (c.Store) c.Store(*this, w);
        if (c.Caption != TextId::None || c.Hint != TextId::None) texts_.push_back({w, c.Caption, c.Hint});
    }
    texts_.push_back({pnOutPref, TextId::None, TextId::PrefHintPreview});
    texts_.push_back({pnSSSPref, TextId::None, TextId::PrefHintPreviewSign});
    if (NativeWayland()) {
        // Not offered rather than silently ignored; the setting itself stays as it was.
        cbkStayOnTop->setEnabled(false);
        texts_.push_back({cbkStayOnTop, TextId::None, TextId::PrefHintStayOnTopNotOffered});
    }

    spFontSize->findChild<QLineEdit*>()->setReadOnly(true);  // the arrows only
    QFont bFont = bB->font();
    bFont.setBold(true);
    bB->setFont(bFont);
    bFont.setItalic(true);
    bI->setFont(bFont);
    cbLang->addItem(Q(RussianName));
    cbLang->addItem(Q(EnglishName));
    SetHelpContext(bbHelp, HelpPrefButton);

    lbNotKept = new QLabel(this);
    lbNotKept->setObjectName(QStringLiteral("lbNotKept"));
    lbNotKept->setGeometry(NotKeptLine);
    lbNotKept->setWordWrap(true);
    lbNotKept->hide();

    // Labelled from the start, but the help file stays the application's until a language is applied.
    retranslate(lang());
}

// Makes the widget for one row and wires its handler. The signals for lists, check boxes and
// buttons are those a user's action sends, not a value set by code, so FormActivate can fill these
// controls without running their handlers.
QWidget* TPreForm::MakeControl(const PrefControl& c) {
    QWidget* const panel = Panel1;
    QWidget* w = nullptr;
    switch (c.K) {
        case PrefKind::Colours:
        case PrefKind::List: {
            auto* list = new QComboBox(panel);
            UseDesignPaletteInPopup(list);
            if (c.K == PrefKind::Colours) AddSwatches(list);
            connect(list, &QComboBox::activated, this, c.OnUse);
            w = list;
            break;
        }
        case PrefKind::Size: {
            auto* box = new QSpinBox(panel);
            box->setRange(6, 10);  // before the handler is wired: no change at start-up
            // Unlike the other signals used here, valueChanged is also sent when code sets the
            // value. Without the loading_ test, opening the dialog could enable Apply with nothing
            // changed.
            connect(box, &QSpinBox::valueChanged, this, [this, on = c.OnUse] {
                if (!loading_) (this->*on)();
            });
            w = box;
            break;
        }
        case PrefKind::Toggle: {
            // The letters are the same in every language and keep their own fonts.
            auto* toggle = new PanelToggle(Tr(c.Caption, lang()), panel);
            toggle->OnClick = [this, on = c.OnUse] { (this->*on)(); };
            w = toggle;
            break;
        }
        case PrefKind::Label: w = new QLabel(panel); break;
        case PrefKind::Line: {
            auto* line = new QFrame(panel);
            line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            w = line;
            break;
        }
        case PrefKind::Check: {
            auto* box = new QCheckBox(panel);
            connect(box, &QCheckBox::clicked, this, c.OnUse);
            w = box;
            break;
        }
        case PrefKind::Button: {
            // Made on the dialog, since the buttons stand below Panel1 and would be clipped by it.
            auto* button = new QPushButton(this);
            button->setAutoDefault(false);  // Enter presses none of them
            connect(button, &QPushButton::clicked, this, c.OnUse);
            w = button;
            break;
        }
    }
    if (*c.Name) w->setObjectName(QLatin1String(c.Name));
    w->setGeometry(c.Place);
    return w;
}

// With no item selected the data is empty and the result is a default Colour.
Colour TPreForm::SelectedColour(const QComboBox* list) { return list->currentData().value<Colour>(); }

// Loads the values before the base class handles the event, so the dialog first appears with them
// and not with those of its last use.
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
        SetDesignedPalette(l, pal);
    }
}

// The font list is built at the first opening, not at start-up: asking for every installed
// family takes long on systems with many fonts.
void TPreForm::FillFontNames() {
    if (fontsFilled_) return;
    fontsFilled_ = true;
    cbIndFontName->addItems(QFontDatabase::families());
}

// The match covers the whole name but ignores case, so a stored "arial" selects "Arial". A name
// inserted once is found at the next opening and is not added twice.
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
    ShowWhetherKept();

    ckbThou->setChecked(settings_.ThouSepOn);
    pnOutPref->setText(Q(target_.PreviewNumber(settings_.ThouSepOn)));

    cbkStayOnTop->setChecked(settings_.StayOnTop);
    cbMinToTray->setChecked(settings_.MinToTray);
    // With no notification area the setting would do nothing: not offered while there is none,
    // and kept as it was.
    cbMinToTray->setEnabled(target_.NotificationAreaAvailable());
    cbMinToTray->setToolTip(cbMinToTray->isEnabled() ? QString() : Tr(TextId::PrefHintMinToTrayNotOffered, lang()));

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

// Called by the handler of every setting; Apply stays enabled until it is pressed or the dialog is
// loaded again.
void TPreForm::UserChange() { bbApply->setEnabled(true); }

void TPreForm::ckbThouClick() {
    UserChange();
    pnOutPref->setText(Q(target_.PreviewNumber(ckbThou->isChecked())));
}

// The preview gets the snapped colour, the same one SetParam gives the indicator, so the two
// agree.
void TPreForm::cbIndColorClick() {
    UserChange();
    SetPreviewColours(SnapColor(settings_, SelectedColour(cbIndColor)), previewText_);
}

void TPreForm::cbIndFontColorChange() {
    UserChange();
    SetPreviewColours(previewBack_, SnapColor(settings_, SelectedColour(cbIndFontColor)));
}

// The name goes into settings_ right away, not only into the preview; after Cancel, the next
// FormActivate reads the stored one back.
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

// The flag is the state that counts: it is flipped first, then shown by the frame, then coded by
// SetStyle.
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

// Codes the two flags and decodes the result again, so the preview shows what the stored code will
// give rather than the flags themselves.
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
    lbNotKept->setText(Tr(T::PrefNotKept, lang));  // two lines, never made smaller to fit one
    for (const BoundText& b : texts_) {
        if (b.Caption != TextId::None) SetCaption(b.Widget, Tr(b.Caption, lang));
        if (b.Hint != TextId::None) b.Widget->setToolTip(Tr(b.Hint, lang));
    }
    if (!cbMinToTray->isEnabled()) cbMinToTray->setToolTip(Tr(T::PrefHintMinToTrayNotOffered, lang));
    NamePreferenceControls(*this, lang);
}

void TPreForm::SetLangPref() {
    retranslate(lang());
    help_.HelpFile = std::string(Text(TextId::PrefHelpFile, lang()));
}

// Each step goes in the same order: the field in settings_, the store, the main window. WriteValue
// is given no value, only the setting's id, so the field must be up to date before the call. The
// caller holds the batch and commits it.
void TPreForm::SetParam() {
    settings_.ThouSepOn = ckbThou->isChecked();
    WriteValue(store_, settings_, SettingId::ThouSepOn);
    target_.Reformat();

    // The colour is stored as chosen, and only the one handed to the target is snapped.
    settings_.IndColor = SelectedColour(cbIndColor);
    WriteValue(store_, settings_, SettingId::IndColor);
    target_.ApplyIndColor(SnapColor(settings_, settings_.IndColor));

    settings_.IndFontColor = SelectedColour(cbIndFontColor);
    WriteValue(store_, settings_, SettingId::IndFontColor);
    target_.ApplyIndFontColor(SnapColor(settings_, settings_.IndFontColor));

    settings_.MinToTray = cbMinToTray->isChecked();
    WriteValue(store_, settings_, SettingId::MinToTray);
    target_.SetTrayIconVisible(settings_.MinToTray);

    // No control is read here: cbLangClick or FormActivate has already put the name into
    // settings_.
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
    // Read before ShowWhetherKept can change it, as the test below compares the line's state
    // before and after storing.
    const bool toldBefore = lbNotKept->isVisible();
    SettingsBatch batch(store_);  // the values of one OK reach the store together
    settings_.StayOnTop = cbkStayOnTop->isChecked();
    WriteValue(store_, settings_, SettingId::StayOnTop);
    target_.SetTopMost();
    SetParam();
    batch.Commit();
    ShowWhetherKept();
    // A store that fails only now: the dialog stays until the user has read that; OK again closes it.
    if (lbNotKept->isVisible() && !toldBefore) return;
    accept();
}

void TPreForm::bbApplyClick() {
    SettingsBatch batch(store_);
    // Must come before Commit, and ShowWhetherKept after it, so that the store is asked once the
    // values have been handed over.
    SetParam();
    batch.Commit();
    ShowWhetherKept();
    bbApply->setEnabled(false);
}

// Preferences a store cannot keep last for the run only, and the dialog says so below its
// buttons (standard error has the store's own warning).
void TPreForm::ShowWhetherKept() {
    const bool kept = store_.CanKeep();
    lbNotKept->setVisible(!kept);
    // With the line shown the outer height grows by its 28 pixels and a margin of 4, from 339 to
    // 371; when the store can keep values again it goes back to 339.
    setFixedSize(QSize(DesignSize.width(), DesignSize.height() + (kept ? 0 : NotKeptLine.height() + 4)) - DialogFrame);
}

// Nothing is undone here: edits already in settings_ are replaced from the store when FormActivate
// next runs.
void TPreForm::bbNoClick() { reject(); }

void TPreForm::bbHelpClick() { help_.OpenContext(HelpPreferences); }

}  // namespace calvorex
