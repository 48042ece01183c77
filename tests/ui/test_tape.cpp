// SPDX-License-Identifier: GPL-3.0-or-later
// The tape window: opened with F8 beside the main window, copied, recalled, translated, and kept
// in its file across two runs; damaged files and unwritable folders never stop the calculator.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <map>

#include "help_desk.h"
#include "help_topics.h"
#include "ui_test_main.h"
#include "window_driver.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

std::unique_ptr<TCalculator> WindowWithTape(const QString& path, const char* lang = "English") {
    auto store = std::make_unique<MemorySettingsStore>();
    store->Put("RThouSepOn", 0);
    store->Put("RStayOnTop", 0);
    store->Put("RMinToTray", 0);
    store->Put("RLangName", std::string(lang));
    auto w = std::make_unique<TCalculator>(std::move(store));
    w->Tape().SetFilePath(path);
    w->Calc().Format.Sep = '.';
    w->show();
    (void)QTest::qWaitForWindowActive(w.get());
    return w;
}

QStringList ShownLines(const TCalculator& w) {
    return w.Tape().Box() ? w.Tape().Box()->Text->toPlainText().split('\n', Qt::SkipEmptyParts) : QStringList{};
}

bool IsHeader(const QString& line) { return IsRunHeader(line.toStdString()); }

// The entries, without the headers of the runs.
QStringList Shown(const TCalculator& w) {
    QStringList out = ShownLines(w);
    out.removeIf(IsHeader);
    return out;
}

QByteArray FileLines(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray FileText(const QString& path) {
    QByteArray out;
    for (const QByteArray& line : FileLines(path).split('\n'))
        if (!line.isEmpty() && !IsRunHeader(line.toStdString())) out += line + '\n';
    return out;
}

}  // namespace

class TapeTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithF8AndShowsEachStep();
    void copiesWithTheUsualKeysNotTheMemoryKey();
    void doubleClickRecallsTheResult();
    void opensBesideWithLinesWrappedInAColumn();
    void switchesLanguageWithTheWindow();
    void keptAcrossTwoRunsUnlessTurnedOff();
    void twoCalculatorsKeepEachOthersLines();
    void damagedFileOrUnwritableFolderNeverStopsIt();
    void showsExactlyTheKeptEntries();
    void dropsTheOldestEntryNotTheHeaderOfItsRun();
    void remembersItsPlaceAndSize();

private:
    QTemporaryDir dir_;
};

void TapeTest::opensWithF8AndShowsEachStep() {
    auto w = WindowWithTape(dir_.filePath("open.txt"));
    Driver d{*w};
    QVERIFY(!w->Tape().Box());  // built on first use
    const QSize before = w->DesignSize();
    d.type("12+3*4=");
    d.key(Qt::Key_F8);
    QVERIFY(w->Tape().Box() && w->Tape().Box()->isVisible());
    QVERIFY(w->Controls().miTape->isChecked());
    QCOMPARE(w->DesignSize(), before);  // the main window's view is untouched
    QCOMPARE(Shown(*w), (QStringList{"12 + 3 = 15", QString::fromUtf8("15 \u00D7 4 = 60")}));
    // The run opens with its header, once.
    QCOMPARE(ShownLines(*w).size(), 3);
    QVERIFY2(IsHeader(ShownLines(*w).front()), qPrintable(ShownLines(*w).front()));
    QVERIFY(w->Tape().Box()->Text->isReadOnly());
    QCOMPARE(w->Tape().Box()->Text->font().family(), w->Controls().pnOut->font().family());
    w->ApplyFontSize(20);
    QCOMPARE(w->Tape().Box()->Text->font().pointSize(), 20);
    // Keys typed into the tape window act on the calculator, and the new entry shows at the bottom.
    w->Tape().Box()->activateWindow();
    QTest::keyClicks(w->Tape().Box()->Text, "*2=");
    QCOMPARE(d.indicator(), QString("120"));
    QCOMPARE(Shown(*w).size(), 3);
    QCOMPARE(Shown(*w).back(), QString::fromUtf8("60 \u00D7 2 = 120"));
    QTest::keyClicks(w->Tape().Box()->Text, "9@");
    QCOMPARE(Shown(*w).size(), 4);
    // F8 closes it again; the tape keeps its lines for the next opening.
    QTest::keyClick(w->Tape().Box()->Text, Qt::Key_F8);
    QVERIFY(!w->Tape().Box()->isVisible());
    QVERIFY(!w->Controls().miTape->isChecked());
    QCOMPARE(w->Tape().Record().Entries(), std::size_t{4});
    QCOMPARE(w->Tape().Record().Lines.size(), std::size_t{5});
}

void TapeTest::copiesWithTheUsualKeysNotTheMemoryKey() {
    auto w = WindowWithTape(dir_.filePath("copy.txt"));
    Driver d{*w};
    d.type("5");
    d.key(Qt::Key_P, Qt::ControlModifier);  // M+: the cell holds 5
    d.type("2+2=");
    d.key(Qt::Key_F8);
    QPlainTextEdit* text = w->Tape().Box()->Text;
    // Nothing selected: Copy is greyed and Ctrl+C leaves the clipboard as it was.
    QGuiApplication::clipboard()->setText("the user's own");
    QVERIFY(!w->Tape().Box()->CopyAction->isEnabled());
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    w->Tape().Box()->CopyAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("the user's own"));
    const QString header = ShownLines(*w).front();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w->Tape().Box()->CopyAction->isEnabled());
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), header + "\nM1 + 5 = 5\n2 + 2 = 4");
    QCOMPARE(w->Calc().Mem.MemCells[0], 5.0L);  // Ctrl+C copied; it did not clear the memory
    QGuiApplication::clipboard()->clear();
    w->Tape().Box()->CopyAllAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), header + "\nM1 + 5 = 5\n2 + 2 = 4\n");
    w->Tape().Box()->ClearAction->trigger();
    QVERIFY(Shown(*w).isEmpty());
    QVERIFY(w->Tape().Record().Lines.empty());
}

void TapeTest::doubleClickRecallsTheResult() {
    auto w = WindowWithTape(dir_.filePath("recall.txt"));
    Driver d{*w};
    d.type("1/3=");
    d.type("5/0=");
    d.key(Qt::Key_Escape);
    d.key(Qt::Key_F8);
    QPlainTextEdit* text = w->Tape().Box()->Text;
    const auto lineAt = [text](int n) {
        return text->cursorRect(QTextCursor(text->document()->findBlockByNumber(n))).center();
    };
    // The run's header recalls nothing.
    QVERIFY(IsHeader(text->document()->findBlockByNumber(0).text()));
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, lineAt(0));
    QCOMPARE(d.indicator(), QString("0"));
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, lineAt(1));
    QCOMPARE(d.indicator(), QString("0.333333333333333"));
    // An entry that ended in an error recalls nothing.
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, lineAt(2));
    QCOMPARE(d.indicator(), QString("0.333333333333333"));
}

void TapeTest::opensBesideWithLinesWrappedInAColumn() {
    auto w = WindowWithTape(dir_.filePath("place.txt"));
    Driver d{*w};
    // The main window at the desktop's right edge: the tape opens on its left, on the desktop.
    const QRect desk = w->screen()->availableGeometry();
    w->move(desk.right() + 1 - w->frameGeometry().width(), desk.top() + 40);
    QTRY_COMPARE(w->frameGeometry().right(), desk.right());
    // The last entry, an error hint, is wider than the tape.
    d.type("12+3=");
    d.type("5/0=");
    d.key(Qt::Key_F8);
    TapeWindow* tape = w->Tape().Box();
    QVERIFY(QTest::qWaitForWindowExposed(tape));
    QVERIFY2(desk.contains(tape->frameGeometry()), "the tape window is off the desktop");
    QVERIFY(!tape->frameGeometry().intersects(w->frameGeometry()));
    QPlainTextEdit* text = tape->Text;
    // Nothing to scroll sideways: the hint wraps inside the window, on lines ending at its right.
    QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
    const auto rightOf = [text](int block) {
        const QTextBlock b = text->document()->findBlockByNumber(block);
        QTextLayout* layout = b.layout();
        QRectF last = layout->lineAt(layout->lineCount() - 1).naturalTextRect();
        return std::pair{layout->lineCount(), last.right()};
    };
    QVERIFY(rightOf(2).first > 1);
    d.key(Qt::Key_Escape);
    d.type("7+8=");
    QCOMPARE(Shown(*w).back(), QString("7 + 8 = 15"));
    QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
    // Results stand in one column: short and long entries end at the same right edge.
    QCOMPARE(rightOf(1).first, 1);
    QCOMPARE(rightOf(1).second, rightOf(3).second);
    QCOMPARE(rightOf(2).second, rightOf(3).second);
    QVERIFY(rightOf(3).second > text->viewport()->width() * 0.8);
    // The conversion view grows the main window to the left, over the tape: the tape moves aside.
    d.key(Qt::Key_F5);
    QVERIFY(!tape->frameGeometry().intersects(w->frameGeometry()));
    QVERIFY2(desk.contains(tape->frameGeometry()), "the tape window is off the desktop");
}

void TapeTest::switchesLanguageWithTheWindow() {
    auto w = WindowWithTape(dir_.filePath("lang.txt"), "Russian");
    Driver d{*w};
    QCOMPARE(w->Controls().miTape->text(), QString::fromUtf8("Лента"));
    d.key(Qt::Key_F8);
    QCOMPARE(w->Tape().Box()->windowTitle(), QString::fromUtf8("Лента"));
    QCOMPARE(w->Tape().Box()->KeepAction->text(), QString::fromUtf8("Хранить между запусками"));
    // F1 in the tape opens the tape's own page, not the main window's.
    QCOMPARE(HelpContextOf(w->Tape().Box()->Text), int(HelpTape));
    QCOMPARE(HelpTopicFor(HelpTape).Page, std::string_view("tape.html"));
    w->SetLang("English");
    QCOMPARE(w->Tape().Box()->windowTitle(), QString("Tape"));
    QCOMPARE(w->Tape().Box()->CopyAllAction->text(), QString("Copy all"));
    QCOMPARE(w->Controls().miTape->text(), QString("Tape"));
}

void TapeTest::keptAcrossTwoRunsUnlessTurnedOff() {
    const QString path = dir_.filePath("kept/tape.txt");  // the folder is made on the first save
    {
        auto w = WindowWithTape(path);
        Driver d{*w};
        d.type("2+3=");
        QTRY_COMPARE(FileText(path), QByteArray("2 + 3 = 5\n"));
    }
    {
        auto w = WindowWithTape(path);
        QCOMPARE(w->Tape().Record().Lines.size(), std::size_t{2});  // the first run's header is kept
        QVERIFY(IsRunHeader(w->Tape().Record().Lines.front()));
        QCOMPARE(w->Tape().Record().Lines.back(), std::string("2 + 3 = 5"));
        w->Tape().SetKeep(false);
        QVERIFY(!QFile::exists(path));  // a tape not kept is not left behind
        QCOMPARE(w->Store().ReadInteger("RKeepTape"), std::optional<std::int32_t>(0));
        Driver d{*w};
        d.type("1+1=");
        QTest::qWait(20);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(w->Tape().Record().Entries(), std::size_t{2});  // it goes on in memory
    }
}

void TapeTest::twoCalculatorsKeepEachOthersLines() {
    const QString path = dir_.filePath("shared/tape.txt");
    auto a = WindowWithTape(path);
    Driver da{*a};
    da.type("1+1=");
    QTRY_COMPARE(FileText(path), QByteArray("1 + 1 = 2\n"));
    auto b = WindowWithTape(path);
    Driver db{*b};
    db.type("2+2=");
    QTRY_COMPARE(FileText(path), QByteArray("1 + 1 = 2\n2 + 2 = 4\n"));
    da.type("3+3=");
    QTRY_COMPARE(FileText(path), QByteArray("1 + 1 = 2\n2 + 2 = 4\n3 + 3 = 6\n"));
    db.type("4+4=");
    QTRY_COMPARE(FileText(path), QByteArray("1 + 1 = 2\n2 + 2 = 4\n3 + 3 = 6\n4 + 4 = 8\n"));
    // Each calculator opened its own run.
    QCOMPARE(FileLines(path).count("\xE2\x80\x94 20"), 2);
    // Clear empties the kept tape, whoever wrote it.
    a->Tape().Clear();
    QTRY_COMPARE(FileLines(path), QByteArray());
}

void TapeTest::damagedFileOrUnwritableFolderNeverStopsIt() {
    const QString damaged = dir_.filePath("damaged.txt");
    {
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        static const char bytes[] = "1 + 1 = 2\n\xFF\xFE\x00\x01garbage\n3 + 3 = 6\n4 + 4 = ";
        f.write(bytes, sizeof bytes - 1);
    }
    auto w = WindowWithTape(damaged);
    // The cut last line is no entry; the file as it was is kept beside it.
    QCOMPARE(w->Tape().Record().Lines, (std::deque<std::string>{"1 + 1 = 2", "3 + 3 = 6"}));
    QCOMPARE(FileLines(damaged + ".damaged").size(), qsizetype(sizeof "1 + 1 = 2\n\xFF\xFE\x00\x01garbage\n3 + 3 = 6\n4 + 4 = " - 1));
    QCOMPARE(FileLines(damaged), QByteArray("1 + 1 = 2\n3 + 3 = 6\n"));

    // A folder that cannot be made: the tape goes on in memory.
    QFile blocker(dir_.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto v = WindowWithTape(dir_.filePath("blocker/sub/tape.txt"));
    Driver d{*v};
    d.type("4+4=");
    QTest::qWait(20);
    d.type("*2=");
    QTest::qWait(20);
    QCOMPARE(d.indicator(), QString("16"));
    QCOMPARE(v->Tape().Record().Entries(), std::size_t{2});
}

void TapeTest::showsExactlyTheKeptEntries() {
    const QString path = dir_.filePath("full.txt");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (std::size_t i = 0; i < Tape::kKept; ++i) f.write(QByteArray::number(qulonglong(i)) + " + 0 = " + QByteArray::number(qulonglong(i)) + "\n");
    }
    auto w = WindowWithTape(path);
    Driver d{*w};
    d.key(Qt::Key_F8);
    QCOMPARE(Shown(*w).size(), qsizetype(Tape::kKept));
    d.type("1+1=");
    d.type("2+2=");
    // The oldest entries go from the window as from the record; the header stays.
    QCOMPARE(w->Tape().Record().Entries(), Tape::kKept);
    QCOMPARE(ShownLines(*w).size(), qsizetype(w->Tape().Record().Lines.size()));
    QCOMPARE(Shown(*w).front(), QString("2 + 0 = 2"));
    QCOMPARE(Shown(*w).back(), QString("2 + 2 = 4"));
    QCOMPARE(w->Tape().Box()->AllText().count('\n'), qsizetype(Tape::kKept + 1));
}

// A full record whose oldest entries follow a run's header keeps that header while one of them
// is left: the window drops the oldest entry after it, as the record does, not the header.
void TapeTest::dropsTheOldestEntryNotTheHeaderOfItsRun() {
    const QString path = dir_.filePath("headed.txt");
    const QString header = QString::fromUtf8("\u2014 2027-01-04 14:05 \u2014");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(header.toUtf8() + "\n");
        for (std::size_t i = 0; i < Tape::kKept; ++i) f.write(QByteArray::number(qulonglong(i)) + " + 0 = " + QByteArray::number(qulonglong(i)) + "\n");
    }
    auto w = WindowWithTape(path);
    Driver d{*w};
    d.key(Qt::Key_F8);
    d.type("1+1=");
    d.type("2+2=");
    QStringList kept;
    for (const std::string& line : w->Tape().Record().Lines) kept << QString::fromStdString(line);
    QCOMPARE(ShownLines(*w), kept);
    QCOMPARE(ShownLines(*w).front(), header);
    QCOMPARE(Shown(*w).front(), QString("2 + 0 = 2"));
    QCOMPARE(Shown(*w).size(), qsizetype(Tape::kKept));
}

void TapeTest::remembersItsPlaceAndSize() {
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect chosen(desk.x() + 30, desk.y() + 50, 333, 444);
    std::map<std::string, std::int32_t> kept;
    {
        auto w = WindowWithTape(dir_.filePath("place1.txt"));
        Driver d{*w};
        d.key(Qt::Key_F8);
        TapeWindow* tape = w->Tape().Box();
        QVERIFY(QTest::qWaitForWindowExposed(tape));
        tape->resize(chosen.size());
        tape->move(chosen.topLeft());
        d.key(Qt::Key_F8);  // closed: its place is kept
        for (const char* name : {"RTapeLeft", "RTapeTop", "RTapeWidth", "RTapeHeight"}) {
            const auto v = w->Store().ReadInteger(name);
            QVERIFY2(v.has_value(), name);
            kept[name] = *v;
        }
    }
    QCOMPARE(kept["RTapeWidth"], 333);
    // The next run opens it there; a place off every screen is not taken.
    for (const bool onScreen : {true, false}) {
        auto w = WindowWithTape(dir_.filePath("place2.txt"));
        for (const auto& [name, value] : kept) w->Store().WriteInteger(name, value);
        if (!onScreen) w->Store().WriteInteger("RTapeLeft", desk.right() + 5000);
        Driver d{*w};
        d.key(Qt::Key_F8);
        TapeWindow* tape = w->Tape().Box();
        QVERIFY(QTest::qWaitForWindowExposed(tape));
        if (onScreen) {
            QCOMPARE(tape->size(), chosen.size());
            QCOMPARE(tape->pos(), chosen.topLeft());
        } else {
            QVERIFY2(desk.contains(tape->frameGeometry()), "the tape window is off the desktop");
        }
    }
}

CALVOREX_UI_TEST_MAIN(TapeTest)
#include "test_tape.moc"
