// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray_keeper.h"

#include <QApplication>
#include <QWidget>

#include "SetParameters.h"
#include "qt_glue.h"
#include "window_controls.h"

namespace calvorex {

TrayKeeper::TrayKeeper(QWidget& window, WindowControls& controls, const Settings& set)
    : window_(window), controls_(controls), set_(set) {
    watch_.setInterval(1000);
    QObject::connect(&watch_, &QTimer::timeout, &window_, [this] { WatchTray(); });
}

void TrayKeeper::Create(Lang lang) {
    if (!TrayAvailable()) return;
    auto* icon = new QSystemTrayIcon(window_.windowIcon(), &window_);  // drawn once, for both
    icon->setToolTip(Tr(TextId::TrayHint, lang));
    QObject::connect(icon, &QSystemTrayIcon::activated, &window_, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::DoubleClick) RxTrayIcon1DblClick();
    });
    icon->show();
    controls_.RxTrayIcon1 = icon;
}

void TrayKeeper::SetVisible(bool visible) {
    if (controls_.RxTrayIcon1) controls_.RxTrayIcon1->setVisible(visible);
}

void TrayKeeper::CalcMinimize(bool storeOpened) {
    // Without a notification area the window would be lost: minimize as usual then. So too under
    // a dialog, which would stay hidden with it; the icon's double-click brings both back.
    QSystemTrayIcon* icon = controls_.RxTrayIcon1;
    if (storeOpened && set_.MinToTray && icon && icon->isVisible() && TrayAvailable() &&
        !QApplication::activeModalWidget())
        QTimer::singleShot(0, &window_, [this] {
            window_.hide();
            // Qt tells nobody when the notification area goes away (its program ended or
            // crashed): while the window is hidden in it, look now and then.
            watch_.start();
        });
}

void TrayKeeper::WatchTray() {
    if (window_.isVisible()) {
        watch_.stop();
    } else if (!TrayAvailable()) {
        watch_.stop();
        RestoreFromTray();
    }
}

void TrayKeeper::RxTrayIcon1DblClick() {
    if (!set_.MinToTray) return;
    RestoreFromTray();
}

void TrayKeeper::RestoreFromTray() {
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
    // A dialog the window was minimized under comes back above it, with the keys.
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->parentWidget() == &window_) {
        dialog->showNormal();
        dialog->raise();
        dialog->activateWindow();
    }
}

}  // namespace calvorex
