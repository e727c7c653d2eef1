// The file list view with 100,000 entries on the Qt backend (offscreen):
// the time from a read listing to the painted view, and the time to tag by
// pattern with the view brought up to date. Run by hand from a release
// build: bench_file_list_view [entries] [runs]
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "listing/DirList.h"
#include "listing/FileListView.h"
#include "listing/RowRules.h"
#include "ui/FileListGadget.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/qt/QtBackend.h"
#include "ui/toolkit/qt/RegisterQt.h"

using namespace vorlix;

namespace {

namespace tk = toolkit;

// Id of the window's only gadget, the list view that InstallFileListView takes over.
constexpr tk::GadgetId kList = 0;

// Every tenth entry (i = 0, 10, 20, …) is a directory named "file-i"; the others are "file-i.lha"
// with size i*1000. Reserving first keeps the rows from reallocating as they are built.
std::unique_ptr<DirList> Listing(size_t count) {
    auto list = std::make_unique<DirList>();
    list->rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const bool directory = i % 10 == 0;
        list->Append(MakeDirEntry("file-" + std::to_string(i) + (directory ? "" : ".lha"), "Jan  5 12:34", "owner",
                                  "group", directory ? MODE_DIRECTORY : MODE_FILE, static_cast<int64_t>(i) * 1000));
    }
    return list;
}

double MillisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Paints the window now, as its first frame after the change.
void Paint(tk::WindowId window) {
    // This works only on the Qt backend registered in main, and the dynamic_cast throws otherwise.
    // QWidget::repaint paints at once, so the timings include the painting.
    auto& qt = dynamic_cast<tk::qt::QtBackend&>(tk::CurrentBackend());
    qt.FindWindow(window)->repaint();
}

}  // namespace

int main(int argc, char** argv) {
    const size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    // The 0 keeps a platform that is already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tk::RegisterQtBackend();
    int qtArgc = 1;
    char name[] = "bench_file_list_view";
    char* qtArgv[] = {name, nullptr};
    if (!tk::InitToolkit(qtArgc, qtArgv)) {
        std::fprintf(stderr, "no Qt backend\n");
        return 1;
    }
    tk::WindowSpec spec;
    spec.title = "bench";
    spec.geometry = {0, 0, 1000, 700};
    tk::GadgetSpec view = tk::ListView(kList, {tk::ListColumn{}});
    view.multiSelect = true;
    spec.layout.children.push_back(tk::Child(std::move(view), {}, 1, 6));
    const tk::WindowId window = tk::OpenWindow(spec);
    InstallFileListView(window, kList);
    // The window is painted once before the runs, so the first frame of the empty window is not
    // timed.
    Paint(window);

    // Each figure keeps the fastest run.
    double showBest = 1e9, tagBest = 1e9, matchBest = 1e9;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<DirList> list = Listing(entries);
        auto start = std::chrono::steady_clock::now();
        fileList = list.get();
        ShowDirList(true);
        Paint(window);
        showBest = std::min(showBest, MillisSince(start));

        start = std::chrono::steady_clock::now();
        // Only names with i % 10 == 5 end in "5.lha", and none of them is a directory, so 100,000
        // entries give 10,000 tagged. matchBest times the matching alone; tagBest also times the
        // view update and paint.
        const std::optional<size_t> tagged = TagByPattern(*list, "#?5.lha");
        matchBest = std::min(matchBest, MillisSince(start));
        ShowDirListTags();
        Paint(window);
        tagBest = std::min(tagBest, MillisSince(start));
        if (!tagged || *tagged != entries / 10) std::fprintf(stderr, "tagged %zu\n", tagged.value_or(0));

        // The view is detached and the global cleared before the list is freed at the end of the
        // iteration, so neither refers to freed rows.
        DetachDirList();
        fileList = nullptr;
    }
    std::printf("show %zu entries: %.1f ms (limit 100 ms)\n", entries, showBest);
    std::printf("tag by pattern over %zu rows: %.1f ms (limit 50 ms), of which matching the names %.1f ms\n",
                entries, tagBest, matchBest);
    RemoveFileListView();
    tk::CloseWindow(window);
    tk::ShutdownToolkit();
    return 0;
}
