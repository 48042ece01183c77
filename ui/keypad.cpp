// SPDX-License-Identifier: GPL-3.0-or-later
#include "keypad.h"

#include <QColor>

#include "key_table.h"
#include "pictures.h"
#include "qt_glue.h"

namespace calvorex {

namespace {

struct KeypadPlace {
    Key K;
    QRect Place;  // inside pnSimple
    bool Red;     // red caption, else blue
    bool Big;     // the operator font, 16 pixels; else sans 11
    int InnerBorder;
};

// Row by row as the keypad reads, which is also the order the keys are made in.
constexpr KeypadPlace kPlaces[KeypadKeyCount] = {
    {Key::C, {1, 0, 47, 28}, true, false, 4},       {Key::CE, {48, 0, 47, 28}, true, false, 2},
    {Key::Sign, {102, 0, 34, 28}, false, false, 0}, {Key::Div, {136, 0, 34, 28}, true, true, 0},
    {Key::Mul, {170, 0, 34, 28}, true, true, 0},    {Key::Minus, {204, 0, 34, 28}, true, true, 0},
    {Key::MC, {1, 28, 47, 28}, true, false, 0},     {Key::Back, {48, 28, 47, 28}, true, false, 0},
    {Key::D7, {102, 28, 34, 28}, false, false, 1},  {Key::D8, {136, 28, 34, 28}, false, false, 0},
    {Key::D9, {170, 28, 34, 28}, false, false, 0},  {Key::Plus, {204, 28, 34, 56}, true, true, 0},
    {Key::MR, {1, 56, 47, 28}, true, false, 0},     {Key::Percent, {48, 56, 47, 28}, false, false, 0},
    {Key::D4, {102, 56, 34, 28}, false, false, 0},  {Key::D5, {136, 56, 34, 28}, false, false, 0},
    {Key::D6, {170, 56, 34, 28}, false, false, 0},  {Key::MMinus, {1, 84, 47, 28}, true, false, 0},
    {Key::Inv, {48, 84, 47, 28}, false, false, 0},  {Key::D1, {102, 84, 34, 28}, false, false, 0},
    {Key::D2, {136, 84, 34, 28}, false, false, 0},  {Key::D3, {170, 84, 34, 28}, false, false, 0},
    {Key::Eq, {204, 84, 34, 56}, true, true, 0},    {Key::MPlus, {1, 112, 47, 28}, true, false, 0},
    {Key::Sqrt, {48, 112, 47, 28}, false, false, 0}, {Key::D0, {102, 112, 68, 28}, false, false, 0},
    {Key::Sep, {170, 112, 34, 28}, false, false, 0},
};

}  // namespace

KeypadKeys BuildKeypad(QWidget* pnSimple, const std::function<void(Key)>& onKey, Lang lang) {
    KeypadKeys keys{};
    for (const KeypadPlace& place : kPlaces) {
        const KeyRow& row = RowOf(place.K);
        auto* key = new TButtonPanel(pnSimple, TButtonPanel::Fire::MouseDown);
        key->setObjectName(Q(row.Name));
        key->setGeometry(place.Place);
        const QString caption = Q(row.Caption);
        // The hyphen of the minus keys is drawn as the minus sign, as wide as "+" beside it.
        const bool minus = place.K == Key::Minus || place.K == Key::Sign;
        key->SetCaption(caption, minus ? QString(caption).replace('-', QChar(0x2212)) : QString());
        key->SetTexts(row.Hint, row.Spoken);
        key->retranslate(lang);
        key->SetInnerBorder(place.InnerBorder);
        QFont font = row.Picture != KeyPicture::None ? DesignFont(FontFace::TimesNewRoman, 12)
                     : place.Big                      ? DesignFont(FontFace::SansSerif, 16)
                                                      : DesignFont(FontFace::SansSerif, 11);
        // A caption is a word or a sign of our own in a Latin or Cyrillic face: laid out without
        // the shaper, it draws the same and the faces' layout tables are never read.
        font.setStyleStrategy(QFont::PreferNoShaping);
        key->setFont(font);
        if (row.Picture != KeyPicture::None) key->SetPicture(pictures::OfKey(row.Picture));
        QPalette pal = key->palette();
        pal.setColor(QPalette::ButtonText, place.Red ? QColor(0xFF, 0, 0) : QColor(0, 0, 0xFF));
        SetDesignedPalette(key, pal);
        const Key k = place.K;
        key->OnFire = [onKey, k] { onKey(k); };
        keys[static_cast<std::size_t>(k)] = key;
    }
    return keys;
}

}  // namespace calvorex
