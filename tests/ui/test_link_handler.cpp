// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a web or mail link has a program to open it: what the system's answers mean, how the
// system is asked (a stand-in query program on the path), and that the opener is not asked
// where nothing would open the link.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "link_handler.h"
#include "ui_test_main.h"

using namespace calvorex;

namespace {

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

int opened = 0;
bool OpenerTakes(const QUrl&) { return ++opened, true; }
bool OpenerFails(const QUrl&) { return ++opened, false; }

}  // namespace

Q_DECLARE_METATYPE(calvorex::LinkHandler)

class LinkHandlerTest : public QObject {
    Q_OBJECT

private slots:
    void systemAnswersMeaning_data() {
        using Q = LinkSystem::Query;
        QTest::addColumn<bool>("sandboxed");
        QTest::addColumn<bool>("browserVariable");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("fallbackBrowser");
        QTest::addColumn<LinkHandler>("judged");
        QTest::newRow("a registered program") << false << false << int(Q::Answered) << 0 << "mail.desktop" << false
                                              << LinkHandler::Found;
        QTest::newRow("nothing registered") << false << false << int(Q::Answered) << 0 << "" << false
                                            << LinkHandler::None;
        QTest::newRow("the query failed") << false << false << int(Q::Answered) << 4 << "" << false
                                          << LinkHandler::None;
        QTest::newRow("nothing registered, a browser installed")
            << false << false << int(Q::Answered) << 0 << "" << true << LinkHandler::Found;
        QTest::newRow("no query program, a browser installed")
            << false << false << int(Q::Failed) << 0 << "" << true << LinkHandler::Found;
        QTest::newRow("no query program or too slow") << false << false << int(Q::Failed) << 0 << "" << false
                                                      << LinkHandler::Unknown;
        QTest::newRow("not a web or mail link") << false << false << int(Q::NotRun) << 0 << "" << false
                                                << LinkHandler::Unknown;
        QTest::newRow("$BROWSER names the program") << false << true << int(Q::NotRun) << 0 << "" << false
                                                    << LinkHandler::Unknown;
        QTest::newRow("in a sandbox") << true << false << int(Q::NotRun) << 0 << "" << false << LinkHandler::Unknown;
    }
    void systemAnswersMeaning() {
        QFETCH(bool, sandboxed);
        QFETCH(bool, browserVariable);
        QFETCH(int, asked);
        QFETCH(int, exitCode);
        QFETCH(QString, answer);
        QFETCH(bool, fallbackBrowser);
        QFETCH(LinkHandler, judged);
        LinkSystem s;
        s.Sandboxed = sandboxed;
        s.BrowserVariable = browserVariable;
        s.Asked = LinkSystem::Query(asked);
        s.ExitCode = exitCode;
        s.Answer = answer;
        s.FallbackBrowser = fallbackBrowser;
        QCOMPARE(JudgeLinkHandler(s), judged);
    }

    // A stand-in query program on an otherwise empty path: it records its arguments and answers
    // what the test says. The link itself never reaches it.
    void theSystemIsAskedByTheLinksType() {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
        QSKIP("only freedesktop systems are asked");
#else
        QTemporaryDir bin;
        QFile script(bin.filePath("xdg-mime"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "printf '%s\\n' \"$@\" > \"$FAKE_DIR/args\"\n"
                     "[ -n \"$FAKE_SLEEP\" ] && exec /bin/sleep 10\n"
                     "[ -n \"$FAKE_ANSWER\" ] && printf '%s\\n' \"$FAKE_ANSWER\"\n"
                     "exit ${FAKE_EXIT:-0}\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ScopedEnv path("PATH", bin.path().toLocal8Bit());  // no browser on it either
        ScopedEnv browser("BROWSER", QByteArray());
        ScopedEnv defaultBrowser("DEFAULT_BROWSER", QByteArray());
        ScopedEnv dir("FAKE_DIR", bin.path().toLocal8Bit());
        const QUrl mail("mailto:someone@example.org?subject=a%20b;rm%20-rf");
        const auto args = [&] {
            QFile f(bin.filePath("args"));
            const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            f.remove();
            return QString::fromLocal8Bit(text);
        };

        {
            ScopedEnv answer("FAKE_ANSWER", "mail-program.desktop");
            QCOMPARE(FindLinkHandler(mail), LinkHandler::Found);
            QCOMPARE(args(), QString("query\ndefault\nx-scheme-handler/mailto\n"));
            QCOMPARE(FindLinkHandler(QUrl("HTTPS://example.org/page")), LinkHandler::Found);
            QCOMPARE(args(), QString("query\ndefault\nx-scheme-handler/https\n"));
        }
        QCOMPARE(FindLinkHandler(mail), LinkHandler::None);
        QCOMPARE(FindLinkHandler(QUrl("http://example.org")), LinkHandler::None);
        QCOMPARE(args(), QString("query\ndefault\nx-scheme-handler/http\n"));
        {
            ScopedEnv failing("FAKE_EXIT", "3");
            QCOMPARE(FindLinkHandler(mail), LinkHandler::None);
            QCOMPARE(args(), QString("query\ndefault\nx-scheme-handler/mailto\n"));
        }
        // Other links, and where $BROWSER decides, the query is not run.
        QCOMPARE(FindLinkHandler(QUrl("ftp://example.org/file")), LinkHandler::Unknown);
        {
            ScopedEnv named("BROWSER", "some-browser");
            QCOMPARE(FindLinkHandler(QUrl("http://example.org")), LinkHandler::Unknown);
        }
        QCOMPARE(args(), QString());
        {
            // A query that hangs is given up on, and the system's own answer decides.
            ScopedEnv hangs("FAKE_SLEEP", "1");
            QElapsedTimer t;
            t.start();
            QCOMPARE(FindLinkHandler(mail), LinkHandler::Unknown);
            QVERIFY(t.elapsed() < 5000);
        }
        args();  // the hanging query's
        // Nothing registered, but a browser the system opener falls back on: it opens any link,
        // and the query is not run.
        QFile browserProgram(bin.filePath("x-www-browser"));
        QVERIFY(browserProgram.open(QIODevice::WriteOnly));
        browserProgram.close();
        browserProgram.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        QCOMPARE(FindLinkHandler(mail), LinkHandler::Found);
        QCOMPARE(args(), QString());
        QVERIFY(browserProgram.remove());

        QVERIFY(QFile::remove(bin.filePath("xdg-mime")));
        QCOMPARE(FindLinkHandler(mail), LinkHandler::Unknown);  // no query program at all

        QVERIFY(browserProgram.open(QIODevice::WriteOnly));
        browserProgram.close();
        browserProgram.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        QCOMPARE(FindLinkHandler(mail), LinkHandler::Found);
#endif
    }

    // The opener is not asked where nothing opens the link; elsewhere its answer stands.
    void theOpenerIsAskedUnlessNothingOpensTheLink_data() {
        QTest::addColumn<LinkHandler>("handler");
        QTest::addColumn<bool>("openerTakes");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("handed");
        QTest::newRow("found, opened") << LinkHandler::Found << true << 1 << true;
        QTest::newRow("found, the opener fails") << LinkHandler::Found << false << 1 << false;
        QTest::newRow("unknown, opened") << LinkHandler::Unknown << true << 1 << true;
        QTest::newRow("unknown, the opener fails") << LinkHandler::Unknown << false << 1 << false;
        QTest::newRow("none") << LinkHandler::None << true << 0 << false;
    }
    void theOpenerIsAskedUnlessNothingOpensTheLink() {
        QFETCH(LinkHandler, handler);
        QFETCH(bool, openerTakes);
        QFETCH(int, asked);
        QFETCH(bool, handed);
        static LinkHandler answer;
        answer = handler;
        opened = 0;
        const UrlOpener open = openerTakes ? &OpenerTakes : &OpenerFails;
        QCOMPARE(HandLinkToSystem(QUrl("http://example.org"), [](const QUrl&) { return answer; }, open), handed);
        QCOMPARE(opened, asked);
        // The check a test sets is the one used when none is given, until it is put back.
        SetLinkHandlerCheck([](const QUrl&) { return answer; });
        opened = 0;
        QCOMPARE(HandLinkToSystem(QUrl("mailto:a@example.org"), nullptr, open), handed);
        QCOMPARE(opened, asked);
        SetLinkHandlerCheck(nullptr);
        QVERIFY(CurrentLinkHandlerCheck() == &FindLinkHandler);
    }
};

CALVOREX_UI_TEST_MAIN(LinkHandlerTest)
#include "test_link_handler.moc"
