// SPDX-License-Identifier: GPL-3.0-or-later
// The notification-area icon of the main window: made after the first frame, the window hidden
// in it on minimizing, watched while it hides there, and brought back by a double-click.
#pragma once
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>

#include "texts.h"

class QWidget;

namespace calvorex {

struct Settings;
struct WindowControls;

class TrayKeeper {
public:
    // The icon is kept in controls.RxTrayIcon1; set.MinToTray decides what minimizing does.
    TrayKeeper(QWidget& window, WindowControls& controls, const Settings& set);

    // Whether the desktop has a notification area now; tests stand in for the desktop.
    std::function<bool()> TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    // Makes the icon, with the window's icon and its hint in lang, when the desktop has an area.
    void Create(Lang lang);
    void SetVisible(bool visible);
    // The window was minimized: it hides in the notification area when it minimizes there and
    // the settings could be read (else the window would be lost where the user cannot see it).
    void CalcMinimize(bool storeOpened);
    void RxTrayIcon1DblClick();
    void RestoreFromTray();

private:
    void WatchTray();  // brings the window back if the notification area it hides in went away

    QWidget& window_;
    WindowControls& controls_;
    const Settings& set_;
    QTimer watch_;  // runs only while the window is hidden in the notification area
};

}  // namespace calvorex
