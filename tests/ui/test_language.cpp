// The language tables: which name selects which language, and that both languages cover the
// same controls in the same order (the window assigns them by position and name).
#include <QSet>
#include <QTest>

#include "language_tables.h"
#include "ui_test_main.h"

using namespace calvorex;

namespace {

// Keeps the table's order and any repeated name, which the order and duplicate checks below depend
// on. The length goes to fromUtf8 with the pointer, so a name need not end in a zero byte.
template <typename List>
QStringList Controls(const List& texts) {
    QStringList out;
    for (const NamedText& t : texts) out << QString::fromUtf8(t.Control.data(), qsizetype(t.Control.size()));
    return out;
}

// Walks the hints in table order and returns the first match, or an empty view when no entry has
// that name. The result points at the table's own text, so it stays valid after a temporary name
// passed in is gone.
std::string_view HintOf(const MainWindowTexts& t, std::string_view control) {
    for (const NamedText& h : t.Hints)
        if (h.Control == control) return h.Text;
    return {};
}

}  // namespace

class LanguageTablesTest : public QObject {
    Q_OBJECT
private slots:
    // Only the exact spelling selects Russian. A change of case, a trailing blank, an empty name
    // and an unknown language all count as not Russian.
    void onlyExactRussianIsRussian_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("russian");
        QTest::newRow("Russian") << "Russian" << true;
        QTest::newRow("lower case") << "russian" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("English") << "English" << false;
        QTest::newRow("trailing blank") << "Russian " << false;
        QTest::newRow("other language") << "German" << false;
    }
    void onlyExactRussianIsRussian() {
        QFETCH(QString, name);
        QFETCH(bool, russian);
        const std::string n = name.toStdString();
        const Lang lang = LangFromName(n);
        // Both sides are bools: a row marked false proves only that the result is not the Russian
        // one, not which other text came back.
        QCOMPARE(lang == Lang::Russian, russian);
        // Every reader of the name agrees: window texts, dialog texts, About box, messages, help.
        QCOMPARE(MainTexts(lang).Title == "Кальворекс (KX)", russian);
        QCOMPARE(PrefTexts(lang).Title == "Настройка", russian);
        QCOMPARE(AboutTexts(lang).Title == "О программе", russian);
        QCOMPARE(MessageText(Msg::DivZero, lang) == "Нельзя делить на ноль!", russian);
        // A round trip: the language picks the contents file, and that file's name must lead back
        // to the same language.
        QCOMPARE(HelpFileLang(ContentsHelpFile(lang)) == Lang::Russian, russian);
    }

    void bothLanguagesNameTheSameControlsInOrder() {
        const MainWindowTexts& ru = MainTexts(Lang::Russian);
        const MainWindowTexts& en = MainTexts(Lang::English);
        // Since the lists are equal here, the duplicate check further down needs to look at the
        // English ones alone.
        QCOMPARE(Controls(ru.Menus), Controls(en.Menus));
        QCOMPARE(Controls(ru.Hints), Controls(en.Hints));
        QCOMPARE(ru.Menus.size(), std::size_t(12));
        QCOMPARE(Controls(PrefTexts(Lang::Russian).Captions), Controls(PrefTexts(Lang::English).Captions));
        QCOMPARE(Controls(PrefTexts(Lang::Russian).Hints), Controls(PrefTexts(Lang::English).Hints));
        // No control is named twice: a second entry would silently override the first.
        for (const QStringList& names : {Controls(en.Menus), Controls(en.Hints), Controls(PrefTexts(Lang::English).Hints)})
            QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        // Every message has a text in both languages.
        for (Msg m : LanguageMessages) {
            QVERIFY(!MessageText(m, Lang::Russian).empty());
            QVERIFY(!MessageText(m, Lang::English).empty());
        }
    }

    // The blanks at either end of a text belong to it, so trimming a table entry fails here.
    void sharedHintsAndBlanks() {
        for (Lang lang : {Lang::Russian, Lang::English}) {
            const MainWindowTexts& t = MainTexts(lang);
            QCOMPARE(HintOf(t, "cb2"), HintOf(t, "cb1"));
            // Cells 2 to 10 are each compared with the first, so all ten share one hint.
            for (int i = 2; i <= 10; ++i) QCOMPARE(HintOf(t, "pnM" + std::to_string(i)), HintOf(t, "pnM1"));
            QVERIFY(HintOf(t, "bpSin").starts_with("  "));
        }
        QCOMPARE(MainTexts(Lang::English).ConvTitle, std::string_view("     Conversion of units"));
        // The caption is taken by position: an entry inserted before index 1 shifts it and breaks
        // this check.
        QCOMPARE(PrefTexts(Lang::English).Captions[1].Text, std::string_view("Numbers "));
    }

    // The Russian rows have an R just before the extension. A folder in front must not change the
    // answer, so KVHelp.hlp gives the same with and without Help/.
    void helpFileNamesTellTheLanguage_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("russian");
        QTest::newRow("main ru") << "KXHelpR.hlp" << true;
        QTest::newRow("main en") << "KXHelp.hlp" << false;
        QTest::newRow("dialog ru") << "Help/KVHelpR.hlp" << true;
        QTest::newRow("dialog en") << "Help/KVHelp.hlp" << false;
        QTest::newRow("start") << "KVHelp.hlp" << false;
    }
    void helpFileNamesTellTheLanguage() {
        QFETCH(QString, file);
        QFETCH(bool, russian);
        QCOMPARE(HelpFileLang(file.toStdString()) == Lang::Russian, russian);
    }
};

CALVOREX_UI_TEST_MAIN(LanguageTablesTest)
#include "test_language.moc"
