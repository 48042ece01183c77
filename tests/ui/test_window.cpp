// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven through its real widgets: views and sizes, keyboard and keypad,
// the error hint, the panels and the minimize rule.
#include <QAbstractItemView>
#include <QActionGroup>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <random>

#include "Hints.h"
#include "Unit2.h"
#include "Unit3.h"
#include "key_table.h"
#include "statistics.h"
#include "ui_test_main.h"
#include "window_driver.h"

using namespace calvorex;
using namespace calvorex::testing;

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void startsInTheBasicView();
    void startUpBuildsNoDialogAndStartsNoTimer();
    void keptFrameOfAnEarlierVersionIsLeftAlone();
    void viewSequences_data();
    void viewSequences();
    void memoryRowFollowsCompactSize();
    void minusKeysDrawARealMinus();
    void keypadKeysKeepTheirDesignedPlaces();
    void viewChangesKeepTheWindowOnTheDesktop();
    void keyboardAndKeypadAgree_data();
    void keyboardAndKeypadAgree();
    void keyStaysLoweredUntilKeyUp();
    void mouseActsOnPressAnyButton();
    void errorHintStaysUntilNextPress();
    void errorHintFromTypedCharacterSurvivesItsRelease();
    void longHintWrapsAndStaysOnDesktop();
    void statisticsListGetsTypedCharactersToo();
    void statisticsListFollowsEveryEdit();
    void menuShortcutsComeBeforeTheFocusedList();
    void scientificKeysUseTheSelectedUnit();
    void conversionArrowsAndListWidth();
    void overflowBecomesAHintNotACrash();
    void minimizeWithoutNotificationAreaKeepsWindow();
    void windowComesBackWhenTheNotificationAreaGoes();
    void minimizedUnderADialogItIsNotHidden();
    void trayIconBringsBackTheWindowAndItsDialog();
    void f4IsOneShortcut();
    void restoreFromNotificationAreaAppliesLanguageAgain();
    void russianTextsComeFromTheLanguageTable();
    void lettersWorkInAnyLayout();
    void preferencesReachTheWindow();
    void faultsAndRefusedPastesShowTheirHint();
    void preferencesPreviewGroupsAsTheIndicator();
};

void WindowTest::startsInTheBasicView() {
    auto w = MakeWindow();
    QCOMPARE(w->Controls().content->size(), QSize(241, 172));
    QCOMPARE(w->DesignSize(), QSize(248, 218));
    Driver d{*w};
    QCOMPARE(d.indicator(), QString("0"));
    QCOMPARE(w->Controls().pnSSS->text(), QString("="));
    QVERIFY(w->Controls().pnSize->isVisible());
    QVERIFY(w->Controls().miMax->isChecked());
    QVERIFY(!w->Controls().miMin->isChecked());
    // Max and Min are a radio pair, and either item toggles the size.
    QActionGroup* sizes = w->Controls().miMax->actionGroup();
    QVERIFY(sizes && sizes == w->Controls().miMin->actionGroup() && sizes->isExclusive());
    w->Controls().miMin->trigger();
    w->Controls().miMin->trigger();
    QCOMPARE(w->DesignSize(), QSize(248, 218));
    QVERIFY(w->Controls().miMax->isChecked() && !w->Controls().miMin->isChecked());
    QCOMPARE(w->Controls().pnSimple->pos(), QPoint(0, 30));
    QCOMPARE(w->Controls().pnMHist->Panel15->text(), QString("M1="));
    QCOMPARE(w->Controls().pnMHist->text->text(), QString("0"));
    QVERIFY(d.control<TButtonPanel>("pnM1")->IsLowered());
    QVERIFY(!d.control<TButtonPanel>("pnM2")->IsLowered());
    QCOMPARE(w->windowTitle(), QString("Calvorex"));
    // Every keypad key is there, raised.
    for (const KeyRow& row : KeyRows()) {
        if (row.Panel != KeyPanel::Keypad) continue;
        auto* key = d.control<TButtonPanel>(row.Name.data());  // the names are literals
        QVERIFY(!key->IsLowered());
        QCOMPARE(key->cursor().shape(), Qt::PointingHandCursor);
    }
}

// Start-up pays for neither dialog, and nothing wakes the program while it waits.
void WindowTest::startUpBuildsNoDialogAndStartsNoTimer() {
    auto w = MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();
    QVERIFY(w->findChildren<TPreForm*>().isEmpty());
    QVERIFY(w->findChildren<TAbout*>().isEmpty());
    for (const QTimer* t : w->findChildren<QTimer*>()) QVERIFY2(!t->isActive(), qPrintable(t->objectName()));
    TPreForm* first = &w->Preferences();
    QCOMPARE(&w->Preferences(), first);
    QCOMPARE(w->findChildren<TPreForm*>().size(), 1);
    QCOMPARE(&w->AboutBox(), &w->AboutBox());

    // A first run's defaults reach the store together, once the first frame is up.
    auto* store = new MemorySettingsStore();
    TCalculator fresh{std::unique_ptr<SettingsStore>(store)};
    QCOMPARE(store->Commits(), 0);
    QVERIFY(store->ValueExists("RLangName"));  // already there for every reader
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QTRY_COMPARE(store->Commits(), 1);
}

// Earlier versions kept the drawn window in the cache folder: such a file, even a link placed
// at its path, is neither shown nor written through.
void WindowTest::keptFrameOfAnEarlierVersionIsLeftAlone() {
    const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + "/Calvorex";
    QVERIFY(QDir().mkpath(folder));
    QTemporaryDir user;
    const QString notes = user.filePath("notes.txt");
    {
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a user's notes\n");
    }
    const QString kept = folder + "/first-frame";
    QFile::remove(kept);
    QVERIFY(QFile::link(notes, kept));
    {
        auto w = MakeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::qWait(50);
        Driver{*w}.type("2+3=");
        QCOMPARE(Driver{*w}.indicator(), QString("5"));
        w->close();
    }
    QFile f(notes);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("a user's notes\n"));
    QVERIFY(QFileInfo(kept).isSymLink());
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System), QStringList{"first-frame"});
    QFile::remove(kept);
}

void WindowTest::viewSequences_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sizeButton");
    QTest::addColumn<bool>("sizingEnabled");
    QTest::addColumn<QString>("ticked");  // C conversion, S scientific, T statistics, m compact

    using L = QList<int>;
    const int F4 = Qt::Key_F4, F5 = Qt::Key_F5, F6 = Qt::Key_F6, F7 = Qt::Key_F7;
    QTest::newRow("compact") << L{F4} << QSize(248, 75) << true << true << "m";
    QTest::newRow("compact and back") << L{F4, F4} << QSize(248, 218) << true << true << "";
    QTest::newRow("scientific") << L{F6} << QSize(476, 249) << false << false << "S";
    QTest::newRow("F4 in a side view does nothing") << L{F6, F4} << QSize(476, 249) << false << false << "S";
    QTest::newRow("conversion") << L{F5} << QSize(415, 218) << false << false << "C";
    QTest::newRow("F4 in conversion does nothing") << L{F5, F4} << QSize(415, 218) << false << false << "C";
    QTest::newRow("side view opened and closed in conversion") << L{F5, F6, F6} << QSize(415, 218) << false << true << "C";
    QTest::newRow("then F4 folds it") << L{F5, F6, F6, F4} << QSize(415, 75) << false << true << "Cm";
    QTest::newRow("side view from compact") << L{F4, F6} << QSize(476, 249) << false << false << "S";
    QTest::newRow("conversion and side view") << L{F5, F6} << QSize(643, 249) << false << false << "CS";
    QTest::newRow("conversion closed under side view") << L{F5, F6, F5} << QSize(476, 249) << false << false << "S";
    QTest::newRow("all closed") << L{F5, F6, F5, F6} << QSize(248, 218) << true << true << "";
    QTest::newRow("swap") << L{F6, F7} << QSize(476, 249) << false << false << "T";
    QTest::newRow("statistics twice then scientific") << L{F7, F7, F6} << QSize(476, 249) << false << false << "S";
}

void WindowTest::viewSequences() {
    QFETCH(QList<int>, keys);
    QFETCH(QSize, size);
    QFETCH(bool, sizeButton);
    QFETCH(bool, sizingEnabled);
    QFETCH(QString, ticked);
    auto w = MakeWindow();
    Driver d{*w};
    const QPoint start = w->pos();
    for (int k : keys) d.key(static_cast<Qt::Key>(k));
    QCOMPARE(w->DesignSize(), size);
    QCOMPARE(w->Controls().content->size(), size - QSize(7, 46));
    QCOMPARE(w->Controls().pnSize->isVisible(), sizeButton);
    QCOMPARE(w->Controls().miMax->isEnabled(), sizingEnabled);
    QCOMPARE(w->Controls().miMin->isEnabled(), sizingEnabled);
    QCOMPARE(w->Controls().miConvert->isChecked(), ticked.contains('C'));
    QCOMPARE(w->Controls().miScience->isChecked(), ticked.contains('S'));
    QCOMPARE(w->Controls().miStatist->isChecked(), ticked.contains('T'));
    QCOMPARE(w->Controls().miMin->isChecked(), ticked.contains('m'));
    QCOMPARE(w->Controls().miMax->isChecked(), !ticked.contains('m'));
    QCOMPARE(w->SideViewOpen(), ticked.contains('S') || ticked.contains('T'));
    if (ticked.contains('S')) {
        QVERIFY(w->Controls().pnScience->isVisible());
        QVERIFY(!w->Controls().pnStatist->isVisible());
    }
    if (ticked.contains('T')) QVERIFY(w->Controls().pnStatist->isVisible());
    // The conversion panel opens to the left: the keypad stays where it was on the screen.
    // Closing it moves the window back, whatever else is open.
    const int shift = ticked.contains('C') ? -168 : 0;
    QCOMPARE(w->pos().x(), start.x() + shift);
    QCOMPARE(w->pos().y(), start.y());
    // Nothing of the window may be cut off: the window holds its content and the menu bar.
    QVERIFY(w->height() >= w->Controls().content->height() + w->menuBar()->height());
}

void WindowTest::memoryRowFollowsCompactSize() {
    auto w = MakeWindow();
    Driver d{*w};
    d.type("5");
    d.key(Qt::Key_P, Qt::ControlModifier);  // M+
    QCOMPARE(w->Controls().pnMHist->text->text(), QString("5"));
    QCOMPARE(w->DesignSize(), QSize(248, 249));
    d.key(Qt::Key_F4);
    QCOMPARE(w->DesignSize(), QSize(248, 75));
    d.key(Qt::Key_F4);
    QCOMPARE(w->DesignSize(), QSize(248, 249));
    d.key(Qt::Key_C, Qt::ControlModifier);  // MC hides the row in the basic view
    QCOMPARE(w->DesignSize(), QSize(248, 218));
    QCOMPARE(w->Controls().pnMHist->text->text(), QString("0"));

    // A side view keeps its memory row: MC there leaves the window's height alone.
    d.key(Qt::Key_F6);
    QCOMPARE(w->DesignSize(), QSize(476, 249));
    d.type("5");
    d.key(Qt::Key_P, Qt::ControlModifier);  // M+
    d.key(Qt::Key_C, Qt::ControlModifier);  // MC
    QCOMPARE(w->Controls().pnMHist->text->text(), QString("0"));
    QCOMPARE(w->DesignSize(), QSize(476, 249));
}

void WindowTest::minusKeysDrawARealMinus() {
    auto w = MakeWindow();
    Driver d{*w};
    auto* minus = d.control<TButtonPanel>("pnMinus");
    auto* sign = d.control<TButtonPanel>("pnSign");
    // The captions stay as designed; the faces show the minus sign, about as wide as "+".
    QCOMPARE(minus->Caption(), QString("-"));
    QCOMPARE(sign->Caption(), QString("+/-"));
    QCOMPARE(minus->DrawnCaption(), QString(QChar(0x2212)));
    QCOMPARE(sign->DrawnCaption(), QString("+/") + QChar(0x2212));
    const QFontMetrics face(minus->font());
    QVERIFY(face.horizontalAdvance(minus->DrawnCaption()) * 10 >= face.horizontalAdvance("+") * 8);
    QCOMPARE(d.control<TButtonPanel>("pnPlus")->DrawnCaption(), QString("+"));
}

// Every keypad key at its designed place in pnSimple, made row by row as the keypad reads (the
// order of the children is the order a screen reader lists them in).
void WindowTest::keypadKeysKeepTheirDesignedPlaces() {
    auto w = MakeWindow();
    const std::pair<const char*, QRect> designed[] = {
        {"pnC", {1, 0, 47, 28}},        {"pnCE", {48, 0, 47, 28}},     {"pnSign", {102, 0, 34, 28}},
        {"pnDivide", {136, 0, 34, 28}}, {"pnMulty", {170, 0, 34, 28}}, {"pnMinus", {204, 0, 34, 28}},
        {"pnMC", {1, 28, 47, 28}},      {"pnBack", {48, 28, 47, 28}},  {"pn7", {102, 28, 34, 28}},
        {"pn8", {136, 28, 34, 28}},     {"pn9", {170, 28, 34, 28}},    {"pnPlus", {204, 28, 34, 56}},
        {"pnMR", {1, 56, 47, 28}},      {"pnPerCent", {48, 56, 47, 28}}, {"pn4", {102, 56, 34, 28}},
        {"pn5", {136, 56, 34, 28}},     {"pn6", {170, 56, 34, 28}},    {"pnMMinus", {1, 84, 47, 28}},
        {"pnInv", {48, 84, 47, 28}},    {"pn1", {102, 84, 34, 28}},    {"pn2", {136, 84, 34, 28}},
        {"pn3", {170, 84, 34, 28}},     {"pnEq", {204, 84, 34, 56}},   {"pnMPlus", {1, 112, 47, 28}},
        {"pnSqrt", {48, 112, 47, 28}},  {"pn0", {102, 112, 68, 28}},   {"pnComma", {170, 112, 34, 28}},
    };
    const QList<TButtonPanel*> keys =
        w->Controls().pnSimple->findChildren<TButtonPanel*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(keys.size(), qsizetype(std::size(designed)));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QCOMPARE(keys[i]->objectName(), QString(designed[i].first));
        QCOMPARE(keys[i]->geometry(), designed[i].second);
    }
}

void WindowTest::viewChangesKeepTheWindowOnTheDesktop() {
    auto w = MakeWindow();
    Driver d{*w};
    const QRect desk = w->screen()->availableGeometry();
    const auto onDesktop = [&] { return desk.contains(w->frameGeometry()); };

    // Cycles of view changes bring the window back to where it was, every time.
    const QPoint middle = w->pos();
    for (int cycle = 0; cycle < 4; ++cycle) {
        for (Qt::Key k : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F5, Qt::Key_F6}) {
            d.key(k);
            QVERIFY(onDesktop());
        }
        QCOMPARE(w->pos(), middle);
    }

    // Near the left edge the conversion panel and the menu bar open on the desktop, and the
    // window goes back to where it was when the panel closes.
    const QPoint nearLeft = desk.topLeft() + QPoint(40, 60);
    w->move(nearLeft);
    d.key(Qt::Key_F5);
    QCOMPARE(w->frameGeometry().left(), desk.left());
    QVERIFY(onDesktop());
    d.key(Qt::Key_F5);
    QCOMPARE(w->pos(), nearLeft);

    // Near the right edge a side view pushes the window left, and closing it takes that back.
    const QPoint nearRight(desk.right() - w->frameGeometry().width() - 20, desk.top() + 60);
    w->move(nearRight);
    d.key(Qt::Key_F6);
    QCOMPARE(w->frameGeometry().right(), desk.right());
    d.key(Qt::Key_F6);
    QCOMPARE(w->pos(), nearRight);

    // The memory row grows the window at the bottom edge.
    const QPoint nearBottom(desk.left() + 100, desk.bottom() - w->frameGeometry().height() - 10);
    w->move(nearBottom);
    d.type("5");
    d.key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w->DesignSize().height(), 249);
    QVERIFY(onDesktop());
    d.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(w->pos(), nearBottom);
}

void WindowTest::keyboardAndKeypadAgree_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<QString>("shown");
    QTest::newRow("sum") << "12+3=" << QStringList{"pn1", "pn2", "pnPlus", "pn3", "pnEq"} << "15";
    QTest::newRow("product") << "6*7=" << QStringList{"pn6", "pnMulty", "pn7", "pnEq"} << "42";
    QTest::newRow("division") << "9/4=" << QStringList{"pn9", "pnDivide", "pn4", "pnEq"} << "2.25";
    QTest::newRow("separator") << "1,5-0.25=" << QStringList{"pn1", "pnComma", "pn5", "pnMinus", "pn0", "pnComma", "pn2", "pn5", "pnEq"} << "1.25";
    QTest::newRow("reciprocal lower case") << "4r" << QStringList{"pn4", "pnInv"} << "0.25";
    QTest::newRow("reciprocal capital") << "4R" << QStringList{"pn4", "pnInv"} << "0.25";
    QTest::newRow("sign") << "7s" << QStringList{"pn7", "pnSign"} << "-7";
    QTest::newRow("root") << "9@" << QStringList{"pn9", "pnSqrt"} << "3";
    QTest::newRow("percent") << "50+10%" << QStringList{"pn5", "pn0", "pnPlus", "pn1", "pn0", "pnPerCent"} << "55";
    QTest::newRow("other characters ignored") << "2x#q" << QStringList{"pn2"} << "2";
}

void WindowTest::keyboardAndKeypadAgree() {
    QFETCH(QString, typed);
    QFETCH(QStringList, clicked);
    QFETCH(QString, shown);
    auto typedWindow = MakeWindow();
    Driver t{*typedWindow};
    t.type(typed);
    QCOMPARE(t.indicator(), shown);
    auto clickedWindow = MakeWindow();
    Driver c{*clickedWindow};
    for (const QString& name : clicked) c.click(name.toLatin1().constData());
    QCOMPARE(c.indicator(), shown);
}

void WindowTest::keyStaysLoweredUntilKeyUp() {
    auto w = MakeWindow();
    Driver d{*w};
    auto* pn5 = d.control<TButtonPanel>("pn5");
    QTest::keyPress(d.focus(), '5');
    QVERIFY(pn5->IsLowered());
    QCOMPARE(d.indicator(), QString("5"));
    // Auto-repeat repeats the digit and the key stays down.
    QTest::keyRelease(d.focus(), '5', Qt::NoModifier);
    QVERIFY(!pn5->IsLowered());
    QTest::keyPress(d.focus(), '5');
    QTest::keyPress(d.focus(), '5');
    QVERIFY(pn5->IsLowered());
    QCOMPARE(d.indicator(), QString("555"));
    QTest::keyRelease(d.focus(), Qt::Key_A);  // any key's release raises them all
    QVERIFY(!pn5->IsLowered());

    // Enter, Esc, Delete and Backspace act on key down and lower their own keys.
    d.type("12");
    QTest::keyPress(d.focus(), Qt::Key_Backspace);
    QVERIFY(d.control<TButtonPanel>("pnBack")->IsLowered());
    QCOMPARE(d.indicator(), QString("5551"));
    QTest::keyRelease(d.focus(), Qt::Key_Backspace);
    d.key(Qt::Key_Escape);
    QCOMPARE(d.indicator(), QString("0"));
}

void WindowTest::mouseActsOnPressAnyButton() {
    auto w = MakeWindow();
    Driver d{*w};
    auto* pn8 = d.control<TButtonPanel>("pn8");
    QTest::mousePress(pn8, Qt::RightButton);
    QCOMPARE(d.indicator(), QString("8"));  // before the release
    QVERIFY(pn8->IsLowered());
    QTest::mouseRelease(pn8, Qt::RightButton);
    QVERIFY(!pn8->IsLowered());

    // Ctrl+R recalls the memory; Ctrl+Shift+R is 1/x.
    d.key(Qt::Key_P, Qt::ControlModifier);
    d.type("2");
    d.key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(d.indicator(), QString("0.5"));
    d.key(Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(d.indicator(), QString("8"));
}

void WindowTest::errorHintStaysUntilNextPress() {
    auto w = MakeWindow();
    Driver d{*w};
    d.click("pn0");
    auto* inv = d.control<TButtonPanel>("pnInv");
    QTest::mousePress(inv, Qt::LeftButton);
    TErrorHintWindow* hint = w->Controls().ErrorHint;
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->Text(), QString("It is impossible to divide into a zero!"));
    // Under the indicator, 6 pixels in from its left edge.
    QCOMPARE(hint->pos(), w->Controls().pnOut->mapToGlobal(QPoint(6, w->Controls().pnOut->height() + 1)));
    // The measured text, 6 and 4 pixels more, both corners inside the window.
    const QRect text = QFontMetrics(hint->font()).boundingRect(QRect(0, 0, 298, 0), Qt::TextWordWrap, hint->Text());
    QCOMPARE(hint->size(), text.size() + QSize(7, 5));
    QVERIFY(!w->isActiveWindow() || QApplication::activeWindow() == w.get());
    QTest::mouseRelease(inv, Qt::LeftButton);
    QTest::mouseMove(w->Controls().pnOut, QPoint(20, 5));
    QVERIFY(hint->isVisible());
    QTest::keyRelease(d.focus(), Qt::Key_A);
    QVERIFY(hint->isVisible());
    d.type("3");
    QVERIFY(!hint->isVisible());
    QCOMPARE(d.indicator(), QString("3"));

    // A right-button press through the window raises the same hint, and the context-menu
    // request the platform sends with it does not take it away.
    d.clicks({"pnC", "pn0"});
    QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, inv->mapTo(w.get(), inv->rect().center()));
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->Text(), QString("It is impossible to divide into a zero!"));
}

void WindowTest::errorHintFromTypedCharacterSurvivesItsRelease() {
    auto w = MakeWindow();
    Driver d{*w};
    d.type("1/0");
    QTest::keyPress(d.focus(), '=');
    QVERIFY(w->Controls().ErrorHint->isVisible());
    QTest::keyRelease(d.focus(), '=');
    QVERIFY(w->Controls().ErrorHint->isVisible());
    d.click("pn1");
    QVERIFY(!w->Controls().ErrorHint->isVisible());
}

void WindowTest::longHintWrapsAndStaysOnDesktop() {
    auto w = MakeWindow();
    TErrorHintWindow hint;
    const QString shortText = "short";
    ShowErrorHint(hint, w->Controls().pnOut, shortText);
    const int oneLine = hint.height();
    const QString longText = QString("word ").repeated(40);
    ShowErrorHint(hint, w->Controls().pnOut, longText);
    QVERIFY(hint.height() > oneLine * 2);
    QVERIFY(hint.width() <= 298 + 7);
    // Near the right edge of the desktop the hint is moved back onto it.
    const QRect desk = w->screen()->availableGeometry();
    w->move(desk.right() - 20, w->y());
    ShowErrorHint(hint, w->Controls().pnOut, longText);
    QVERIFY(hint.geometry().right() <= desk.right());
    QVERIFY_THROWS_EXCEPTION(EHintError, ShowErrorHint(hint, nullptr, shortText));
}

void WindowTest::statisticsListGetsTypedCharactersToo() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F7);
    auto* list = d.control<QPlainTextEdit>("mmStat");
    QTest::mouseClick(list->viewport(), Qt::LeftButton);  // the user puts the focus there
    d.type("5");
    QCOMPARE(list->toPlainText(), QString("5"));
    QCOMPARE(d.indicator(), QString("5"));
    d.key(Qt::Key_Return);
    d.type("7");
    QCOMPARE(list->toPlainText(), QString("5\n7"));
    d.click("bpStatSumma");
    QCOMPARE(d.indicator(), QString("12"));
    d.click("bpStatCount");
    QCOMPARE(d.indicator(), QString("2"));
    // Enter appends the indicator's value as a line.
    d.click("bpStatEnter");
    QCOMPARE(list->toPlainText(), QString("5\n7\n2\n"));
    // C empties the list.
    d.click("pnC");
    QCOMPARE(list->toPlainText(), QString());
}

// The engine keeps the list beside the control and hears of each edit: after every edit the
// user can make there, its lines are the control's text.
void WindowTest::statisticsListFollowsEveryEdit() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F7);
    auto* list = d.control<QPlainTextEdit>("mmStat");
    QTextDocument* doc = list->document();
    const StatList& engine = w->Calc().StatLines;
    auto inStep = [&]() -> QString {
        const QString text = list->toPlainText();
        if (QString::fromStdString(engine.Text()) != text) return "engine " + QString::fromStdString(engine.Text()) + " | list " + text;
        if (engine.ParagraphCount() != static_cast<std::size_t>(doc->blockCount())) return "paragraphs differ";
        if (engine.Entries() != StatLinesFromText(text.toStdString())) return "entries differ";
        return {};
    };
#define IN_STEP() QVERIFY2(inStep().isEmpty(), qPrintable(inStep()))
    auto cursorAt = [&](int block, int column, int selectBlocks = 0) {
        QTextCursor c(doc->findBlockByNumber(block));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        if (selectBlocks) c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, selectBlocks);
        list->setTextCursor(c);
    };
    for (int i = 1; i <= 20; ++i) {
        d.type(QString::number(i));
        d.click("bpStatEnter");
        IN_STEP();
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    cursorAt(10, 1);
    d.type("5");  // 11 becomes 151
    IN_STEP();
    d.key(Qt::Key_Return);  // and then two lines, 15 and 1
    IN_STEP();
    d.key(Qt::Key_Backspace);  // and one again
    IN_STEP();
    cursorAt(3, 0, 3);
    d.key(Qt::Key_Delete);  // three lines gone
    IN_STEP();
    QStringList many;
    for (int i = 0; i < 1000; ++i) many << QString::number(i * 0.25);
    QGuiApplication::clipboard()->setText(many.join('\n') + '\n');
    cursorAt(5, 0);
    d.key(Qt::Key_V, Qt::ControlModifier);
    IN_STEP();
    QCOMPARE(engine.Count(), 1017u);
    d.click("bpStatSumma");
    QCOMPARE(w->Calc().Reg.CurValue, *SummaX(engine.Entries(), '.'));
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    // The window's one undo, also with the list focused: the sum first, then the paste.
    const long double sum = w->Calc().Reg.CurValue;
    d.key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w->Calc().Reg.CurValue != sum);
    QCOMPARE(engine.Count(), 1017u);
    d.key(Qt::Key_Z, Qt::ControlModifier);  // the paste undone
    IN_STEP();
    QCOMPARE(engine.Count(), 17u);
    d.key(Qt::Key_Z, Qt::ControlModifier);  // three lines back
    IN_STEP();
    QCOMPARE(engine.Count(), 20u);
    d.key(Qt::Key_Y, Qt::ControlModifier);
    d.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    IN_STEP();
    QCOMPARE(engine.Count(), 1017u);
    cursorAt(2, 1);
    d.key(Qt::Key_Return, Qt::ShiftModifier);  // a soft break: two entries, one paragraph
    IN_STEP();
    QCOMPARE(engine.Count(), 1018u);
    d.click("bpStatEnter");
    IN_STEP();
    QVERIFY(!doc->isUndoAvailable());  // the control keeps no undo of its own: the window's is the one
    w->ApplyFontSize(20);  // the preferences relay the list out
    IN_STEP();

    // Edits at random places, undone and redone, with the engine's own Enter and C among them.
    std::mt19937 rng(7);
    const QString pieces[] = {"7", "\n", "2.5\n-3\n", "x", QString(QChar::LineSeparator), QString(QChar::Nbsp) + "4",
                              "\n\n", "1E3"};
    for (int step = 0; step < 300; ++step) {
        const int kind = static_cast<int>(rng() % 12);
        const int blocks = doc->blockCount();
        QTextCursor c(doc->findBlockByNumber(static_cast<int>(rng() % static_cast<unsigned>(blocks))));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, static_cast<int>(rng() % 3));
        if (kind < 5) {
            c.insertText(pieces[rng() % std::size(pieces)]);
        } else if (kind < 8) {
            c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, static_cast<int>(rng() % 12));
            c.removeSelectedText();
        } else if (kind == 8) {
            w->Controls().miUndo->trigger();
        } else if (kind == 9) {
            w->Controls().miRedo->trigger();
        } else if (kind == 10) {
            d.click("bpStatEnter");
        } else if (step % 7 == 0) {
            d.click("pnC");
        }
        QVERIFY2(inStep().isEmpty(), qPrintable(QString::number(step) + ": " + inStep()));
    }
#undef IN_STEP
}

void WindowTest::menuShortcutsComeBeforeTheFocusedList() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F7);
    auto* list = d.control<QPlainTextEdit>("mmStat");
    QTest::mouseClick(list->viewport(), Qt::LeftButton);  // the user puts the focus there
    d.type("42");
    QGuiApplication::clipboard()->setText("old");
    d.key(Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("42"));
    d.key(Qt::Key_Escape);
    QGuiApplication::clipboard()->setText("3.5");
    d.key(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(d.indicator(), QString("3.5"));
    QCOMPARE(list->toPlainText(), QString());
    // The view keys too, with the list still focused.
    d.key(Qt::Key_F7);
    QVERIFY(!w->Controls().miStatist->isChecked());
}

void WindowTest::scientificKeysUseTheSelectedUnit() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F6);
    d.click("rbDegr");
    d.type("30");
    d.click("bpSin");
    QCOMPARE(d.indicator(), QString("0.5"));
    // A key of the panel acts on the completed click, not on the press.
    d.type("2");
    auto* x2 = d.control<TButtonPanel>("bpX2");
    QTest::mousePress(x2, Qt::LeftButton);
    QCOMPARE(d.indicator(), QString("2"));
    QTest::mouseRelease(x2, Qt::LeftButton);
    QCOMPARE(d.indicator(), QString("4"));
    // A click is the left button's; another button only sinks the key while held.
    QTest::mousePress(x2, Qt::RightButton);
    QVERIFY(x2->IsLowered());
    QTest::mouseRelease(x2, Qt::RightButton);
    QVERIFY(!x2->IsLowered());
    QTest::mouseClick(d.control("pnM2"), Qt::MiddleButton);
    QCOMPARE(d.indicator(), QString("4"));
    QCOMPARE(w->Controls().pnMHist->Panel15->text(), QString("M1="));
    d.type("1.5");
    d.click("bpArcsin");
    QVERIFY(w->Controls().ErrorHint->isVisible());
    QCOMPARE(w->Controls().ErrorHint->Text(), QString("The value of variable must be <= 1 !"));
    QCOMPARE(d.indicator(), QString("1.5"));
    // A hint raised on a click's release still goes at the next press.
    d.click("pn2");
    QVERIFY(!w->Controls().ErrorHint->isVisible());
    QCOMPARE(d.indicator(), QString("1.52"));
}

void WindowTest::conversionArrowsAndListWidth() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F5);
    auto* vibor = d.control<QComboBox>("cbVibor");
    QCOMPARE(vibor->count(), 14);
    QCOMPARE(vibor->currentText(), QString("LENGTH"));
    w->Controls().cb1->setCurrentIndex(4);
    emit w->Controls().cb1->activated(4);  // Kilometer
    d.type("1500");
    d.click("RxSpeedButton7");
    QCOMPARE(d.indicator(), QString("1.5"));
    d.click("RxSpeedButton8");
    QCOMPARE(d.indicator(), QString("1500"));

    w->Controls().cb1->showPopup();
    QCOMPARE(w->Controls().cb1->width(), 280);
    w->Controls().cb1->hidePopup();
    QCOMPARE(w->Controls().cb1->width(), 155);
    // Closed by a click elsewhere, the popup only hides: the list narrows all the same.
    w->Controls().cb2->showPopup();
    QCOMPARE(w->Controls().cb2->width(), 280);
    w->Controls().cb2->view()->window()->hide();
    QCOMPARE(w->Controls().cb2->width(), 155);

    // Temperatures below their limit are refused with the unit's message.
    vibor->setCurrentIndex(4);
    emit vibor->activated(4);
    d.type("300s");
    QCOMPARE(d.indicator(), QString("-300"));
    d.click("RxSpeedButton8");
    QCOMPARE(d.indicator(), QString("-300"));
    QVERIFY(w->Controls().ErrorHint->isVisible());
    QVERIFY(w->Controls().ErrorHint->Text().contains("-273.15"));

    // The categories after the first ten: their units fill the lists, the panel keeps its size.
    const QSize panel = w->Controls().pnConvert->size(), list = w->Controls().cb1->size();
    vibor->setCurrentIndex(13);
    emit vibor->activated(13);
    QCOMPARE(w->Controls().cb1->count(), 8);
    QCOMPARE(w->Controls().cb2->itemText(1), QString("Radian"));
    w->Controls().cb2->setCurrentIndex(1);
    emit w->Controls().cb2->activated(1);
    d.type("180");
    d.click("RxSpeedButton8");
    QCOMPARE(d.indicator(), QString("3.14159265358979"));
    vibor->setCurrentIndex(10);
    emit vibor->activated(10);
    QCOMPARE(w->Controls().cb1->itemText(5), QString("Kilowatt-hour"));
    QCOMPARE(w->Controls().pnConvert->size(), panel);
    QCOMPARE(w->Controls().cb1->size(), list);
}

void WindowTest::overflowBecomesAHintNotACrash() {
    auto w = MakeWindow();
    Driver d{*w};
    QGuiApplication::clipboard()->setText("1e4932");
    d.key(Qt::Key_Insert, Qt::ShiftModifier);
    d.key(Qt::Key_P, Qt::ControlModifier);
    d.key(Qt::Key_P, Qt::ControlModifier);  // the cell sum overflows
    QVERIFY(w->Controls().ErrorHint->isVisible());
    QCOMPARE(w->Controls().ErrorHint->Text(), QString("Floating point overflow"));
    QVERIFY(w->isVisible());
}

void WindowTest::minimizeWithoutNotificationAreaKeepsWindow() {
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    auto w = MakeWindow(/*minToTray=*/true);
    QVERIFY(w->Set().MinToTray);
    w->showMinimized();
    QTest::qWait(50);
    QVERIFY(!w->isHidden());
    // Without a notification area the double-click can never come; restoring is ordinary.
    w->showNormal();
    QVERIFY(w->isVisible());
}

void WindowTest::windowComesBackWhenTheNotificationAreaGoes() {
    // A desktop with a notification area that goes away (its panel quits) while the window hides in it.
    bool area = true;
    auto store = std::make_unique<MemorySettingsStore>();
    store->Put("RMinToTray", 1);
    store->Put("RLangName", std::string("English"));
    TCalculator w(std::move(store));
    w.Tray().TrayAvailable = [&] { return area; };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.Controls().RxTrayIcon1 && w.Controls().RxTrayIcon1->isVisible());
    w.showMinimized();
    QTRY_VERIFY(w.isHidden());
    QTest::qWait(1200);
    QVERIFY(w.isHidden());  // still in the area while it is there
    area = false;
    QTRY_VERIFY_WITH_TIMEOUT(w.isVisible(), 3000);
    QVERIFY(!w.isMinimized());
    // Minimizing now is an ordinary minimize.
    w.showMinimized();
    QTest::qWait(50);
    QVERIFY(!w.isHidden());
}

void WindowTest::minimizedUnderADialogItIsNotHidden() {
    // A modal dialog blocks the notification-area icon's double-click as it blocks the window:
    // hidden there, the window could not come back while the dialog waits, hidden with it.
    auto store = std::make_unique<MemorySettingsStore>();
    store->Put("RMinToTray", 1);
    store->Put("RLangName", std::string("English"));
    TCalculator w(std::move(store));
    w.Tray().TrayAvailable = [] { return true; };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.Controls().RxTrayIcon1 && w.Controls().RxTrayIcon1->isVisible());
    for (QAction* open : {w.Controls().miPrefer, w.Controls().miAbout}) {
        bool sawDialog = false, hiddenUnderIt = true;
        QTimer::singleShot(0, &w, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            sawDialog = dialog != nullptr;
            w.showMinimized();
            QTest::qWait(50);
            hiddenUnderIt = w.isHidden();
            if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
        });
        open->trigger();
        QVERIFY(sawDialog);
        QVERIFY(!hiddenUnderIt);
        w.showNormal();
        QTRY_VERIFY(!w.isMinimized());
    }
    // Without a dialog it goes to the notification area as before.
    w.showMinimized();
    QTRY_VERIFY(w.isHidden());
}

// F4 is Max's and Min's key: pressed in the window or in the open View menu it toggles the size
// once, and Qt finds no two actions for it.
void WindowTest::f4IsOneShortcut() {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (m.contains("Ambiguous")) warnings << m;
    });
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F4);
    QVERIFY(w->Controls().miMin->isChecked());
    QMenu* view = w->Controls().miView->menu();
    view->popup(w->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QTest::keyClick(view, Qt::Key_F4);
    QTRY_VERIFY(!view->isVisible());
    QVERIFY(w->Controls().miMax->isChecked());
    d.key(Qt::Key_F4);
    QVERIFY(w->Controls().miMin->isChecked());
    qInstallMessageHandler(previous);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('|')));
}

// Minimized under the preferences or the About box, the window and the dialog come back with
// the icon's double-click: the dialog blocks the window alone, not the icon's own window.
void WindowTest::trayIconBringsBackTheWindowAndItsDialog() {
    auto store = std::make_unique<MemorySettingsStore>();
    store->Put("RMinToTray", 1);
    store->Put("RLangName", std::string("English"));
    TCalculator w(std::move(store));
    w.Tray().TrayAvailable = [] { return true; };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.Controls().RxTrayIcon1);
    QWidget standIn;  // a window of the application beside the main one, as the icon's is
    standIn.resize(40, 40);
    standIn.show();
    QVERIFY(QTest::qWaitForWindowExposed(&standIn));
    for (QAction* open : {w.Controls().miPrefer, w.Controls().miAbout}) {
        bool back = false, dialogBack = false, standInFree = false;
        QTimer::singleShot(0, &w, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            standInFree = !QGuiApplicationPrivate::instance()->isWindowBlocked(standIn.windowHandle());
            w.showMinimized();
            QTest::qWait(50);
            w.Tray().RxTrayIcon1DblClick();
            QTest::qWait(50);
            back = w.isVisible() && !w.isMinimized();
            dialogBack = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
            dialog->reject();
        });
        open->trigger();
        QVERIFY(standInFree);
        QVERIFY(back);
        QVERIFY(dialogBack);
    }
}

void WindowTest::restoreFromNotificationAreaAppliesLanguageAgain() {
    for (const bool minToTray : {true, false}) {
        auto w = MakeWindow(minToTray);
        Driver d{*w};
        d.key(Qt::Key_F5);
        auto* vibor = d.control<QComboBox>("cbVibor");
        vibor->setCurrentIndex(4);
        emit vibor->activated(4);
        w->Controls().cb1->setCurrentIndex(2);
        emit w->Controls().cb1->activated(2);
        w->hide();  // what minimizing to the notification area does
        w->Tray().RxTrayIcon1DblClick();
        QCOMPARE(w->isVisible(), minToTray);
        if (!minToTray) continue;
        QVERIFY(!w->isMinimized());
        // Showing again applies the language, which selects the first category.
        QCOMPARE(vibor->currentIndex(), 0);
        QCOMPARE(w->Controls().cb1->currentIndex(), 0);
        QCOMPARE(w->Controls().cb1->currentText(), QString("Meter"));
    }
}

void WindowTest::russianTextsComeFromTheLanguageTable() {
    auto w = MakeWindow(false, "Russian", /*lazyPanels=*/true);
    Driver d{*w};
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Кальворекс (KX)"));
    QCOMPARE(w->Controls().miView->text(), QString::fromUtf8("&Вид"));
    QCOMPARE(w->Controls().miMax->text(), QString("Max"));
    d.key(Qt::Key_F5);
    QCOMPARE(d.control<QComboBox>("cbVibor")->itemText(0), QString::fromUtf8("ДЛИНА"));
    QCOMPARE(w->Controls().cb1->itemText(0), QString::fromUtf8("Метр"));
    QCOMPARE(w->Controls().cb1->toolTip(), QString::fromUtf8("Список физических величин (Ctrl+Shift+PgUp)"));
    QCOMPARE(w->Controls().cb2->toolTip(), QString::fromUtf8("Список физических величин (Ctrl+Shift+PgDown)"));
    d.key(Qt::Key_F5);
    QCOMPARE(w->Controls().pnOut->toolTip(), QString::fromUtf8("Цифровой дисплей"));
    QCOMPARE(d.control("pnC")->toolTip(), QString("   Esc "));
    d.key(Qt::Key_F6);  // panels built later still get their language's hints
    QCOMPARE(d.control("bpSin")->toolTip(), QString::fromUtf8("  Синус (Alt+S)"));
    d.type("1/0=");
    QCOMPARE(w->Controls().ErrorHint->Text(), QString::fromUtf8("Нельзя делить на ноль!"));
}

void WindowTest::lettersWorkInAnyLayout() {
    auto w = MakeWindow();
    Driver d{*w};
    d.type("7");
    d.key(Qt::Key_P, Qt::ControlModifier);
    d.key(Qt::Key_Escape);
    // Ctrl and the key that carries R, with a Cyrillic layout: the key code (X11) or the virtual
    // key (Windows) still says R.
    QKeyEvent press(QEvent::KeyPress, 0x041A, Qt::ControlModifier, 27, 'R', 0, QString());
    QApplication::sendEvent(d.focus(), &press);
    QCOMPARE(d.indicator(), QString("7"));
    // The sign key types a Cyrillic letter there and does nothing.
    QKeyEvent typed(QEvent::KeyPress, 0x042B, Qt::NoModifier, 39, 'S', 0, QString::fromUtf8("ы"));
    QApplication::sendEvent(d.focus(), &typed);
    QCOMPARE(d.indicator(), QString("7"));
}

void WindowTest::preferencesReachTheWindow() {
    auto w = MakeWindow();
    Driver d{*w};
    d.type("1234567");
    QCOMPARE(d.indicator(), QString("1234567"));
    bool opened = false;
    // F2 opens the dialog modally; grouping switched on there reformats the indicator at OK.
    QTimer::singleShot(0, w.get(), [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        opened = dialog && dialog->findChild<QCheckBox*>("ckbThou");
        if (!opened) {
            if (dialog) dialog->reject();
            return;
        }
        dialog->findChild<QCheckBox*>("ckbThou")->click();
        dialog->findChild<QPushButton*>("bbOk")->click();
    });
    d.key(Qt::Key_F2);
    QVERIFY(opened);
    QVERIFY(w->Set().ThouSepOn);
    QCOMPARE(d.indicator(), QString::fromStdString("1" + w->Calc().Format.GroupSep + "234" + w->Calc().Format.GroupSep + "567"));
}

// A key abandoned by its fault guard, a statistics key over a line that is no number and a
// refused paste each leave the indicator as it was and say why; the bad line is selected.
void WindowTest::faultsAndRefusedPastesShowTheirHint() {
    auto w = MakeWindow();
    Driver d{*w};
    TErrorHintWindow* hint = w->Controls().ErrorHint;
    d.key(Qt::Key_F6);
    d.click("rbDegr");
    d.type("90");
    d.click("bpTg");
    QCOMPARE(d.indicator(), QString("90"));
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->Text(), QString("The function is not defined for this number!"));
    d.click("pnC");
    QVERIFY(!hint->isVisible());
    d.click("bpLn");
    QCOMPARE(d.indicator(), QString("0"));
    QCOMPARE(hint->Text(), QString("The function is not defined for this number!"));
    QVERIFY(hint->isVisible());

    d.type("7");
    QApplication::clipboard()->setText("twelve");
    w->Controls().miPaste->trigger();
    QCOMPARE(d.indicator(), QString("7"));
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->Text(), QString("The clipboard holds no number!"));
    QApplication::clipboard()->setText("1,234.50");
    w->Controls().miPaste->trigger();
    QCOMPARE(d.indicator(), QString("1234.50"));

    d.key(Qt::Key_F7);
    auto* list = d.control<QPlainTextEdit>("mmStat");
    list->setPlainText("1,000\n3\nabc\n4");
    d.click("pnC");
    list->setPlainText("1,000\n3\nabc\n4");
    d.click("bpStatSumma");
    QCOMPARE(d.indicator(), QString("0"));
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->Text(), QString("Line 3 of the list is not a number!"));
    QCOMPARE(list->textCursor().selectedText(), QString("abc"));
    list->setPlainText("1,000\n3\n4");
    d.click("bpStatSumma");
    QCOMPARE(d.indicator(), QString("1007"));
}

// The preview groups with the separators the indicator uses, and shows what it will show.
void WindowTest::preferencesPreviewGroupsAsTheIndicator() {
    const std::pair<char, const char*> formats[] = {{'.', ","}, {',', " "}, {',', "\u202F"}, {'.', "'"}};
    for (const auto& [sep, group] : formats) {
        auto w = MakeWindow();
        Driver d{*w};
        w->Calc().Format.Sep = sep;
        w->Calc().Format.GroupSep = group;
        TPreForm& p = w->Preferences();
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QCOMPARE(p.pnOutPref->text(), QString("123456789") + sep + "0123");
        QTest::mouseClick(p.ckbThou, Qt::LeftButton);
        const QString preview = p.pnOutPref->text();
        QVERIFY2(preview.contains(QString::fromUtf8(group)), qPrintable(preview));
        QTest::mouseClick(p.bbOk, Qt::LeftButton);
        w->activateWindow();
        d.type(QString("123456789") + sep + "0123");
        QCOMPARE(d.indicator(), preview);
    }
}

CALVOREX_UI_TEST_MAIN(WindowTest)
#include "test_window.moc"
