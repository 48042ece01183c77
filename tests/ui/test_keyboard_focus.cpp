// SPDX-License-Identifier: GPL-3.0-or-later
// Where the keyboard goes: every key reaches the calculator whatever has the focus, hidden or
// clipped controls never keep the focus, conversion lists give it back, and the text controls
// survive whatever the clipboard holds.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "Unit2.h"
#include "Unit3.h"
#include "ui_test_main.h"
#include "window_driver.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

// Every control of a window that takes pasted text, read-only ones too.
QList<QWidget*> TextControls(QWidget* root) {
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            out << w;
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
            out << w;
    }
    return out;
}

// Ctrl+V, Shift+Insert and the context menu's paste, all with the clipboard holding a mime object
// without a single format, as X11 gives once the program that copied has quit.
void PasteNothingInto(QWidget* control) {
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    control->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    QTest::keyClick(control, Qt::Key_Insert, Qt::ShiftModifier);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QVERIFY(!plain->canPaste());
        plain->paste();
    }
    if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QVERIFY(!rich->canPaste());
        rich->paste();
    }
}

// Sends keys as the platform does: to the window, which gives them to whatever Qt holds as its
// focus (QTest's widget overloads would choose the receiver themselves).
void PlatformKeys(TCalculator& w, const QString& text) {
    for (QChar c : text) QTest::keyClick(w.windowHandle(), c.toLatin1());
}
void PlatformKey(TCalculator& w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(w.windowHandle(), k, mods);
}

// Opens a list's popup and picks a row with the mouse, as a user does.
void PickWithMouse(QComboBox* list, int row) {
    QTest::mouseClick(list, Qt::LeftButton);  // takes the focus and opens the popup
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QRect item = view->visualRect(view->model()->index(row, 0));
    // A release too soon after the opening press is taken as the end of that press.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QTest::mouseMove(view->viewport(), item.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!view->isVisible());
}

// Another window takes the activation and gives it back, as the About box, a dialog or another
// program does.
void Reactivate(TCalculator& w) {
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(other.isActiveWindow());
    other.hide();
    QApplication::setActiveWindow(&w);
    QTRY_VERIFY(w.isActiveWindow());
}

// Whatever Qt gives the next key to.
QWidget* KeyReceiver(TCalculator& w) {
    QObject* o = w.windowHandle()->focusObject();
    return qobject_cast<QWidget*>(o);
}

// The receiver is the window itself or a control the user can see inside it.
bool KeysGoToTheWindow(TCalculator& w) { return KeyReceiver(w) == &w; }

}  // namespace

class KeyboardFocusTest : public QObject {
    Q_OBJECT

private slots:
    void pastingAnEmptyMimeObjectIsRefusedEverywhere();
    void keysWorkAfterAConversionListWasUsed_data();
    void keysWorkAfterAConversionListWasUsed();
    void everyControlsKeysArePreviewed();
    void closedViewsLeaveNoFocusBehind_data();
    void closedViewsLeaveNoFocusBehind();
    void viewKeysWhileTheMenuBarHasTheFocus();
    void aChoiceGivesTheFocusBack();
    void activationPicksNoControl();
    void wheelTurnsOnlyAFocusedList();
    void statisticsListTakesTypingOnlyWhenChosen();
    void menuShortcutsWorkInAnInactiveWindow();
};

void KeyboardFocusTest::pastingAnEmptyMimeObjectIsRefusedEverywhere() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F7);
    d.key(Qt::Key_F5);
    QList<QWidget*> controls = TextControls(w.get());
    QVERIFY(controls.contains(d.control("mmStat")));
    for (QWidget* c : controls) PasteNothingInto(c);
    QCOMPARE(d.control<QPlainTextEdit>("mmStat")->toPlainText(), QString());

    // The tape window's text, read-only as it is.
    d.key(Qt::Key_F8);
    QVERIFY(w->Tape().Box());
    for (QWidget* c : TextControls(w->Tape().Box())) PasteNothingInto(c);

    // The dialogs' controls too, while they are open.
    for (QDialog* dialog : {static_cast<QDialog*>(&w->Preferences()), static_cast<QDialog*>(&w->AboutBox())}) {
        dialog->show();
        for (QWidget* c : TextControls(dialog)) PasteNothingInto(c);
        dialog->reject();
    }
    QCOMPARE(d.indicator(), QString("0"));
    QVERIFY(w->isVisible());
}

void KeyboardFocusTest::keysWorkAfterAConversionListWasUsed_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("unit list") << "cb1";
    QTest::newRow("other unit list") << "cb2";
    QTest::newRow("category list") << "cbVibor";
}

void KeyboardFocusTest::keysWorkAfterAConversionListWasUsed() {
    QFETCH(QString, list);
    auto w = MakeWindow();
    Driver d{*w};
    PlatformKey(*w, Qt::Key_F5);
    PickWithMouse(d.control<QComboBox>(list.toLatin1().constData()), 2);
    // The view closes while another window is active (from the tray, a menu click, a script).
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(!w->isActiveWindow());
    w->Controls().miConvert->trigger();
    other.hide();
    QApplication::setActiveWindow(w.get());
    QTRY_VERIFY(w->isActiveWindow());
    PlatformKeys(*w, "12+3=");
    QCOMPARE(d.indicator(), QString("15"));
    PlatformKeys(*w, "45");
    PlatformKey(*w, Qt::Key_Backspace);
    QCOMPARE(d.indicator(), QString("4"));
    // Once more with the view open.
    PlatformKey(*w, Qt::Key_F5);
    PickWithMouse(d.control<QComboBox>(list.toLatin1().constData()), 1);
    Reactivate(*w);
    PlatformKey(*w, Qt::Key_Escape);
    PlatformKeys(*w, "7*6=");
    QCOMPARE(d.indicator(), QString("42"));
}

void KeyboardFocusTest::everyControlsKeysArePreviewed() {
    auto w = MakeWindow();
    Driver d{*w};
    PlatformKey(*w, Qt::Key_F5);
    PlatformKey(*w, Qt::Key_F6);
    PlatformKey(*w, Qt::Key_F6);
    PlatformKey(*w, Qt::Key_F5);
    // Hidden, clipped, focusable or not: a key Qt gives to any of them is the calculator's.
    QString typed;
    for (const char* name : {"cb1", "cbVibor", "mmStat", "rbDegr", "pnOut", "pn5", "Calculator"}) {
        QWidget* control = QString(name) == "Calculator" ? w.get() : d.control(name);
        QTest::keyClick(control, '7');
        typed += '7';
        QCOMPARE(d.indicator(), typed);
    }
    QTest::keyClick(w->Controls().cb1, Qt::Key_Backspace);
    QTest::keyClick(d.control("rbDegr"), 's');
    QCOMPARE(d.indicator(), "-" + typed.chopped(1));
}

void KeyboardFocusTest::closedViewsLeaveNoFocusBehind_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<QList<int>>("close");
    using L = QList<int>;
    const int F4 = Qt::Key_F4, F5 = Qt::Key_F5, F6 = Qt::Key_F6, F7 = Qt::Key_F7;
    QTest::newRow("statistics list, statistics closed") << "mmStat" << L{F7} << L{F7};
    QTest::newRow("statistics list, swapped for scientific") << "mmStat" << L{F7} << L{F6};
    QTest::newRow("angle button, scientific closed") << "rbDegr" << L{F6} << L{F6};
    QTest::newRow("unit list, conversion closed") << "cb1" << L{F5} << L{F5};
    QTest::newRow("unit list, conversion closed beside statistics") << "cb2" << L{F7, F5} << L{F5};
    QTest::newRow("unit list, folded to compact") << "cb1" << L{F5, F6, F6} << L{F4};
}

void KeyboardFocusTest::closedViewsLeaveNoFocusBehind() {
    QFETCH(QString, focused);
    QFETCH(QList<int>, open);
    QFETCH(QList<int>, close);
    auto w = MakeWindow();
    Driver d{*w};
    for (int k : open) PlatformKey(*w, Qt::Key(k));
    QWidget* control = d.control(focused.toLatin1().constData());
    // The user puts the focus there, as a Tab or a click on it does.
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(KeyReceiver(*w), control);
    for (int k : close) PlatformKey(*w, Qt::Key(k));
    QVERIFY2(KeysGoToTheWindow(*w), qPrintable(KeyReceiver(*w)->objectName()));
    const int degrees = d.control<QRadioButton>("rbDegr")->isChecked();
    const QString lines = d.control<QPlainTextEdit>("mmStat")->toPlainText();
    const int unit = w->Controls().cb1->currentIndex();
    PlatformKeys(*w, "12+3=");
    PlatformKey(*w, Qt::Key_Right);
    PlatformKey(*w, Qt::Key_Down);
    QCOMPARE(d.indicator(), QString("15"));
    QCOMPARE(d.control<QPlainTextEdit>("mmStat")->toPlainText(), lines);
    QCOMPARE(d.control<QRadioButton>("rbDegr")->isChecked(), bool(degrees));
    QCOMPARE(w->Controls().cb1->currentIndex(), unit);
    Reactivate(*w);
    QVERIFY(KeysGoToTheWindow(*w));
}

void KeyboardFocusTest::viewKeysWhileTheMenuBarHasTheFocus() {
    // A press and release of Alt gives the focus to the menu bar, which lies outside the views;
    // a view key then must change the view, not end the program.
    auto w = MakeWindow();
    Driver d{*w};
    QMenuBar* bar = w->menuBar();
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F5, Qt::Key_F7, Qt::Key_F4, Qt::Key_F4}) {
        bar->setFocus(Qt::MenuBarFocusReason);
        QCOMPARE(w->focusWidget(), bar);
        PlatformKey(*w, k);
    }
    QVERIFY(!w->Controls().miConvert->isChecked() && !w->Controls().miScience->isChecked() && !w->Controls().miStatist->isChecked());
    QVERIFY(w->Controls().miMax->isChecked());
    w->setFocus();
    PlatformKeys(*w, "12+3=");
    QCOMPARE(d.indicator(), QString("15"));
}

void KeyboardFocusTest::aChoiceGivesTheFocusBack() {
    auto w = MakeWindow();
    Driver d{*w};
    PlatformKey(*w, Qt::Key_F5);
    PickWithMouse(w->Controls().cb1, 4);
    QCOMPARE(w->Controls().cb1->currentText(), QString("Kilometer"));
    QVERIFY(KeysGoToTheWindow(*w));
    // The sign key changes the sign and nothing else: the unit stays for the next conversion.
    PlatformKeys(*w, "1500s");
    QCOMPARE(d.indicator(), QString("-1500"));
    PlatformKey(*w, Qt::Key_Up);
    PlatformKey(*w, Qt::Key_Down);
    QCOMPARE(w->Controls().cb1->currentText(), QString("Kilometer"));
    PickWithMouse(d.control<QComboBox>("cbVibor"), 1);
    QVERIFY(KeysGoToTheWindow(*w));
    // A list the user chose with Tab keeps the focus and its arrows.
    w->Controls().cb2->setFocus(Qt::TabFocusReason);
    const int before = w->Controls().cb2->currentIndex();
    PlatformKey(*w, Qt::Key_Down);
    QCOMPARE(w->Controls().cb2->currentIndex(), before + 1);
}

void KeyboardFocusTest::activationPicksNoControl() {
    // Coming back to the window, Qt would give the focus to the first control that takes it (a
    // unit list, an angle button) when none has it: the window keeps it itself.
    for (const QList<Qt::Key>& keys : QList<QList<Qt::Key>>{{Qt::Key_F5}, {Qt::Key_F6}, {Qt::Key_F7}, {Qt::Key_F5, Qt::Key_F6}}) {
        auto w = MakeWindow(false, "English", /*lazyPanels=*/true);
        Driver d{*w};
        for (Qt::Key k : keys) PlatformKey(*w, k);
        Reactivate(*w);
        QVERIFY2(KeysGoToTheWindow(*w), qPrintable(KeyReceiver(*w)->objectName()));
        PlatformKeys(*w, "s");
        if (w->Controls().cb1) QCOMPARE(w->Controls().cb1->currentIndex(), 0);
        PlatformKey(*w, Qt::Key_Right);
        if (w->Controls().pnScience) QVERIFY(d.control<QRadioButton>("rbRad")->isChecked());
    }
}

void KeyboardFocusTest::wheelTurnsOnlyAFocusedList() {
    auto w = MakeWindow();
    Driver d{*w};
    PlatformKey(*w, Qt::Key_F5);
    auto wheel = [&](QComboBox* list) {
        const QPointF at = list->rect().center();
        QWheelEvent e(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &e);
    };
    for (QComboBox* list : {static_cast<QComboBox*>(w->Controls().cb1), static_cast<QComboBox*>(w->Controls().cb2),
                            d.control<QComboBox>("cbVibor")}) {
        const int before = list->currentIndex();
        wheel(list);
        QCOMPARE(list->currentIndex(), before);
        QVERIFY(KeysGoToTheWindow(*w));
        list->setFocus(Qt::TabFocusReason);
        wheel(list);
        QCOMPARE(list->currentIndex(), before + 1);
        w->setFocus();
    }
}

void KeyboardFocusTest::statisticsListTakesTypingOnlyWhenChosen() {
    auto w = MakeWindow();
    Driver d{*w};
    PlatformKey(*w, Qt::Key_F7);
    auto* list = d.control<QPlainTextEdit>("mmStat");
    // The focus a program gives it is refused; the user's click or Tab is not.
    list->setFocus(Qt::OtherFocusReason);
    QVERIFY(KeysGoToTheWindow(*w));
    list->setFocus(Qt::ActiveWindowFocusReason);
    QVERIFY(KeysGoToTheWindow(*w));
    PlatformKeys(*w, "4");
    QCOMPARE(list->toPlainText(), QString());
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    QCOMPARE(KeyReceiver(*w), list);
    PlatformKeys(*w, "5");
    QCOMPARE(list->toPlainText(), QString("5"));
    QCOMPARE(d.indicator(), QString("45"));
    // Coming back to the window finds the list as the user left it.
    Reactivate(*w);
    QCOMPARE(KeyReceiver(*w), list);
    PlatformKeys(*w, "6");
    QCOMPARE(list->toPlainText(), QString("56"));
}

void KeyboardFocusTest::menuShortcutsWorkInAnInactiveWindow() {
    auto w = MakeWindow();
    Driver d{*w};
    // Without a window manager nobody activates the window, but its keys still come.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(!w->isActiveWindow());
    PlatformKey(*w, Qt::Key_F6);
    QVERIFY(w->Controls().miScience->isChecked());
    PlatformKey(*w, Qt::Key_F6);
    PlatformKey(*w, Qt::Key_F4);
    QVERIFY(w->Controls().miMin->isChecked());
    PlatformKey(*w, Qt::Key_F4);
    QVERIFY(w->Controls().miMax->isChecked());
    PlatformKey(*w, Qt::Key_F5);
    QVERIFY(w->Controls().miConvert->isChecked());
    PlatformKey(*w, Qt::Key_F5);
    PlatformKey(*w, Qt::Key_F7);
    QVERIFY(w->Controls().miStatist->isChecked());
    PlatformKeys(*w, "25");
    QGuiApplication::clipboard()->setText("old");
    PlatformKey(*w, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("25"));
    QGuiApplication::clipboard()->setText("7.5");
    PlatformKey(*w, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(d.indicator(), QString("7.5"));
    // Each key acts once, as when the shortcut itself fires.
    PlatformKey(*w, Qt::Key_F7);
    QVERIFY(!w->Controls().miStatist->isChecked());
    bool opened = false;
    QTimer::singleShot(0, w.get(), [&] {
        QWidget* modal = QApplication::activeModalWidget();
        opened = modal != nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    PlatformKey(*w, Qt::Key_F2);
    QVERIFY(opened);
}

CALVOREX_UI_TEST_MAIN(KeyboardFocusTest)
#include "test_keyboard_focus.moc"
