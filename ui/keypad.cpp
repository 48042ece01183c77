#include "keypad.h"

#include "qt_glue.h"
#include "pictures.h"

namespace calvorex {

const std::array<KeypadKeyInfo, KeypadKeyCount>& KeypadTable() {
    using T = TextId;
    static const std::array<KeypadKeyInfo, KeypadKeyCount> table{{
        {Key::C, "pnC", "C", T::HintC, T::NameC, {1, 0, 47, 28}, true, false, 4},
        {Key::CE, "pnCE", "CE", T::HintCE, T::NameCE, {48, 0, 47, 28}, true, false, 2},
        {Key::Sign, "pnSign", "+/-", T::HintSign, T::NameSign, {102, 0, 34, 28}, false, false, 0},
        {Key::Div, "pnDivide", "/", T::HintDiv, T::NameDiv, {136, 0, 34, 28}, true, true, 0},
        {Key::Mul, "pnMulty", "\u00D7", T::HintMul, T::NameMul, {170, 0, 34, 28}, true, true, 0},
        {Key::Minus, "pnMinus", "-", T::HintMinus, T::NameMinus, {204, 0, 34, 28}, true, true, 0},
        {Key::MC, "pnMC", "MC", T::HintMC, T::None, {1, 28, 47, 28}, true, false, 0},
        {Key::Back, "pnBack", "BACK", T::HintBack, T::NameBack, {48, 28, 47, 28}, true, false, 0},
        {Key::D7, "pn7", "7", T::HintD7, T::None, {102, 28, 34, 28}, false, false, 1},
        {Key::D8, "pn8", "8", T::HintD8, T::None, {136, 28, 34, 28}, false, false, 0},
        {Key::D9, "pn9", "9", T::HintD9, T::None, {170, 28, 34, 28}, false, false, 0},
        {Key::Plus, "pnPlus", "+", T::HintPlus, T::NamePlus, {204, 28, 34, 56}, true, true, 0},
        {Key::MR, "pnMR", "MR", T::HintMR, T::None, {1, 56, 47, 28}, true, false, 0},
        {Key::Percent, "pnPerCent", "%", T::HintPercent, T::NamePercent, {48, 56, 47, 28}, false, false, 0},
        {Key::D4, "pn4", "4", T::HintD4, T::None, {102, 56, 34, 28}, false, false, 0},
        {Key::D5, "pn5", "5", T::HintD5, T::None, {136, 56, 34, 28}, false, false, 0},
        {Key::D6, "pn6", "6", T::HintD6, T::None, {170, 56, 34, 28}, false, false, 0},
        {Key::MMinus, "pnMMinus", "M-", T::HintMMinus, T::NameMMinus, {1, 84, 47, 28}, true, false, 0},
        {Key::Inv, "pnInv", "1/x", T::HintInv, T::NameInv, {48, 84, 47, 28}, false, false, 0},
        {Key::D1, "pn1", "1", T::HintD1, T::None, {102, 84, 34, 28}, false, false, 0},
        {Key::D2, "pn2", "2", T::HintD2, T::None, {136, 84, 34, 28}, false, false, 0},
        {Key::D3, "pn3", "3", T::HintD3, T::None, {170, 84, 34, 28}, false, false, 0},
        {Key::Eq, "pnEq", "=", T::HintEq, T::NameEq, {204, 84, 34, 56}, true, true, 0},
        {Key::MPlus, "pnMPlus", "M+", T::HintMPlus, T::NameMPlus, {1, 112, 47, 28}, true, false, 0},
        {Key::Sqrt, "pnSqrt", "", T::HintSqrt, T::NameSqrt, {48, 112, 47, 28}, false, false, 0},
        {Key::D0, "pn0", "0", T::HintD0, T::None, {102, 112, 68, 28}, false, false, 0},
        {Key::Sep, "pnComma", ",", T::HintSep, T::NameSep, {170, 112, 34, 28}, false, false, 0},
    }};
    return table;
}

KeypadKeys BuildKeypad(QWidget* pnSimple, const std::function<void(Key)>& onKey, Lang lang) {
    KeypadKeys keys{};
    for (const KeypadKeyInfo& info : KeypadTable()) {
        auto* key = new TButtonPanel(pnSimple, TButtonPanel::Fire::MouseDown);
        key->setObjectName(info.Name);
        key->setGeometry(info.Place);
        key->SetCaption(QString::fromUtf8(info.Caption));
        key->SetTexts(info.Hint, info.Spoken);
        key->retranslate(lang);
        key->SetInnerBorder(info.InnerBorder);
        if (info.K == Key::Sqrt) {
            key->setFont(DesignFont(FontFace::TimesNewRoman, 12));
            key->SetPicture(pictures::RootSign());
        } else {
            key->setFont(info.Big ? DesignFont(FontFace::SansSerif, 16) : DesignFont(FontFace::SansSerif, 11));
        }
        QPalette pal = key->palette();
        pal.setColor(QPalette::ButtonText, info.Red ? QColor(0xFF, 0, 0) : QColor(0, 0, 0xFF));
        key->setPalette(pal);
        const Key k = info.K;
        key->OnFire = [onKey, k] { onKey(k); };
        keys[static_cast<std::size_t>(k)] = key;
    }
    return keys;
}

}  // namespace calvorex
