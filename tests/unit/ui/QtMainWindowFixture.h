#pragma once
// The main window on the Qt backend (offscreen), with a listing the test
// owns; torn down to a closed window and an empty session after each test.
#include <cstdint>
#include <memory>
#include <string>

#include "QtTestSupport.h"
#include "core/SessionState.h"
#include "listing/FileListView.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"

namespace vorlix::toolkit::qt {

class QtMainWindowFixture : public QtToolkitTest {
protected:
    void TearDown() override {
        CloseMainWindow();
        DetachDirList();
        fileList = nullptr;
        list_.reset();
        ClearLog();
        sessionState = SessionState{};
        SetMainWindowState(MainState::NotConnected);
    }

    static QtWindow* Window() { return Qt().FindWindow(MainWindowId()); }

    // Shows `count` entries "<prefix><i>.lha" of i * `unit` bytes, every
    // fifth a directory, as the file list.
    void ShowEntries(const std::string& prefix, size_t count, int64_t unit) {
        list_ = std::make_unique<DirList>();
        for (size_t i = 0; i < count; ++i)
            list_->Append(MakeDirEntry(prefix + std::to_string(i) + ".lha", "Jan  5 12:34", "owner", "group",
                            i % 5 == 0 ? MODE_DIRECTORY : MODE_FILE, static_cast<int64_t>(i) * unit));
        fileList = list_.get();
        ShowDirList(true);
    }

    std::unique_ptr<DirList> list_;
};

}  // namespace vorlix::toolkit::qt
