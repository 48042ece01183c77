// SPDX-License-Identifier: GPL-3.0-or-later
// The window's undo and redo: Edit's two items and their keys take back and bring again what a
// key, a list edit or a paste did, and every control shows the state they leave.
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QtTest>

#include "Unit2.h"
#include "tape.h"
#include "ui_test_main.h"
#include "window_driver.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier, kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

QString Memory(const TCalculator& w) { return w.Controls().pnMHist->text->text(); }

}  // namespace

class UndoTest : public QObject {
    Q_OBJECT
private slots:
    void keysThatDestroyWorkAreTakenBack();
    void listShowsEveryUndoAndRedo();
    void keyTypedIntoTheListIsOneStep();
    void angleUnitAndTapeFollow();
    void undoneStateShowsTheGroupingInForce();
    void editItemsInBothLanguages_data();
    void editItemsInBothLanguages();
};

// Ctrl+C is MC and Esc is C with the list: both are taken back with Ctrl+Z.
void UndoTest::keysThatDestroyWorkAreTakenBack() {
    auto w = MakeWindow();
    Driver d{*w};
    d.type("135.5");
    d.key(Qt::Key_P, kCtrl);  // M+
    QCOMPARE(Memory(*w), QString("135.5"));
    d.key(Qt::Key_C, kCtrl);  // MC
    QCOMPARE(Memory(*w), QString("0"));
    d.key(Qt::Key_Z, kCtrl);
    QCOMPARE(Memory(*w), QString("135.5"));
    QCOMPARE(w->Calc().Mem.MemCells[0], 135.5L);
    d.key(Qt::Key_Y, kCtrl);
    QCOMPARE(Memory(*w), QString("0"));
    d.key(Qt::Key_Z, kCtrl);
    d.type("+1=");
    QCOMPARE(d.indicator(), QString("136.5"));
    // Typing after an undo starts anew: nothing is left to redo.
    QVERIFY(!w->Controls().miRedo->isEnabled());
    d.key(Qt::Key_Z, kCtrlShift);
    QCOMPARE(d.indicator(), QString("136.5"));
}

void UndoTest::listShowsEveryUndoAndRedo() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F7);
    auto* list = d.control<QPlainTextEdit>("mmStat");
    for (const char* n : {"2", "4", "9"}) {
        d.type(n);
        d.click("bpStatEnter");
    }
    QCOMPARE(list->toPlainText(), QString("2\n4\n9\n"));
    d.key(Qt::Key_Escape);  // C: the list emptied
    QCOMPARE(list->toPlainText(), QString());
    const struct {
        Qt::Key K;
        Qt::KeyboardModifiers Mods;
        const char* Text;
    } steps[] = {
        {Qt::Key_Z, kCtrl, "2\n4\n9\n"},       // C undone
        {Qt::Key_Z, kCtrl, "2\n4\n"},          // the third Enter
        {Qt::Key_Z, kCtrl, "2\n4\n"},          // the 9 typed
        {Qt::Key_Z, kCtrl, "2\n"},             // the second Enter
        {Qt::Key_Y, kCtrl, "2\n4\n"},
        {Qt::Key_Z, kCtrlShift, "2\n4\n"},
        {Qt::Key_Z, kCtrlShift, "2\n4\n9\n"},
        {Qt::Key_Y, kCtrl, ""},
    };
    for (const auto& s : steps) {
        d.key(s.K, s.Mods);
        QCOMPARE(list->toPlainText(), QString(s.Text));
        QCOMPARE(QString::fromStdString(w->Calc().StatLines.Text()), QString(s.Text));
    }
    // An edit of the user's in the middle, undone: the control and the engine agree again.
    d.key(Qt::Key_Z, kCtrl);
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    QTextCursor at(list->document()->findBlockByNumber(1));
    at.select(QTextCursor::BlockUnderCursor);
    at.insertText("\n40\n41");
    QCOMPARE(list->toPlainText(), QString("2\n40\n41\n9\n"));
    d.key(Qt::Key_Z, kCtrl);
    QCOMPARE(list->toPlainText(), QString("2\n4\n9\n"));
    QCOMPARE(QString::fromStdString(w->Calc().StatLines.Text()), QString("2\n4\n9\n"));
    d.click("bpStatSumma");
    QCOMPARE(d.indicator(), QString("15"));
}

// A digit typed into the focused list is a key and an edit of the list: one undo takes both.
void UndoTest::keyTypedIntoTheListIsOneStep() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F7);
    auto* list = d.control<QPlainTextEdit>("mmStat");
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    d.type("7");
    QCOMPARE(list->toPlainText(), QString("7"));
    QCOMPARE(d.indicator(), QString("7"));
    d.key(Qt::Key_Z, kCtrl);
    QCOMPARE(list->toPlainText(), QString());
    QCOMPARE(d.indicator(), QString("0"));
    QCOMPARE(w->Calc().StatLines.Count(), 0u);
    d.key(Qt::Key_Y, kCtrl);
    QCOMPARE(list->toPlainText(), QString("7"));
    QCOMPARE(d.indicator(), QString("7"));
}

// The unit buttons show the unit an undo leaves in force; the tape writes nothing for an undo
// and the redone step again.
void UndoTest::angleUnitAndTapeFollow() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F6);
    d.click("rbDegr");
    d.type("30");
    d.click("bpSin");
    QCOMPARE(d.indicator(), QString("0.5"));
    const std::size_t lines = w->Tape().Record().Lines.size();
    d.key(Qt::Key_Z, kCtrl);  // sin
    d.key(Qt::Key_Z, kCtrl);  // 0
    d.key(Qt::Key_Z, kCtrl);  // 3
    QCOMPARE(w->Tape().Record().Lines.size(), lines);
    d.key(Qt::Key_Z, kCtrl);  // Deg
    QVERIFY(d.control<QRadioButton>("rbRad")->isChecked());
    QVERIFY(!d.control<QRadioButton>("rbDegr")->isChecked());
    QCOMPARE(w->Calc().Angle, AngleUnit::Radians);
    for (int i = 0; i < 4; ++i) d.key(Qt::Key_Y, kCtrl);
    QVERIFY(d.control<QRadioButton>("rbDegr")->isChecked());
    QCOMPARE(d.indicator(), QString("0.5"));
    QCOMPARE(w->Tape().Record().Lines.size(), lines + 1);
    QCOMPARE(QString::fromStdString(w->Tape().Record().Lines.back()), QString("sin(30 Deg) = 0.5"));
}

// Grouping switched on in the preferences: each state Ctrl+Z and Ctrl+Y put back is shown
// grouped, though it was shown ungrouped when the step was taken.
void UndoTest::undoneStateShowsTheGroupingInForce() {
    auto w = MakeWindow();
    Driver d{*w};
    d.type("1234567");
    d.key(Qt::Key_P, kCtrl);  // M+
    d.type("8");
    QCOMPARE(Memory(*w), QString("1234567"));
    TPreForm& p = w->Preferences();
    p.show();
    p.ckbThou->click();
    QTest::mouseClick(p.bbOk, Qt::LeftButton);
    const QString g = QString::fromStdString(w->Calc().Format.GroupSep);
    QCOMPARE(Memory(*w), "1" + g + "234" + g + "567");
    const struct {
        Qt::Key K;
        QString Indicator, Memory;
    } steps[] = {
        {Qt::Key_Z, "1" + g + "234" + g + "567", "1" + g + "234" + g + "567"},  // the 8
        {Qt::Key_Z, "1" + g + "234" + g + "567", "0"},                          // M+
        {Qt::Key_Z, "123" + g + "456", "0"},                                    // the 7
        {Qt::Key_Y, "1" + g + "234" + g + "567", "0"},
        {Qt::Key_Y, "1" + g + "234" + g + "567", "1" + g + "234" + g + "567"},
    };
    for (const auto& s : steps) {
        d.key(s.K, kCtrl);
        QCOMPARE(d.indicator(), s.Indicator);
        QCOMPARE(Memory(*w), s.Memory);
    }
}

void UndoTest::editItemsInBothLanguages_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("redo");
    QTest::newRow("English") << "English" << "&Undo" << "&Redo";
    QTest::newRow("Russian") << "Russian" << QString::fromUtf8("&Отменить") << QString::fromUtf8("&Вернуть");
}

// Edit's items: named in the language, with their keys, enabled only with a step to take.
void UndoTest::editItemsInBothLanguages() {
    QFETCH(QString, lang);
    QFETCH(QString, undo);
    QFETCH(QString, redo);
    auto w = MakeWindow(false, lang.toUtf8().constData());
    const WindowControls& c = w->Controls();
    QCOMPARE(c.miUndo->text(), undo);
    QCOMPARE(c.miRedo->text(), redo);
    QCOMPARE(c.miUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(c.miRedo->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    QVERIFY(c.miEdit->menu()->actions().indexOf(c.miUndo) < c.miEdit->menu()->actions().indexOf(c.miCopy));
    QVERIFY(!c.miUndo->isEnabled() && !c.miRedo->isEnabled());
    Driver d{*w};
    d.type("5");
    QVERIFY(c.miUndo->isEnabled() && !c.miRedo->isEnabled());
    c.miUndo->trigger();
    QVERIFY(!c.miUndo->isEnabled() && c.miRedo->isEnabled());
    QCOMPARE(d.indicator(), QString("0"));
    // A paste is a step as well.
    QGuiApplication::clipboard()->setText("2.25");
    d.key(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(d.indicator(), QString("2.25"));
    d.key(Qt::Key_Z, kCtrl);
    QCOMPARE(d.indicator(), QString("0"));
}

CALVOREX_UI_TEST_MAIN(UndoTest)
#include "test_undo.moc"
