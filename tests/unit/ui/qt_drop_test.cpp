// Files dragged onto the main window from a file manager on the Qt backend
// (offscreen): a real drag and drop carrying a text/uri-list payload.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "platform/Wait.h"
#include "settings/Settings.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Events.h"

namespace vorlix::toolkit::qt {
namespace {

class QtDropTest : public QtToolkitTest {
protected:
    void SetUp() override {
        QtToolkitTest::SetUp();
        SetDefaultSettings(false);
        settings.LocalDir = "/tmp";
        ASSERT_EQ(OpenMainWindow(false), 2);
        Wait(0, {}, 0);
        InputEvent discarded;
        while (NextEvent(MainWindowId(), discarded)) {
        }
    }
    void TearDown() override { CloseMainWindow(); }

    static QtWindow* Window() { return Qt().FindWindow(MainWindowId()); }

    // Drags `payload` (as text/uri-list) over the window and drops it;
    // returns whether the window took the drag.
    static bool DragAndDrop(const QByteArray& payload) {
        QMimeData mime;
        mime.setData(QStringLiteral("text/uri-list"), payload);
        const QPoint at(Window()->width() / 2, Window()->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Window(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Window(), &drop);
        return drop.isAccepted();
    }
};

TEST_F(QtDropTest, LocalFilesOfAUriListArriveAsOneDropWithTheirPaths) {
    // Comments and remote addresses in the list are left out; escapes in a
    // file URL are decoded.
    ASSERT_TRUE(DragAndDrop("# from the file manager\r\n"
                            "file:///home/user/a%20b.lha\r\n"
                            "https://example.org/c.lha\r\n"
                            "file:///home/user/d.txt\r\n"));
    InputEvent event;
    ASSERT_TRUE(NextEvent(MainWindowId(), event));
    EXPECT_EQ(event.cls, EventClass::DroppedFiles);
    EXPECT_EQ(event.files, (std::vector<std::string>{"/home/user/a b.lha", "/home/user/d.txt"}));
    EXPECT_FALSE(NextEvent(MainWindowId(), event));
}

TEST_F(QtDropTest, ADragWithoutLocalFilesIsRefused) {
    EXPECT_FALSE(DragAndDrop("https://example.org/c.lha\r\nftp://example.org/pub/d.lha\r\n"));
    InputEvent event;
    EXPECT_FALSE(NextEvent(MainWindowId(), event));
}

}  // namespace
}  // namespace vorlix::toolkit::qt
