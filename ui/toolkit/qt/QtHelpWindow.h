#pragma once
// The Qt backend's help window: a text browser over the help document. It
// opens at the anchor asked for and follows the document's own links; one
// window serves every request, and closing it only hides it until the next.
#include <QTextBrowser>
#include <QUrl>

namespace vorlix::toolkit::qt {

class QtHelpWindow final : public QTextBrowser {
public:
    QtHelpWindow();
    // Shows `page` (reading the document only when it is another one),
    // scrolled to its anchor, and brings the window to the front.
    void ShowPage(const QUrl& page);

private:
    void keyPressEvent(QKeyEvent* event) override;
    void FollowLink(const QUrl& link);
};

}  // namespace vorlix::toolkit::qt
