// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: title and credits by the language of the moment, the scrolling that each
// showing starts and only OK stops, OK as the default button, the mail link.
#include <QDesktopServices>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "Unit3.h"
#include "help_desk.h"
#include "ui_test_main.h"
#include "url_catcher.h"

using namespace calvorex;

class AboutTest : public QObject {
    Q_OBJECT

    static void Show(TAbout& box) {
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
    }

private slots:
    void titleAndCreditsFollowTheLanguageAtEachShowing() {
        TAbout box(Lang::English);
        QCOMPARE(box.windowTitle(), QString("О Кальворексе"));  // as designed, before any showing
        Show(box);
        QCOMPARE(box.windowTitle(), QString("About"));
        QCOMPARE(box.spAbout->Lines().size(), 4);
        QCOMPARE(box.spAbout->Lines()[0], QString("CALVOREX"));
        QCOMPARE(box.spAbout->Lines()[1], QString("2.00"));
        box.BitBtn1Click();

        box.SetLang(LangFromName("Russian"));
        Show(box);
        QCOMPARE(box.windowTitle(), QString("О программе"));
        QCOMPARE(box.spAbout->Lines().size(), 4);
        QCOMPARE(box.spAbout->Lines()[0], QString("КАЛЬВОРЕКС (KV)"));
        QCOMPARE(box.spAbout->Lines()[1], QString("2.00"));
        box.BitBtn1Click();

        box.SetLang(LangFromName("russian"));
        Show(box);
        QCOMPARE(box.windowTitle(), QString("About"));
        box.BitBtn1Click();
    }

    void scrollingStartsAtShowingAndOnlyOkStopsIt() {
        TAbout box(Lang::English);
        QVERIFY(!box.spAbout->IsRunning());
        Show(box);
        QVERIFY(box.spAbout->IsRunning());
        QTRY_VERIFY_WITH_TIMEOUT(box.spAbout->Offset() > 2, 2000);  // it moves on its own

        box.close();  // the close box
        QVERIFY(box.isHidden());
        QVERIFY(box.spAbout->IsRunning());

        Show(box);
        QTest::keyClick(&box, Qt::Key_Return);  // OK is the default button
        QVERIFY(box.isHidden());
        QVERIFY(!box.spAbout->IsRunning());
        const int stoppedAt = box.spAbout->Offset();
        QTest::qWait(3 * CreditsPanel::StepMs);
        QCOMPARE(box.spAbout->Offset(), stoppedAt);
    }

    void mailLinkOpensMailto() {
        TAbout box(Lang::English);
        Show(box);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        QTest::mouseClick(box.RxLabel1, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(catcher.Opened, QList<QUrl>({MailUrl()}));
        QCOMPARE(MailUrl().scheme(), QString("mailto"));
        QCOMPARE(MailUrl().path(), MailAddress());
        QVERIFY(box.RxLabel1->text().contains('@'));
        // From the keyboard: OK has the focus at the opening, Tab reaches the link, Enter opens it.
        box.BitBtn1Click();
        Show(box);
        QCOMPARE(QApplication::focusWidget(), box.BitBtn1);
        QTest::keyClick(box.BitBtn1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box.RxLabel1);
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        QTest::keyClick(box.RxLabel1, Qt::Key_Return);
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(catcher.Opened.size(), 2);
        QVERIFY(box.isVisible());
        // The link never covers OK, however long the address.
        QVERIFY(box.RxLabel1->geometry().right() < box.BitBtn1->geometry().left());
        box.BitBtn1Click();
    }
};

CALVOREX_UI_TEST_MAIN(AboutTest)
#include "test_about.moc"
