// SPDX-License-Identifier: GPL-3.0-or-later
// A key drawn as a panel: raised at rest, sunk while a mouse button holds it.
#pragma once
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <functional>

#include "texts.h"

class QPainter;

namespace calvorex {

// A one-pixel bevel drawn with filled rectangles (far cheaper than stroked lines per key stroke).
void DrawBevel(QPainter& p, const QRect& r, const QPalette& pal, bool lowered);

class TButtonPanel : public QWidget {
public:
    // Keypad keys act on mouse-down; panel keys on a completed click.
    enum class Fire { MouseDown, Click };
    // Draws a picture into the key's rectangle (logical pixels), so it stays crisp at any scale.
    using Picture = std::function<void(QPainter&, const QRect&)>;

    explicit TButtonPanel(QWidget* parent = nullptr, Fire fire = Fire::MouseDown);

    // drawn: what the face shows when it differs from the caption's text (a real minus sign for
    // the hyphen of "-" and "+/-"); screen readers and tests read the caption itself.
    void SetCaption(const QString& caption, const QString& drawn = {});
    QString Caption() const { return caption_; }
    QString DrawnCaption() const { return staticCaption_.text(); }
    void SetPicture(Picture picture);
    void SetInnerBorder(int pixels) { innerBorder_ = pixels; }

    // Cell keys and the size button keep the look their owner gives them.
    void SetSinkOnPress(bool sink) { sinkOnPress_ = sink; }
    void SetLowered(bool lowered);
    bool IsLowered() const { return lowered_; }

    // Its hover hint and its spoken name (None: the name comes from the caption or the hint).
    void SetTexts(TextId hint, TextId name = TextId::None) {
        hint_ = hint;
        name_ = name;
    }
    // The keyboard way to the key, added to its hover hint and so to its description.
    void SetShortcutText(const QString& shortcut) { shortcut_ = shortcut; }
    TextId HintId() const { return hint_; }
    TextId NameId() const { return name_; }
    void retranslate(Lang lang);

    std::function<void()> OnFire;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString caption_;
    QStaticText staticCaption_;  // laid out once, not at every stroke
    bool prepared_ = false;
    Picture picture_;
    Fire fire_;
    int innerBorder_ = 0;
    bool sinkOnPress_ = true;
    bool lowered_ = false;
    bool held_ = false;
    TextId hint_ = TextId::None;
    TextId name_ = TextId::None;
    QString shortcut_;
};

}  // namespace calvorex
