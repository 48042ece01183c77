// Help pages, the home page and the mail link: everything this program asks the system to open.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>

#include "help_topics.h"
#include "texts.h"

class QWidget;

namespace calvorex {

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
// pages. As an event filter on the application it turns F1 into context help.
class HelpDesk : public QObject {
public:
    explicit HelpDesk(QObject* parent = nullptr);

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
    static void OpenHomePage();
    static void OpenMail();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QUrl PageUrl(Lang lang, int context);
    QString folder_;
    bool searched_ = false;
};

}  // namespace calvorex
