// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences dialog against an in-memory store and a fake main window: what each
// opening loads, what OK, Apply and Cancel write and apply, and in which order.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

#include "Unit2.h"
#include "help_desk.h"
#include "preferences_target.h"
#include "ui_test_main.h"
#include "url_catcher.h"

using namespace calvorex;

namespace {

// A store that also records the names of the values written, in order.
class RecordingStore final : public SettingsStore {
public:
    // Public so a test can seed, inspect or break the store directly: a Put here leaves no name in
    // Writes, which then lists just what came through the SettingsStore interface.
    MemorySettingsStore Values;
    QStringList Writes;

    bool Open() override { return Values.Open(); }
    bool ValueExists(std::string_view n) const override { return Values.ValueExists(n); }
    std::optional<std::int32_t> ReadInteger(std::string_view n) const override { return Values.ReadInteger(n); }
    std::optional<std::string> ReadString(std::string_view n) const override { return Values.ReadString(n); }
    bool WriteInteger(std::string_view n, std::int32_t v) override {
        Writes << QString::fromUtf8(n.data(), qsizetype(n.size()));
        return Values.WriteInteger(n, v);
    }
    bool WriteString(std::string_view n, std::string_view v) override {
        Writes << QString::fromUtf8(n.data(), qsizetype(n.size()));
        return Values.WriteString(n, v);
    }
    bool CanKeep() const override { return Values.CanKeep(); }
    void BatchOpened() override { Values.BeginBatch(); }
    bool KeepBatch() override { return Values.CommitBatch(); }
    std::int32_t Int(std::string_view n) const { return Values.ReadInteger(n).value_or(-999); }
    std::string Text(std::string_view n) const { return Values.ReadString(n).value_or("?"); }
};

// The main window as the dialog sees it: records every call.
class FakeWindow final : public PreferencesTarget {
public:
    QStringList Calls;
    // Both colours can be read back by the dialog through IndicatorBackground and
    // IndicatorTextColour. They start as white and navy and follow the Apply calls, so the fake
    // always reports what was last applied.
    Colour Back = White, Text = Navy;
    std::string Lang;
    bool Bold = false, Italic = false;
    int Size = 0;
    std::string Font;

    void ApplyIndColor(Colour c) override { Calls << "ApplyIndColor"; Back = c; }
    void ApplyIndFontColor(Colour c) override { Calls << "ApplyIndFontColor"; Text = c; }
    void ApplyFontSize(int p) override { Calls << "ApplyFontSize"; Size = p; }
    void ApplyFontStyle(bool b, bool i) override { Calls << "ApplyFontStyle"; Bold = b; Italic = i; }
    void ApplyFontName(std::string_view n) override { Calls << "ApplyFontName"; Font = n; }
    void Reformat() override { Calls << "Reformat"; }
    void SetTrayIconVisible(bool) override { Calls << "SetTrayIconVisible"; }
    bool Tray = true;
    bool NotificationAreaAvailable() const override { return Tray; }
    void SetLang(std::string_view l) override { Calls << "SetLang"; Lang = l; }
    void SetTopMost() override { Calls << "SetTopMost"; }
    Colour IndicatorBackground() const override { return Back; }
    Colour IndicatorTextColour() const override { return Text; }
    // As a window with the decimal point and the comma between groups.
    std::string PreviewNumber(bool grouped) const override { return grouped ? "123,456,789.0123" : "123456789.0123"; }
};


}  // namespace

class PreferencesTest : public QObject {
    Q_OBJECT

    // A first run: the store holds the nine defaults, the settings were loaded from it.
    struct Rig {
        RecordingStore store;
        Settings settings;
        FakeWindow window;
        HelpDesk help;
        // Declared last so that it is destroyed first, while the settings, store, window and help
        // desk it was constructed with still exist.
        std::unique_ptr<TPreForm> dialog;

        explicit Rig(const std::function<void(MemorySettingsStore&)>& seed = {}) {
            store.Open();
            // Seeding comes after Open and before the load, so that the startup settings and the
            // dialog both start from the seeded values.
            if (seed) seed(store.Values);
            LoadStartupSettings(store, settings, {}, [](std::string_view) {});
            // Names written during loading are dropped here. From now on an empty Writes means
            // that the dialog itself has written nothing.
            store.Writes.clear();
            dialog = std::make_unique<TPreForm>(settings, store, window, help);
        }
        // Shows the same dialog object each time, so a second call in a test is a reopening, with
        // whatever state the object kept. The wait lets the window appear before clicks and keys
        // are sent to it.
        void Open() {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        }
    };

    // Sends a real press and release to the middle of the widget, so the button's own mouse
    // handling is tested along with the handler behind it.
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

private slots:
    void firstOpeningShowsTheDefaults() {
        Rig r;
        r.Open();
        TPreForm& d = *r.dialog;
        QVERIFY(!d.bbApply->isEnabled());
        QCOMPARE(d.pnOutPref->text(), QString("123,456,789.0123"));
        QVERIFY(d.pnOutPref->font().bold());
        QVERIFY(!d.pnOutPref->font().italic());
        QCOMPARE(d.pnOutPref->font().pointSize(), 10);
        QCOMPARE(d.pnOutPref->font().family(), QString("MS Sans Serif"));
        QCOMPARE(d.PreviewBackground(), White);
        QCOMPARE(d.PreviewTextColour(), Navy);
        QCOMPARE(TPreForm::SelectedColour(d.cbIndColor), White);
        QCOMPARE(TPreForm::SelectedColour(d.cbIndFontColor), Navy);
        QCOMPARE(d.cbIndColor->count(), 16);
        QCOMPARE(d.cbIndFontName->currentText(), QString("MS Sans Serif"));
        QVERIFY(d.bB->IsSunken());
        QVERIFY(!d.bI->IsSunken());
        QVERIFY(d.ckbThou->isChecked() && d.cbMinToTray->isChecked() && d.cbkStayOnTop->isChecked());
        QCOMPARE(d.cbLang->currentText(), QString("English"));
        QCOMPARE(d.windowTitle(), QString("Preferences"));
        QCOMPARE(d.bbNo->text(), QString("Cancel"));
        QCOMPARE(r.help.HelpFile, std::string("Help/KVHelp.hlp"));
        QVERIFY(r.store.Writes.isEmpty());  // opening writes nothing
        QVERIFY(r.window.Calls.isEmpty());
    }

    void openingReadsTheStoreAsWritten() {
        // Every seeded value differs from its default, so a dialog that ignored the store and
        // showed the defaults would fail the checks below.
        Rig r([](MemorySettingsStore& s) {
            s.Put("RLangName", std::string("Russian"));
            s.Put("RMinToTray", 0);
            s.Put("RThouSepOn", 0);
            s.Put("RIndFontStyle", 3);
        });
        r.Open();
        TPreForm& d = *r.dialog;
        QCOMPARE(d.cbLang->currentText(), QString("Russian"));
        // QString decodes a plain char literal as UTF-8, so these comparisons need the source to
        // be saved and compiled as UTF-8.
        QCOMPARE(d.windowTitle(), QString("Настройка"));
        QCOMPARE(d.bbApply->text(), QString("Применить"));
        QCOMPARE(d.lbFont1->text(), QString("Цифры"));
        QCOMPARE(d.cbLang->toolTip(), QString("Установка языка"));
        QCOMPARE(r.help.HelpFile, std::string("Help/KVHelpR.hlp"));
        QVERIFY(!d.cbMinToTray->isChecked());
        QCOMPARE(d.pnOutPref->text(), QString("123456789.0123"));
        QVERIFY(!d.bB->IsSunken() && d.bI->IsSunken());
        QVERIFY(!d.pnOutPref->font().bold() && d.pnOutPref->font().italic());

        // OK with nothing changed keeps what was stored.
        Click(d.bbOk);
        // OK writes even when nothing was changed, so these values have gone from the store into
        // the widgets and back. A widget filled wrongly on opening would show up here as a changed
        // setting.
        QCOMPARE(r.store.Int("RMinToTray"), 0);
        QCOMPARE(r.store.Int("RIndFontStyle"), 3);
        QCOMPARE(r.store.Text("RLangName"), std::string("Russian"));
    }

    // With no notification area the setting would do nothing: greyed with its reason, in the
    // dialog's language, its value kept through OK, and offered again once an area is there.
    void minimizeToTrayIsNotOfferedWithoutANotificationArea() {
        Rig r([](MemorySettingsStore& s) { s.Put("RMinToTray", 1); });
        r.window.Tray = false;
        r.Open();
        TPreForm& d = *r.dialog;
        QVERIFY(!d.cbMinToTray->isEnabled());
        QVERIFY(d.cbMinToTray->isChecked());
        QCOMPARE(d.cbMinToTray->toolTip(), QString("Not offered: the desktop has no notification area to minimize to"));
        d.cbLang->setCurrentIndex(d.cbLang->findText("Russian"));
        d.cbLangClick();
        QCOMPARE(d.cbMinToTray->toolTip(),
                 QString("Недоступно: на рабочем столе нет области уведомлений, куда можно свернуть окно"));
        Click(d.bbOk);
        QCOMPARE(r.store.Int("RMinToTray"), 1);

        r.window.Tray = true;
        r.Open();
        QVERIFY(d.cbMinToTray->isEnabled());
        QVERIFY(d.cbMinToTray->toolTip().isEmpty());
    }

    void languageChoiceRelabelsOnlyTheDialogUntilApplied() {
        Rig r([](MemorySettingsStore& s) { s.Put("RLangName", std::string("Russian")); });
        r.Open();
        TPreForm& d = *r.dialog;
        // Setting the index from code does not count as a user's choice in QComboBox, which emits
        // activated just for the latter. The handler is therefore called by hand on the next line.
        d.cbLang->setCurrentIndex(1);
        d.cbLangClick();
        QCOMPARE(d.windowTitle(), QString("Preferences"));
        QVERIFY(d.bbApply->isEnabled());
        QVERIFY(r.window.Calls.isEmpty());  // the main window keeps its language
        // The shared settings take the new language at once, before Apply. The store and the main
        // window are what stay behind.
        QCOMPARE(r.settings.LangName, std::string("English"));

        // Cancel writes nothing; the choice stays in force until the next opening rereads it.
        Click(d.bbNo);
        QVERIFY(d.isHidden());
        QVERIFY(r.store.Writes.isEmpty());
        QCOMPARE(r.settings.LangName, std::string("English"));
        // Nothing was written, so the store still says Russian, and rereading it on opening
        // replaces the English left in the settings.
        r.Open();
        QCOMPARE(r.settings.LangName, std::string("Russian"));
        QCOMPARE(d.windowTitle(), QString("Настройка"));
    }

    void applyWritesAndAppliesInOrderThenCancelKeepsIt() {
        Rig r;
        r.Open();
        TPreForm& d = *r.dialog;
        d.cbIndColor->setCurrentIndex(12);  // blue
        d.cbIndColorClick();
        // The blue part sits in the high byte of the value and the red part in the low one: blue
        // is 0x00FF0000 here, and red is 0x000000FF in colourChoicesSnapAndApply.
        QCOMPARE(d.PreviewBackground(), Colour(0x00FF0000));
        QVERIFY(d.bbApply->isEnabled());
        d.ckbThou->click();  // grouping off
        QCOMPARE(d.pnOutPref->text(), QString("123456789.0123"));

        // The count is taken just before the click and compared as a difference, so commits made
        // while the rig was set up do not matter.
        const int commits = r.store.Values.Commits();
        Click(d.bbApply);
        QCOMPARE(r.store.Values.Commits(), commits + 1);  // the eight values kept together
        QVERIFY(!d.bbApply->isEnabled());
        QVERIFY(d.isVisible());
        // The comparison is exact in names and order, and the two lists match item by item:
        // RThouSepOn goes with Reformat, RIndColor with ApplyIndColor, down to RIndFontName with
        // ApplyFontName. A new preference that Apply handles has to be added to both.
        QCOMPARE(r.store.Writes, QStringList({"RThouSepOn", "RIndColor", "RIndFontColor", "RMinToTray", "RLangName",
                                               "RIndFontSize", "RIndFontStyle", "RIndFontName"}));
        QCOMPARE(r.window.Calls, QStringList({"Reformat", "ApplyIndColor", "ApplyIndFontColor", "SetTrayIconVisible",
                                               "SetLang", "ApplyFontSize", "ApplyFontStyle", "ApplyFontName"}));
        QCOMPARE(r.window.Back, Colour(0x00FF0000));
        QVERIFY(!r.settings.ThouSepOn);
        QCOMPARE(r.store.Int("RThouSepOn"), 0);
        QCOMPARE(r.store.Int("RIndColor"), 0x00FF0000);

        // A later Cancel does not undo what Apply wrote.
        r.store.Writes.clear();
        Click(d.bbNo);
        QVERIFY(r.store.Writes.isEmpty());
        QCOMPARE(r.store.Int("RIndColor"), 0x00FF0000);
        QVERIFY(!r.settings.ThouSepOn);
    }

    // Stay on top is the one preference that Apply leaves alone. Ticking it still enables Apply,
    // but the store, the settings and the window change just on OK.
    void stayOnTopOnlyOnOk() {
        Rig r([](MemorySettingsStore& s) { s.Put("RStayOnTop", 0); });
        r.Open();
        TPreForm& d = *r.dialog;
        QVERIFY(!d.cbkStayOnTop->isChecked());
        d.cbkStayOnTop->click();
        QVERIFY(d.bbApply->isEnabled());
        Click(d.bbApply);
        QVERIFY(!r.store.Writes.contains("RStayOnTop"));
        QVERIFY(!r.window.Calls.contains("SetTopMost"));
        QCOMPARE(r.store.Int("RStayOnTop"), 0);
        QVERIFY(!r.settings.StayOnTop);

        // Both records are emptied so that first() and size() below describe OK alone and not the
        // Apply before it.
        r.store.Writes.clear();
        r.window.Calls.clear();
        const int commits = r.store.Values.Commits();
        Click(d.bbOk);
        QVERIFY(d.isHidden());
        QCOMPARE(r.store.Values.Commits(), commits + 1);  // all nine in one
        // OK puts RStayOnTop ahead of the eight names that Apply writes, which makes nine;
        // SetTopMost likewise comes before the other window calls.
        QCOMPARE(r.store.Writes.first(), QString("RStayOnTop"));
        QCOMPARE(r.store.Writes.size(), 9);
        QCOMPARE(r.window.Calls.first(), QString("SetTopMost"));
        QCOMPARE(r.store.Int("RStayOnTop"), 1);
        QVERIFY(r.settings.StayOnTop);
    }

    void escAndCloseBoxWriteNothing() {
        Rig r;
        r.Open();
        TPreForm& d = *r.dialog;
        d.cbMinToTray->click();
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isHidden());
        r.Open();
        d.cbMinToTray->click();
        d.close();
        QVERIFY(d.isHidden());
        // Checked once for both ways of closing: a write or a window call made by either Esc or
        // the close box would still be in the lists.
        QVERIFY(r.store.Writes.isEmpty());
        QVERIFY(r.window.Calls.isEmpty());
        // Enter does not press OK.
        r.Open();
        QTest::keyClick(&d, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(r.store.Writes.isEmpty());
    }

    void storedSizeBeyondTheBoxIsLimited() {
        Rig r([](MemorySettingsStore& s) { s.Put("RIndFontSize", 14); });
        r.Open();
        TPreForm& d = *r.dialog;
        // The box cannot show 14 and holds its upper limit, 10, so for a while the box and the
        // preview disagree.
        QCOMPARE(d.spFontSize->value(), 10);
        QCOMPARE(d.pnOutPref->font().pointSize(), 14);  // the preview shows what is in force
        // Limiting the value while the box is being filled must not count as a change by the user,
        // or Apply would light up on opening.
        QVERIFY(!d.bbApply->isEnabled());
        Click(d.bbOk);
        // OK stores what the box holds, so the stored 14 becomes 10 even though the user touched
        // nothing.
        QCOMPARE(r.store.Int("RIndFontSize"), 10);
        QCOMPARE(r.window.Size, 10);
    }

    void styleToggles() {
        Rig r;
        r.Open();
        TPreForm& d = *r.dialog;
        Click(d.bB);
        // Bold is on by default, so the first click turns it off and the second turns it on again,
        // which brings the code back to 2.
        Click(d.bB);
        QVERIFY(d.BoldOn && d.bB->IsSunken());
        QCOMPARE(r.settings.IndFontStyle, 2);
        Click(d.bI);
        // Adding italic to bold turns code 2 into 4. The settings follow the toggles at once; the
        // store and the window wait for Apply.
        QCOMPARE(r.settings.IndFontStyle, 4);
        QVERIFY(d.pnOutPref->font().bold() && d.pnOutPref->font().italic());
        Click(d.bbApply);
        QCOMPARE(r.store.Int("RIndFontStyle"), 4);
        QVERIFY(r.window.Bold && r.window.Italic);
    }

    void preferencesThatCannotBeKeptSaySo() {
        const QString english = "Changes last only until the program ends: the settings cannot be saved.";
        // A store that did not open: the line is there from the opening.
        {
            // Built by hand because Rig opens its store in the constructor, before a test could
            // make it refuse.
            RecordingStore store;
            store.Values.RefuseOpen(true);
            QVERIFY(!store.Open());
            Settings settings;
            FakeWindow window;
            HelpDesk help;
            TPreForm d(settings, store, window, help);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QVERIFY(d.lbNotKept->isVisible());
            QCOMPARE(d.lbNotKept->text(), english);
            // The line must lie wholly inside the dialog, so a window too small to show it fails
            // here even though the label counts as visible.
            QVERIFY(d.rect().contains(d.lbNotKept->geometry()));
            Click(d.bbOk);  // the user was told: OK closes
            QVERIFY(d.isHidden());
        }
        // A store whose writes start failing: Apply shows the line, OK stays open once to show it.
        Rig r([](MemorySettingsStore& s) { s.Put("RLangName", std::string("Russian")); });
        r.Open();
        TPreForm& d = *r.dialog;
        QVERIFY(!d.lbNotKept->isVisible());
        // The size without the line: the dialog has to grow when the line appears and return to
        // exactly this size once it is gone.
        const QSize kept = d.size();
        // The store is open and just its writes fail from here on, which is why the opening above
        // had nothing to report.
        r.store.Values.RefuseWrites(true);
        Click(d.ckbThou);
        Click(d.bbApply);
        QVERIFY(d.lbNotKept->isVisible());
        QCOMPARE(d.lbNotKept->text(), QString::fromUtf8("Изменения действуют только до выхода из программы: настройки не сохраняются."));
        QVERIFY(d.height() > kept.height());
        QVERIFY(r.window.Calls.contains("Reformat"));  // still applied for the run
        // Apply has already shown the line, so one click on OK closes the dialog although the
        // writes still fail. Further down the line is not yet showing, and the first OK stays
        // open.
        Click(d.bbOk);
        QVERIFY(d.isHidden());

        r.store.Values.RefuseWrites(false);
        r.Open();  // a write that works again: nothing to say
        Click(d.ckbThou);
        Click(d.bbOk);
        QVERIFY(d.isHidden());
        r.Open();
        QVERIFY(!d.lbNotKept->isVisible());
        QCOMPARE(d.size(), kept);
        r.store.Values.RefuseWrites(true);
        Click(d.ckbThou);
        Click(d.bbOk);
        // This OK is the first to meet the failure since the dialog was reopened, so it shows the
        // line and stays. The second OK finds the line already shown and closes.
        QVERIFY(d.isVisible());
        QVERIFY(d.lbNotKept->isVisible());
        Click(d.bbOk);
        QVERIFY(d.isHidden());
    }

    void styleTogglesFromTheKeyboard() {
        Rig r;
        r.Open();
        TPreForm& d = *r.dialog;
        d.spFontSize->setFocus(Qt::TabFocusReason);
        // The key goes to whichever widget holds the focus, as typing would. The checks that
        // follow fix the Tab order: size box, bold, italic.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.bB);
        // The state is remembered and its opposite expected, so the test does not depend on the
        // default style. The flag and the sunken look must flip together.
        const bool bold = d.BoldOn;
        QTest::keyClick(d.bB, Qt::Key_Space);
        QCOMPARE(d.BoldOn, !bold);
        QCOMPARE(d.bB->IsSunken(), !bold);
        QTest::keyClick(d.bB, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.bI);
        QTest::keyClick(d.bI, Qt::Key_Space);
        QVERIFY(d.ItalicOn && d.bI->IsSunken());
        QVERIFY(d.bbApply->isEnabled());
    }

    // QtTest pairs this with the slot of the same name without _data and runs that slot once per
    // row. The column name and type must match the QFETCH there.
    void storedStyleCodeOutsideTheRange_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("0") << 0;
        QTest::newRow("5") << 5;
    }
    void storedStyleCodeOutsideTheRange() {
        QFETCH(int, code);
        Rig r;
        r.Open();  // toggles from the default code 2: bold on
        // The first opening gives the toggles a known state. The code is then changed directly in
        // the store, so the second opening meets a value that the dialog did not write.
        r.dialog->close();
        r.store.Values.Put("RIndFontStyle", code);
        r.Open();
        TPreForm& d = *r.dialog;
        // The toggles and the preview keep what they showed; the code itself is what was stored.
        QVERIFY(d.bB->IsSunken() && !d.bI->IsSunken());
        QVERIFY(d.pnOutPref->font().bold() && !d.pnOutPref->font().italic());
        // The settings now hold 0 or 5 while the toggles still stand for 2. OK below settles the
        // difference in favour of the toggles.
        QCOMPARE(r.settings.IndFontStyle, code);
        // Storing goes through the toggles, so only a valid code is ever written back.
        Click(d.bbOk);
        QCOMPARE(r.store.Int("RIndFontStyle"), 2);
    }

    void fontListAndName() {
        Rig r([](MemorySettingsStore& s) { s.Put("RIndFontName", std::string("No Such Face 123")); });
        r.Open();
        TPreForm& d = *r.dialog;
        // A stored face that is not installed is still listed and selected, so opening the dialog
        // does not silently swap it for another.
        QCOMPARE(d.cbIndFontName->currentText(), QString("No Such Face 123"));
        QVERIFY(d.cbIndFontName->count() > 1);  // the installed families are there too
        // The count check above guarantees that index 1 exists. The name is read from the box
        // because the installed families differ between machines.
        d.cbIndFontName->setCurrentIndex(1);
        const QString chosen = d.cbIndFontName->currentText();
        d.cbIndFontNameClick();
        QCOMPARE(d.pnOutPref->font().family(), chosen);
        Click(d.bbOk);
        QCOMPARE(QString::fromStdString(r.store.Text("RIndFontName")), chosen);
        QCOMPARE(QString::fromStdString(r.window.Font), chosen);
    }

    void colourChoicesSnapAndApply() {
        Rig r;
        r.Open();
        TPreForm& d = *r.dialog;
        d.cbIndFontColor->setCurrentIndex(9);  // red
        d.cbIndFontColorChange();
        QCOMPARE(d.PreviewTextColour(), Colour(0x000000FF));
        QCOMPARE(d.PreviewBackground(), White);  // the other colour stays
        Click(d.bbOk);
        QCOMPARE(r.store.Int("RIndFontColor"), 0x000000FF);
        QCOMPARE(r.window.Text, Colour(0x000000FF));
        // SnappedColor ends up as the text colour chosen here, not as the background, which stayed
        // white.
        QCOMPARE(r.settings.SnappedColor, Colour(0x000000FF));
    }

    void storeThatDidNotOpenKeepsTheDigitsReadable() {
        // The colour fields were never read (black and black) while the window kept its
        // designed white and navy: OK must not paint the digits in the background's colour.
        RecordingStore store;
        store.Values.RefuseOpen(true);
        Settings settings;
        // The load runs against a store that refused to open, so the settings keep their initial
        // colours. The boxes below must take theirs from the window instead.
        LoadStartupSettings(store, settings, {}, [](std::string_view) {});
        FakeWindow window;
        HelpDesk help;
        TPreForm d(settings, store, window, help);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(TPreForm::SelectedColour(d.cbIndColor), White);
        QCOMPARE(TPreForm::SelectedColour(d.cbIndFontColor), Navy);
        Click(d.bbOk);
        // OK applies the colours to the window even though the store cannot keep them, so a wrong
        // choice in the boxes would reach the display at once.
        QCOMPARE(window.Back, White);
        QCOMPARE(window.Text, Navy);
    }

    void helpButtonAndF1() {
        Rig r;
        const QString folder = QString(CALVOREX_SOURCE_HELP);
        r.help.SetHelpFolder(folder);
        r.help.HelpFile = "KXHelpR.hlp";  // the main window's, until the dialog's language is set
        qApp->installEventFilter(&r.help);
        r.Open();
        TPreForm& d = *r.dialog;

        // The dialog's language routine named the English dialog file when it opened.
        Click(d.bbHelp);
        QCOMPARE(r.help.Shown(), QUrl::fromLocalFile(folder + "/en/preferences.html"));
        d.bbHelp->setFocus();
        QTest::keyClick(d.bbHelp, Qt::Key_F1);
        QCOMPARE(r.help.Shown().fragment(), QString("buttons"));
        d.ckbThou->setFocus();
        QTest::keyClick(d.ckbThou, Qt::Key_F1);
        QCOMPARE(r.help.Shown(), QUrl::fromLocalFile(folder + "/en/preferences.html"));
        qApp->removeEventFilter(&r.help);
    }
};

// The test class is defined in this source file and uses Q_OBJECT, so the moc output has to be
// included here, after the class, for its slots to be found.
CALVOREX_UI_TEST_MAIN(PreferencesTest)
#include "test_preferences.moc"
