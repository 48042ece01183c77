// SPDX-License-Identifier: GPL-3.0-or-later
// The panels from the keyboard: each row of the scheme does what a click on its control does, in
// both languages and in a layout without Latin letters; the hints, the descriptions and the help
// name each shortcut; a control out of sight is not pressed.
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

#include "key_table.h"
#include "shortcuts.h"
#include "tape.h"
#include "ui_test_main.h"
#include "window_driver.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

// X11 key codes by place, as native_letters.cpp reads them.
quint32 X11Code(char c) {
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM", "1234567890"};
    const quint32 first[] = {24, 38, 52, 10};
    for (int r = 0; r < 4; ++r)
        for (quint32 i = 0; rows[r][i]; ++i)
            if (rows[r][i] == c) return first[r] + i;
    return 0;
}

Qt::KeyboardModifiers ModsOf(ShortcutMods m) {
    switch (m) {
        case ShortcutMods::Alt: return Qt::AltModifier;
        case ShortcutMods::AltShift: return Qt::AltModifier | Qt::ShiftModifier;
        case ShortcutMods::CtrlShift: return Qt::ControlModifier | Qt::ShiftModifier;
        case ShortcutMods::CtrlAltShift: return Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    }
    return {};
}

Qt::Key QtKeyOf(const Shortcut& s) {
    switch (s.Named) {
        case ShortcutKey::Up: return Qt::Key_Up;
        case ShortcutKey::Down: return Qt::Key_Down;
        case ShortcutKey::Home: return Qt::Key_Home;
        case ShortcutKey::PageUp: return Qt::Key_PageUp;
        case ShortcutKey::PageDown: return Qt::Key_PageDown;
        case ShortcutKey::None: break;
    }
    if (s.Char >= '0' && s.Char <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (s.Char - '0'));
    return static_cast<Qt::Key>(Qt::Key_A + (s.Char - 'A'));
}

// Presses a shortcut: with a Latin layout as Qt names the key, or with a Cyrillic one, where
// Qt gives a Cyrillic key (a letter) or the shifted character (a digit) and only the key's
// code says which key it is.
void Press(Driver& d, const Shortcut& s, bool cyrillic) {
    if (!cyrillic || s.Named != ShortcutKey::None) {
        d.key(QtKeyOf(s), ModsOf(s.Mods));
        return;
    }
    const int key = s.Char >= 'A' ? 0x0424 : Qt::Key_Exclam;  // Ф, or what Shift makes of a digit
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(t, key, ModsOf(s.Mods), X11Code(s.Char), static_cast<quint32>(s.Char), 0, QString());
        QApplication::sendEvent(d.focus(), &e);
    }
}

// What a key may change, as the window shows it.
QString Shown(TCalculator& w) {
    const WindowControls& c = w.Controls();
    return c.pnOut->text() + '|' + c.pnSSS->text() + '|' + c.pnMHist->Panel15->text() + c.pnMHist->text->text() + '|' +
           QString::number(static_cast<int>(w.Calc().Angle)) + '|' + c.pnStatist->mmStat->toPlainText();
}

// The tape's steps from the n-th line on (an undo keeps what it took back on the tape), without
// the header of the run.
QStringList TapeFrom(TCalculator& w, std::size_t n) {
    QStringList out;
    const auto& lines = w.Tape().Record().Lines;
    for (std::size_t i = n; i < lines.size(); ++i)
        if (!IsRunHeader(lines[i])) out << QString::fromStdString(lines[i]);
    return out;
}

void Click(Driver& d, const char* name) {
    QWidget* control = d.control(name);
    if (auto* rb = qobject_cast<QRadioButton*>(control)) rb->click();
    else d.click(name);
}

}  // namespace

class ShortcutTest : public QObject {
    Q_OBJECT
private slots:
    void everyKeyActsAsItsClick_data();
    void everyKeyActsAsItsClick();
    void conversionPanelFromTheKeyboard();
    void hintsDescriptionsAndHelpNameEachShortcut_data();
    void hintsDescriptionsAndHelpNameEachShortcut();
    void controlOutOfSightIsNotPressed();
    void enterInTheFocusedListEndsItsLine();
};

void ShortcutTest::everyKeyActsAsItsClick_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("cyrillic");
    QTest::newRow("English") << "English" << false;
    QTest::newRow("Russian") << "Russian" << false;
    QTest::newRow("Russian, Cyrillic layout") << "Russian" << true;
}

// Each key from a start where it has something to do (a value on the indicator, a list of
// three, degrees in force), by its shortcut and then, after an undo, by a click: the two leave
// the same window.
void ShortcutTest::everyKeyActsAsItsClick() {
    QFETCH(QString, lang);
    QFETCH(bool, cyrillic);
    auto w = MakeWindow(false, lang.toUtf8().constData());
    Driver d{*w};
    d.key(Qt::Key_F7);
    for (const char* n : {"2", "4", "9"}) {
        d.type(n);
        d.click("bpStatEnter");
    }
    int pressed = 0;
    for (const ShortcutRow& row : ShortcutRows()) {
        if (!row.K) continue;
        const KeyRow& key = RowOf(*row.K);
        const bool science = key.Panel == KeyPanel::Scientific;
        if (science != w->Controls().miScience->isChecked()) d.key(science ? Qt::Key_F6 : Qt::Key_F7);
        if (science) Click(d, "rbDegr");
        d.type("0.5");
        const QString before = Shown(*w);
        const std::size_t tape = w->Tape().Record().Lines.size(), steps = w->Steps().UndoCount();
        Press(d, *ShortcutOf(*row.K), cyrillic);
        const QString byKey = Shown(*w);
        const QStringList written = TapeFrom(*w, tape);
        if (w->Steps().UndoCount() != steps) d.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Shown(*w), before);
        const std::size_t undone = w->Tape().Record().Lines.size();
        Click(d, key.Name.data());
        const QString what = QString::fromStdString(ShortcutText(*ShortcutOf(*row.K)));
        QVERIFY2(Shown(*w) == byKey, qPrintable(what + ": " + byKey + " by the key, " + Shown(*w) + " by a click"));
        QVERIFY2(TapeFrom(*w, undone) == written, qPrintable(what + ": " + written.join(";") + " by the key, " + TapeFrom(*w, undone).join(";") + " by a click"));
        if (byKey != before || !written.isEmpty()) ++pressed;  // an argument outside the domain: a tape line
    }
    // All but Deg and M1, which the start has chosen already, change what the window shows.
    QCOMPARE(pressed, static_cast<int>(std::count_if(ShortcutRows().begin(), ShortcutRows().end(),
                                                     [](const ShortcutRow& r) { return r.K.has_value(); })) - 2);
}

// The arrows convert as their clicks do; the lists take the focus and open.
void ShortcutTest::conversionPanelFromTheKeyboard() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F5);
    const WindowControls& c = w->Controls();
    c.cb2->setCurrentIndex(1);
    emit c.cb2->activated(1);
    d.type("100");
    const Qt::KeyboardModifiers mods = Qt::ControlModifier | Qt::ShiftModifier;
    d.key(Qt::Key_Down, mods);
    const QString down = d.indicator();
    QVERIFY(down != "100");
    d.key(Qt::Key_Z, Qt::ControlModifier);
    d.click("RxSpeedButton8");
    QCOMPARE(d.indicator(), down);
    d.key(Qt::Key_Up, mods);
    QCOMPARE(d.indicator(), QString("100"));
    const struct {
        Qt::Key K;
        QComboBox* List;
    } lists[] = {{Qt::Key_Home, c.pnConvert->cbVibor}, {Qt::Key_PageUp, c.cb1}, {Qt::Key_PageDown, c.cb2}};
    for (const auto& l : lists) {
        d.key(l.K, mods);
        QVERIFY(l.List->view()->isVisible());
        l.List->hidePopup();
    }
}

void ShortcutTest::hintsDescriptionsAndHelpNameEachShortcut_data() {
    QTest::addColumn<QString>("lang");
    QTest::newRow("English") << "English";
    QTest::newRow("Russian") << "Russian";
}

void ShortcutTest::hintsDescriptionsAndHelpNameEachShortcut() {
    QFETCH(QString, lang);
    auto w = MakeWindow(false, lang.toUtf8().constData());
    QFile page(QString(CALVOREX_SOURCE_HELP) + (lang == "English" ? "/en" : "/ru") + "/keyboard.html");
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const QString help = QString::fromUtf8(page.readAll());
    for (const ShortcutRow& row : ShortcutRows()) {
        const QString text = QString::fromStdString(ShortcutText(row.S));
        // The help writes each key of the combination as a key: <kbd>Alt</kbd>+<kbd>S</kbd>.
        QString kbd = "<kbd>" + text + "</kbd>";
        kbd.replace("+", "</kbd>+<kbd>");
        QVERIFY2(help.contains(kbd), qPrintable(kbd));
        if (!row.K) continue;
        QWidget* control = Driver{*w}.control(RowOf(*row.K).Name.data());
        QVERIFY2(control->toolTip().contains('(' + text + ')'), qPrintable(control->toolTip()));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        QVERIFY(a && a->text(QAccessible::Description).contains(text));
    }
    for (QWidget* list : {static_cast<QWidget*>(w->Controls().cb1), static_cast<QWidget*>(w->Controls().cb2), w->Controls().Vibor()})
        QVERIFY2(list->toolTip().contains("(Ctrl+Shift+"), qPrintable(list->toolTip()));
}

// In the basic view the panels are not there: their keys do nothing, and a shortcut never types
// into the focused list.
void ShortcutTest::controlOutOfSightIsNotPressed() {
    auto w = MakeWindow();
    Driver d{*w};
    d.type("0.5");
    d.key(Qt::Key_S, Qt::AltModifier);
    d.key(Qt::Key_3, Qt::AltModifier);
    QCOMPARE(d.indicator(), QString("0.5"));
    QCOMPARE(w->Controls().pnMHist->Panel15->text(), QString("M1="));
    d.key(Qt::Key_F7);
    auto* list = d.control<QPlainTextEdit>("mmStat");
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    d.key(Qt::Key_3, Qt::AltModifier);
    d.key(Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);  // N
    QCOMPARE(list->toPlainText(), QString());
    QCOMPARE(w->Controls().pnMHist->Panel15->text(), QString("M3="));
    QCOMPARE(d.indicator(), QString("0"));
}

// Enter typed into the list ends the line there as the list's Enter key ends an entry: the
// number is held, no pending operation is carried out, and the next digit starts a new number.
// One undo takes back the Enter with the break it made.
void ShortcutTest::enterInTheFocusedListEndsItsLine() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F7);
    d.type("2+");
    auto* list = d.control<QPlainTextEdit>("mmStat");
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    d.type("5");
    d.key(Qt::Key_Return);
    QCOMPARE(list->toPlainText(), QString("5\n"));
    QCOMPARE(d.indicator(), QString("5"));
    QCOMPARE(w->Controls().pnSSS->text(), QString("+"));
    d.type("7");
    QCOMPARE(list->toPlainText(), QString("5\n7"));
    QCOMPARE(d.indicator(), QString("7"));
    d.key(Qt::Key_Z, Qt::ControlModifier);
    d.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(list->toPlainText(), QString("5"));
    QCOMPARE(QString::fromStdString(w->Calc().StatLines.Text()), QString("5"));
    d.type("1");
    QCOMPARE(d.indicator(), QString("51"));  // the number goes on as the line does
    // Out of the list, Enter is = as ever.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    w->setFocus();
    d.key(Qt::Key_Return);
    QCOMPARE(d.indicator(), QString("7"));
}

CALVOREX_UI_TEST_MAIN(ShortcutTest)
#include "test_shortcuts.moc"
