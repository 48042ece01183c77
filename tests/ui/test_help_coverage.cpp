// SPDX-License-Identifier: GPL-3.0-or-later
// The help as a user looks things up in it: every page reachable from the contents, and every
// menu item with its shortcut, every key with its keyboard keys and every message named in the
// pages of each language, read from the real window's menus and the key and text tables.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "key_table.h"
#include "qt_glue.h"
#include "ui_test_main.h"
#include "window_driver.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

const QString kPages = QString(CALVOREX_SOURCE_HELP);

QString Raw(const QString& lang, const QString& page) {
    QFile f(kPages + "/" + lang + "/" + page);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What a reader sees of a page: entities decoded, tags gone, blanks collapsed.
QString Plain(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().simplified();
}

QString AllPlain(const QString& lang) {
    QString all;
    for (const QString& page : QDir(kPages + "/" + lang).entryList({"*.html"})) all += Plain(Raw(lang, page)) + " ";
    return all;
}

QString Collapsed(std::string_view s) { return Q(s).simplified(); }

// A shortcut as the pages write it: Ctrl+Insert, not Qt's Ctrl+Ins.
QString ShortcutText(const QKeySequence& k) {
    QString s = k.toString(QKeySequence::PortableText);
    s.replace("Ins", "Insert").replace("Del", "Delete");
    return s;
}

void CollectActions(const QList<QAction*>& actions, const QString& path, QList<QPair<QString, QAction*>>& out) {
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        const QString name = a->text().remove('&');
        out.append({path + name, a});
        if (a->menu()) CollectActions(a->menu()->actions(), path + name + " > ", out);
    }
}

}  // namespace

class HelpCoverageTest : public QObject {
    Q_OBJECT

private slots:
    void everyPageIsInTheContents() {
        const QRegularExpression href("href=\"([^\"#:]+)");
        for (const QString lang : {"en", "ru"}) {
            QStringList linked;
            for (auto m = href.globalMatch(Raw(lang, "index.html")); m.hasNext();) linked << m.next().captured(1);
            for (const QString& page : QDir(kPages + "/" + lang).entryList({"*.html"})) {
                if (page == "index.html") continue;
                QVERIFY2(linked.contains(page), qPrintable(lang + "/" + page + " is not in the contents"));
                // and every page leads back to the others: its navigation names itself too
                QVERIFY2(Raw(lang, page).contains(QRegularExpression("<nav>.*href=\"" + page + "\".*</nav>")),
                         qPrintable(lang + "/" + page + ": its navigation lacks its own entry"));
            }
        }
    }

    // As the program's own help window shows them: Qt's rich text takes a linked stylesheet only
    // when it is typed text/css (untyped, the headings came out black, the tables without
    // borders), and it draws no margin around a link, so the navigation needs its separators.
    void everyPageIsShownStyledWithItsNavigationApart() {
        for (const QString lang : {"en", "ru"}) {
            for (const QString& page : QDir(kPages + "/" + lang).entryList({"*.html"})) {
                const QString what = lang + "/" + page;
                QTextBrowser browser;
                browser.setSource(QUrl::fromLocalFile(kPages + "/" + lang + "/" + page));
                bool heading = false;
                for (QTextBlock b = browser.document()->begin(); b.isValid(); b = b.next()) {
                    if (b.blockFormat().headingLevel() != 1) continue;
                    heading = true;
                    QVERIFY2(b.begin().fragment().charFormat().foreground().color() == QColor(0, 0, 0x80),
                             qPrintable(what + ": its heading is not in the pages' style"));
                }
                QVERIFY2(heading, qPrintable(what + ": no heading"));
                const QRegularExpression nav("<nav>(.*)</nav>");
                const auto m = nav.match(Raw(lang, page));
                if (!m.hasMatch()) continue;
                QVERIFY2(!m.captured(1).contains("</a><a"), qPrintable(what + ": two links of its navigation run together"));
            }
        }
    }

    void everyMenuItemIsNamedWithItsShortcut_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("langName");
        QTest::newRow("English") << "en" << "English";
        QTest::newRow("Russian") << "ru" << "Russian";
    }
    void everyMenuItemIsNamedWithItsShortcut() {
        QFETCH(QString, lang);
        QFETCH(QString, langName);
        auto w = MakeWindow(false, qPrintable(langName));
        w->SetLang(langName.toStdString());
        const QString help = AllPlain(lang);
        QList<QPair<QString, QAction*>> items;
        CollectActions(w->menuBar()->actions(), "", items);
        QVERIFY(items.size() > 10);
        for (const auto& [path, action] : items) {
            const QString name = action->text().remove('&');
            QVERIFY2(help.contains(name), qPrintable(lang + ": menu item " + path + " is not named"));
            for (const QKeySequence& k : action->shortcuts())
                QVERIFY2(help.contains(ShortcutText(k)),
                         qPrintable(lang + ": the shortcut " + ShortcutText(k) + " of " + path + " is not named"));
        }
    }

    // Each key by its caption in the window's pages, by its keyboard keys in the keyboard map,
    // and by its token on the console page.
    void everyKeyIsNamed() {
        for (const QString lang : {"en", "ru"}) {
            const QString help = AllPlain(lang);
            const QString keyboard = Raw(lang, "keypad.html");
            const QString console = Plain(Raw(lang, "console.html"));
            // The console's words that are no key of the window.
            for (const char* word : {"stat:", "paste:", "conv:", "undo", "redo"})
                QVERIFY2(console.contains(word), qPrintable(lang + ": the console's " + word));
            for (const KeyRow& row : key_rows::kRows) {
                const QString what = lang + ": " + Q(row.Name);
                if (!row.Caption.empty())
                    QVERIFY2(help.contains(Q(row.Caption)), qPrintable(what + ": caption " + Q(row.Caption)));
                // A digit is typed as a number; every other key has a name of its own.
                if (row.Typed.empty() || row.Typed[0] < '0' || row.Typed[0] > '9')
                    QVERIFY2(console.contains(Q(row.Tokens[0])), qPrintable(what + ": token " + Q(row.Tokens[0])));
                for (char c : row.Typed)
                    // The digits are one row of the map, "0 to 9".
                    QVERIFY2(keyboard.contains("<kbd>" + QString(QChar(c >= '0' && c <= '9' ? '9' : c)) + "</kbd>"),
                             qPrintable(what + ": typed " + QString(QChar(c))));
                if (row.Letter) QVERIFY2(keyboard.contains("<kbd>" + QString(QChar(row.Letter)) + "</kbd>"), qPrintable(what));
                if (row.Ctrl)
                    QVERIFY2(keyboard.contains("<kbd>Ctrl</kbd>+<kbd>" + QString(QChar(row.Ctrl)) + "</kbd>"),
                             qPrintable(what + ": Ctrl+" + QString(QChar(row.Ctrl))));
                const char* named = row.Named == NamedKey::Backspace ? "Backspace"
                                    : row.Named == NamedKey::Enter   ? "Enter"
                                    : row.Named == NamedKey::Escape  ? "Esc"
                                    : row.Named == NamedKey::Delete  ? "Delete"
                                                                     : nullptr;
                if (named) QVERIFY2(keyboard.contains(QString("<kbd>") + named + "</kbd>"), qPrintable(what + ": " + named));
            }
        }
    }

    void everyMessageIsNamed() {
        int messages = 0;
        for (int m = 1; m < 256; ++m) {
            const TextId id = MessageTextId(static_cast<Msg>(m));
            if (id == TextId::None) continue;
            ++messages;
            for (const auto& [lang, l] : {std::pair{QString("en"), Lang::English}, std::pair{QString("ru"), Lang::Russian}}) {
                // A number put into the message is N on the pages.
                const QString text = Collapsed(Text(id, l)).replace("%1", "N");
                QVERIFY2(AllPlain(lang).contains(text), qPrintable(lang + ": message \"" + text + "\" is not named"));
            }
        }
        QVERIFY(messages >= 11);
    }
};

CALVOREX_UI_TEST_MAIN(HelpCoverageTest)
#include "test_help_coverage.moc"
