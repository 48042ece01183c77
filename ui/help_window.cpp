// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "qt_glue.h"

namespace calvorex {

Lang HelpPageLang(const QUrl& page) {
    return page.path().contains(QStringLiteral("/ru/")) ? Lang::Russian : Lang::English;
}

HelpWindow::HelpWindow() : QMainWindow(nullptr) {
    setObjectName(QStringLiteral("HelpWindow"));
    // The pages' text and headings have fixed dark colours: they need the designed light ground.
    UseDesignPalette(this);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    browser_ = new QTextBrowser(central);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Links are followed here: pages in this window, anything else by the system.
    browser_->setOpenLinks(false);
    back_ = new QPushButton(central);
    forward_ = new QPushButton(central);
    contents_ = new QPushButton(central);
    language_ = new QPushButton(central);
    close_ = new QPushButton(central);
    back_->setObjectName(QStringLiteral("helpBack"));
    forward_->setObjectName(QStringLiteral("helpForward"));
    contents_->setObjectName(QStringLiteral("helpContents"));
    language_->setObjectName(QStringLiteral("helpLanguage"));
    close_->setObjectName(QStringLiteral("helpClose"));
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {back_, forward_, contents_, language_}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QPushButton::clicked, this, [this] { Follow(QUrl(QStringLiteral("index.html"))); });
    connect(language_, &QPushButton::clicked, this, [this] {
        // The pages have the same names in both folders.
        QUrl other = browser_->source();
        const QString path = other.path();
        const QString from = lang_ == Lang::Russian ? QStringLiteral("/ru/") : QStringLiteral("/en/");
        const qsizetype at = path.lastIndexOf(from);
        if (at < 0) return;
        other.setPath(path.left(at) + (lang_ == Lang::Russian ? QStringLiteral("/en/") : QStringLiteral("/ru/")) +
                      path.mid(at + from.size()));
        browser_->setSource(other);
    });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::Follow);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::PageChanged);
    new QShortcut(QKeySequence::Back, this, [this] { browser_->backward(); });
    new QShortcut(QKeySequence::Forward, this, [this] { browser_->forward(); });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
    resize(760, 600);
    Retranslate(lang_);
}

void HelpWindow::ShowPage(const QUrl& page) {
    browser_->setSource(page);
    PageChanged(page);
    BringUp();
}

void HelpWindow::ShowMissing(const QStringList& searched) {
    browser_->clearHistory();
    language_->setEnabled(false);
    browser_->setPlainText(Tr(TextId::HelpPagesMissing, lang_).arg(searched.join(QLatin1Char('\n'))));
    setWindowTitle(Tr(TextId::HelpTitle, lang_));
    BringUp();
}

QUrl HelpWindow::Page() const { return browser_->source(); }

void HelpWindow::Follow(const QUrl& link) {
    const QUrl target = browser_->source().resolved(link);
    if (target.isLocalFile() || target.scheme().isEmpty()) {
        browser_->setSource(target);
        return;
    }
    OpenAddress(target, target.toString(), Tr(TextId::HelpTitle, lang_), lang_, this);
}

void HelpWindow::PageChanged(const QUrl& page) {
    Retranslate(HelpPageLang(page));
    language_->setEnabled(page.isLocalFile());
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? Tr(TextId::HelpTitle, lang_) : title);
}

void HelpWindow::Retranslate(Lang lang) {
    lang_ = lang;
    back_->setText(Tr(TextId::HelpBack, lang));
    forward_->setText(Tr(TextId::HelpForward, lang));
    contents_->setText(Tr(TextId::HelpContents, lang));
    language_->setText(Tr(TextId::HelpOtherLanguage, lang));
    close_->setText(Tr(TextId::HelpClose, lang));
    browser_->setAccessibleName(Tr(TextId::HelpTitle, lang));
}

void HelpWindow::BringUp() {
    // Over a modal dialog (help from the preferences) the window is modal too, else the dialog
    // would block it; a window's modality changes only while it is hidden.
    const QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality want = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != want) {
        hide();
        setWindowModality(want);
    }
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

QMessageBox* OpenAddress(const QUrl& url, const QString& address, const QString& title, Lang lang, QWidget* parent,
                         UrlOpener open) {
    if (HandLinkToSystem(url, nullptr, open)) return nullptr;
    auto* box = new QMessageBox(QMessageBox::Information, title,
                                Tr(TextId::AddressNotOpened, lang) + QStringLiteral("\n\n") + address, QMessageBox::Close,
                                parent);
    box->setObjectName(QStringLiteral("addressMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* copy = box->addButton(Tr(TextId::AddressCopy, lang), QMessageBox::ActionRole);
    // Copying leaves the message up, so the address can be read again.
    copy->disconnect();
    QObject::connect(copy, &QPushButton::clicked, box, [address] { QApplication::clipboard()->setText(address); });
    box->setModal(false);
    box->show();
    return box;
}

}  // namespace calvorex
