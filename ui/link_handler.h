// SPDX-License-Identifier: GPL-3.0-or-later
// Whether this system has a program for a web or mail link. The system's opener reports
// success once it has started, even where it then finds nothing to open the link with (common
// on small Linux installations), so the program asks first and shows the address instead.
#pragma once
#include <QString>
#include <QUrl>

namespace calvorex {

enum class LinkHandler {
    Found,    // a program opens links like this one
    None,     // nothing does: asking the system would show nothing
    Unknown,  // cannot tell: the system's own answer decides
};

// What a freedesktop system says about the program for one link.
struct LinkSystem {
    bool Sandboxed = false;        // a sandbox's portal opens links: nothing here to ask
    bool BrowserVariable = false;  // $BROWSER or $DEFAULT_BROWSER names the program
    enum class Query { NotRun, Answered, Failed } Asked = Query::NotRun;
    int ExitCode = 0;              // of the default-handler query, when it ran to its end
    QString Answer;                // its output: a desktop entry's name, or nothing
    bool FallbackBrowser = false;  // a browser the system opener falls back on is installed
};

LinkHandler JudgeLinkHandler(const LinkSystem& system);

// The type the default program is registered under ("x-scheme-handler/mailto"); empty for
// links that are not web or mail links.
QString SchemeHandlerType(const QUrl& url);

// Asks this system (on Linux and the other freedesktop systems; elsewhere Unknown). The query
// program gets the link's type, never the link, and a short time to answer.
LinkHandler FindLinkHandler(const QUrl& url);

using LinkHandlerCheck = LinkHandler (*)(const QUrl&);
// The check the program uses: FindLinkHandler unless a test set another (null restores it).
void SetLinkHandlerCheck(LinkHandlerCheck check);
LinkHandlerCheck CurrentLinkHandlerCheck();

using UrlOpener = bool (*)(const QUrl&);
// Hands url to open (the system's opener when null) unless check knows nothing opens it; true
// when open took it.
bool HandLinkToSystem(const QUrl& url, LinkHandlerCheck check, UrlOpener open);

}  // namespace calvorex
