// The help window on the Qt backend: it opens the shipped document at the
// asked node, follows links inside the document only, serves every later
// request as the same window, hides on Esc, and leaves a screenshot in the
// build directory.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <string>

#include "QtTestSupport.h"
#include "platform/Wait.h"
#include "ui/HelpContext.h"
#include "ui/ShowHelp.h"

namespace vorlix::toolkit::qt {
namespace {

class QtHelpWindowTest : public QtToolkitTest {
protected:
    // Every help window there is; the backend keeps at most one.
    static QList<QTextBrowser*> HelpWindows() {
        QList<QTextBrowser*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("VorlixHelpWindow")) found.append(qobject_cast<QTextBrowser*>(w));
        return found;
    }
    static QTextBrowser* Help() {
        const QList<QTextBrowser*> windows = HelpWindows();
        return windows.size() == 1 ? windows.front() : nullptr;
    }
    // The text of the line shown at the top of the window.
    static std::string TopLine(QTextBrowser* browser) {
        return browser->cursorForPosition(QPoint(4, 4)).block().text().trimmed().toStdString();
    }
    static void Settle() {
        Wait(0, {}, 0);
        QApplication::processEvents();
    }
};

TEST_F(QtHelpWindowTest, OpensAtTheMainWindowsPageAndFollowsOnlyInnerLinks) {
    ASSERT_TRUE(ShowHelpNode("MAINWINDOW"));
    Settle();
    QTextBrowser* help = Help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Vorlix help"));
    EXPECT_EQ(help->accessibleName(), QStringLiteral("Vorlix help"));
    EXPECT_EQ(help->source().fragment(), QStringLiteral("MAINWINDOW"));
    EXPECT_EQ(help->source().toString(), QString::fromStdString(HelpPageUrl(32).value()));
    EXPECT_GT(help->verticalScrollBar()->value(), 0);
    EXPECT_EQ(TopLine(help), "The main window");

    SaveScreenshot(help, QStringLiteral("help_window.png"));

    // A link of the document moves within it.
    help->anchorClicked(QUrl(QStringLiteral("#GLOBALPREFERENCES")));
    Settle();
    EXPECT_EQ(help->source().fragment(), QStringLiteral("GLOBALPREFERENCES"));
    EXPECT_EQ(TopLine(help), "The global preferences");
    // Anything else is not fetched.
    help->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    help->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    Settle();
    EXPECT_EQ(help->source().fragment(), QStringLiteral("GLOBALPREFERENCES"));
    EXPECT_TRUE(help->source().path().endsWith(QStringLiteral("/help/vorlix.html")));
}

TEST_F(QtHelpWindowTest, LaterRequestsReuseTheWindowAndEscOnlyHidesIt) {
    ASSERT_TRUE(ShowHelpNode("SITELIST"));
    Settle();
    QTextBrowser* help = Help();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(TopLine(help), "The site list");

    QTest::keyClick(help, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(help->isVisible());

    ASSERT_TRUE(ShowHelpNode("CONNECTWINDOW"));
    Settle();
    EXPECT_EQ(HelpWindows().size(), 1);
    EXPECT_EQ(Help(), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(TopLine(help), "The connect window");

    // The same page again, after the user scrolled away, goes back to it.
    help->verticalScrollBar()->setValue(0);
    ASSERT_TRUE(ShowHelpNode("CONNECTWINDOW"));
    Settle();
    EXPECT_EQ(TopLine(help), "The connect window");
}

}  // namespace
}  // namespace vorlix::toolkit::qt
