// SPDX-License-Identifier: GPL-3.0-or-later
// Help: which pages open for a help file name and a context, that those pages and sections
// exist in both languages, where the pages are looked for, F1 by the focused widget, the help
// window that shows them, and an address nothing opens.
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include "help_desk.h"
#include "help_window.h"
#include "ui_test_main.h"
#include "url_catcher.h"

using namespace calvorex;

namespace {

// Writes an empty index.html for each language, making the folders on the way; a second call adds
// languages to those already there. A failed QVERIFY leaves only this helper: the calling test
// runs on, though already marked as failed.
void MakePages(const QString& dir, const QStringList& langs) {
    for (const QString& lang : langs) {
        QDir().mkpath(dir + "/" + lang);
        QFile f(dir + "/" + lang + "/index.html");
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT
    const QString pages = QString(CALVOREX_SOURCE_HELP);

private slots:
    void pageByHelpFileAndContext_data() {
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        QTest::newRow("main window, en") << "KXHelp.hlp" << 30 << "en/window.html";
        // The R before .hlp picks the Russian pages; the context number alone picks the page, as
        // 30 gives window.html in both languages.
        QTest::newRow("main window, ru") << "KXHelpR.hlp" << 30 << "ru/window.html";
        QTest::newRow("dialog, ru") << "Help/KVHelpR.hlp" << 80 << "ru/preferences.html";
        // Context 1 leads to a section, so the expected URL carries a fragment as well as a page.
        QTest::newRow("help button, en") << "Help/KVHelp.hlp" << 1 << "en/preferences.html#buttons";
        QTest::newRow("before any language") << "KVHelp.hlp" << 30 << "en/window.html";
        QTest::newRow("no context") << "KXHelpR.hlp" << 0 << "ru/index.html";
    }
    void pageByHelpFileAndContext() {
        QFETCH(QString, helpFile);
        QFETCH(int, context);
        QFETCH(QString, page);
        HelpDesk help;
        help.SetHelpFolder(pages);
        help.HelpFile = helpFile.toStdString();
        // The slash after pages matters: without it resolved() would replace the last folder of
        // the path instead of going into it. Parsing page as a QUrl makes "#buttons" a fragment
        // and not part of the file name.
        QCOMPARE(help.ContextUrl(context), QUrl::fromLocalFile(pages + "/").resolved(QUrl(page)));
    }

    // Under a main window that stays on top, a help window that does not would open beneath it.
    void helpWindowStaysOnTopWithTheMainWindow() {
        HelpDesk help;
        help.SetHelpFolder(pages);
        help.SetStayOnTop(true);
        help.OpenContents(Lang::English);
        QVERIFY(help.Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(help.Window()->isVisible());
        help.SetStayOnTop(false);
        QVERIFY(!help.Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(help.Window()->isVisible());
    }

    void contentsByLanguageAlone() {
        HelpDesk help;
        help.SetHelpFolder(pages);
        help.HelpFile = "Help/KVHelpR.hlp";  // whatever the application file says
        QCOMPARE(help.ContentsUrl(Lang::English), QUrl::fromLocalFile(pages + "/en/index.html"));
        QCOMPARE(help.ContentsUrl(Lang::Russian), QUrl::fromLocalFile(pages + "/ru/index.html"));
    }

    // A context that names a missing page or section would open a browser error or the top of a page.
    void everyContextPageAndSectionExists() {
        for (const char* lang : {"en", "ru"}) {
            for (int context : {0, 30, 40, 80, 1}) {
                const HelpTopic t = HelpTopicFor(context);
                QFile f(pages + "/" + lang + "/" + QString::fromUtf8(t.Page.data(), qsizetype(t.Page.size())));
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
                const QString html = QString::fromUtf8(f.readAll());
                if (!t.Anchor.empty())
                    QVERIFY2(html.contains("id=\"" + QString::fromUtf8(t.Anchor.data(), qsizetype(t.Anchor.size())) + "\""),
                             qPrintable(f.fileName()));
            }
        }
    }

    void everyLinkBetweenPagesResolves() {
        // Group 1 stops at a # and allows no colon, so links with a scheme such as http: or
        // mailto:, and links within a page, are passed over. For "preferences.html#buttons" it
        // captures "preferences.html"; the section is not looked up here.
        const QRegularExpression href("href=\"([^\"#:]+)(#[^\"]*)?\"");
        for (const char* lang : {"en", "ru"}) {
            const QDir dir(pages + "/" + lang);
            // entryList sorts by name by default, which lets the lists of the two languages be
            // compared directly below.
            const QStringList files = dir.entryList({"*.html"});
            // Without this an empty or wrong folder would pass, since the loop would have nothing
            // to check.
            QVERIFY(files.contains("index.html"));
            for (const QString& name : files) {
                QFile f(dir.filePath(name));
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QString html = QString::fromUtf8(f.readAll());
                for (auto m = href.globalMatch(html); m.hasNext();) {
                    const QString target = m.next().captured(1);
                    // The target is taken relative to the folder of the page that links to it, as
                    // a browser does.
                    QVERIFY2(QFile::exists(dir.filePath(target)), qPrintable(name + " -> " + target));
                }
            }
            // Both languages have the same pages.
            QCOMPARE(files, QDir(pages + "/en").entryList({"*.html"}));
        }
    }

    void folderSearchTakesTheFirstCompleteCandidate() {
        QTemporaryDir root;
        const QString besideBinary = root.path() + "/bin/help";
        const QString installed = root.path() + "/share/calvorex/help";
        MakePages(besideBinary, {"en"});  // incomplete: no Russian pages
        MakePages(installed, {"en", "ru"});
        QCOMPARE(FindHelpFolder({besideBinary, installed}), installed);
        // This completes the first candidate, so the same call now returns it: the order decides
        // only between complete folders.
        MakePages(besideBinary, {"ru"});
        QCOMPARE(FindHelpFolder({besideBinary, installed}), besideBinary);
        QCOMPARE(FindHelpFolder({root.path() + "/nowhere"}), QString());
        // Beside the binary comes first, so a build tree never opens an older installation's pages.
        QCOMPARE(HelpFolderCandidates().first(), QCoreApplication::applicationDirPath() + "/help");
    }

    void f1OpensTheContextOfTheFocusedWidget() {
        QWidget window;
        SetHelpContext(&window, HelpMainWindow);
        auto* layout = new QVBoxLayout(&window);
        auto* plain = new QLineEdit(&window);
        auto* inner = new QWidget(&window);
        auto* special = new QLineEdit(inner);
        SetHelpContext(inner, HelpPrefButton);
        layout->addWidget(plain);
        layout->addWidget(inner);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(HelpContextOf(special), int(HelpPrefButton));
        QCOMPARE(HelpContextOf(plain), int(HelpMainWindow));
        QCOMPARE(HelpContextOf(nullptr), 0);

        HelpDesk help;
        help.SetHelpFolder(pages);
        help.HelpFile = "KXHelp.hlp";
        qApp->installEventFilter(&help);
        window.activateWindow();
        plain->setFocus();
        QTest::keyClick(plain, Qt::Key_F1);
        QVERIFY(help.Window() && help.Window()->isVisible());
        QCOMPARE(help.Shown(), QUrl::fromLocalFile(pages + "/en/window.html"));
        window.activateWindow();
        plain->setFocus();
        QTest::keyClick(plain, Qt::Key_F1, Qt::ShiftModifier);  // not plain F1: left to the widget
        QCOMPARE(help.Window()->Browser()->backwardHistoryCount(), 0);
        special->setFocus();
        QTest::keyClick(special, Qt::Key_F1);
        qApp->removeEventFilter(&help);
        QCOMPARE(help.Shown().fragment(), QString("buttons"));
        QVERIFY(plain->text().isEmpty());  // F1 typed nothing into the line
    }

    // The pages open in the program's own window, which needs no browser: links, back and
    // forward, the contents and the other language, and one window however often help is asked.
    void helpWindowShowsAndFollowsThePages() {
        HelpDesk help;
        help.SetHelpFolder(pages);
        help.HelpFile = "KXHelp.hlp";
        help.OpenContents(Lang::English);
        HelpWindow* w = help.Window();
        QVERIFY(w && w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const auto page = [&](const char* rel) { return QUrl::fromLocalFile(pages + "/" + rel); };
        QCOMPARE(help.Shown(), page("en/index.html"));
        QVERIFY(w->windowTitle().contains("Calvorex help"));
        emit w->Browser()->anchorClicked(QUrl("errors.html"));
        QCOMPARE(help.Shown(), page("en/errors.html"));
        QVERIFY(w->Browser()->toPlainText().contains("The clipboard holds no number!"));
        auto* back = w->findChild<QPushButton*>("helpBack");
        auto* forward = w->findChild<QPushButton*>("helpForward");
        QVERIFY(back->isEnabled() && !forward->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(help.Shown(), page("en/index.html"));
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(help.Shown(), page("en/errors.html"));
        // The same page in Russian, and the window's own words follow.
        QTest::mouseClick(w->findChild<QPushButton*>("helpLanguage"), Qt::LeftButton);
        QCOMPARE(help.Shown(), page("ru/errors.html"));
        QCOMPARE(back->text(), QString("Назад"));
        QVERIFY(w->Browser()->toPlainText().contains("В буфере обмена нет числа!"));
        QTest::mouseClick(w->findChild<QPushButton*>("helpContents"), Qt::LeftButton);
        QCOMPARE(help.Shown(), page("ru/index.html"));
        help.OpenContext(HelpPrefButton);
        QCOMPARE(help.Window(), w);
        QCOMPARE(help.Shown().fragment(), QString("buttons"));
        QCOMPARE(back->text(), QString("Back"));
        QTest::mouseClick(w->findChild<QPushButton*>("helpClose"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        help.OpenContext(HelpMainWindow);
        QVERIFY(w->isVisible());
    }

    void helpWithoutPagesSaysWhereTheyWereLookedFor() {
        HelpWindow w;
        w.ShowMissing({"/nowhere/help", "/usr/share/nothing"});
        QVERIFY(w.isVisible());
        const QString text = w.Browser()->toPlainText();
        QVERIFY(text.contains("not installed"));
        QVERIFY(text.contains("/nowhere/help") && text.contains("/usr/share/nothing"));
    }

    // Where nothing opens the home page or the mail address, a message shows the address, to be
    // selected or copied; where something does, no message.
    void anAddressNothingOpensIsShownToCopy() {
        SetLinkHandlerCheck([](const QUrl&) { return LinkHandler::Found; });  // the opener's answer decides
        const QString address = HomePageUrl().toString();
        QMessageBox* box = OpenAddress(HomePageUrl(), address, "Home Page", Lang::English, nullptr,
                                       [](const QUrl&) { return false; });
        QVERIFY(box && box->isVisible());
        QVERIFY(box->text().contains(address));
        QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QApplication::clipboard()->clear();
        QPushButton* copy = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Copy") copy = qobject_cast<QPushButton*>(b);
        QVERIFY(copy);
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), address);
        QVERIFY(box->isVisible());  // copying leaves the address on the screen
        box->close();
        QVERIFY(!OpenAddress(MailUrl(), MailAddress(), "E-mail", Lang::English, nullptr, [](const QUrl&) { return true; }));
        QMessageBox* ru = OpenAddress(MailUrl(), MailAddress(), "E-mail", Lang::Russian, nullptr,
                                      [](const QUrl&) { return false; });
        QVERIFY(ru->text().contains(MailAddress()) && ru->text().contains("скопировать"));
        ru->close();
        // The system has no program for the link: its opener would start and show nothing, so it
        // is not asked and the address is shown.
        SetLinkHandlerCheck([](const QUrl&) { return LinkHandler::None; });
        static int asked = 0;
        QMessageBox* none = OpenAddress(MailUrl(), MailAddress(), "E-mail", Lang::English, nullptr,
                                        [](const QUrl&) { return ++asked, true; });
        QVERIFY(none && none->isVisible() && none->text().contains(MailAddress()));
        QCOMPARE(asked, 0);
        none->close();
        SetLinkHandlerCheck(nullptr);
    }

    void homePageAndMailAreFormedFromTheConfiguredValues() {
        QCOMPARE(HomePageUrl().scheme(), QString("http"));
        QVERIFY(!HomePageUrl().host().isEmpty());
        QCOMPARE(MailUrl().toString(), "mailto:" + MailAddress());
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("http", &catcher, "open");
        QVERIFY(!HelpDesk::OpenHomePage());
        QCOMPARE(catcher.Opened, QList<QUrl>({HomePageUrl()}));
        // From the menu and the About box, where the system has no program for them.
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        SetLinkHandlerCheck([](const QUrl&) { return LinkHandler::None; });
        QMessageBox* page = HelpDesk::OpenHomePage(Lang::Russian);
        QMessageBox* mail = HelpDesk::OpenMail();
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(catcher.Opened.size(), 1);
        QVERIFY(page && page->isVisible() && page->text().contains(HomePageUrl().toString()));
        QVERIFY(mail && mail->isVisible() && mail->text().contains(MailAddress()));
        QCOMPARE(mail->windowTitle(), QString("E-mail"));
        page->close();
        mail->close();
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it for
// the test to link.
CALVOREX_UI_TEST_MAIN(HelpTest)
#include "test_help.moc"
