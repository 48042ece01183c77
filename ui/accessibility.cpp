// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <vector>
#include <cmath>

#include "ButtonPanel.h"
#include "Hints.h"
#include "Unit1.h"
#include "key_table.h"
#include "panels.h"
#include "preferences_access.h"
#include "qt_glue.h"
#include "tape_window.h"

namespace calvorex {

namespace {

constexpr char DisplayMark[] = "calvorexDisplay";  // set on the widgets read as displays
constexpr char SpokenText[] = "calvorexSpoken";    // a display's text when last announced

// Letters and digits only: "7" or "sin" passes, while "+", "1/x" and an empty caption do not.
bool IsPlain(const QString& caption) {
    if (caption.isEmpty()) return false;
    for (QChar c : caption)
        if (!c.isLetterOrNumber()) return false;
    return true;
}

// A widget whose top-level window is not a TCalculator gets English.
Lang LangOf(const QWidget& w) {
    if (const auto* calc = dynamic_cast<const TCalculator*>(w.window())) return calc->Language();
    return Lang::English;
}

// AT-SPI reads a value as a double: the indicator gives the engine's number, which is what it
// shows, unless a double cannot hold it (the extended range is wider: it would read as infinity
// or 0); any other display, and such a number, gives its text.
QVariant ValueOf(const QWidget& display) {
    const auto* calc = dynamic_cast<const TCalculator*>(display.window());
    if (calc && &display == calc->Controls().pnOut) {
        const long double value = calc->Calc().Reg.CurValue;
        const double number = static_cast<double>(value);
        if (std::isfinite(number) && (number != 0 || value == 0)) return QVariant(number);
    }
    return DisplayText(display);
}

// The events live on the caller's stack; Qt does not take ownership of them.
void Send(QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); }

// The same path as a click with the mouse, so each key keeps its own moment of firing and its look.
void Click(QWidget* w) {
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    // The second button argument is the state after the event: left is down after the press, none
    // after the release. sendEvent delivers at once, so both are handled before Click returns.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// A key's shortcut of the panels' scheme, for a reader to say with the press action.
QStringList KeyBindingOf(const QWidget& w) {
    const auto k = KeyFromName(w.objectName().toStdString());
    const QString shortcut = k ? ShortcutTextOf(*k) : QString();
    return shortcut.isEmpty() ? QStringList() : QStringList{shortcut};
}

class KeyAccessible final : public QAccessibleWidget {
public:
    explicit KeyAccessible(TButtonPanel* key) : QAccessibleWidget(key, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return KeyName(*key(), LangOf(*widget()));
        // The keypad's hints are its keyboard keys, padded for the hint window.
        if (t == QAccessible::Description) return QAccessibleWidget::text(t).trimmed();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = key()->IsLowered();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled()) Click(widget());
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? KeyBindingOf(*widget()) : QStringList();
    }

private:
    // The cast holds because the constructor accepts nothing but a TButtonPanel.
    const TButtonPanel* key() const { return static_cast<const TButtonPanel*>(widget()); }
};

// An angle unit of the scientific panel: a radio button a reader can press as it presses every
// key, and toggle as any radio button.
class UnitAccessible final : public QAccessibleWidget {
public:
    explicit UnitAccessible(QRadioButton* unit) : QAccessibleWidget(unit, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return unit()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = unit()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& action) override {
        if ((action == pressAction() || action == toggleAction()) && widget()->isEnabled()) unit()->click();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? KeyBindingOf(*widget()) : QStringList();
    }

private:
    QRadioButton* unit() const { return static_cast<QRadioButton*>(widget()); }
};

// Read-only text: no caret, no selection; all of it is what WholeText gives.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString all = WholeText();
        if (end < 0 || end > all.size()) end = static_cast<int>(all.size());
        return start >= end ? QString() : all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(WholeText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

protected:
    virtual QString WholeText() const = 0;
};

class DisplayAccessible final : public QAccessibleWidget,
                                public QAccessibleValueInterface,
                                public ReadOnlyText {
public:
    explicit DisplayAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    using ReadOnlyText::text;
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) return DisplayText(*widget());
        return QAccessibleWidget::text(t);
    }
    // A panel of labels reads as one text, not as its parts.
    int childCount() const override { return composite() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return composite() ? nullptr : QAccessibleWidget::child(index);
    }

    QVariant currentValue() const override { return ValueOf(*widget()); }
    void setCurrentValue(const QVariant&) override {}
    // Empty variants say that the value has no limits or step.
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return {}; }

private:
    QString WholeText() const override { return DisplayText(*widget()); }
    bool composite() const { return !qobject_cast<const QLabel*>(widget()); }
};

class HintAccessible final : public QAccessibleWidget {
public:
    explicit HintAccessible(TErrorHintWindow* hint) : QAccessibleWidget(hint, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const TErrorHintWindow*>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

// One line of the tape, read as an item of its list.
class TapeLineAccessible final : public QAccessibleInterface {
public:
    TapeLineAccessible(TapeView* view, int index) : view_(view), index_(index) {}
    bool isValid() const override { return view_ && index_ < view_->document()->blockCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return {};
        return view_->document()->findBlockByNumber(index_).text();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = local();
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State st;
        st.readOnly = true;
        st.selectable = true;
        st.invisible = !isValid() || !view_->isVisible() || !view_->viewport()->rect().intersects(local());
        return st;
    }

private:
    // Where the line stands in the viewport, the viewport's width wide.
    QRect local() const {
        return view_->LineRect(index_);
    }
    QPointer<TapeView> view_;
    int index_;
};

// The tape's text: a list of its lines, and read-only text as a whole (what a new line adds is
// reported as inserted text).
class TapeAccessible final : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit TapeAccessible(TapeView* view) : QAccessibleWidget(view, QAccessible::List) {}
    ~TapeAccessible() override {
        for (const QAccessible::Id id : items_) QAccessible::deleteAccessibleInterface(id);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    int childCount() const override { return view()->document()->isEmpty() ? 0 : view()->document()->blockCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        while (static_cast<int>(items_.size()) <= index)
            items_.push_back(QAccessible::registerAccessibleInterface(
                new TapeLineAccessible(view(), static_cast<int>(items_.size()))));
        return QAccessible::accessibleInterface(items_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (QAccessible::accessibleInterface(items_[i]) == child) return static_cast<int>(i) < childCount() ? static_cast<int>(i) : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.readOnly = true;
        return st;
    }

    using ReadOnlyText::text;
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    int characterCount() const override { return view()->document()->characterCount() - 1; }

private:
    QString WholeText() const override { return view()->toPlainText(); }
    TapeView* view() const { return static_cast<TapeView*>(widget()); }
    mutable std::vector<QAccessible::Id> items_;
};

QAccessibleInterface* WindowFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    // The tape beside the main window is a window of its own, its text a list of lines.
    if (dynamic_cast<TapeWindow*>(w)) return new QAccessibleWidget(w, QAccessible::Window);
    if (auto* view = dynamic_cast<TapeView*>(w)) return new TapeAccessible(view);
    if (auto* key = dynamic_cast<TButtonPanel*>(w)) return new KeyAccessible(key);
    if (auto* unit = qobject_cast<QRadioButton*>(w); unit && dynamic_cast<ScientificPanel*>(w->parentWidget()))
        return new UnitAccessible(unit);
    if (w->property(DisplayMark).toBool()) return new DisplayAccessible(w);
    if (auto* hint = dynamic_cast<TErrorHintWindow*>(w)) return new HintAccessible(hint);
    return nullptr;
}

}  // namespace

void InstallAccessibility(TCalculator& window) {
    static const bool installed = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    (void)installed;
    InstallPreferencesAccessibility();
    const WindowControls& c = window.Controls();
    for (QWidget* d : {static_cast<QWidget*>(c.pnOut), static_cast<QWidget*>(c.pnSSS), static_cast<QWidget*>(c.pnMHist)})
        d->setProperty(DisplayMark, true);
}

QString KeyName(const TButtonPanel& key, Lang lang) {
    // A name given to the key itself wins over the rules below.
    if (key.NameId() != TextId::None) return Tr(key.NameId(), lang);
    const QString hint = Tr(key.HintId(), lang).trimmed();
    const auto k = KeyFromName(key.objectName().toStdString());
    // An object name that matches no key is treated as a keypad key, so the memory and statistics
    // rules pass it by.
    const KeyPanel panel = k ? RowOf(*k).Panel : KeyPanel::Keypad;
    // A cell's caption alone would sound like a digit key.
    if (panel == KeyPanel::MemoryStrip) return hint + ' ' + key.Caption();
    // The statistics keys' letters say nothing of what they compute.
    if (IsPlain(key.Caption()) && panel != KeyPanel::Statistics) return key.Caption();
    // A caption such as "+" ends here and is read as its hint, or as it stands if there is no
    // hint.
    return hint.isEmpty() ? key.Caption() : hint;
}

QString DisplayText(const QWidget& display) {
    if (const auto* label = qobject_cast<const QLabel*>(&display)) return label->text();
    QString text;
    // Direct children only, in the order Qt holds them; labels nested deeper are not read, hidden
    // ones are.
    for (const QObject* child : display.children())
        if (const auto* label = qobject_cast<const QLabel*>(child)) text += label->text();
    return text;
}

void AnnounceDisplays(TCalculator& window) {
    if (!QAccessible::isActive()) return;
    const WindowControls& c = window.Controls();
    for (QWidget* d : {static_cast<QWidget*>(c.pnOut), static_cast<QWidget*>(c.pnSSS), static_cast<QWidget*>(c.pnMHist)}) {
        const QString now = DisplayText(*d);
        const QString before = d->property(SpokenText).toString();
        if (now == before) continue;
        d->setProperty(SpokenText, now);
        // A label reports its own name change when its text is set.
        if (!qobject_cast<QLabel*>(d)) {
            QAccessibleEvent name(d, QAccessible::NameChanged);
            Send(name);
        }
        QAccessibleValueChangeEvent value(d, ValueOf(*d));
        Send(value);
        QAccessibleTextUpdateEvent text(d, 0, before, now);
        Send(text);
    }
}

// The events carry no text; a listener asks again and KeyName answers in the window's language, so
// that must already be changed.
void AnnounceKeyNames(TCalculator& window) {
    if (!QAccessible::isActive()) return;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (dynamic_cast<TButtonPanel*>(w)) {
            QAccessibleEvent name(w, QAccessible::NameChanged);
            Send(name);
        }
}

void AnnounceTapeLine(QPlainTextEdit& tape) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent added(&tape, QAccessible::ObjectCreated);
    added.setChild(tape.document()->blockCount() - 1);
    Send(added);
}

void AnnounceAlert(TCustomHintWindow& hint) {
    if (!QAccessible::isActive()) return;
    // A hint already showing takes the new text without being shown again.
    QAccessibleEvent name(&hint, QAccessible::NameChanged);
    // The name change goes first, so a reader has the new text by the time the alert makes it
    // speak.
    Send(name);
    QAccessibleEvent alert(&hint, QAccessible::Alert);
    Send(alert);
}

}  // namespace calvorex
