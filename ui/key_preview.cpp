// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_preview.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include "ButtonPanel.h"
#include "key_table.h"
#include "native_letters.h"
#include "panels.h"
#include "qt_glue.h"
#include "shortcuts.h"
#include "window_controls.h"

namespace calvorex {

namespace {

// Letters and digits by their key, so Ctrl+R works in a Cyrillic layout too: the key code names
// the key on X11, the virtual key on Windows (the scan codes of C, M, P and R on X11 are other
// keys there).
#ifdef Q_OS_WIN
constexpr NativeKeyCodes kNativeCodes = NativeKeyCodes::Windows;
quint32 NativeKeyOf(const QKeyEvent& ke) { return ke.nativeVirtualKey(); }
#else
constexpr NativeKeyCodes kNativeCodes = NativeKeyCodes::X11;
quint32 NativeKeyOf(const QKeyEvent& ke) { return ke.nativeScanCode(); }
#endif

char LetterOf(int key, quint32 nativeKey) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>('A' + (key - Qt::Key_A));
    return LetterOfNativeKey(kNativeCodes, nativeKey);
}

char DigitOf(int key, quint32 nativeKey) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<char>('0' + (key - Qt::Key_0));
    return DigitOfNativeKey(kNativeCodes, nativeKey);
}

// The pressed combination in the scheme's terms, if its modifiers are one of the scheme's.
std::optional<Shortcut> ShortcutPressed(const QKeyEvent& ke, quint32 nativeKey) {
    const Qt::KeyboardModifiers mods = ke.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    Shortcut s;
    if (mods == Qt::AltModifier) s.Mods = ShortcutMods::Alt;
    else if (mods == (Qt::AltModifier | Qt::ShiftModifier)) s.Mods = ShortcutMods::AltShift;
    else if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) s.Mods = ShortcutMods::CtrlShift;
    else if (mods == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) s.Mods = ShortcutMods::CtrlAltShift;
    else return std::nullopt;
    switch (ke.key()) {
        case Qt::Key_Up: s.Named = ShortcutKey::Up; return s;
        case Qt::Key_Down: s.Named = ShortcutKey::Down; return s;
        case Qt::Key_Home: s.Named = ShortcutKey::Home; return s;
        case Qt::Key_PageUp: s.Named = ShortcutKey::PageUp; return s;
        case Qt::Key_PageDown: s.Named = ShortcutKey::PageDown; return s;
        default: break;
    }
    s.Char = LetterOf(ke.key(), nativeKey);
    if (s.Char == 0) s.Char = DigitOf(ke.key(), nativeKey);
    if (s.Char == 0) return std::nullopt;
    return s;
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

KeyPreview::KeyPreview(QWidget& window, const WindowControls& controls, std::function<QWidget*()> tapeWindow,
                       std::function<void(Key)> keyDown, std::function<void()> listEnter)
    : window_(window),
      controls_(controls),
      tapeWindow_(std::move(tapeWindow)),
      keyDown_(std::move(keyDown)),
      listEnter_(std::move(listEnter)) {}

bool KeyPreview::FormKeyDown(int key, quint32 nativeKey, Qt::KeyboardModifiers shift) {
    shift &= ~Qt::KeypadModifier;
    const bool ctrlOnly = shift == Qt::ControlModifier;
    const QWidget* list = controls_.StatList();
    if (NamedKeyOf(key) == NamedKey::Enter && shift == Qt::NoModifier && list && list->hasFocus()) {
        listEnter_();
        return true;
    }
    if (const auto k = KeyFromNamed(NamedKeyOf(key))) {
        keyDown_(*k);
        return true;
    }
    if (const auto k = KeyFromLetter(LetterOf(key, nativeKey), ctrlOnly)) {
        keyDown_(*k);
        return true;
    }
    return false;
}

bool KeyPreview::PanelShortcut(const QKeyEvent& ke) {
    const auto pressed = ShortcutPressed(ke, NativeKeyOf(ke));
    const ShortcutRow* row = pressed ? FindShortcut(*pressed) : nullptr;
    if (!row) return false;
    const WindowControls& c = controls_;
    QWidget* target = nullptr;
    if (row->K) {
        target = window_.findChild<QWidget*>(Q(RowOf(*row->K).Name));
    } else if (c.pnConvert) {
        switch (row->Control) {
            case PanelControl::ConvertUp: target = c.pnConvert->RxSpeedButton7; break;
            case PanelControl::ConvertDown: target = c.pnConvert->RxSpeedButton8; break;
            case PanelControl::Categories: target = c.pnConvert->cbVibor; break;
            case PanelControl::UpperUnit: target = c.cb1; break;
            case PanelControl::LowerUnit: target = c.cb2; break;
            case PanelControl::None: break;
        }
    }
    // A control out of sight cannot be clicked, and neither is it pressed from the keyboard.
    if (!target || !target->isVisible() || !target->isEnabled()) return false;
    if (auto* key = dynamic_cast<TButtonPanel*>(target)) {
        if (key->OnFire) key->OnFire();
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->click();
    } else if (auto* list = qobject_cast<QComboBox*>(target)) {
        // The list takes the focus as from Tab, and opens: arrows choose, Enter takes.
        list->setFocus(Qt::TabFocusReason);
        list->showPopup();
    }
    return true;
}

void KeyPreview::FormKeyPress(const QString& text) {
    if (text.size() != 1 || text.front().unicode() > 0x7F) return;
    if (const auto k = KeyFromTyped(static_cast<char>(text.front().unicode()))) keyDown_(*k);
}

QAction* KeyPreview::MenuShortcut(const QKeyEvent& ke) const {
    const QKeySequence pressed(QKeyCombination(ke.modifiers() & ~Qt::KeypadModifier, Qt::Key(ke.key())));
    const WindowControls& c = controls_;
    for (QAction* a : {c.miUndo, c.miRedo, c.miCopy, c.miPaste, c.miPrefer, c.miConvert, c.miScience, c.miStatist,
                       c.miMax, c.miTape})
        if (a->isEnabled() && a->shortcuts().contains(pressed)) return a;
    return nullptr;
}

void KeyPreview::FormKeyUp() {
    for (TButtonPanel* key : controls_.Keys) key->SetLowered(false);
}

// Keys typed into the tape window act on the calculator as in the main window.
bool KeyPreview::IsOwnWindow(const QWidget* w) const {
    return w == &window_ || (w && w == tapeWindow_());
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // In the tape window the clipboard keys select and copy its text, not the calculator's.
    if (QWidget* tape = tapeWindow_(); tape && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* ke = static_cast<QKeyEvent*>(event);
        if (w && w->window() == tape && (ke->matches(QKeySequence::Copy) || ke->matches(QKeySequence::SelectAll)))
            return false;
    }
    if (type == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        // In the open View menu F4 would match both Max and Min, and Qt drops a key two actions
        // share: the menu takes it here and gives it to Max, which toggles the size as Min would.
        auto* ke = static_cast<QKeyEvent*>(event);
        if (QMenu* view = controls_.miView->menu(); w == view && ke->key() == Qt::Key_F4 &&
                                                    (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            view->hide();
            if (controls_.miMax->isEnabled()) controls_.miMax->trigger();
            return true;
        }
        // The menu's shortcuts come before the focused control: the statistics list must not
        // take Ctrl+Insert or Shift+Insert for its own copy and paste.
        if (w && IsOwnWindow(w->window()) && MenuShortcut(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !IsOwnWindow(w->window())) return false;
    // While a dialog of the window waits, the tape window's keys are its own: the dialog blocks
    // the main window alone.
    if (QApplication::activeModalWidget()) return false;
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
    if (PanelShortcut(*ke)) {
        currentInput_ = nullptr;
        return true;  // a shortcut types nothing into the focused control
    }
    // With Ctrl or Alt held a key types no character: Alt and a letter are the menus' and the
    // panels' keys (shortcuts.h), never the sign key S or a digit.
    if (!FormKeyDown(ke->key(), NativeKeyOf(*ke), ke->modifiers()) &&
        !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        FormKeyPress(ke->text());
    currentInput_ = nullptr;
    return false;  // never consumed: the focused control gets the key too
}

// Qt hands a key to the control it holds as focused (a hidden one too, or none while the
// application has no focus widget), then to each parent in turn while it is ignored. The
// window previews it at its first delivery, whichever control that is.
bool KeyPreview::FirstDelivery(QWidget& receiver, const QKeyEvent& ke) {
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

}  // namespace calvorex
