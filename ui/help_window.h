// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own help window: the help pages in a rich-text browser with their links, the
// contents and the switch to the same page in the other language; and the message that shows an
// address no program opens.
#pragma once
#include <QMainWindow>
#include <QUrl>

#include "link_handler.h"
#include "texts.h"

class QMessageBox;
class QPushButton;
class QTextBrowser;

namespace calvorex {

// A main window of its own, so that a screen reader sees a window, not a pane.
class HelpWindow : public QMainWindow {
public:
    HelpWindow();

    // Shows page (a local file, with its section as the fragment) and brings the window up.
    void ShowPage(const QUrl& page);
    // Says that the pages are not installed, naming the folders searched.
    void ShowMissing(const QStringList& searched);
    QUrl Page() const;
    QTextBrowser* Browser() const { return browser_; }

private:
    void Follow(const QUrl& link);
    void PageChanged(const QUrl& page);
    void Retranslate(Lang lang);
    void BringUp();
    QTextBrowser* browser_;
    QPushButton *back_, *forward_, *contents_, *language_, *close_;
    Lang lang_ = Lang::English;
};

// The language of a help page, by its folder.
Lang HelpPageLang(const QUrl& page);

// Asks the system (open) to open an address unless the link check knows nothing opens it; where
// nothing does, a message shows it to be selected and copied (returned, or null when it opened).
// title names what the address is.
QMessageBox* OpenAddress(const QUrl& url, const QString& address, const QString& title, Lang lang,
                         QWidget* parent = nullptr, UrlOpener open = nullptr);

}  // namespace calvorex
