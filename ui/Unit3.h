// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: scrolling credits, the program's picture, the mail link and OK.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "texts.h"

class QPushButton;

namespace calvorex {

// Lines that scroll upwards in a loop, one pixel a step.
class CreditsPanel : public QWidget {
public:
    explicit CreditsPanel(QWidget* parent = nullptr);
    void SetLines(const QStringList& lines);
    const QStringList& Lines() const { return lines_; }
    void Start();
    void Stop();
    bool IsRunning() const { return timer_.isActive(); }
    int Offset() const { return offset_; }
    static constexpr int StepMs = 20;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Step();
    int Period() const;
    QStringList lines_;
    QTimer timer_;
    int offset_ = 0;
};

// A label that opens something when clicked.
// Tab reaches it; Enter or Space opens it like a click.
class LinkLabel : public QLabel {
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Unit3: the About box.
class TAbout : public QDialog {
public:
    explicit TAbout(Lang lang, QWidget* parent = nullptr);
    // The language of the box's next showings.
    void SetLang(Lang lang) { lang_ = lang; }

    CreditsPanel* spAbout;  // the scrolling credits
    QLabel* Image2;         // the program's picture
    LinkLabel* RxLabel1;    // the mail link
    QPushButton* BitBtn1;   // OK

    void FormShow();
    // The title, the credits and the button in lang; run at each showing.
    void retranslate(Lang lang);
    void BitBtn1Click();
    void RxLabel1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Lang lang_;
};

}  // namespace calvorex
