// SPDX-License-Identifier: GPL-3.0-or-later
#include "link_handler.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace calvorex {

namespace {

// The query is a small shell script; a system that takes longer is not waited for.
constexpr int QueryMs = 1500;

LinkHandlerCheck currentCheck = nullptr;

}  // namespace

LinkHandler JudgeLinkHandler(const LinkSystem& system) {
    if (system.Sandboxed || system.BrowserVariable) return LinkHandler::Unknown;
    if (system.FallbackBrowser) return LinkHandler::Found;
    if (system.Asked != LinkSystem::Query::Answered) return LinkHandler::Unknown;
    return system.ExitCode == 0 && !system.Answer.isEmpty() ? LinkHandler::Found : LinkHandler::None;
}

QString SchemeHandlerType(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return QStringLiteral("x-scheme-handler/") + scheme;
    return {};
}

LinkHandler FindLinkHandler(const QUrl& url) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    LinkSystem system;
    system.Sandboxed = QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
    // The system opener and Qt itself run the program these name before anything else.
    system.BrowserVariable = !qEnvironmentVariableIsEmpty("BROWSER") || !qEnvironmentVariableIsEmpty("DEFAULT_BROWSER");
    const QString type = SchemeHandlerType(url);
    if (system.Sandboxed || system.BrowserVariable || type.isEmpty()) return JudgeLinkHandler(system);

    // With no registered program the system opener still tries these browsers, for any link:
    // one of them decides, and the query program is not started.
    for (const char* browser : {"x-www-browser", "firefox", "iceweasel", "seamonkey", "mozilla", "epiphany",
                                "konqueror", "chromium", "chromium-browser", "google-chrome"}) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(browser)).isEmpty()) {
            system.FallbackBrowser = true;
            return JudgeLinkHandler(system);
        }
    }
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (query.waitForFinished(QueryMs) && query.exitStatus() == QProcess::NormalExit) {
        system.Asked = LinkSystem::Query::Answered;
        system.ExitCode = query.exitCode();
        system.Answer = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    } else {
        system.Asked = LinkSystem::Query::Failed;
    }
    return JudgeLinkHandler(system);
#else
    Q_UNUSED(url);
    return LinkHandler::Unknown;
#endif
}

void SetLinkHandlerCheck(LinkHandlerCheck check) { currentCheck = check; }

LinkHandlerCheck CurrentLinkHandlerCheck() { return currentCheck ? currentCheck : &FindLinkHandler; }

bool HandLinkToSystem(const QUrl& url, LinkHandlerCheck check, UrlOpener open) {
    if ((check ? check : CurrentLinkHandlerCheck())(url) == LinkHandler::None) return false;
    return open ? open(url) : QDesktopServices::openUrl(url);
}

}  // namespace calvorex
