// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the window and the preferences dialog: roles and names of the
// keys in both languages, the displays' names, values and change events, the error hint's alert.
#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QAccessible>
#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "Unit2.h"
#include "accessibility.h"
#include "tape_window.h"
#include "key_actions.h"
#include "key_table.h"
#include "ui_test_main.h"
#include "window_driver.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

// Drives the real window and the preferences dialog, then reads them back through Qt's
// accessibility interfaces as a screen reader would: role, name, value, state and actions. Record
// is installed once as Qt's update handler and appends each event to the one list held by Events;
// HeardEvent searches that list. The list is emptied before every test, and again inside a test
// just before an action whose events matter, so that earlier events cannot satisfy a check.
struct Heard {
    QAccessible::Event Type;
    QObject* Object;
    QString Value;  // ValueChanged only
};
// The list is a local static, built on first use and shared by the handler and the tests, because
// Qt's handler is a plain function pointer that can carry no context.
QList<Heard>& Events() {
    static QList<Heard> events;
    return events;
}
// The event is valid only during the call, so its parts are copied out. The object pointer is kept
// just for comparison and is never followed, so it does no harm if the widget is gone later.
void Record(QAccessibleEvent* e) {
    QString value;
    // Only a ValueChanged event is of the class that carries a value; the cast would be wrong for
    // other types.
    if (e->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent*>(e)->value().toString();
    Events().push_back({e->type(), e->object(), value});
}
// An empty value matches any value, so this cannot ask for a change to an empty text. It looks at
// everything since the last clear and tells neither order nor count.
bool HeardEvent(QAccessible::Event type, QObject* object, const QString& value = {}) {
    for (const Heard& h : Events())
        if (h.Type == type && h.Object == object && (value.isEmpty() || h.Value == value)) return true;
    return false;
}

// Stops the whole run with the widget's name instead of going on with a null pointer. Qt owns the
// interface it returns, so callers must not delete it.
QAccessibleInterface* Iface(QObject* o) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    if (!i) qFatal("no accessible interface for %s", qPrintable(o->objectName()));
    return i;
}
QString NameOf(QObject* o) { return Iface(o)->text(QAccessible::Name); }
// A widget may have an accessible interface and yet offer no value; that too ends the run with a
// message.
QVariant ValueOf(QObject* o) {
    QAccessibleValueInterface* v = Iface(o)->valueInterface();
    if (!v) qFatal("%s has no value", qPrintable(o->objectName()));
    return v->currentValue();
}

// Every view opened once, so the panels built on demand exist.
std::unique_ptr<TCalculator> WindowWithAllPanels() {
    auto w = MakeWindow();
    Driver d{*w};
    // F6 is pressed once only: a second press takes the memory and function keys out of the window
    // again, as controlsOutsideTheWindowAreNotOffered shows.
    for (Qt::Key k : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F7, Qt::Key_F5}) d.key(k);
    return w;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { Events().clear(); }
    void keyRolesAndNames_data();
    void keyRolesAndNames();
    void everyKeyIsANamedButtonUniqueInBothLanguages();
    void pressActionWorksLikeAClick();
    void displaysFollowTypingAndResults();
    void indicatorValueIsTheNumberInAnySeparators();
    void errorHintIsAnAlertWithItsText_data();
    void errorHintIsAnAlertWithItsText();
    void preferencesControlsAndSwatchesAreNamed();
    void controlsOutsideTheWindowAreNotOffered();
    void menuItemsAreNamedWithoutTheirKeys();
    void closedListsShowNoItems();
    void tapeIsAWindowWithAListOfLines();
};

void AccessibilityTest::initTestCase() {
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    // From here on Qt hands each update to Record instead of the platform's own bridge.
    QAccessible::installUpdateHandler(Record);
    // Qt drops accessibility updates while accessibility is inactive, which is the usual state
    // with no screen reader running. Without this line Record would hear nothing and every check
    // for an event would fail.
    platform->setActive(true);
}

// Each row gives a control's object name, its role and its name in both languages. Keys labelled
// with a picture or a sign need a spoken name, while "7", "MC" and "sin" stay the same in both.
// The role travels as an int, a type QtTest's columns handle without registration.
void AccessibilityTest::keyRolesAndNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    const int button = QAccessible::Button, radio = QAccessible::RadioButton;
    QTest::newRow("digit") << "pn7" << button << "7" << "7";
    QTest::newRow("memory word") << "pnMC" << button << "MC" << "MC";
    QTest::newRow("operation") << "pnPlus" << button << "Plus" << "Плюс";
    QTest::newRow("sign") << "pnSign" << button << "Change sign" << "Смена знака";
    QTest::newRow("clear entry") << "pnCE" << button << "Clear entry" << "Сброс ввода";
    QTest::newRow("root picture") << "pnSqrt" << button << "Square root" << "Квадратный корень";
    QTest::newRow("separator") << "pnComma" << button << "Decimal separator" << "Десятичный разделитель";
    QTest::newRow("function word") << "bpSin" << button << "sin" << "sin";
    QTest::newRow("factorial sign") << "bpFactorial" << button << "Factorial" << "Факториал";
    QTest::newRow("power picture") << "bpXY" << button << "Raising X to Y power" << "Возведение X в степень Y";
    QTest::newRow("log picture") << "bpLogXY" << button << "Logarithm of X to Y base" << "Логарифм X по основанию Y";
    QTest::newRow("statistics letter") << "bpStatCount" << button << "Quantity of the entered numbers"
                                       << "Количество введенных чисел";
    QTest::newRow("statistics picture") << "bpStatSigmaNm1" << button << "Root-mean-square of a deviation"
                                        << "Среднеквадратичное отклонение";
    QTest::newRow("cell") << "pnM3" << button << "Cell of memory 3" << "Ячейка памяти 3";
    QTest::newRow("size button") << "pnSize" << button << "Min - Max" << "Изменение размеров";
    QTest::newRow("conversion arrow") << "RxSpeedButton8" << button << "Convert to the lower unit"
                                      << "Перевести в нижнюю величину";
    QTest::newRow("angle unit") << "rbDegr" << radio << "Deg" << "Deg";
}

void AccessibilityTest::keyRolesAndNames() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    auto w = WindowWithAllPanels();
    QWidget* key = Driver{*w}.control(qPrintable(control));
    QCOMPARE(int(Iface(key)->role()), role);
    QCOMPARE(NameOf(key), english);
    // Building the window and opening its panels can send events too; clearing here leaves only
    // those caused by the language switch. A key whose name is the same in both languages is not
    // required to send one.
    Events().clear();
    w->SetLang("Russian");
    QCOMPARE(NameOf(key), russian);
    // A screen reader that cached the old name is told.
    if (english != russian && role == QAccessible::Button) QVERIFY(HeardEvent(QAccessible::NameChanged, key));
    // Switching back shows that the name follows the current language each time and does not stick
    // after the first change.
    w->SetLang("English");
    QCOMPARE(NameOf(key), english);
}

void AccessibilityTest::everyKeyIsANamedButtonUniqueInBothLanguages() {
    auto w = WindowWithAllPanels();
    QList<TButtonPanel*> keys;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (auto* k = dynamic_cast<TButtonPanel*>(c)) keys << k;
    // Every key row has its control in the window, by the row's name: a button, or a radio
    // button for an angle unit. A row added without one fails here.
    qsizetype rowButtons = 0;
    for (const KeyRow& row : KeyRows()) {
        QWidget* control = w->findChild<QWidget*>(QString::fromUtf8(row.Name.data(), row.Name.size()));
        QVERIFY2(control, row.Name.data());
        const bool unit = ActionOf(row.K).Kind == KeyKind::Angle;
        QVERIFY2(unit ? qobject_cast<QRadioButton*>(control) != nullptr : dynamic_cast<TButtonPanel*>(control) != nullptr,
                 row.Name.data());
        rowButtons += !unit;
    }
    // Besides the keys: the size button and the conversion panel's two arrows.
    QCOMPARE(keys.size(), rowButtons + 3);
    for (const char* lang : {"English", "Russian"}) {
        w->SetLang(lang);
        QHash<QString, QString> owners;
        for (TButtonPanel* k : keys) {
            QAccessibleInterface* i = Iface(k);
            QCOMPARE(i->role(), QAccessible::Button);
            const QString name = i->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(k->objectName()));
            QVERIFY2(name == name.trimmed(), qPrintable(name));
            // Two keys with one name cannot be told apart by ear.
            QVERIFY2(!owners.contains(name),
                     qPrintable(name + " on " + owners.value(name) + " and " + k->objectName()));
            owners.insert(name, k->objectName());
            QVERIFY(i->actionInterface() &&
                    i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
    }
}

void AccessibilityTest::pressActionWorksLikeAClick() {
    auto w = WindowWithAllPanels();
    Driver d{*w};
    const auto press = [&](const char* name) {
        Iface(d.control(name))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    // Keypad keys act on mouse-down and stay raised after it; panel keys act on a whole click.
    for (const char* k : {"pn1", "pn2", "pnPlus", "pn3", "pnEq"}) press(k);
    QCOMPARE(d.indicator(), QString("15"));
    QVERIFY(!d.control<TButtonPanel>("pnEq")->IsLowered());
    press("bpX2");
    QCOMPARE(d.indicator(), QString("225"));
    press("pnM2");
    QVERIFY(d.control<TButtonPanel>("pnM2")->IsLowered());
    // An angle unit is pressed as every key is (and toggled as a radio button), and says its
    // shortcut with the press, as the panels' keys do.
    QVERIFY(Iface(d.control("rbDegr"))->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    press("rbDegr");
    QCOMPARE(w->Calc().Angle, AngleUnit::Degrees);
    QVERIFY(Iface(d.control("rbDegr"))->state().checked);
    d.type("30");
    press("bpSin");
    QCOMPARE(d.indicator(), QString("0.5"));
    const auto binding = [&](const char* name) {
        return Iface(d.control(name))->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
    };
    QCOMPARE(binding("rbDegr"), QStringList{"Alt+Shift+2"});
    QCOMPARE(binding("bpSin"), QStringList{"Alt+S"});
    QCOMPARE(binding("pnM2"), QStringList{"Alt+2"});
    QCOMPARE(binding("bpStatCount"), QStringList{"Ctrl+Shift+2"});
    QVERIFY(binding("pn7").isEmpty());  // a keypad key is its typed character, in its hint
}

void AccessibilityTest::displaysFollowTypingAndResults() {
    auto w = MakeWindow();
    Driver d{*w};
    QCOMPARE(NameOf(w->Controls().pnSSS), QString("="));
    QAccessibleInterface* out = Iface(w->Controls().pnOut);
    QCOMPARE(out->role(), QAccessible::StaticText);
    QVERIFY(out->valueInterface() && out->textInterface());
    const QStringList shown{"1", "12", "12", "3", "15"};
    const QString typed = "12+3=";
    for (int i = 0; i < typed.size(); ++i) {
        Events().clear();
        d.type(typed.mid(i, 1));
        QCOMPARE(out->text(QAccessible::Name), shown[i]);
        QCOMPARE(out->text(QAccessible::Value), shown[i]);
        QCOMPARE(ValueOf(w->Controls().pnOut).toDouble(), shown[i].toDouble());
        QCOMPARE(out->textInterface()->text(0, -1), shown[i]);
        // Each change is told; a key that leaves the text as it was says nothing of it.
        const bool changed = i == 0 || shown[i] != shown[i - 1];
        QCOMPARE(HeardEvent(QAccessible::NameChanged, w->Controls().pnOut), changed);
        QCOMPARE(HeardEvent(QAccessible::ValueChanged, w->Controls().pnOut, shown[i]), changed);
        if (typed[i] == '+') {
            QCOMPARE(NameOf(w->Controls().pnSSS), QString("+"));
            QVERIFY(HeardEvent(QAccessible::ValueChanged, w->Controls().pnSSS, "+"));
        }
    }
    Events().clear();
    d.key(Qt::Key_P, Qt::ControlModifier);  // M+
    QCOMPARE(NameOf(w->Controls().pnMHist), QString("M1=15"));
    QCOMPARE(Iface(w->Controls().pnMHist)->childCount(), 0);
    QVERIFY(HeardEvent(QAccessible::NameChanged, w->Controls().pnMHist));
    QVERIFY(HeardEvent(QAccessible::ValueChanged, w->Controls().pnMHist, "M1=15"));
    QCOMPARE(ValueOf(w->Controls().pnMHist).toString(), QString("M1=15"));
}

void AccessibilityTest::indicatorValueIsTheNumberInAnySeparators() {
    auto w = MakeWindow();
    w->Calc().Format.Sep = ',';
    w->Calc().Format.GroupSep = "\u00A0";
    w->Calc().Format.ThouSepOn = true;
    Driver d{*w};
    d.type("1234.5");
    QCOMPARE(NameOf(w->Controls().pnOut), QString("1\u00A0234,5"));
    // A screen reader reading the value as a double must not get 0 or 1.
    QCOMPARE(ValueOf(w->Controls().pnOut).toDouble(), 1234.5);
    // Beyond a double's range the value is the text, never infinity or 0.
    for (const char* pasted : {"1e4000", "-1e4000", "1e-4000"}) {
        QGuiApplication::clipboard()->setText(pasted);
        d.key(Qt::Key_Insert, Qt::ShiftModifier);
        const QString shown = NameOf(w->Controls().pnOut);
        QVERIFY2(shown.contains("4000"), qPrintable(shown));
        QCOMPARE(ValueOf(w->Controls().pnOut).toString(), shown);
    }
}

void AccessibilityTest::errorHintIsAnAlertWithItsText_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "English" << "It is impossible to divide into a zero!";
    QTest::newRow("Russian") << "Russian" << "Нельзя делить на ноль!";
}

void AccessibilityTest::errorHintIsAnAlertWithItsText() {
    QFETCH(QString, lang);
    QFETCH(QString, text);
    auto w = MakeWindow();
    w->SetLang(lang.toStdString());
    Driver d{*w};
    d.type("1/0");
    QVERIFY(!HeardEvent(QAccessible::Alert, w->Controls().ErrorHint));
    d.type("=");
    QVERIFY(w->Controls().ErrorHint->isVisible());
    QVERIFY(HeardEvent(QAccessible::Alert, w->Controls().ErrorHint));
    QAccessibleInterface* hint = Iface(w->Controls().ErrorHint);
    QCOMPARE(hint->role(), QAccessible::AlertMessage);
    QCOMPARE(hint->text(QAccessible::Name), text);
}

void AccessibilityTest::preferencesControlsAndSwatchesAreNamed() {
    auto w = MakeWindow();
    TPreForm* f = &w->Preferences();
    f->show();
    for (int russian : {0, 1}) {
        // The list holds Russian at index 0 and English at 1, the reverse of the loop's flag, so
        // the first pass, with russian at 0, runs in English.
        f->cbLang->setCurrentIndex(russian ? 0 : 1);
        f->cbLangClick();
        for (QWidget* c : f->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSpinBox*>(c) ||
                                 qobject_cast<QAbstractButton*>(c) || dynamic_cast<PanelToggle*>(c);
            // isVisibleTo asks whether the control would show whenever the dialog does, which
            // leaves out controls hidden on purpose. Those may lack a name.
            if (control && c->isVisibleTo(f)) QVERIFY2(!NameOf(c).isEmpty(), qPrintable(c->objectName()));
        }
        QCOMPARE(NameOf(f->spFontSize), russian ? QString("Размер цифр") : QString("Size of numbers"));

        // The swatches, and the list by the colour it holds.
        const std::size_t red = *StandardColourIndex(0x000000FF);
        // The colour's index serves as the list index too, so both must keep the same order.
        f->cbIndColor->setCurrentIndex(int(red));
        QCOMPARE(NameOf(f->cbIndColor), russian ? QString("Цвет индикаторов: красный") : QString("Color of indicators: red"));
        // Child 0 of a combo box's interface is its drop-down list, which can be read without
        // opening it.
        QAccessibleInterface* list = Iface(f->cbIndFontColor)->child(0);
        QVERIFY(list);
        QCOMPARE(list->childCount(), 16);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(list->child(i)->text(QAccessible::Name),
                     QString::fromUtf8(ColourName(std::size_t(i), russian ? Lang::Russian : Lang::English).data()));
    }
    // A name goes with its colour.
    QCOMPARE(ColourName(*StandardColourIndex(0x000000FF), Lang::English), std::string_view("red"));
    // Navy at 0x00800000 shows the byte order: blue is the high one of the three and red the low
    // one, as in 0x000000FF for red. Read as red, green, blue, the same number would be a dark
    // red.
    QCOMPARE(ColourName(*StandardColourIndex(0x00800000), Lang::English), std::string_view("navy"));
    QCOMPARE(ColourName(*StandardColourIndex(0x00FFFFFF), Lang::Russian), std::string_view("белый"));
    QVERIFY(ColourName(16, Lang::Russian).empty());

    // The bold panel is a check box that toggles.
    QAccessibleInterface* bold = Iface(f->bB);
    QCOMPARE(bold->role(), QAccessible::CheckBox);
    // Taken before the toggle, so the test does not depend on whether bold starts on or off.
    const bool was = f->BoldOn;
    // The state's flags are bit fields; the cast makes a plain bool that QCOMPARE can compare with
    // the other side.
    QCOMPARE(bool(bold->state().checked), was);
    bold->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(f->BoldOn, !was);
    QCOMPARE(bool(bold->state().checked), !was);
    f->reject();
}

void AccessibilityTest::controlsOutsideTheWindowAreNotOffered() {
    auto w = MakeWindow();
    Driver d{*w};
    // The control exists in either case, so the test asks for the invisible flag in its state and
    // not for a missing interface.
    const auto offered = [&](const char* name) { return !Iface(d.control(name))->state().invisible; };
    // The basic window ends above the memory row and left of the cell keys.
    for (const char* name : {"pnMHist", "pnM1", "pnM10", "bpSin", "mmStat", "cb1"}) QVERIFY2(!offered(name), name);
    // Guards against a false pass: if every control were reported as invisible, the loop above
    // would succeed as well.
    QVERIFY(offered("pn7"));
    d.key(Qt::Key_F6);
    // mmStat and cb1 are left out of this list, as F6 alone is not claimed to bring them into
    // view.
    for (const char* name : {"pnMHist", "pnM1", "pnM10", "bpSin"}) QVERIFY2(offered(name), name);
    // The second F6 must withdraw the keys again; a state worked out once and kept would fail
    // here.
    d.key(Qt::Key_F6);
    for (const char* name : {"pnM1", "bpSin"}) QVERIFY2(!offered(name), name);
    // Folded, only the indicator row is there.
    d.key(Qt::Key_F4);
    QVERIFY(!offered("pn7"));
    // The indicator must survive the folding, so the check on pn7 cannot pass merely because the
    // whole window vanished.
    QVERIFY(offered("pnOut"));
}

void AccessibilityTest::menuItemsAreNamedWithoutTheirKeys() {
    auto w = MakeWindow();
    QMenu* view = w->Controls().miView->menu();
    QAccessibleInterface* menu = Iface(view);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i) names << menu->child(i)->text(QAccessible::Name);
    QVERIFY2(names.contains("Max") && names.contains("Min"), qPrintable(names.join('|')));
    for (const QString& n : names) QVERIFY2(!n.contains('\t'), qPrintable(n));
    // F4 stays the key of both, and it still toggles the size once.
    QCOMPARE(w->Controls().miMin->shortcut(), QKeySequence(Qt::Key_F4));
    Driver d{*w};
    d.key(Qt::Key_F4);
    QVERIFY(w->Controls().miMin->isChecked());
}

// The items of a list whose drop-down is closed are nowhere on the screen: a reader must find
// none of them showing, and none focused; opened again, they are there.
void AccessibilityTest::closedListsShowNoItems() {
    auto w = MakeWindow();
    Driver d{*w};
    d.key(Qt::Key_F5);
    const auto shownItems = [](QComboBox* list) {
        int showing = 0, focused = 0;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
            for (int i = 0; a && i < a->childCount(); ++i) {
                QAccessibleInterface* c = a->child(i);
                if (!c) continue;
                if (c->role() == QAccessible::ListItem || c->role() == QAccessible::Cell) {
                    showing += c->state().invisible ? 0 : 1;
                    focused += c->state().focused ? 1 : 0;
                }
                walk(c);
            }
        };
        walk(Iface(list));
        return std::pair(showing, focused);
    };
    QComboBox* lists[] = {w->Controls().cb1, w->Controls().cb2, d.control<QComboBox>("cbVibor")};
    for (QComboBox* list : lists) QCOMPARE(shownItems(list), std::pair(0, 0));
    // Open the upper unit list, Down, Return: what a user does to choose a unit.
    QComboBox* cb1 = w->Controls().cb1;
    cb1->setFocus(Qt::TabFocusReason);
    cb1->showPopup();
    QTRY_VERIFY(cb1->view()->isVisible());
    QVERIFY(shownItems(cb1).first > 0);
    QTest::keyClick(cb1->view(), Qt::Key_Down);
    QTest::keyClick(cb1->view(), Qt::Key_Return);
    QTRY_VERIFY(!cb1->view()->isVisible());
    QCOMPARE(cb1->currentIndex(), 1);
    QTRY_COMPARE(shownItems(cb1), std::pair(0, 0));
    for (QComboBox* list : lists) QCOMPARE(shownItems(list), std::pair(0, 0));
    cb1->showPopup();
    QTRY_VERIFY(cb1->view()->isVisible());
    QVERIFY(shownItems(cb1).first > 0);
    QCOMPARE(shownItems(cb1).second, 1);
    cb1->hidePopup();
    QTRY_COMPARE(shownItems(cb1), std::pair(0, 0));
    QCOMPARE(cb1->currentIndex(), 1);
    // The category list too: laid out again when it opens, its items where they are drawn.
    QComboBox* vibor = lists[2];
    vibor->showPopup();
    QTRY_VERIFY(vibor->view()->isVisible());
    QVERIFY(vibor->view()->visualRect(vibor->model()->index(0, 0)).intersects(vibor->view()->rect()));
    QCOMPARE(shownItems(vibor).second, 1);
    QVERIFY(shownItems(vibor).first > 0);
    vibor->hidePopup();
    QTRY_COMPARE(shownItems(vibor), std::pair(0, 0));
}

void AccessibilityTest::tapeIsAWindowWithAListOfLines() {
    auto w = MakeWindow();
    Driver d{*w};
    d.type("12+3=");
    d.key(Qt::Key_F8);
    TapeWindow* tape = w->Tape().Box();
    QVERIFY(QTest::qWaitForWindowExposed(tape));
    QCOMPARE(Iface(tape)->role(), QAccessible::Window);
    QCOMPARE(NameOf(tape), QString("Tape"));
    QAccessibleInterface* list = Iface(tape->Text);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(NameOf(tape->Text), QString("Tape"));
    // The run's date line, then the entry; each an item with its text, in the window.
    QCOMPARE(list->childCount(), 2);
    QAccessibleInterface* entry = list->child(1);
    QVERIFY(entry && entry->isValid());
    QCOMPARE(entry->role(), QAccessible::ListItem);
    QCOMPARE(entry->text(QAccessible::Name), QString("12 + 3 = 15"));
    QCOMPARE(entry->parent(), list);
    QCOMPARE(list->indexOfChild(entry), 1);
    QVERIFY(!entry->state().invisible);
    QVERIFY(tape->frameGeometry().contains(entry->rect().center()));
    QVERIFY(list->textInterface());
    QVERIFY(list->textInterface()->text(0, -1).endsWith("12 + 3 = 15"));
    // A new line: a new item, and the list says it was added.
    Events().clear();
    d.type("*2=");
    QCOMPARE(list->childCount(), 3);
    QCOMPARE(list->child(2)->text(QAccessible::Name), QString::fromUtf8("15 \u00D7 2 = 30"));
    QVERIFY(HeardEvent(QAccessible::ObjectCreated, tape->Text));
    QVERIFY(list->textInterface()->text(0, -1).endsWith(QString::fromUtf8("15 \u00D7 2 = 30")));
    // Cleared, the items that were are no longer valid ones.
    tape->ClearAction->trigger();
    QCOMPARE(list->childCount(), 0);
    QVERIFY(!entry->isValid());
}

// Supplies the main function that runs the class. The moc include after it is needed because a
// Q_OBJECT class defined in a .cpp file has its generated code compiled into that same file.
CALVOREX_UI_TEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
