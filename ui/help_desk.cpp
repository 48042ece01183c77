// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_desk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>

#include "help_window.h"
#include "qt_glue.h"

namespace calvorex {

void SetHelpContext(QWidget* w, int context) { w->setProperty(HelpContextProperty, context); }

int HelpContextOf(const QWidget* w) {
    for (; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(HelpContextProperty);
        // An invalid QVariant means the property was never set; a context set to 0 is valid and
        // ends the walk.
        if (v.isValid()) return v.toInt();
    }
    return 0;
}

QStringList HelpFolderCandidates() {
    const QString appDir = QCoreApplication::applicationDirPath();
    return {
        appDir + QStringLiteral("/help"),
        QDir::cleanPath(appDir + QStringLiteral("/" CALVOREX_HELP_RELDIR)),
        QStringLiteral(CALVOREX_HELP_DIR),
    };
}

QString FindHelpFolder(const QStringList& candidates) {
    for (const QString& dir : candidates) {
        // Both languages must be in one folder, because PageUrl later picks either without
        // checking that its page exists.
        if (QFileInfo(dir + QStringLiteral("/en/index.html")).isFile() &&
            QFileInfo(dir + QStringLiteral("/ru/index.html")).isFile())
            return QDir::cleanPath(dir);
    }
    return {};
}

QUrl HomePageUrl() { return QUrl(QStringLiteral("http://" CALVOREX_HOME_PAGE)); }
QUrl MailUrl() { return QUrl(QStringLiteral("mailto:" CALVOREX_MAIL)); }
QString MailAddress() { return QStringLiteral(CALVOREX_MAIL); }

HelpDesk::HelpDesk(QObject* parent) : QObject(parent) {}

HelpDesk::~HelpDesk() = default;

QString HelpDesk::HelpFolder() {
    if (folder_.isEmpty() && !searched_) {
        // Set before the search, so a failed one is neither repeated nor reported again.
        searched_ = true;
        folder_ = FindHelpFolder(HelpFolderCandidates());
        if (folder_.isEmpty()) std::fprintf(stderr, "calvorex: help pages not found\n");
    }
    return folder_;
}

QUrl HelpDesk::PageUrl(Lang lang, int context) {
    const QString folder = HelpFolder();
    if (folder.isEmpty()) return {};
    const HelpTopic topic = HelpTopicFor(context);
    const std::string_view sub = HelpLangFolder(lang);
    QUrl url = QUrl::fromLocalFile(folder + QLatin1Char('/') + Q(sub) +
                                   QLatin1Char('/') + Q(topic.Page));
    // The anchor goes in as a fragment, since fromLocalFile would encode a "#" as part of the
    // path. Context 1 in Russian gives ru/preferences.html#buttons.
    if (!topic.Anchor.empty())
        url.setFragment(Q(topic.Anchor));
    return url;
}

QUrl HelpDesk::ContextUrl(int context) { return PageUrl(HelpFileLang(HelpFile), context); }

QUrl HelpDesk::ContentsUrl(Lang lang) { return PageUrl(HelpFileLang(ContentsHelpFile(lang)), 0); }

void HelpDesk::OpenContext(int context) { Show(ContextUrl(context)); }

void HelpDesk::OpenContents(Lang lang) { Show(ContentsUrl(lang)); }

void HelpDesk::Show(const QUrl& page) {
    if (!window_) {
        window_ = std::make_unique<HelpWindow>();
        window_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop_);
    }
    if (page.isValid()) window_->ShowPage(page);
    else window_->ShowMissing(HelpFolderCandidates());
}

void HelpDesk::SetStayOnTop(bool onTop) {
    onTop_ = onTop;
    if (!window_) return;
    // A changed window flag hides the window: one in sight is shown again.
    const bool visible = window_->isVisible();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) window_->show();
}

QUrl HelpDesk::Shown() const { return window_ ? window_->Page() : QUrl(); }

QMessageBox* HelpDesk::OpenHomePage(Lang lang, QWidget* parent) {
    return OpenAddress(HomePageUrl(), HomePageUrl().toString(), Tr(TextId::MenuHomePage, lang), lang, parent);
}

QMessageBox* HelpDesk::OpenMail(Lang lang, QWidget* parent) {
    return OpenAddress(MailUrl(), MailAddress(), Tr(TextId::AddressMailTitle, lang), lang, parent);
}

bool HelpDesk::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key events reach the window first and then the focused widget: act on the widget.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            // A held F1 opens one page: its repeats are swallowed here too, so no control sees
            // them.
            if (!key->isAutoRepeat()) OpenContext(HelpContextOf(widget));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace calvorex
