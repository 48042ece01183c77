// SPDX-License-Identifier: GPL-3.0-or-later
#include "keypad.h"

#include <QColor>

#include "key_grid.h"
#include "key_table.h"
#include "pictures.h"
#include "qt_glue.h"

namespace calvorex {

namespace {

struct KeypadLook {
    Key K;
    bool Red;  // red caption, else blue
    bool Big;  // the operator font, 16 pixels; else sans 11
    int InnerBorder;
};

// In the order of Key; the places come from the keys' cells.
constexpr KeypadLook kLooks[KeypadKeyCount] = {
    {Key::D0, false, false, 0},     {Key::D1, false, false, 0},    {Key::D2, false, false, 0},
    {Key::D3, false, false, 0},     {Key::D4, false, false, 0},    {Key::D5, false, false, 0},
    {Key::D6, false, false, 0},     {Key::D7, false, false, 1},    {Key::D8, false, false, 0},
    {Key::D9, false, false, 0},     {Key::Sep, false, false, 0},   {Key::Sign, false, false, 0},
    {Key::Back, true, false, 0},    {Key::CE, true, false, 2},     {Key::C, true, false, 4},
    {Key::Plus, true, true, 0},     {Key::Minus, true, true, 0},   {Key::Mul, true, true, 0},
    {Key::Div, true, true, 0},      {Key::Eq, true, true, 0},      {Key::Percent, false, false, 0},
    {Key::Sqrt, false, false, 0},   {Key::Inv, false, false, 0},   {Key::MC, true, false, 0},
    {Key::MR, true, false, 0},      {Key::MPlus, true, false, 0},  {Key::MMinus, true, false, 0},
};

constexpr bool LooksInKeyOrder() {
    for (int i = 0; i < KeypadKeyCount; ++i)
        if (static_cast<int>(kLooks[i].K) != i || RowOf(kLooks[i].K).Panel != KeyPanel::Keypad) return false;
    return true;
}
static_assert(LooksInKeyOrder(), "a look for each keypad key, in the order of Key");

}  // namespace

KeypadKeys BuildKeypad(QWidget* pnSimple, const std::function<void(Key)>& onKey, Lang lang) {
    KeypadKeys keys{};
    for (const KeyRow* r : view::KeysInReadingOrder(KeyPanel::Keypad)) {
        const KeyRow& row = *r;
        const KeypadLook& look = kLooks[static_cast<std::size_t>(row.K)];
        const view::Rect place = view::KeyPlace(KeyPanel::Keypad, row.Cell);
        auto* key = new TButtonPanel(pnSimple, TButtonPanel::Fire::MouseDown);
        key->setObjectName(Q(row.Name));
        key->setGeometry(place.X, place.Y, place.Width, place.Height);
        const QString caption = Q(row.Caption);
        // The hyphen of the minus keys is drawn as the minus sign, as wide as "+" beside it.
        const bool minus = row.K == Key::Minus || row.K == Key::Sign;
        key->SetCaption(caption, minus ? QString(caption).replace('-', QChar(0x2212)) : QString());
        key->SetTexts(row.Hint, row.Spoken);
        key->retranslate(lang);
        key->SetInnerBorder(look.InnerBorder);
        QFont font = row.Picture != KeyPicture::None ? DesignFont(FontFace::TimesNewRoman, 12)
                     : look.Big                      ? DesignFont(FontFace::SansSerif, 16)
                                                      : DesignFont(FontFace::SansSerif, 11);
        // A caption is a word or a sign of our own in a Latin or Cyrillic face: laid out without
        // the shaper, it draws the same and the faces' layout tables are never read.
        font.setStyleStrategy(QFont::PreferNoShaping);
        key->setFont(font);
        if (row.Picture != KeyPicture::None) key->SetPicture(pictures::OfKey(row.Picture));
        QPalette pal = key->palette();
        pal.setColor(QPalette::ButtonText, look.Red ? QColor(0xFF, 0, 0) : QColor(0, 0, 0xFF));
        SetDesignedPalette(key, pal);
        const Key k = row.K;
        key->OnFire = [onKey, k] { onKey(k); };
        keys[static_cast<std::size_t>(k)] = key;
    }
    return keys;
}

}  // namespace calvorex
