#include "ui/toolkit/qt/QtHelpWindow.h"

#include <QKeyEvent>

#include "ui/toolkit/qt/QtBackend.h"
#include "ui/toolkit/qt/QtText.h"

namespace vorlix::toolkit::qt {

namespace {

bool SameDocument(const QUrl& a, const QUrl& b) {
    return a.adjusted(QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveFragment);
}

}  // namespace

QtHelpWindow::QtHelpWindow() {
    setObjectName(QStringLiteral("VorlixHelpWindow"));
    resize(720, 640);
    // Links are followed here, and only within the document: the help never
    // starts another program or fetches anything from the network.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
    // The document names itself, in its own language.
    connect(this, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(documentTitle());
        setAccessibleName(documentTitle());
    });
}

void QtHelpWindow::ShowPage(const QUrl& page) {
    setSource(page);
    // Asked again for the page already shown, the browser does not move.
    if (!page.fragment().isEmpty()) scrollToAnchor(page.fragment());
    show();
    raise();
    activateWindow();
}

void QtHelpWindow::FollowLink(const QUrl& link) {
    const QUrl target = source().resolved(link);
    if (target.isLocalFile() && SameDocument(target, source())) ShowPage(target);
}

void QtHelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

bool QtBackend::ShowHelpPage(const std::string& url) {
    const QUrl page(ToQt(url));
    if (!page.isValid() || !page.isLocalFile()) return false;
    if (!helpWindow_) helpWindow_ = std::make_unique<QtHelpWindow>();
    helpWindow_->ShowPage(page);
    return true;
}

}  // namespace vorlix::toolkit::qt
