// SPDX-License-Identifier: GPL-3.0-or-later
// Receives the addresses a test's code asks the system to open (QDesktopServices::setUrlHandler).
// While one lives, the link check says a program opens every link, as on a system that has a web
// browser and a mail program, whatever this machine has.
#pragma once
#include <QList>
#include <QObject>
#include <QUrl>

#include "link_handler.h"

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() {
        calvorex::SetLinkHandlerCheck([](const QUrl&) { return calvorex::LinkHandler::Found; });
    }
    ~UrlCatcher() override { calvorex::SetLinkHandlerCheck(nullptr); }
    QList<QUrl> Opened;
public slots:
    void open(const QUrl& url) { Opened << url; }
};
