// SPDX-License-Identifier: GPL-3.0-or-later
// The window's key preview: every key typed in the main window or the tape window is seen here
// before the focused control, becomes a calculator key or a menu shortcut, and still reaches
// that control.
#pragma once
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>

#include "keys.h"

class QAction;
class QKeyEvent;
class QWidget;

namespace calvorex {

struct WindowControls;

class KeyPreview : public QObject {
public:
    // window is the main window; tapeWindow tells the tape window, once it is built. keyDown runs
    // for each calculator key the keyboard gives, as a press on the keypad.
    // listEnter runs for Enter typed into the focused statistics list, which breaks the line
    // itself: the list's line ends there, and = is not pressed.
    KeyPreview(QWidget& window, const WindowControls& controls, std::function<QWidget*()> tapeWindow,
               std::function<void(Key)> keyDown, std::function<void()> listEnter);

    // The key press being previewed, while its calculator key runs: the error hint follows it.
    const QEvent* CurrentInput() const { return currentInput_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormKeyDown(int key, quint32 nativeKey, Qt::KeyboardModifiers shift);
    // A key of the panels' keyboard scheme (shortcuts.h) works its control as a click does,
    // when the control is in sight; true when it did.
    bool PanelShortcut(const QKeyEvent& ke);
    void FormKeyPress(const QString& text);
    void FormKeyUp();
    // The enabled menu item whose shortcut the key is, if any.
    QAction* MenuShortcut(const QKeyEvent& ke) const;
    bool IsOwnWindow(const QWidget* w) const;  // the main window or the tape window
    bool FirstDelivery(QWidget& receiver, const QKeyEvent& ke);

    QWidget& window_;
    const WindowControls& controls_;
    std::function<QWidget*()> tapeWindow_;
    std::function<void(Key)> keyDown_;
    std::function<void()> listEnter_;
    const QEvent* currentInput_ = nullptr;
    // The last delivery of a key, to tell a key passed up to a parent from the next key.
    struct KeyDelivery {
        const QKeyEvent* Event = nullptr;
        QEvent::Type Type = QEvent::None;
        quint64 Time = 0;
        QPointer<QWidget> At;
        int Key = 0;
    } lastKey_;
};

}  // namespace calvorex
