// SPDX-License-Identifier: GPL-3.0-or-later
// The paste step as the Edit menu and calvorex-cli use it: a number replaces the entry, any
// other text leaves the calculator exactly as it was but for the hint that says so, and typing
// goes on from a pasted number.
#include <QTest>

#include "key_runner.h"
#include "number_parse.h"
#include "ui_test_main.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

// Everything a paste could disturb.
QString State(const Calculator& c) {
    const CalcRegisters& r = c.Reg;
    return QString("%1|%2|%3|%4|%5|%6%7%8%9|%10")
        .arg(QString::fromStdString(r.EntryText), QString::fromStdString(c.IndicatorText))
        .arg(double(r.CurValue))
        .arg(double(r.AccValue))
        .arg(static_cast<int>(r.OpCode))
        .arg(r.Entering)
        .arg(r.PointEntered)
        .arg(r.OperandHeld)
        .arg(r.CanEqual)
        .arg(c.Red);
}

}  // namespace

class ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void paste_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("indicator");
        QTest::addColumn<QString>("entry");
        // "3,5" is a number here only because the row sets the comma as separator;
        // noNumberChangesNothing has the same text refused.
        QTest::newRow("comma separator") << "paste:3,5" << QChar(',') << false << "3,5" << "3,5";
        QTest::newRow("grouped on the indicator only") << "paste:1234567" << QChar('.') << true << "1,234,567" << "1234567";
        // The 7 replaces the 1 and the 5 is added to it: 75, not 175.
        QTest::newRow("typing goes on") << "1 paste:7 5" << QChar('.') << false << "75" << "75";
        // The pasted text already holds a separator, so the typed one is ignored and the 2 lands
        // after the 5: 3.52.
        QTest::newRow("second separator refused") << "1 paste:3.5 . 2" << QChar('.') << false << "3.52" << "3.52";
        QTest::newRow("separator after an integer") << "1 paste:3 . 2" << QChar('.') << false << "3.2" << "3.2";
        QTest::newRow("flags kept: = repeats the last addition") << "2 + 3 = paste:4 =" << QChar('.') << false << "8" << "8";
    }
    void paste() {
        QFETCH(QString, keys);
        QFETCH(QChar, sep);
        QFETCH(bool, grouping);
        QFETCH(QString, indicator);
        QFETCH(QString, entry);
        RunOptions o;
        // The cast keeps one byte, enough for the comma and the point used in the rows; a
        // separator outside ASCII would not survive it.
        o.Sep = char(sep.unicode());
        o.Grouping = grouping;
        Session s = RunSession(keys.toStdString(), o);
        QCOMPARE(QString::fromStdString(s.Calc.IndicatorText), indicator);
        QCOMPARE(QString::fromStdString(s.Calc.Reg.EntryText), entry);
    }

    // A number grouped as a spreadsheet or the indicator writes it is held without its groups.
    void groupedNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("entry");
        QTest::newRow("commas") << "1,234.50" << QChar('.') << "," << "1234.50";
        QTest::newRow("spaces") << "1 234.50" << QChar('.') << "," << "1234.50";
        QTest::newRow("apostrophes") << "-1'234'567.5" << QChar('.') << "," << "-1234567.5";
        QTest::newRow("decimal comma, spaces") << "1 234,50" << QChar(',') << " " << "1234,50";
        QTest::newRow("decimal comma, points") << "1.234,50" << QChar(',') << " " << "1234,50";
        QTest::newRow("no-break spaces") << "12\u00A0345\u00A0678,9" << QChar(',') << " " << "12345678,9";
        QTest::newRow("the indicator's own") << "1_234" << QChar('.') << "_" << "1234";
    }
    void groupedNumbers() {
        QFETCH(QString, text);
        QFETCH(QChar, sep);
        QFETCH(QString, group);
        QFETCH(QString, entry);
        RunOptions o;
        o.Sep = char(sep.unicode());
        o.GroupSep = group.toStdString();
        Session s = RunSession("7 +", o);
        QVERIFY(Perform(s.Calc, s.Conv, Command::Paste(text.toStdString())));
        QCOMPARE(s.Calc.Report.Hint, Msg::None);
        QCOMPARE(QString::fromStdString(s.Calc.Reg.EntryText), entry);
        QCOMPARE(double(s.Calc.Reg.CurValue), double(ParseNumber(entry.toStdString(), o.Sep).Value));
    }

    // Text copied from a line of another program usually ends in a line break.
    void blanksAroundTheNumberAreDropped() {
        Session s = RunSession("1");
        // The entry already holds 1, so 12 afterwards shows both that the blanks went and that the
        // paste replaced the entry instead of making 112.
        QVERIFY(Perform(s.Calc, s.Conv, Command::Paste(" 12\r\n")));
        QCOMPARE(QString::fromStdString(s.Calc.Reg.EntryText), QString("12"));
        Perform(s.Calc, s.Conv, Command::Press(Key::D5));
        QCOMPARE(QString::fromStdString(s.Calc.IndicatorText), QString("125"));
    }

    void noNumberChangesNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty clipboard") << "";
        QTest::newRow("blanks only") << "  \n";
        QTest::newRow("other separator") << "3,5";
        QTest::newRow("two numbers") << "1 2";
        QTest::newRow("beyond the range") << "1e5000";
        QTest::newRow("wrong groups") << "1,23.4";
        QTest::newRow("both separators the other way") << "1.234,5";
        QTest::newRow("a percent") << "1,234%";
    }
    void noNumberChangesNothing() {
        QFETCH(QString, text);
        for (const char* before : {"1 2 . 5", "2 + 3 =", "5 / 0 ="}) {
            Session s = RunSession(before);
            const QString was = State(s.Calc);
            QVERIFY(!Perform(s.Calc, s.Conv, Command::Paste(text.toStdString())));
            QCOMPARE(State(s.Calc), was);
            QCOMPARE(s.Calc.Report.Hint, Msg::NoNumberPasted);
        }
        // And typing goes on from the old entry, not from the refused text.
        Session s = RunSession("1 2");
        Perform(s.Calc, s.Conv, Command::Paste(text.toStdString()));
        Perform(s.Calc, s.Conv, Command::Press(Key::D3));
        QCOMPARE(QString::fromStdString(s.Calc.IndicatorText), QString("123"));
    }
};

CALVOREX_UI_TEST_MAIN(ClipboardTest)
#include "test_clipboard.moc"
