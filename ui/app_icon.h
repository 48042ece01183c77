// The program's icon: one drawing for the window, the installed PNG sizes and the scalable SVG.
#pragma once
#include <QByteArray>
#include <QIcon>
#include <QImage>

namespace calvorex::app_icon {

// The drawing at size x size pixels, every straight edge on that size's pixel grid.
QImage Render(int size);
// The same drawing as an SVG document.
QByteArray Svg();
// The window's and the notification area's icon.
QIcon Icon();

}  // namespace calvorex::app_icon
