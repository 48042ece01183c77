// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels.h"

#include <QAbstractItemView>
#include <QLayout>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include "Convert.h"
#include "key_actions.h"
#include "key_grid.h"
#include "key_table.h"
#include "shortcuts.h"
#include "pictures.h"
#include "qt_glue.h"

namespace calvorex {

namespace {

using T = TextId;

}  // namespace

QString ShortcutTextOf(Key k) {
    const auto s = ShortcutOf(k);
    return s ? Q(ShortcutText(*s)) : QString();
}

QString ShortcutTextOf(PanelControl c) {
    const auto s = ShortcutOf(c);
    return s ? Q(ShortcutText(*s)) : QString();
}

namespace {

// The scientific panel's top row is its unit bar: the angle units are its radio buttons, and no
// other key sits there.
constexpr bool UnitsOnTheBar() {
    for (const KeyRow& row : KeyRows())
        if (row.Panel == KeyPanel::Scientific && (row.Cell.Row == 0) != (ActionOf(row.K).Kind == KeyKind::Angle))
            return false;
    return true;
}
static_assert(UnitsOnTheBar(), "the angle units, and only they, on the scientific panel's top row");

// A key of a panel with its name and texts from its row.
TButtonPanel* PanelKey(QWidget* parent, Key k, const KeySink& onKey) {
    const KeyRow& row = RowOf(k);
    const view::Rect place = view::KeyPlace(row.Panel, row.Cell);
    auto* key = new TButtonPanel(parent, TButtonPanel::Fire::Click);
    key->setObjectName(Q(row.Name));
    key->SetTexts(row.Hint, row.Spoken);
    key->SetShortcutText(ShortcutTextOf(k));
    key->setGeometry(place.X, place.Y, place.Width, place.Height);
    key->OnFire = [onKey, k] { onKey(k); };
    return key;
}

void SetTextColour(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::WindowText, c);
    SetDesignedPalette(w, pal);
}

}  // namespace

// Nothing of QLabel's own painting runs here, so the text is drawn as plain characters and the
// whole rectangle has to be filled first, or the previous value would show through.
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
    const view::Size size = view::PanelSize(KeyPanel::Scientific);
    setFixedSize(size.Width, size.Height);
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    const view::Rect bar = view::grid::kUnitBarFrame;
    frame->setGeometry(bar.X, bar.Y, bar.Width, bar.Height);
    const QFont radioFont = DesignFont(FontFace::TimesNewRoman, 12, true, true);
    const QFont keyFont = DesignFont(FontFace::TimesNewRoman, 12, true);
    for (const KeyRow* row : view::KeysInReadingOrder(KeyPanel::Scientific)) {
        const KeyAction& action = ActionOf(row->K);
        const Key k = row->K;
        if (action.Kind == KeyKind::Angle) {
            auto* rb = new QRadioButton(Q(row->Caption), this);
            rb->setObjectName(Q(row->Name));
            rb->setFont(radioFont);
            SetTextColour(rb, QColor(0, 0, 0x80));
            const view::Rect place = view::KeyPlace(KeyPanel::Scientific, row->Cell);
            rb->setGeometry(place.X, place.Y, place.Width, place.Height);
            rb->setCursor(Qt::PointingHandCursor);
            // Radians at start, set before the key is wired so start-up sends no key.
            if (action.Unit == AngleUnit::Radians) rb->setChecked(true);
            connect(rb, &QRadioButton::toggled, this, [onKey, k](bool on) {
                if (on) onKey(k);
            });
            units_.push_back({rb, action.Unit, row->Hint, ShortcutTextOf(k)});
            continue;
        }
        TButtonPanel* key = PanelKey(this, k, onKey);
        key->setFont(keyFont);
        SetTextColour(key, QColor(0, 0, 0x80));
        if (!row->Caption.empty())
            key->SetCaption(Q(row->Caption));
        else
            key->SetPicture(pictures::OfKey(row->Picture));
        Keys.push_back(key);
    }
    retranslate(lang);
}

void ScientificPanel::ShowAngle(AngleUnit unit) {
    for (const UnitButton& u : units_) {
        if (u.Unit != unit || u.Button->isChecked()) continue;
        const QSignalBlocker quiet(u.Button);
        u.Button->setChecked(true);  // the exclusive group unticks the others
    }
}

void ScientificPanel::retranslate(Lang lang) {
    for (const UnitButton& u : units_) u.Button->setToolTip(WithShortcut(Tr(u.Hint, lang), u.Shortcut));
    for (TButtonPanel* key : Keys) key->retranslate(lang);
}

StatisticsPanel::StatisticsPanel(QWidget* parent, KeySink onKey, Lang lang) : QFrame(parent) {
    setObjectName("pnStatist");
    const view::Size size = view::PanelSize(KeyPanel::Statistics);
    setFixedSize(size.Width, size.Height);
    for (const KeyRow* row : view::KeysInReadingOrder(KeyPanel::Statistics)) {
        const KeyRow& sk = *row;
        TButtonPanel* key = PanelKey(this, sk.K, onKey);
        key->setFont(DesignFont(FontFace::TimesNewRoman, 14, true, true));
        SetTextColour(key, QColor(0, 0, 0x80));
        if (sk.Picture != KeyPicture::None) key->SetPicture(pictures::OfKey(sk.Picture));
        key->SetCaption(Q(sk.Caption));
        Keys.push_back(key);
    }
    mmStat = new StatisticsList(this);
    mmStat->setObjectName("mmStat");
    const view::Rect list = view::StatisticsListPlace();
    mmStat->setGeometry(list.X, list.Y, list.Width, list.Height);
    mmStat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmStat->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmStat->setFont(DesignFont(FontFace::TimesNewRoman, 16, true, true));
    QTextOption option = mmStat->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    mmStat->document()->setDefaultTextOption(option);
    // One undo for the window: the Edit menu's, which takes back keys and list edits alike.
    mmStat->setUndoRedoEnabled(false);
    connect(mmStat->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { ListChanged(position, added); });
    retranslate(lang);
}

void StatisticsPanel::retranslate(Lang lang) {
    for (TButtonPanel* key : Keys) key->retranslate(lang);
    mmStat->setToolTip(Tr(TextId::HintStatList, lang));
}

// chosen_ survives a switch to another window: after a click in the list, focus leaves and returns
// with ActiveWindowFocusReason, which neither handler counts as a new decision. If the user had
// not chosen the list, the same return sends the focus to the window.
void StatisticsList::focusInEvent(QFocusEvent* event) {
    switch (event->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason: chosen_ = true; break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason: break;  // back to where the user left it, or not
        default: chosen_ = false; break;
    }
    // The base handler is skipped on this path, so the editor does not begin to act as focused
    // before the window takes over.
    if (!chosen_) {
        window()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QPlainTextEdit::focusInEvent(event);
}

void StatisticsList::focusOutEvent(QFocusEvent* event) {
    // Another window or a popup takes the focus for a while; anything else ends the user's choice.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) chosen_ = false;
    QPlainTextEdit::focusOutEvent(event);
}

bool StatisticsList::canInsertFromMimeData(const QMimeData* source) const {
    return source && !source->formats().isEmpty() && QPlainTextEdit::canInsertFromMimeData(source);
}

// Guarded separately from canInsertFromMimeData, because a paste can arrive here without that
// question being asked first.
void StatisticsList::insertFromMimeData(const QMimeData* source) {
    if (source && !source->formats().isEmpty()) QPlainTextEdit::insertFromMimeData(source);
}

namespace {

// A paragraph of the list as the engine reads it: a soft break (Shift+Enter) ends a line as a
// break does, and a no-break space is a space.
std::string ListParagraph(const QTextBlock& block) {
    // QTextBlock::text gives the paragraph without its closing break, with soft breaks as
    // LineSeparator characters. Both replacements are one character for one.
    QString text = block.text();
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::Nbsp, u' ');
    return text.toStdString();
}

// Undoes the soft break conversion of ListParagraph. A plain newline would start a new block when
// inserted, and the control would then count more paragraphs than the list. No-break spaces are
// not restored.
QString ShownParagraph(const StatList& list, std::size_t p) {
    return QString::fromStdString(list.Paragraph(p)).replace(u'\n', QChar::LineSeparator);
}

// Paragraphs [first, end) of the list as the control's text, one a block.
QString ShownParagraphs(const StatList& list, std::size_t first, std::size_t end) {
    QString text;
    for (std::size_t p = first; p < end; ++p) {
        if (p > first) text += u'\n';
        text += ShownParagraph(list, p);
    }
    return text;
}

}  // namespace

// At least 1, since an empty document still holds one empty block. ShowList depends on this when
// it takes the count less one.
std::size_t StatisticsPanel::ParagraphCount() const { return static_cast<std::size_t>(mmStat->document()->blockCount()); }

std::vector<std::string> StatisticsPanel::Paragraphs() const {
    std::vector<std::string> out;
    out.reserve(ParagraphCount());
    for (QTextBlock b = mmStat->document()->firstBlock(); b.isValid(); b = b.next()) out.push_back(ListParagraph(b));
    return out;
}

void StatisticsPanel::SelectLine(std::size_t line) {
    std::size_t n = 0;
    for (QTextBlock b = mmStat->document()->firstBlock(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        for (qsizetype start = 0;;) {
            qsizetype end = text.indexOf(QChar::LineSeparator, start);
            if (end < 0) end = text.size();
            if (n++ == line) {
                QTextCursor at(b);
                at.setPosition(b.position() + static_cast<int>(start));
                at.setPosition(b.position() + static_cast<int>(end), QTextCursor::KeepAnchor);
                mmStat->setTextCursor(at);
                return;
            }
            if (end == text.size()) break;
            start = end + 1;
        }
    }
}

void StatisticsPanel::ListChanged(int position, int added) {
    // Changes made by ShowList come from the engine and must not be reported back to it. blocks_
    // is left alone here because ShowList sets it when it is done.
    if (showing_) return;
    // Text before position is as it was, so the paragraph there is the first changed one in
    // both the old text and the new; the change in the paragraph count gives the old span.
    const QTextDocument* doc = mmStat->document();
    // blocks_ must be brought up to date on each report, before the callback, or the next edit
    // would be measured against an old count.
    const std::size_t before = blocks_, now = ParagraphCount();
    blocks_ = now;
    QTextBlock first = doc->findBlock(position), last = doc->findBlock(position + added);
    // The reported range can reach past the last character, where findBlock gives an invalid
    // block. The last paragraph stands in for it.
    if (!first.isValid()) first = doc->lastBlock();
    if (!last.isValid()) last = doc->lastBlock();
    std::size_t from = static_cast<std::size_t>(first.blockNumber());
    std::size_t span = static_cast<std::size_t>(last.blockNumber()) + 1 - from;
    // The old span is the new span less the growth in paragraphs. Enter pressed inside the second
    // of three gives from 1, before 3, now 4, span 2, so replaced is 2 + 3 - 4 = 1. Joining the
    // second and third gives now 2 and span 1, so replaced is 2.
    std::size_t replaced = span + before - now;
    // The counts are unsigned, so replaced has wrapped round if span + before is less than now.
    // This test catches that before the value is used, and also a span of old paragraphs that runs
    // past the old end.
    if (span + before <= now || from + replaced > before) {  // a report that does not add up: all of it
        from = 0;
        replaced = before;
        span = now;
        first = doc->firstBlock();
    }
    std::vector<std::string> paragraphs;
    paragraphs.reserve(span);
    for (QTextBlock b = first; paragraphs.size() < span; b = b.next()) paragraphs.push_back(ListParagraph(b));
    if (OnListEdit) OnListEdit(from, replaced, paragraphs);
}

void StatisticsPanel::ShowList(const StatList& list) {
    showing_ = true;
    QTextDocument* doc = mmStat->document();
    const std::size_t have = ParagraphCount(), want = list.ParagraphCount();
    if (list.LineCount() == 1 && list.LastLineEmpty()) {
        mmStat->setPlainText(QString());
    } else if (want >= have) {
        // An entry appended: the paragraphs from the control's last one on are new or longer.
        QString tail = ShownParagraphs(list, have - 1, want);
        QTextCursor at(doc);
        at.movePosition(QTextCursor::End);
        const QString last = doc->lastBlock().text();
        if (tail.startsWith(last)) {
            tail.remove(0, last.size());
        } else {
            at.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        }
        at.insertText(tail);
        // As before the text grew in place: no undo goes back past the engine's change.
        doc->clearUndoRedoStacks();
    } else {
        mmStat->setPlainText(ShownParagraphs(list, 0, want));
    }
    mmStat->moveCursor(QTextCursor::End);
    blocks_ = ParagraphCount();
    showing_ = false;
}

void StatisticsPanel::ShowReplaced(const StatList& list, std::size_t first, std::size_t removed, std::size_t added) {
    QTextDocument* doc = mmStat->document();
    const std::size_t have = ParagraphCount();
    if (first + removed > have || list.ParagraphCount() != have - removed + added) {
        // The control does not hold what the engine replaced: it is given the whole list.
        showing_ = true;
        mmStat->setPlainText(ShownParagraphs(list, 0, list.ParagraphCount()));
        blocks_ = ParagraphCount();
        showing_ = false;
        return;
    }
    showing_ = true;
    // The paragraphs replaced, with the break before them when they end the text, so that the
    // control keeps as many paragraphs as the list has.
    const QString text = ShownParagraphs(list, first, first + added);
    QTextCursor at(doc->findBlockByNumber(static_cast<int>(first < have ? first : have - 1)));
    if (removed == 0) {
        // Paragraphs inserted before paragraph first, or after the last one.
        if (first < have) {
            at.insertText(text + u'\n');
        } else {
            at.movePosition(QTextCursor::EndOfBlock);
            at.insertText(u'\n' + text);
        }
    } else if (added == 0) {
        // Paragraphs taken out whole, with one break.
        QTextCursor end(doc->findBlockByNumber(static_cast<int>(first + removed - 1)));
        end.movePosition(QTextCursor::EndOfBlock);
        if (first + removed < have) {
            at.setPosition(end.position() + 1, QTextCursor::KeepAnchor);
        } else {
            QTextCursor before(doc->findBlockByNumber(static_cast<int>(first - 1)));
            before.movePosition(QTextCursor::EndOfBlock);
            at.setPosition(before.position());
            at.setPosition(end.position(), QTextCursor::KeepAnchor);
        }
        at.removeSelectedText();
    } else {
        QTextCursor end(doc->findBlockByNumber(static_cast<int>(first + removed - 1)));
        end.movePosition(QTextCursor::EndOfBlock);
        at.setPosition(end.position(), QTextCursor::KeepAnchor);
        at.insertText(text);
    }
    mmStat->setTextCursor(at);
    blocks_ = ParagraphCount();
    showing_ = false;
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
    // Begins 2 pixels after Panel15, which ends at 40, and is 237 - 42 - 4 = 191 wide, so it ends
    // 4 pixels before the panel's right edge.
    text->setGeometry(42, 1, 237 - 42 - 4, 21);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setFont(DesignFont(FontFace::SansSerif, 15, true));
    retranslate(lang);
}

void MemoryIndicator::retranslate(Lang lang) { setToolTip(Tr(TextId::HintMemoryIndicator, lang)); }

MemoryStrip::MemoryStrip(QWidget* parent, KeySink onKey, Lang lang) : QWidget(parent) {
    setObjectName("pnMemory");
    const view::Size size = view::PanelSize(KeyPanel::MemoryStrip);
    setFixedSize(size.Width, size.Height);
    static_assert(view::ShapeOf(KeyPanel::MemoryStrip).Columns == std::tuple_size_v<decltype(Cells)>,
                  "a cell key for each memory cell");
    for (const KeyRow& row : KeyRows()) {
        if (row.Panel != KeyPanel::MemoryStrip) continue;
        TButtonPanel* cell = PanelKey(this, row.K, onKey);
        cell->SetSinkOnPress(false);
        cell->SetCaption(Q(row.Caption));
        cell->setFont(DesignFont(FontFace::TimesNewRoman, 12, true));
        SetTextColour(cell, QColor(0xFF, 0, 0));
        Cells.at(ActionOf(row.K).Arg - 1u) = cell;  // by the cell it selects, 1..10
    }
    retranslate(lang);
}

void MemoryStrip::retranslate(Lang lang) {
    for (TButtonPanel* cell : Cells) cell->retranslate(lang);
}

// Cell 3 lowers Cells[2] and raises the other nine. A number outside 1 to 10 raises them all.
void MemoryStrip::ShowSelected(int cell) {
    for (int i = 0; i < 10; ++i) Cells[static_cast<std::size_t>(i)]->SetLowered(i + 1 == cell);
}

ConversionList::ConversionList(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
    UseDesignPaletteInPopup(this);
    HideItemsFromReaders();
}

// A screen reader takes an item for showing when it lies within its list's rectangle, and for
// focused when it is the list's current one, whether the drop-down is open or not. Closed, the
// list has no size and no current item; opening lays it out and sets its current item again.
void ConversionList::HideItemsFromReaders() {
    QAbstractItemView* items = view();
    items->resize(0, 0);
    if (QItemSelectionModel* selection = items->selectionModel()) selection->clearCurrentIndex();
}

void ConversionList::showPopup() {
    // The drop-down lays its list out anew (closed, the list has no size).
    if (QWidget* container = view()->parentWidget(); container && container->layout()) container->layout()->invalidate();
    QComboBox::showPopup();
    // A popup closed by a click outside never passes through hidePopup: watch it hide.
    if (QWidget* popup = view()->window(); !watching_ && popup && popup != window()) {
        popup->installEventFilter(this);
        watching_ = true;
    }
}

// Only observes: the event goes on to the base class, which does its own filtering. PopupClosed is
// virtual, so a UnitList restores its width from here.
bool ConversionList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == view()->window()) PopupClosed();
    return QComboBox::eventFilter(watched, event);
}

void ConversionList::wheelEvent(QWheelEvent* event) {
    // A wheel turned over the panel must not change the unit of the next conversion unseen.
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void ConversionList::PopupClosed() {
    // After the list has taken the chosen item: Return hides the drop-down before it chooses.
    QTimer::singleShot(0, this, [this] {
        if (!view()->isVisible()) HideItemsFromReaders();
    });
    if (OnPopupClosed) OnPopupClosed();
}

void UnitList::showPopup() {
    // The width is recorded only on the first call while closed. A second call with the list open
    // would otherwise save 280 as the width to return to.
    if (!dropped_) narrowWidth_ = width();
    dropped_ = true;
    // The opened list and the list itself widen so long unit names can be read.
    resize(280, height());
    view()->setMinimumWidth(280);
    ConversionList::showPopup();
}

// Back to the width the list had before it opened, once it is closed.
void UnitList::PopupClosed() {
    // The width and dropped_ are restored before the base class runs OnPopupClosed, so the
    // callback finds DroppedDown() false and the list at its normal size. The test keeps a hide
    // without an opening from setting a width of 0.
    if (dropped_) {
        dropped_ = false;
        resize(narrowWidth_, height());
    }
    ConversionList::PopupClosed();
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
    cbVibor = new ConversionList(this);
    cbVibor->setObjectName("cbVibor");
    cbVibor->setGeometry(4, 28, 155, 21);
    cbVibor->setFont(bold);
    cbVibor->setCursor(Qt::PointingHandCursor);
    RxSpeedButton7 = new TButtonPanel(this, TButtonPanel::Fire::Click);
    RxSpeedButton7->setObjectName("RxSpeedButton7");
    RxSpeedButton7->setGeometry(22, 92, 45, 40);
    RxSpeedButton7->SetPicture(pictures::Arrow(true));
    RxSpeedButton7->SetTexts(TextId::None, TextId::NameConvertUp);
    RxSpeedButton7->SetShortcutText(ShortcutTextOf(PanelControl::ConvertUp));
    RxSpeedButton8 = new TButtonPanel(this, TButtonPanel::Fire::Click);
    RxSpeedButton8->setObjectName("RxSpeedButton8");
    RxSpeedButton8->setGeometry(90, 92, 45, 40);
    RxSpeedButton8->SetPicture(pictures::Arrow(false));
    RxSpeedButton8->SetTexts(TextId::None, TextId::NameConvertDown);
    RxSpeedButton8->SetShortcutText(ShortcutTextOf(PanelControl::ConvertDown));
    retranslate(lang, category);
}

void ConversionPanel::retranslate(Lang lang, int category) {
    rl1->setText(Tr(TextId::ConversionTitle, lang));
    cbVibor->setToolTip(WithShortcut(Tr(TextId::HintCategories, lang), ShortcutTextOf(PanelControl::Categories)));
    RxSpeedButton7->retranslate(lang);
    RxSpeedButton8->retranslate(lang);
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
