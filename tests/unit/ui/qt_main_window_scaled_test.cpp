// The main window at 200 % scaling (Qt's offscreen platform, scale factor
// 2), connected with a listing: every text of a control fits it, with the
// toolbar of images and texts and with the toolbar of texts alone. The
// windows are saved as screenshots under the build directory.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "QtMainWindowFixture.h"
#include "core/SessionState.h"
#include "listing/FileListView.h"
#include "platform/Wait.h"
#include "settings/Settings.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/Toolbar.h"

namespace vorlix::toolkit::qt {
namespace {

class QtMainWindowScaledTest : public QtMainWindowFixture {
protected:
    // The scale factor is read once, when Qt starts: this program starts it.
    static void SetUpTestSuite() {
        qputenv("QT_SCALE_FACTOR", "2");
        QtToolkitTest::SetUpTestSuite();
    }
    void TearDown() override {
        QtMainWindowFixture::TearDown();
        toolbarImagesPresent = false;
    }

    // The window as a connected user sees it: a site, a directory, a listing
    // with a tagged row and a few log lines.
    void OpenConnected(bool images, bool texts) {
        SetDefaultSettings(false);
        settings.LocalDir = "/tmp";
        settings.Log = true;
        settings.ToolBar = images;
        settings.ToolBarText = texts;
        if (images) {
            // The offscreen platform knows no icon theme; a desktop's usual one.
            if (!QIcon::themeSearchPaths().contains(QStringLiteral("/usr/share/icons")))
                QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
            QIcon::setThemeName(QStringLiteral("Adwaita"));
            ASSERT_TRUE(CheckToolbarImages());
        }
        ASSERT_EQ(OpenMainWindow(false), 2);
        ShowEntries("archive-", 30, 40960);
        ShowHost("ftp.example.org");
        ShowRemoteDir("/pub/aminet/mods");
        SetMainWindowState(MainState::Connected);
        list_->rows[1].tagged = true;
        ShowDirListTags();
        SetMainWindowState(MainState::RowsTagged);
        for (int i = 0; i < 5; ++i) AppendLogRow("226 Transfer complete, line " + std::to_string(i));
        Wait(0, {}, 0);
    }

    // Each shown control with a text of its own is at least as large as the
    // text needs (Qt elides or cuts it otherwise); the menu titles all fit
    // the menu bar and the file list's columns fit their cells.
    static void ExpectEveryTextFits(const char* label) {
        QWidget* window = Window();
        int checked = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window)) continue;
            const QString name = QString::fromLatin1(w->metaObject()->className());
            QSize needed;
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->wordWrap()) {
                needed = l->sizeHint();
            } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
                needed = b->sizeHint();
            } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->count() > 0) {
                needed = c->sizeHint();
            } else if (qobject_cast<QLineEdit*>(w)) {
                needed = QSize(0, w->sizeHint().height());  // the text scrolls sideways
            } else {
                continue;
            }
            ++checked;
            EXPECT_GE(w->width(), needed.width()) << label << ": " << name.toStdString() << " " << w->accessibleName().toStdString();
            EXPECT_GE(w->height(), needed.height()) << label << ": " << name.toStdString() << " " << w->accessibleName().toStdString();
        }
        EXPECT_GE(checked, 5) << label;

        auto* bar = window->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr) << label;
        for (QAction* title : bar->actions()) {
            const QRect at = bar->actionGeometry(title);
            EXPECT_TRUE(at.isValid() && bar->rect().contains(at)) << label << ": menu " << title->text().toStdString();
        }

        ListTable* files = Window()->FindGadget(GID_FILELIST)->list;
        for (int c = 0; c < files->model()->columnCount(); ++c)
            EXPECT_GE(files->horizontalHeader()->sectionSize(c), static_cast<const QAbstractItemView*>(files)->sizeHintForColumn(c)) << label << ": column " << c;
    }

    // At 800 pixels wide every toolbar button is still in the window, as
    // large as its text and image need: the buttons wrap, none hides.
    static void ExpectEveryButtonReachableAt800() {
        QtWindow* window = Window();
        window->resize(800, window->height());
        QApplication::processEvents();
        const QRect inside = window->centralWidget()->rect();
        const std::vector<QToolButton*>& buttons = window->FindGadget(GID_TOOLBAR)->toolButtons;
        ASSERT_EQ(buttons.size(), 11u);
        for (QToolButton* b : buttons) {
            EXPECT_TRUE(b->isVisible()) << b->accessibleName().toStdString();
            EXPECT_TRUE(inside.contains(QRect(b->mapTo(window->centralWidget(), QPoint(0, 0)), b->size())))
                << b->accessibleName().toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->accessibleName().toStdString();
        }
    }

    static void SaveScreenshot(const QString& name) {
        EXPECT_EQ(Window()->grab().devicePixelRatio(), 2.0);
        QtToolkitTest::SaveScreenshot(Window(), name);
    }
};

TEST_F(QtMainWindowScaledTest, EveryTextFitsWithTheImageAndTextToolbar) {
    OpenConnected(true, true);
    ASSERT_EQ(Window()->devicePixelRatio(), 2.0);
    ExpectEveryTextFits("images and texts");
    SaveScreenshot(QStringLiteral("main_window_200_percent.png"));
    ExpectEveryButtonReachableAt800();
    SaveScreenshot(QStringLiteral("main_window_200_percent_800_wide.png"));
}

TEST_F(QtMainWindowScaledTest, EveryTextFitsWithTheTextToolbar) {
    OpenConnected(false, true);
    ASSERT_EQ(Window()->devicePixelRatio(), 2.0);
    ExpectEveryTextFits("texts only");
    SaveScreenshot(QStringLiteral("main_window_200_percent_text_toolbar.png"));
    ExpectEveryButtonReachableAt800();
}

}  // namespace
}  // namespace vorlix::toolkit::qt
