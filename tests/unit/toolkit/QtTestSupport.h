#pragma once
// Shared set-up of the Qt backend tests: one toolkit per test process,
// started on first use (ctest runs every test in a process of its own).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

#include "platform/BreakSignals.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Gadgets.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/qt/QtBackend.h"
#include "ui/toolkit/qt/RegisterQt.h"

namespace vorlix::toolkit::qt {

// Ends the toolkit before static destruction, while Qt is still whole.
class ShutdownQtAtEnd : public ::testing::Environment {
public:
    void TearDown() override { ShutdownToolkit(); }
};
[[maybe_unused]] inline const auto* const shutdownQtAtEnd =
    ::testing::AddGlobalTestEnvironment(new ShutdownQtAtEnd);

class QtToolkitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (ToolkitRunning()) return;
        static int argc = 1;
        static char name[] = "toolkit_qt_tests";
        static char* argv[] = {name, nullptr};
        InstallBreakHandlers();
        RegisterQtBackend();
        ASSERT_TRUE(InitToolkit(argc, argv));
    }
    void SetUp() override { ASSERT_STREQ(CurrentBackend().Name(), "qt"); }

    static QtBackend& Qt() { return dynamic_cast<QtBackend&>(CurrentBackend()); }

    // Runs `action` from inside Qt's event processing once `ms` have passed,
    // i.e. while the program sits in a wait or a modal requester.
    static void Later(int ms, std::function<void()> action) { QTimer::singleShot(ms, qApp, std::move(action)); }

    // A plain window standing in for the main window, which dialogues of
    // the session and the transfers open over.
    static WindowId OpenStandInMainWindow() {
        WindowSpec main;
        main.title = "Vorlix";
        main.geometry = {40, 30, 900, 700};
        main.layout.children.push_back(Child(Label("main window")));
        return OpenWindow(main);
    }

    // Saves what `widget` shows as <build>/screenshots/<name>, for people
    // to look at.
    static void SaveScreenshot(QWidget* widget, const QString& name) {
        const QString shots = QStringLiteral(VORLIX_SCREENSHOT_DIR);
        QDir().mkpath(shots);
        const QString shot = shots + QLatin1Char('/') + name;
        ASSERT_TRUE(widget->grab().save(shot));
        EXPECT_GT(QFileInfo(shot).size(), 0);
    }

    static long long MillisSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }
};

}  // namespace vorlix::toolkit::qt
