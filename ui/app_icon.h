// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: one drawing for the window, the installed PNG sizes, the scalable SVG and
// the Windows icon file.
#pragma once
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>

namespace calvorex::app_icon {

// The drawing at size x size pixels, every straight edge on that size's pixel grid.
QImage Render(int size);
// The same drawing as an SVG document.
QByteArray Svg();
// The same drawing as a Windows icon file (.ico): one PNG image for each size, in that order;
// empty if a size is outside 1..256, the most an icon entry can say.
QByteArray Ico(const QList<int>& sizes);
// The window's and the notification area's icon.
QIcon Icon();

}  // namespace calvorex::app_icon
