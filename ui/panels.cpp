#include "panels.h"

#include <QAbstractItemView>
#include <QMimeData>
#include <QPainter>
#include <QTextDocument>

#include "Convert.h"
#include "pictures.h"
#include "qt_glue.h"

namespace calvorex {

namespace {

using T = TextId;

struct FunctionKey {
    Key K;
    const char* Name;
    const char* Caption;  // empty: a picture
    TextId Hint;
};

// Column by column would scatter the table; it is row by row as the panel reads.
constexpr FunctionKey ScienceKeys[6][5] = {
    {{Key::Sin, "bpSin", "sin", T::HintSin}, {Key::Sh, "bpSh", "sh", T::HintSh}, {Key::Arcsin, "bpArcsin", "arcsin", T::HintArcsin},
     {Key::Arsh, "bpArsh", "Arsh", T::HintArsh}, {Key::Ln, "bpLn", "ln", T::HintLn}},
    {{Key::Cos, "bpCos", "cos", T::HintCos}, {Key::Ch, "bpCh", "ch", T::HintCh}, {Key::Arccos, "bpArccos", "arccos", T::HintArccos},
     {Key::Arch, "bpArch", "Arch", T::HintArch}, {Key::Lg, "bpLog", "lg", T::HintLg}},
    {{Key::Tg, "bpTg", "tg", T::HintTg}, {Key::Th, "bpTh", "th", T::HintTh}, {Key::Arctg, "bpArctg", "arctg", T::HintArctg},
     {Key::Arth, "bpArth", "Arth", T::HintArth}, {Key::LogXY, "bpLogXY", "", T::HintLogXY}},
    {{Key::Ctg, "bpCtg", "ctg", T::HintCtg}, {Key::Cth, "bpCth", "cth", T::HintCth}, {Key::Arcctg, "bpArcctg", "arcctg", T::HintArcctg},
     {Key::Arcth, "bpArcth", "Arcth", T::HintArcth}, {Key::Factorial, "bpFactorial", "n!", T::HintFactorial}},
    {{Key::Sec, "bpSec", "sec", T::HintSec}, {Key::Sech, "bpSech", "sech", T::HintSech}, {Key::X2, "bpX2", "", T::HintX2},
     {Key::Cbrt, "bp3Root", "", T::HintCbrt}, {Key::Pi, "bpPI", "", T::HintPi}},
    {{Key::Cosec, "bpCosec", "cosec", T::HintCosec}, {Key::Cosech, "bpCosech", "cosech", T::HintCosech}, {Key::X3, "bpX3", "", T::HintX3},
     {Key::XY, "bpXY", "", T::HintXY}, {Key::Exp, "bpExp", "Exp", T::HintExp}},
};

TButtonPanel::Picture ScienceePicture(Key k) {
    switch (k) {
        case Key::LogXY: return pictures::LogBase();
        case Key::X2: return pictures::Power("2");
        case Key::X3: return pictures::Power("3");
        case Key::Cbrt: return pictures::CubeRoot();
        case Key::XY: return pictures::Power("y");
        case Key::Pi: return pictures::Pi();
        default: return {};
    }
}

TButtonPanel* PanelKey(QWidget* parent, Key k, const char* name, QRect place, const KeySink& onKey) {
    auto* key = new TButtonPanel(parent, TButtonPanel::Fire::Click);
    key->setObjectName(name);
    key->setGeometry(place);
    key->OnFire = [onKey, k] { onKey(k); };
    return key;
}

void SetTextColour(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

}  // namespace

void IndicatorLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    DrawBevel(p, rect(), palette(), true);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

ScientificPanel::ScientificPanel(QWidget* parent, KeySink onKey, Lang lang) : QFrame(parent) {
    setObjectName("pnScience");
    setFixedSize(225, 173);
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(2, 2, 219, 25);
    const QFont radioFont = DesignFont(FontFace::TimesNewRoman, 12, true, true);
    struct Radio {
        QRadioButton** Field;
        const char* Name;
        const char* Caption;
        int X;
        Key K;
        TextId Hint;
    };
    const Radio radios[] = {{&rbRad, "rbRad", "Rad", 6, Key::Rad, T::HintRad},
                            {&rbDegr, "rbDegr", "Deg", 60, Key::Deg, T::HintDeg},
                            {&rbGrad, "rbGrad", "Grad", 114, Key::Grad, T::HintGrad},
                            {&rbCycle, "rbCycle", "Cycle", 170, Key::Cycle, T::HintCycle}};
    for (const Radio& r : radios) {
        auto* rb = new QRadioButton(r.Caption, this);
        rb->setObjectName(r.Name);
        rb->setFont(radioFont);
        SetTextColour(rb, QColor(0, 0, 0x80));
        rb->setGeometry(r.X, 6, r.X == 170 ? 50 : 54, 17);
        rb->setCursor(Qt::PointingHandCursor);
        // Radians at start, set before the key is wired so start-up sends no key.
        if (r.K == Key::Rad) rb->setChecked(true);
        const Key k = r.K;
        connect(rb, &QRadioButton::toggled, this, [onKey, k](bool on) {
            if (on) onKey(k);
        });
        *r.Field = rb;
        radioHints_.push_back({rb, r.Hint});
    }

    const QFont keyFont = DesignFont(FontFace::TimesNewRoman, 12, true);
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 5; ++col) {
            const FunctionKey& fk = ScienceKeys[row][col];
            TButtonPanel* key = PanelKey(this, fk.K, fk.Name, QRect(1 + col * 44, 32 + row * 23, 44, 23), onKey);
            key->SetTexts(fk.Hint);
            key->setFont(keyFont);
            SetTextColour(key, QColor(0, 0, 0x80));
            if (*fk.Caption)
                key->SetCaption(fk.Caption);
            else
                key->SetPicture(ScienceePicture(fk.K));
            Keys.push_back(key);
        }
    }
    retranslate(lang);
}

void ScientificPanel::retranslate(Lang lang) {
    for (const RadioHint& r : radioHints_) r.Button->setToolTip(Tr(r.Hint, lang));
    for (TButtonPanel* key : Keys) key->retranslate(lang);
}

StatisticsPanel::StatisticsPanel(QWidget* parent, KeySink onKey, Lang lang) : QFrame(parent) {
    setObjectName("pnStatist");
    setFixedSize(225, 170);
    struct StatKey {
        Key K;
        const char* Name;
        int Y;
        TButtonPanel::Picture Picture;
        const char* Caption;
        TextId Hint;
    };
    const StatKey keys[] = {
        {Key::StatEnter, "bpStatEnter", 2, pictures::EnterArrow(), "", T::HintStatEnter},
        {Key::StatCount, "bpStatCount", 29, {}, "N", T::HintStatCount},
        {Key::StatMean, "bpStatSrednee", 52, pictures::Formula("x", "", "", true), "", T::HintStatMean},
        {Key::StatSum, "bpStatSumma", 75, pictures::Formula("\u03A3x", "", "", false), "", T::HintStatSum},
        {Key::StatSum2, "bpStatSumma2", 98, pictures::Formula("\u03A3x", "", "2", false), "", T::HintStatSum2},
        {Key::StatSigmaN, "bpStatSigmaN", 121, pictures::Formula("\u03C3", "n", "", false), "", T::HintStatSigmaN},
        {Key::StatSigmaN1, "bpStatSigmaNm1", 144, pictures::Formula("\u03C3", "n-1", "", false), "",
         T::HintStatSigmaN1},
    };
    for (const StatKey& sk : keys) {
        TButtonPanel* key = PanelKey(this, sk.K, sk.Name, QRect(0, sk.Y, 34, 23), onKey);
        key->setFont(DesignFont(FontFace::TimesNewRoman, 14, true, true));
        SetTextColour(key, QColor(0, 0, 0x80));
        if (sk.Picture) key->SetPicture(sk.Picture);
        key->SetCaption(sk.Caption);
        key->SetTexts(sk.Hint);
        Keys.push_back(key);
    }
    mmStat = new StatisticsList(this);
    mmStat->setObjectName("mmStat");
    mmStat->setGeometry(38, 2, 183, 165);
    mmStat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmStat->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmStat->setFont(DesignFont(FontFace::TimesNewRoman, 16, true, true));
    QTextOption option = mmStat->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    mmStat->document()->setDefaultTextOption(option);
    retranslate(lang);
}

void StatisticsPanel::retranslate(Lang lang) {
    for (TButtonPanel* key : Keys) key->retranslate(lang);
    mmStat->setToolTip(Tr(TextId::HintStatList, lang));
}

bool StatisticsList::canInsertFromMimeData(const QMimeData* source) const {
    return source && !source->formats().isEmpty() && QPlainTextEdit::canInsertFromMimeData(source);
}

void StatisticsList::insertFromMimeData(const QMimeData* source) {
    if (source && !source->formats().isEmpty()) QPlainTextEdit::insertFromMimeData(source);
}

std::vector<std::string> StatisticsPanel::Lines() const {
    QStringList lines = mmStat->toPlainText().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& l : lines) out.push_back(l.toStdString());
    return out;
}

void StatisticsPanel::SetLines(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& l : lines) text += QString::fromStdString(l) + '\n';
    mmStat->setPlainText(text);
    mmStat->moveCursor(QTextCursor::End);
}

MemoryIndicator::MemoryIndicator(QWidget* parent, Lang lang) : QFrame(parent) {
    setObjectName("pnMHist");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFixedSize(237, 23);
    setAutoFillBackground(true);
    Panel15 = new QLabel(this);
    Panel15->setObjectName("Panel15");
    Panel15->setGeometry(2, 4, 38, 15);
    Panel15->setFont(DesignFont(FontFace::TimesNewRoman, 13, true));
    Panel15->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetTextColour(Panel15, QColor(0xFF, 0, 0));
    text = new QLabel(this);
    text->setObjectName("pnMHistText");
    text->setGeometry(42, 1, 237 - 42 - 4, 21);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setFont(DesignFont(FontFace::SansSerif, 15, true));
    retranslate(lang);
}

void MemoryIndicator::retranslate(Lang lang) { setToolTip(Tr(TextId::HintMemoryIndicator, lang)); }

MemoryStrip::MemoryStrip(QWidget* parent, KeySink onKey, Lang lang) : QWidget(parent) {
    setObjectName("pnMemory");
    setFixedSize(223, 23);
    for (int i = 0; i < 10; ++i) {
        const Key k = static_cast<Key>(static_cast<int>(Key::M1) + i);
        const std::string name = "pnM" + std::to_string(i + 1);
        TButtonPanel* cell = PanelKey(this, k, name.c_str(), QRect(i * 22, 0, 22, 22), onKey);
        cell->SetSinkOnPress(false);
        cell->SetCaption(QString::number(i + 1));
        cell->SetTexts(TextId::HintMemoryCell);
        cell->setFont(DesignFont(FontFace::TimesNewRoman, 12, true));
        SetTextColour(cell, QColor(0xFF, 0, 0));
        Cells[static_cast<std::size_t>(i)] = cell;
    }
    retranslate(lang);
}

void MemoryStrip::retranslate(Lang lang) {
    for (TButtonPanel* cell : Cells) cell->retranslate(lang);
}

void MemoryStrip::ShowSelected(int cell) {
    for (int i = 0; i < 10; ++i) Cells[static_cast<std::size_t>(i)]->SetLowered(i + 1 == cell);
}

void UnitList::showPopup() {
    if (!dropped_) narrowWidth_ = width();
    dropped_ = true;
    // The opened list and the list itself widen so long unit names can be read.
    resize(280, height());
    view()->setMinimumWidth(280);
    QComboBox::showPopup();
    // A popup closed by a click outside never passes through hidePopup: watch it hide.
    if (QWidget* popup = view()->window(); popup && popup != window()) popup->installEventFilter(this);
}

void UnitList::hidePopup() {
    QComboBox::hidePopup();
    Narrow();
}

bool UnitList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && dropped_) Narrow();
    return QComboBox::eventFilter(watched, event);
}

// Back to the width the list had before it opened, once it is closed.
void UnitList::Narrow() {
    if (!dropped_) return;
    dropped_ = false;
    resize(narrowWidth_, height());
}

ConversionPanel::ConversionPanel(QWidget* parent, Lang lang, int category) : QFrame(parent) {
    setObjectName("pnConvert");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedSize(163, 168);
    rl1 = new QLabel(this);
    rl1->setObjectName("rl1");
    rl1->setGeometry(4, 8, 155, 13);
    rl1->setAlignment(Qt::AlignCenter);
    QFont bold = DesignFont(FontFace::SansSerif, 11, true);
    rl1->setFont(bold);
    cbVibor = new QComboBox(this);
    cbVibor->setObjectName("cbVibor");
    cbVibor->setGeometry(4, 28, 155, 21);
    cbVibor->setFont(bold);
    cbVibor->setCursor(Qt::PointingHandCursor);
    RxSpeedButton7 = new TButtonPanel(this, TButtonPanel::Fire::Click);
    RxSpeedButton7->setObjectName("RxSpeedButton7");
    RxSpeedButton7->setGeometry(22, 92, 45, 40);
    RxSpeedButton7->SetPicture(pictures::Arrow(true));
    RxSpeedButton7->SetTexts(TextId::None, TextId::NameConvertUp);
    RxSpeedButton8 = new TButtonPanel(this, TButtonPanel::Fire::Click);
    RxSpeedButton8->setObjectName("RxSpeedButton8");
    RxSpeedButton8->setGeometry(90, 92, 45, 40);
    RxSpeedButton8->SetPicture(pictures::Arrow(false));
    RxSpeedButton8->SetTexts(TextId::None, TextId::NameConvertDown);
    retranslate(lang, category);
}

void ConversionPanel::retranslate(Lang lang, int category) {
    rl1->setText(Tr(TextId::ConversionTitle, lang));
    cbVibor->setToolTip(Tr(TextId::HintCategories, lang));
    for (int i = 0; i < kCategoryCount; ++i) {
        const QString caption = Q(CategoryCaption(i, NameOfLang(lang)));
        if (i < cbVibor->count())
            cbVibor->setItemText(i, caption);
        else
            cbVibor->addItem(caption);
    }
    cbVibor->setCurrentIndex(category);
}

}  // namespace calvorex
