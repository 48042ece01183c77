// SPDX-License-Identifier: GPL-3.0-or-later
// Receives the addresses a test's code asks the system to open (QDesktopServices::setUrlHandler).
#pragma once
#include <QList>
#include <QObject>
#include <QUrl>

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void open(const QUrl& url) { Opened << url; }
};
