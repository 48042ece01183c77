// SPDX-License-Identifier: GPL-3.0-or-later
// The language, preferences, clipboard and help as the user meets them in the real window.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "Unit2.h"
#include "Unit3.h"
#include "help_window.h"
#include "key_table.h"
#include "qt_settings_store.h"
#include "shortcuts.h"
#include "ui_test_main.h"
#include "url_catcher.h"
#include "window_driver.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

QString Clip() { return QGuiApplication::clipboard()->text(); }

// The window's controls with a hover hint of the language, by object name.
std::vector<std::pair<const char*, TextId>> HintedControls() {
    using T = TextId;
    // The names are object names, looked up with findChild by the test that uses this list, so
    // renaming a control means renaming it here too. Both unit lists share one text id.
    std::vector<std::pair<const char*, TextId>> out = {
        {"pnOut", T::HintIndicator},    {"pnSSS", T::HintOperationSign}, {"pnSize", T::HintSize},
        {"cbVibor", T::HintCategories}, {"cb1", T::HintUnits},           {"cb2", T::HintUnits},
        {"pnMHist", T::HintMemoryIndicator}, {"rbRad", T::HintRad},      {"rbDegr", T::HintDeg},
        {"rbGrad", T::HintGrad},        {"rbCycle", T::HintCycle},       {"bpSin", T::HintSin},
        {"bpCos", T::HintCos},          {"bpTg", T::HintTg},             {"bpCtg", T::HintCtg},
        {"bpSec", T::HintSec},          {"bpCosec", T::HintCosec},       {"bpArcsin", T::HintArcsin},
        {"bpArccos", T::HintArccos},    {"bpArctg", T::HintArctg},       {"bpArcctg", T::HintArcctg},
        {"bpSh", T::HintSh},            {"bpCh", T::HintCh},             {"bpTh", T::HintTh},
        {"bpCth", T::HintCth},          {"bpSech", T::HintSech},         {"bpCosech", T::HintCosech},
        {"bpArsh", T::HintArsh},        {"bpArch", T::HintArch},         {"bpArth", T::HintArth},
        {"bpArcth", T::HintArcth},      {"bp3Root", T::HintCbrt},        {"bpXY", T::HintXY},
        {"bpX2", T::HintX2},            {"bpX3", T::HintX3},             {"bpLn", T::HintLn},
        {"bpLog", T::HintLg},           {"bpLogXY", T::HintLogXY},       {"bpFactorial", T::HintFactorial},
        {"bpPI", T::HintPi},            {"bpExp", T::HintExp},           {"bpStatEnter", T::HintStatEnter},
        {"bpStatCount", T::HintStatCount}, {"bpStatSrednee", T::HintStatMean}, {"bpStatSumma", T::HintStatSum},
        {"bpStatSumma2", T::HintStatSum2}, {"bpStatSigmaN", T::HintStatSigmaN},
        {"bpStatSigmaNm1", T::HintStatSigmaN1}, {"mmStat", T::HintStatList},
    };
    static const char* const cells[] = {"pnM1", "pnM2", "pnM3", "pnM4", "pnM5",
                                        "pnM6", "pnM7", "pnM8", "pnM9", "pnM10"};
    // All ten memory cells get the same text id, so they are added in a loop and not as ten pairs.
    for (const char* cell : cells) out.push_back({cell, T::HintMemoryCell});
    return out;
}

}  // namespace

class LanguageWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt's own texts follow too: the statistics list's context menu is in the window's language.
    void qtTextsFollowTheLanguage() {
        auto w = MakeWindow(false, "Russian");
        const auto menuTexts = [&] {
            std::unique_ptr<QMenu> menu(w->Controls().pnStatist->mmStat->createStandardContextMenu());
            QStringList texts;
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) texts << a->text();
            return texts.join('|');
        };
        const QString russian = menuTexts();
        QVERIFY2(russian.contains(QString::fromUtf8("Отменить")) && russian.contains(QString::fromUtf8("В&ставить")),
                 qPrintable(russian));
        w->SetLang("English");
        const QString english = menuTexts();
        QVERIFY2(english.contains("&Undo") && english.contains("&Paste"), qPrintable(english));
        w->SetLang("Russian");
        QCOMPARE(menuTexts(), russian);
    }

    void setLangByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("russian");
        QTest::newRow("Russian") << "Russian" << true;
        QTest::newRow("russian") << "russian" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("English") << "English" << false;
    }
    void setLangByName() {
        QFETCH(QString, name);
        QFETCH(bool, russian);
        auto w = MakeWindow();
        Driver d{*w};
        w->SetLang("Russian");  // start from the other language, so every text must change
        if (!russian) w->SetLang("English");
        w->SetLang(name.toStdString());
        QCOMPARE(w->windowTitle(), russian ? QString("Кальворекс (KX)") : QString("Calvorex"));
        // No display name: Qt would append it to every title bar, the dialogs' too.
        QVERIFY(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName());
        QCOMPARE(w->Controls().miEdit->text(), russian ? QString("&Правка") : QString("&Edit"));
        QCOMPARE(w->Controls().miAbout->text(), russian ? QString("&О программе") : QString("&About"));
        QCOMPARE(w->Controls().miMax->text(), QString("Max"));  // fixed in both
        QCOMPARE(w->Controls().pnConvert->rl1->text(), russian ? QString("Преобразование величин") : QString("     Conversion of units"));
        QCOMPARE(w->Controls().pnConvert->cbVibor->itemText(3), russian ? QString("МАССА") : QString("MASS"));
        QCOMPARE(w->Controls().pnConvert->cbVibor->count(), 14);
        QCOMPARE(w->Controls().pnConvert->cbVibor->itemText(10), russian ? QString("ЭНЕРГИЯ") : QString("ENERGY"));
        QCOMPARE(w->Controls().pnConvert->cbVibor->itemText(13), russian ? QString("УГОЛ") : QString("ANGLE"));
        // Each hint in the language, with the key's shortcut after it.
        QCOMPARE(d.control("bpSin")->toolTip(), russian ? QString("  Синус (Alt+S)") : QString("  Sine (Alt+S)"));
        const QString units = russian ? QString("Список физических величин") : QString("List of units");
        QCOMPARE(w->Controls().cb1->toolTip(), units + " (Ctrl+Shift+PgUp)");
        QCOMPARE(w->Controls().cb2->toolTip(), units + " (Ctrl+Shift+PgDown)");
        // Every hinted control has its own hint in the language.
        const Lang lang = russian ? Lang::Russian : Lang::English;
        // A control with a shortcut shows it after the hint.
        const auto withShortcut = [](const char* control, TextId id, Lang l) {
            std::optional<Shortcut> s;
            if (const auto k = KeyFromName(control)) s = ShortcutOf(*k);
            const std::pair<const char*, PanelControl> lists[] = {
                {"cbVibor", PanelControl::Categories}, {"cb1", PanelControl::UpperUnit}, {"cb2", PanelControl::LowerUnit}};
            for (const auto& [listName, c] : lists)
                if (std::string_view(control) == listName) s = ShortcutOf(c);
            const QString hint = QString::fromUtf8(Text(id, l).data(), qsizetype(Text(id, l).size()));
            return s ? hint + " (" + QString::fromStdString(ShortcutText(*s)) + ")" : hint;
        };
        for (const auto& [control, id] : HintedControls()) {
            QWidget* c = w->findChild<QWidget*>(control);
            QVERIFY2(c, control);
            QCOMPARE(c->toolTip(), withShortcut(control, id, lang));
        }
        for (int i = 1; i <= 10; ++i) {
            const QString cell = "pnM" + QString::number(i);
            QCOMPARE(d.control(qPrintable(cell))->toolTip(), withShortcut(qPrintable(cell), TextId::HintMemoryCell, lang));
        }
        // Every menu item is named in the language.
        const std::pair<QAction*, QString> menus[] = {
            {w->Controls().miEdit, russian ? "&Правка" : "&Edit"},          {w->Controls().miCopy, russian ? "Копировать" : "Copy"},
            {w->Controls().miPaste, russian ? "Вставить" : "Paste"},        {w->Controls().miPrefer, russian ? "&Настройка" : "Preferences"},
            {w->Controls().miView, russian ? "&Вид" : "&View"},             {w->Controls().miConvert, russian ? "Перевод величин" : "Converting"},
            {w->Controls().miScience, russian ? "Научный" : "Scientific"},  {w->Controls().miStatist, russian ? "Статистический" : "Statistic"},
            {w->Controls().miHelp, russian ? "&Справка" : "&Help"},         {w->Controls().miContens, russian ? "Вызов справки" : "Contents"},
            {w->Controls().miPage, russian ? "Домашняя страница" : "Home Page"}, {w->Controls().miMin, "Min"},
        };
        for (const auto& [action, text] : menus) QCOMPARE(action->text(), text);
        QCOMPARE(w->Help().HelpFile, russian ? std::string("KXHelpR.hlp") : std::string("KXHelp.hlp"));
        // The messages follow too.
        d.type("5/0=");
        QCOMPARE(w->Controls().ErrorHint->Text(), russian ? QString("Нельзя делить на ноль!") : QString("It is impossible to divide into a zero!"));
    }

    void languageChangeWhileMassIsSelected() {
        auto w = MakeWindow();
        QComboBox* cbVibor = w->Controls().pnConvert->cbVibor;
        cbVibor->setCurrentIndex(3);
        w->cbViborClick(3);
        QCOMPARE(cbVibor->currentText(), QString("MASS"));
        const QString massUnit = w->Controls().cb1->itemText(0);

        TPreForm& p = w->Preferences();
        p.show();
        p.cbLang->setCurrentIndex(0);
        p.cbLangClick();
        QCOMPARE(w->windowTitle(), QString("Calvorex"));  // the window waits for OK
        QCOMPARE(cbVibor->currentIndex(), 3);
        QTest::mouseClick(p.bbOk, Qt::LeftButton);

        QCOMPARE(w->windowTitle(), QString("Кальворекс (KX)"));
        QCOMPARE(cbVibor->currentIndex(), 0);
        QCOMPARE(cbVibor->currentText(), QString("ДЛИНА"));
        QCOMPARE(w->Controls().cb1->currentIndex(), 0);
        QCOMPARE(w->Controls().cb2->currentIndex(), 0);
        QCOMPARE(w->Controls().cb1->count(), 50);  // the length units, not the mass units
        QVERIFY(w->Controls().cb1->itemText(0) != massUnit);
        QCOMPARE(w->Controls().cb1->itemText(0), QString("Метр"));
        QCOMPARE(w->Controls().cb2->itemText(0), QString("Метр"));
        QCOMPARE(QString::fromStdString(w->Store().ReadString("RLangName").value_or("")), QString("Russian"));
    }

    void okAppliesEveryPreferenceToTheWindowAtOnce() {
        auto w = MakeWindow();
        Driver d{*w};
        d.type("1234567");
        d.key(Qt::Key_P, Qt::ControlModifier);  // M+: the memory indicator holds 1234567 too
        QCOMPARE(d.indicator(), QString("1234567"));

        TPreForm& p = w->Preferences();
        p.show();
        p.ckbThou->click();
        p.cbIndColor->setCurrentIndex(11);  // yellow
        p.cbIndColorClick();
        p.cbIndFontColor->setCurrentIndex(9);  // red
        p.cbIndFontColorChange();
        QTest::mouseClick(p.bI, Qt::LeftButton);
        QTest::mouseClick(p.bbOk, Qt::LeftButton);

        const QString grouped = "1" + QString::fromStdString(w->Calc().Format.GroupSep) + "234" +
                                QString::fromStdString(w->Calc().Format.GroupSep) + "567";
        QCOMPARE(d.indicator(), grouped);
        QCOMPARE(w->Controls().pnMHist->text->text(), grouped);
        for (QWidget* c : {static_cast<QWidget*>(w->Controls().pnSSS), static_cast<QWidget*>(w->Controls().cb1),
                           static_cast<QWidget*>(w->Controls().pnConvert->cbVibor), static_cast<QWidget*>(w->Controls().pnStatist->mmStat)})
            QCOMPARE(c->palette().color(QPalette::Window), QColor(255, 255, 0));
        QCOMPARE(w->Controls().pnMHist->text->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(w->Controls().pnConvert->rl1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        for (QWidget* c : {static_cast<QWidget*>(w->Controls().pnOut), static_cast<QWidget*>(w->Controls().pnMHist->text),
                           static_cast<QWidget*>(w->Controls().pnStatist->mmStat)})
            QVERIFY(c->font().bold() && c->font().italic());
        QCOMPARE(w->IndicatorBackground(), Colour(0x0000FFFF));
    }

    void preferencesSurviveARestart() {
        QTemporaryDir dir;
        const std::string file = (dir.path() + "/Calvorex.conf").toStdString();
        {
            TCalculator w(std::make_unique<QtSettingsStore>(file));
            w.show();
            TPreForm& p = w.Preferences();
            p.show();
            p.cbLang->setCurrentIndex(0);
            p.cbLangClick();
            p.cbIndColor->setCurrentIndex(14);  // aqua
            p.cbIndColorClick();
            p.spFontSize->setValue(7);
            QTest::mouseClick(p.bB, Qt::LeftButton);  // bold off
            p.ckbThou->click();
            p.cbkStayOnTop->click();
            QTest::mouseClick(p.bbOk, Qt::LeftButton);
        }
        TCalculator w(std::make_unique<QtSettingsStore>(file));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Кальворекс (KX)"));
        QCOMPARE(w.IndicatorBackground(), Colour(0x00FFFF00));
        QCOMPARE(w.Controls().pnOut->font().pointSize(), 7);
        QVERIFY(!w.Controls().pnOut->font().bold());
        QVERIFY(!w.Set().ThouSepOn);
        QVERIFY(!w.Set().StayOnTop);
        TPreForm& p = w.Preferences();
        p.show();
        QCOMPARE(p.cbLang->currentText(), QString("Russian"));
        QCOMPARE(p.spFontSize->value(), 7);
        QVERIFY(!p.bB->IsSunken());
        QVERIFY(!p.ckbThou->isChecked() && !p.cbkStayOnTop->isChecked());
        p.close();
    }

    void copyAndPaste() {
        auto w = MakeWindow();
        Driver d{*w};
        w->Calc().Format.ThouSepOn = true;
        d.type("1234");
        QVERIFY(d.indicator() != "1234");  // grouped on the indicator
        d.key(Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(Clip(), QString("1234"));

        d.key(Qt::Key_Escape);
        w->Calc().Format.Sep = ',';
        QGuiApplication::clipboard()->setText("3,5");
        d.key(Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(d.indicator(), QString("3,5"));
        QGuiApplication::clipboard()->setText("abc");
        d.key(Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(d.indicator(), QString("3,5"));
        d.key(Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(Clip(), QString("3,5"));  // the refused text did not become the entry

        // Ctrl+C is the memory key, not Copy.
        QGuiApplication::clipboard()->setText("untouched");
        d.type("7");
        d.key(Qt::Key_P, Qt::ControlModifier);
        d.key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clip(), QString("untouched"));
        QCOMPARE(w->Controls().pnMHist->text->text(), QString("0"));
    }

    void helpFromTheMenuTheKeyboardAndTheDialog() {
        auto w = MakeWindow();
        Driver d{*w};
        const QString pages = QString(CALVOREX_SOURCE_HELP);
        w->Help().SetHelpFolder(pages);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("http", &catcher, "open");
        TPreForm& p = w->Preferences();
        QList<QUrl> shown;

        // Russian through the dialog, as a user does it.
        p.show();
        p.cbLang->setCurrentIndex(0);
        p.cbLangClick();
        QTest::mouseClick(p.bbOk, Qt::LeftButton);
        w->Controls().miContens->trigger();
        shown << w->Help().Shown();
        w->activateWindow();
        d.key(Qt::Key_F1);
        shown << w->Help().Shown();
        w->Controls().miPage->trigger();

        // English chosen, then cancelled: the window stays Russian, but LangName and the
        // dialog's help file are English until the next opening or language change.
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        p.cbLang->setCurrentIndex(1);
        p.cbLangClick();
        p.bbHelp->setFocus();
        QTest::keyClick(p.bbHelp, Qt::Key_F1);
        shown << w->Help().Shown();
        QTest::mouseClick(p.bbNo, Qt::LeftButton);
        QCOMPARE(w->windowTitle(), QString("Кальворекс (KX)"));
        w->Controls().miContens->trigger();
        shown << w->Help().Shown();
        w->activateWindow();
        d.key(Qt::Key_F1);
        shown << w->Help().Shown();

        QDesktopServices::unsetUrlHandler("http");
        const auto page = [&](const char* rel) { return QUrl::fromLocalFile(pages + "/" + rel); };
        QCOMPARE(catcher.Opened, QList<QUrl>({HomePageUrl()}));
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown[0], page("ru/index.html"));
        QCOMPARE(shown[1], page("ru/window.html"));
        QCOMPARE(shown[2].toString(QUrl::RemoveFragment), page("en/preferences.html").toString());
        QCOMPARE(shown[2].fragment(), QString("buttons"));
        QCOMPARE(shown[3], page("en/index.html"));   // the Help menu follows LangName
        QCOMPARE(shown[4], page("en/window.html"));  // F1 uses the dialog's file still
        // The help window, a window of its own, shows the program's icon as the main window does.
        QTRY_VERIFY(!w->windowIcon().isNull());
        QVERIFY(!w->Help().Window()->windowIcon().isNull());
    }

    void dialogsOpenModallyFromTheKeyboardAndTheMenu() {
        auto w = MakeWindow();
        Driver d{*w};
        bool sawPrefs = false, sawAbout = false;
        QTimer::singleShot(0, [&] {
            sawPrefs = w->Preferences().isVisible() && w->Preferences().isModal();
            QTest::keyClick(&w->Preferences(), Qt::Key_Escape);
        });
        d.key(Qt::Key_F2);
        QTimer::singleShot(0, [&] {
            sawAbout = w->AboutBox().isVisible() && w->AboutBox().spAbout->IsRunning();
            w->AboutBox().BitBtn1Click();
        });
        w->Controls().miAbout->trigger();
        QVERIFY(sawPrefs);
        QVERIFY(sawAbout);
        QVERIFY(!w->AboutBox().spAbout->IsRunning());
    }
};

CALVOREX_UI_TEST_MAIN(LanguageWindowTest)
#include "test_language_window.moc"
