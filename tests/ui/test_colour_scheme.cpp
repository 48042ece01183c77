// SPDX-License-Identifier: GPL-3.0-or-later
// Under a dark desktop colour scheme the windows keep their designed light surfaces, so every
// designed colour pair (navy titles, red and blue captions, the dialog's fields) stays readable.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QToolTip>
#include <QtTest>
#include <cmath>

#include "Hints.h"
#include "Unit2.h"
#include "help_window.h"
#include "qt_glue.h"
#include "Unit3.h"
#include "ui_test_main.h"
#include "window_driver.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

// What a dark scheme (qt6ct, a dark style) gives the whole application.
QPalette DarkScheme() {
    QPalette dark(QColor(0xE0, 0xE0, 0xE0), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::ToolTipBase, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ToolTipText, QColor(0xE0, 0xE0, 0xE0));
    return dark;
}

double Luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours, 1 to 21. The designed red on grey is about 3.6; navy on a
// dark grey, as a dark scheme gives, is 1.5.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ground of an unchosen row, as the open drop-down paints it: a style that draws the list as
// a menu takes the scheme's menu colours for every role the list does not set itself.
QColor OpenListGround(QComboBox* list) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); })) return {};
    const QRect row = view->visualRect(view->model()->index(list->currentIndex() == 0 ? 1 : 0, 0));
    const QImage shown = view->viewport()->grab().toImage();
    list->hidePopup();
    return QColor(shown.pixel(std::min(row.right(), shown.width() - 1) - 4, row.center().y()));
}

struct Pair {
    const char* Control;
    QPalette::ColorRole Text;
    QPalette::ColorRole Ground;
};

void CheckPairs(QWidget* root, std::initializer_list<Pair> pairs) {
    for (const Pair& p : pairs) {
        QWidget* w = root->objectName() == p.Control ? root : root->findChild<QWidget*>(p.Control);
        QVERIFY2(w, p.Control);
        const QColor text = w->palette().color(p.Text), ground = w->palette().color(p.Ground);
        QVERIFY2(Contrast(text, ground) >= 3.0, qPrintable(QString("%1: %2 on %3").arg(p.Control, text.name(),
                                                                                        ground.name())));
        QVERIFY2(ground.lightness() > 200, qPrintable(QString("%1: ground %2").arg(p.Control, ground.name())));
    }
}

}  // namespace

class ColourSchemeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(DarkScheme()); }
    void windowKeepsItsDesignedSurfaces();
    void dialogsKeepTheirDesignedSurfaces();
    void aSchemeChangedWhileRunningChangesNothing();
    void aThemeChangedWhileRunningGetsTheDesignBack();
    void theUsersIndicatorColoursAreNotPutBack();
    void hintsStayBlackOnLight();
};

void ColourSchemeTest::windowKeepsItsDesignedSurfaces() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F5);
    d.key(Qt::Key_F6);
    using R = QPalette;
    CheckPairs(w.get(), {{"pn7", R::ButtonText, R::Button},   {"pnMinus", R::ButtonText, R::Button},
                         {"pnC", R::ButtonText, R::Button},   {"bpSin", R::ButtonText, R::Button},
                         {"rbDegr", R::WindowText, R::Window}, {"rl1", R::WindowText, R::Window},
                         {"pnConvert", R::WindowText, R::Window}, {"pnM1", R::ButtonText, R::Button},
                         {"Panel15", R::WindowText, R::Window}, {"cb1", R::Text, R::Base},
                         {"cbVibor", R::Text, R::Base}});
    // The painted face of a key is the light one.
    const QImage face = d.control("pn7")->grab().toImage();
    QVERIFY(QColor(face.pixel(face.width() / 2, 4)).lightness() > 200);
    // The menus and the unit list's popup too.
    for (QAction* item : {w->Controls().miEdit, w->Controls().miView, w->Controls().miHelp})
        QVERIFY(item->menu()->palette().color(QPalette::Window).lightness() > 200);
    QVERIFY(w->Controls().cb1->view()->palette().color(QPalette::Base).lightness() > 200);
    // As the open lists paint themselves.
    for (QComboBox* list : {static_cast<QComboBox*>(w->Controls().cb1), d.control<QComboBox>("cbVibor")})
        QVERIFY2(OpenListGround(list).lightness() > 200, qPrintable(list->objectName()));
}

void ColourSchemeTest::dialogsKeepTheirDesignedSurfaces() {
    auto w = MakeWindow();
    using R = QPalette;
    TPreForm& prefs = w->Preferences();
    prefs.show();
    CheckPairs(&prefs, {{"lbFont1", R::WindowText, R::Window}, {"ckbThou", R::WindowText, R::Window},
                        {"cbIndFontName", R::Text, R::Base}, {"spFontSize", R::Text, R::Base},
                        {"cbLang", R::ButtonText, R::Button}, {"bbOk", R::ButtonText, R::Button},
                        {"bB", R::WindowText, R::Window}});
    for (const char* name : {"cbLang", "cbIndFontName"}) {
        auto* list = prefs.findChild<QComboBox*>(name);
        QVERIFY2(list && OpenListGround(list).lightness() > 200, name);
    }
    prefs.reject();
    // The help pages' dark text and navy headings on the help window's ground.
    HelpWindow help;
    help.ShowMissing({"/nowhere"});
    CheckPairs(&help, {{"helpBrowser", R::Text, R::Base}, {"helpClose", R::ButtonText, R::Button}});
    QVERIFY(Contrast(QColor(0, 0, 0x80), help.Browser()->palette().color(QPalette::Base)) >= 3.0);
    help.close();
    TAbout& about = w->AboutBox();
    about.show();
    QVERIFY(Contrast(about.RxLabel1->palette().color(QPalette::WindowText), about.palette().color(QPalette::Window)) >= 3.0);
    CheckPairs(&about, {{"BitBtn1", R::ButtonText, R::Button}});
    about.reject();
}

void ColourSchemeTest::aSchemeChangedWhileRunningChangesNothing() {
    QApplication::setPalette(QPalette(QColor(0xF0, 0xF0, 0xF0)));
    auto w = MakeWindow();
    QApplication::setPalette(DarkScheme());
    QCoreApplication::processEvents();
    CheckPairs(w.get(), {{"pn7", QPalette::ButtonText, QPalette::Button}, {"Calculator", QPalette::WindowText, QPalette::Window}});
}

// What a theme does when the user picks another scheme while the program runs (qt6ct, for
// one): a new style and palette for the whole application, a theme change sent to every widget
// and its palette given to each; every designed colour must come back.
void ColourSchemeTest::aThemeChangedWhileRunningGetsTheDesignBack() {
    const QString styleBefore = QApplication::style()->name();
    InstallHoverHints(*qApp);
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F5);
    d.key(Qt::Key_F7);
    TPreForm& prefs = w->Preferences();
    prefs.show();
    const QPalette tipsBefore = QToolTip::palette();
    for (const char* style : {"Windows", "Fusion"}) {
        QApplication::setStyle(QStyleFactory::create(style));
        QApplication::setPalette(DarkScheme());
        for (QWidget* widget : QApplication::allWidgets()) {
            QEvent themeChange(QEvent::ThemeChange);
            QApplication::sendEvent(widget, &themeChange);
            widget->setPalette(DarkScheme());
        }
        QCoreApplication::processEvents();
        const QString what = QString("after the %1 style: ").arg(style);
        // The captions keep their own colours, not the scheme's light text.
        const auto caption = [&d](const char* key) { return d.control(key)->palette().color(QPalette::ButtonText); };
        QCOMPARE(caption("pn7"), QColor(0, 0, 0xFF));
        QCOMPARE(caption("pnC"), QColor(0xFF, 0, 0));
        using R = QPalette;
        CheckPairs(w.get(), {{"Calculator", R::WindowText, R::Window}, {"pn7", R::ButtonText, R::Button},
                             {"rl1", R::WindowText, R::Window}, {"pnConvert", R::WindowText, R::Window},
                             {"cb1", R::Text, R::Base}, {"bpStatCount", R::ButtonText, R::Button}});
        CheckPairs(&prefs, {{"lbFont1", R::WindowText, R::Window}, {"cbIndFontName", R::Text, R::Base}});
        for (QAction* item : {w->Controls().miEdit, w->Controls().miView})
            QVERIFY2(item->menu()->palette().color(QPalette::Window).lightness() > 200, qPrintable(what + "menu"));
        QVERIFY2(OpenListGround(w->Controls().cb1).lightness() > 200, qPrintable(what + "open list"));
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), tipsBefore.color(QPalette::ToolTipBase));
        // The painted key face is the light one.
        const QImage face = d.control("pn7")->grab().toImage();
        QVERIFY2(QColor(face.pixel(face.width() / 2, 4)).lightness() > 200, qPrintable(what + "key face"));
    }
    prefs.reject();
    QApplication::setStyle(QStyleFactory::create(styleBefore));
}

// The indicator's colours are the user's and change while the program runs: what the keeper
// puts back after a theme must never undo them, on the controls they go to or their children.
void ColourSchemeTest::theUsersIndicatorColoursAreNotPutBack() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F5);
    d.key(Qt::Key_F7);
    const QColor ground(0, 0xFF, 0xFF), digits(0x80, 0, 0);
    w->ApplyIndColor(FromQColor(ground));
    w->ApplyIndFontColor(FromQColor(digits));
    QMap<QWidget*, QPalette> shown;
    for (QWidget* widget : QApplication::allWidgets()) shown.insert(widget, widget->palette());
    QCoreApplication::processEvents();  // anything the keeper set out to do happens now
    for (QWidget* widget : QApplication::allWidgets())
        if (shown.contains(widget))
            QVERIFY2(widget->palette() == shown.value(widget), qPrintable(widget->objectName() + " changed afterwards"));
    QCOMPARE(d.control("pnMHist")->palette().color(QPalette::Window), ground);
    QCOMPARE(w->Controls().cb1->palette().color(QPalette::Base), ground);
    QCOMPARE(d.control("rl1")->palette().color(QPalette::WindowText), digits);
    // and a theme afterwards brings back the user's colours, not the first ones
    for (QWidget* widget : QApplication::allWidgets()) {
        QEvent themeChange(QEvent::ThemeChange);
        QApplication::sendEvent(widget, &themeChange);
        widget->setPalette(DarkScheme());
    }
    QCoreApplication::processEvents();
    QCOMPARE(d.control("pnMHist")->palette().color(QPalette::Window), ground);
    QCOMPARE(d.control("rl1")->palette().color(QPalette::WindowText), digits);
}

void ColourSchemeTest::hintsStayBlackOnLight() {
    InstallHoverHints(*qApp);
    const QPalette tips = QToolTip::palette();
    QVERIFY(Contrast(tips.color(QPalette::ToolTipText), tips.color(QPalette::ToolTipBase)) >= 4.5);
    QVERIFY(tips.color(QPalette::ToolTipBase).lightness() > 200);
}

CALVOREX_UI_TEST_MAIN(ColourSchemeTest)
#include "test_colour_scheme.moc"
