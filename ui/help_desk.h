// SPDX-License-Identifier: GPL-3.0-or-later
// Help pages, the home page and the mail link: everything this program asks the system to open.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <string>

#include "help_topics.h"
#include "texts.h"

class QMessageBox;
class QWidget;

namespace calvorex {

class HelpWindow;

// Widgets carry their help context in this property; F1 uses the nearest one up the parents.
inline constexpr char HelpContextProperty[] = "helpContext";

void SetHelpContext(QWidget* w, int context);
// The context of w or of its nearest parent that has one; 0 when none has.
int HelpContextOf(const QWidget* w);

// Where the pages may be, best first: beside the binary (a build tree), then the data folder
// of the installation the binary belongs to, then the one it was built for.
QStringList HelpFolderCandidates();
// The first candidate holding both language folders; empty when there is none.
QString FindHelpFolder(const QStringList& candidates);

QUrl HomePageUrl();   // "http://" + the configured home page
QUrl MailUrl();       // "mailto:" + the configured address
QString MailAddress();

// Holds the application help file (whichever language routine ran last names it) and opens
// pages in the program's own help window, which needs no other program. As an event filter on
// the application it turns F1 into context help.
class HelpDesk : public QObject {
public:
    explicit HelpDesk(QObject* parent = nullptr);
    ~HelpDesk() override;

    std::string HelpFile{Text(TextId::StartHelpFile, Lang::English)};

    // For tests and unusual layouts; normally found on first use.
    void SetHelpFolder(const QString& folder) { folder_ = folder; }
    QString HelpFolder();

    // The page of the application help file's language at a context.
    QUrl ContextUrl(int context);
    // The help menu's contents page, by the language alone.
    QUrl ContentsUrl(Lang lang);

    void OpenContext(int context);
    void OpenContents(Lang lang);
    // The system opens these; where nothing does, a message shows the address to be copied
    // (returned; null when it opened).
    static QMessageBox* OpenHomePage(Lang lang = Lang::English, QWidget* parent = nullptr);
    static QMessageBox* OpenMail(Lang lang = Lang::English, QWidget* parent = nullptr);

    // The help window stays on top with the main window, or it opens under it.
    void SetStayOnTop(bool onTop);

    // The help window, once a page was opened; null before.
    HelpWindow* Window() const { return window_.get(); }
    // The page the help window shows; empty before the first.
    QUrl Shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QUrl PageUrl(Lang lang, int context);
    void Show(const QUrl& page);
    std::unique_ptr<HelpWindow> window_;
    QString folder_;
    bool searched_ = false;
    bool onTop_ = false;
};

}  // namespace calvorex
