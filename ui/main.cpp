// Calvorex: the desktop calculator.
#include <QApplication>

#include "Hints.h"
#include "Unit1.h"
#include "qt_settings_store.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Calvorex");
    calvorex::InstallHoverHints(app);
    calvorex::TCalculator window(std::make_unique<calvorex::QtSettingsStore>());
    window.show();
    return QApplication::exec();
}
