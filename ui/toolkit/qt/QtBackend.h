/*
 * Declares the Qt Widgets backend, which drives Qt only through Sleep's event processing, never
 * through QApplication::exec(). Windows, images, descriptor notifiers, the help window and the
 * application port are owned by the backend. They are reached through the ids of the Backend
 * interface.
 */
#pragma once
// The Qt 6 Widgets backend. It never runs QApplication::exec(): the one
// wait calls Sleep(), which processes Qt's events until a descriptor is
// ready, an input event was queued or the time is up.
#include <QApplication>
#include <QSocketNotifier>

#include <map>
#include <memory>
#include <utility>

#include "ui/toolkit/Backend.h"
#include "ui/toolkit/qt/QtAppPort.h"
#include "ui/toolkit/qt/QtHelpWindow.h"
#include "ui/toolkit/qt/QtListGadget.h"
#include "ui/toolkit/qt/QtWindow.h"

namespace vorlix::toolkit::qt {

// QObject is a private base so that the backend can install itself as the application's event
// filter.
class QtBackend final : public Backend, private QObject {
public:
    QtBackend(int& argc, char** argv);
    ~QtBackend() override;
    const char* Name() const override { return "qt"; }

    void Sleep(std::span<pollfd> fds, int timeoutMs) override;
    void SetRawInputHook(WindowId window, RawInputHook hook) override;

    void OpenWindow(WindowId window, const WindowSpec& spec) override;
    void CloseWindow(WindowId window) override;
    void SetWindowTitle(WindowId window, std::string_view title) override;
    std::string WindowTitle(WindowId window) const override;
    bool WindowGeometry(WindowId window, Geometry& out) const override;
    void SetBusyPointer(WindowId window, bool busy) override;
    bool IconifyWindow(WindowId window) override;
    bool UniconifyWindow(WindowId window) override;
    bool WindowIconified(WindowId window) const override;
    void WindowToFront(WindowId window) override;
    bool HideWindow(WindowId window) override;

    void DrawGadget(WindowId window, GadgetId gadget, GadgetPart part) override;
    void ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) override;
    void ShowListRow(WindowId window, GadgetId list, size_t index) override;
    int ListPageRows(WindowId window, GadgetId list) const override;
    std::vector<int> SplitSizes(WindowId window, GadgetId split) const override;
    void SetSplitSizes(WindowId window, GadgetId split, const std::vector<int>& sizes) override;

    int ShowRequest(WindowId parent, const RequestSpec& spec) override;
    int TextRequest(WindowId parent, const TextRequestSpec& spec, std::string& text) override;
    std::optional<FileRequestAnswer> FileRequest(WindowId parent, const FileRequestSpec& spec) override;
    std::optional<FontSpec> FontRequest(WindowId parent, const std::string& title, const FontSpec& initial) override;
    // In QtWindow.cpp, with the other font conversions.
    FontSpec DefaultFont() const override;

    bool SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries) override;
    void ClearMenuStrip(WindowId window) override;
    void SetMenuChecked(WindowId window, MenuNumber number, bool checked) override;
    void SetMenuDisabled(WindowId window, MenuNumber number, bool disabled) override;
    bool MenuChecked(WindowId window, MenuNumber number) const override;
    uint64_t MenuUserData(WindowId window, MenuNumber number) const override;

    ImageId LoadImage(const std::string& path) override;
    ImageId LoadThemeImage(const std::string& name, bool selected) override;
    void FreeImage(ImageId image) override;

    // In QtHelpWindow.cpp.
    bool ShowHelpPage(const std::string& url) override;

    void Beep() override { QApplication::beep(); }

    // True while this instance holds the bus name; see QtAppPort::Open.
    bool OpenAppPort(const std::string& appId) override;

    // Returns null for an id with no open window.
    QtWindow* FindWindow(WindowId window) const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    ListTable* FindList(WindowId window, GadgetId list) const;
    QWidget* ParentWidget(WindowId parent) const;
    void WatchFds(std::span<const pollfd> fds);
    void UnwatchFds();

    // Null when a QApplication already existed; it is declared first, so it is destroyed after
    // every other member.
    std::unique_ptr<QApplication> app_;
    // Owns each open window; CloseWindow moves a window out to deleteLater, and OpenWindow
    // replaces a window opened under a reused id.
    std::map<WindowId, std::unique_ptr<QtWindow>> windows_;
    // Shared by reference with windows and requesters, so the images must outlive them.
    ImageTable images_;
    // The next image id; it starts at 1 and only grows.
    ImageId nextImage_ = 1;
    // Notifiers only wake Qt's event processing; kept per (fd, kind).
    std::map<std::pair<int, int>, std::unique_ptr<QSocketNotifier>> notifiers_;
    // Made on the first request for help.
    std::unique_ptr<QtHelpWindow> helpWindow_;
    // The desktop's application interface, while this instance owns the name.
    std::unique_ptr<QtAppPort> appPort_;
};

}  // namespace vorlix::toolkit::qt
