// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up baseline: a bare Qt 6 program showing one empty main window with a menu bar.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("Edit");
    window.menuBar()->addMenu("View");
    window.menuBar()->addMenu("Help");
    window.resize(241, 191);
    window.show();
    return QApplication::exec();
}
