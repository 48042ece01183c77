// SPDX-License-Identifier: GPL-3.0-or-later
// The red error hint under the indicator, and the look of the ordinary hover hints.
#pragma once
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <stdexcept>

class QApplication;

namespace calvorex {

class EHintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A borderless popup that never takes the activation and goes at the user's next action.
class TCustomHintWindow : public QWidget {
public:
    explicit TCustomHintWindow(QWidget* parent = nullptr);
    ~TCustomHintWindow() override;

    // Shows text at rect (screen coordinates, inclusive corners), kept on the desktop.
    // trigger is the input event being handled now: its own later deliveries do not dismiss.
    void ActivateHint(const QRect& rect, const QString& text, const QEvent* trigger = nullptr);
    QString Text() const { return text_; }

    // Presses, typed characters, commands and switching applications end the hint;
    // releases and moves do not.
    static bool IsHintMsg(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    virtual void PaintClient(QPainter& p);

private:
    void Dismiss();
    QString text_;
    bool filterInstalled_ = false;
    const QEvent* trigger_ = nullptr;
    QEvent::Type triggerType_ = QEvent::None;
};

class TErrorHintWindow : public TCustomHintWindow {
public:
    explicit TErrorHintWindow(QWidget* parent = nullptr);

protected:
    void PaintClient(QPainter& p) override;
};

// Shows text in the hint window under control: 6 pixels in, right below it, at most 298 wide.
void ShowErrorHint(TCustomHintWindow& hint, QWidget* control, const QString& text,
                   const QEvent* trigger = nullptr);

// The hover hints: Arial 11 pixels in black, 1500 ms pause, 25 % transparent.
void InstallHoverHints(QApplication& app);

}  // namespace calvorex
