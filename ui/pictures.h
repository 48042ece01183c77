// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the window, drawn with vector strokes and text so it is crisp at any scale.
#pragma once
#include <QIcon>
#include <QString>

#include "ButtonPanel.h"
#include "key_table.h"

namespace calvorex::pictures {

TButtonPanel::Picture RootSign();               // the keypad's square root, 20 x 21 at 14,4
TButtonPanel::Picture Power(const QString& exponent);  // x with a raised exponent
TButtonPanel::Picture CubeRoot();
TButtonPanel::Picture LogBase();                // log_y x
TButtonPanel::Picture Pi();
// Statistics keys: a main text with an optional lowered and raised part ("σ", "n-1", "").
TButtonPanel::Picture Formula(const QString& main, const QString& lowered, const QString& raised,
                              bool overline = false);
TButtonPanel::Picture EnterArrow();
// The face a key row names; none for KeyPicture::None.
TButtonPanel::Picture OfKey(KeyPicture picture);
TButtonPanel::Picture Arrow(bool up);           // the conversion buttons
TButtonPanel::Picture SizeMark(bool compact);   // the two pictures of pnSize

QIcon ViewIcon(int which);  // 0 conversion, 1 scientific, 2 statistics

}  // namespace calvorex::pictures
