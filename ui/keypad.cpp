#include "keypad.h"

#include "design_fonts.h"
#include "pictures.h"

namespace calvorex {

const std::array<KeypadKeyInfo, KeypadKeyCount>& KeypadTable() {
    static const std::array<KeypadKeyInfo, KeypadKeyCount> table{{
        {Key::C, "pnC", "C", "   Esc ", {1, 0, 47, 28}, true, false, 4},
        {Key::CE, "pnCE", "CE", "   Del ", {48, 0, 47, 28}, true, false, 2},
        {Key::Sign, "pnSign", "+/-", "   S ", {102, 0, 34, 28}, false, false, 0},
        {Key::Div, "pnDivide", "/", "   / ", {136, 0, 34, 28}, true, true, 0},
        {Key::Mul, "pnMulty", "\u00D7", "   * ", {170, 0, 34, 28}, true, true, 0},
        {Key::Minus, "pnMinus", "-", "   - ", {204, 0, 34, 28}, true, true, 0},
        {Key::MC, "pnMC", "MC", "   Ctrl + \u0421 ", {1, 28, 47, 28}, true, false, 0},
        {Key::Back, "pnBack", "BACK", " Back Space ", {48, 28, 47, 28}, true, false, 0},
        {Key::D7, "pn7", "7", "   7 ", {102, 28, 34, 28}, false, false, 1},
        {Key::D8, "pn8", "8", "   8 ", {136, 28, 34, 28}, false, false, 0},
        {Key::D9, "pn9", "9", "   9 ", {170, 28, 34, 28}, false, false, 0},
        {Key::Plus, "pnPlus", "+", "   + ", {204, 28, 34, 56}, true, true, 0},
        {Key::MR, "pnMR", "MR", "   Ctrl + R ", {1, 56, 47, 28}, true, false, 0},
        {Key::Percent, "pnPerCent", "%", "   % ", {48, 56, 47, 28}, false, false, 0},
        {Key::D4, "pn4", "4", "   4 ", {102, 56, 34, 28}, false, false, 0},
        {Key::D5, "pn5", "5", "   5 ", {136, 56, 34, 28}, false, false, 0},
        {Key::D6, "pn6", "6", "   6 ", {170, 56, 34, 28}, false, false, 0},
        {Key::MMinus, "pnMMinus", "M-", "   Ctrl + M ", {1, 84, 47, 28}, true, false, 0},
        {Key::Inv, "pnInv", "1/x", "   R ", {48, 84, 47, 28}, false, false, 0},
        {Key::D1, "pn1", "1", "   1 ", {102, 84, 34, 28}, false, false, 0},
        {Key::D2, "pn2", "2", "   2 ", {136, 84, 34, 28}, false, false, 0},
        {Key::D3, "pn3", "3", "   3 ", {170, 84, 34, 28}, false, false, 0},
        {Key::Eq, "pnEq", "=", " Enter ", {204, 84, 34, 56}, true, true, 0},
        {Key::MPlus, "pnMPlus", "M+", "   Ctrl + P ", {1, 112, 47, 28}, true, false, 0},
        {Key::Sqrt, "pnSqrt", "", "  @", {48, 112, 47, 28}, false, false, 0},
        {Key::D0, "pn0", "0", " 0 ", {102, 112, 68, 28}, false, false, 0},
        {Key::Sep, "pnComma", ",", " \",\"  \u0438\u043B\u0438 \".\"", {170, 112, 34, 28}, false, false, 0},
    }};
    return table;
}

KeypadKeys BuildKeypad(QWidget* pnSimple, const std::function<void(Key)>& onKey) {
    KeypadKeys keys{};
    for (const KeypadKeyInfo& info : KeypadTable()) {
        auto* key = new TButtonPanel(pnSimple, TButtonPanel::Fire::MouseDown);
        key->setObjectName(info.Name);
        key->setGeometry(info.Place);
        key->SetCaption(QString::fromUtf8(info.Caption));
        key->setToolTip(QString::fromUtf8(info.Hint));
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
