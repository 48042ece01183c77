// Where the keyboard goes: every key reaches the calculator whatever has the focus, hidden or
// clipped controls never keep the focus, conversion lists give it back, and the text controls
// survive whatever the clipboard holds.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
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

}  // namespace

class KeyboardFocusTest : public QObject {
    Q_OBJECT

private slots:
    void pastingAnEmptyMimeObjectIsRefusedEverywhere();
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

    // The dialogs' controls too, while they are open.
    for (QDialog* dialog : {static_cast<QDialog*>(&w->Preferences()), static_cast<QDialog*>(&w->AboutBox())}) {
        dialog->show();
        for (QWidget* c : TextControls(dialog)) PasteNothingInto(c);
        dialog->reject();
    }
    QCOMPARE(d.indicator(), QString("0"));
    QVERIFY(w->isVisible());
}

CALVOREX_UI_TEST_MAIN(KeyboardFocusTest)
#include "test_keyboard_focus.moc"
