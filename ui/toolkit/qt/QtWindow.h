#pragma once
// One toolkit window as a Qt main window: its gadgets by id, its menu strip
// and the queue of input events that Qt's events are turned into.
#include <QMainWindow>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/toolkit/Events.h"
#include "ui/toolkit/Menus.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/WindowState.h"
#include "ui/toolkit/qt/QtListGadget.h"
#include "ui/toolkit/qt/QtTrayIcon.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace vorlix::toolkit::qt {

// The widgets that draw one gadget; its state lives in the WindowState.
struct QtGadget {
    QWidget* widget = nullptr;  // the outer widget: enabled state, wheel hit test
    QLineEdit* line = nullptr;  // text and integer fields; drawer and font display
    QAbstractButton* button = nullptr;
    QComboBox* combo = nullptr;
    QTabBar* tabs = nullptr;
    QProgressBar* gauge = nullptr;
    QLabel* label = nullptr;
    ListTable* list = nullptr;
    QStackedWidget* pages = nullptr;  // a paged group
    std::vector<QToolButton*> toolButtons;
};

class QtWindow final : public QMainWindow {
public:
    // `state` holds the window's gadgets and input queue and outlives it,
    // unless DetachLists() was called first.
    QtWindow(WindowId id, const WindowSpec& spec, WindowState& state, const ImageTable& images);

    WindowId Id() const { return id_; }
    QtGadget* FindGadget(GadgetId gadget);
    const QtGadget* FindGadget(GadgetId gadget) const;
    // The gadget whose widgets contain `widget`, or -1.
    GadgetId GadgetAt(const QWidget* widget) const;

    // Shows `part` of a gadget as the state now holds it.
    void Draw(GadgetId gadget, GadgetPart part);

    // Into the system tray, or minimised when there is none.
    bool Iconify();
    // Off the screen with no icon; Uniconify brings it back.
    bool HideAway();
    bool Uniconify();
    bool Iconified() const { return iconified_; }

    void DetachLists();

    std::vector<int> SplitSizes(GadgetId split) const;
    void SetSplitSizes(GadgetId split, const std::vector<int>& sizes);
    // Puts the keyboard into the field that asked for it, its text selected.
    void FocusInitialField();

    bool SetMenuStrip(const std::vector<MenuEntry>& entries);
    void ClearMenuStrip();
    void SetMenuChecked(MenuNumber number, bool checked);
    void SetMenuDisabled(MenuNumber number, bool disabled);
    bool MenuChecked(MenuNumber number) const;
    uint64_t MenuUserData(MenuNumber number) const;

    RawInputHook hook;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QLayout* BuildGroup(const Layout& layout, const std::optional<FontSpec>& font);
    QLayout* BuildPages(const Layout& layout, const std::optional<FontSpec>& font);
    QLayout* BuildSplit(const Layout& layout, const std::optional<FontSpec>& font);
    void AddChild(QGridLayout* grid, int row, const LayoutChild& child, const std::optional<FontSpec>& font);
    QWidget* BuildGadget(const GadgetSpec& spec, const std::optional<FontSpec>& font, int minLines, int weight,
                         int preferredLines);
    QWidget* BuildWidgets(QtGadget& g, const GadgetSpec& spec);
    void ShowText(QtGadget& g, const GadgetState& state);
    void ShowValue(QtGadget& g, const GadgetState& state);
    void ShowChoices(QtGadget& g, const GadgetState& state);
    void Queue(InputEvent event) { state_.Queue(std::move(event)); }
    // The tray icon was clicked: reports Uniconify.
    void AskToUniconify();
    void MenuTriggered(size_t entry);
    std::optional<size_t> MenuIndex(MenuNumber number) const;

    const WindowId id_;
    const ImageTable& images_;
    WindowState& state_;
    std::map<GadgetId, QtGadget> gadgets_;
    std::map<GadgetId, QSplitter*> splits_;
    QLineEdit* initialField_ = nullptr;
    bool iconified_ = false;
    bool acceptDrops_ = false;
    bool canIconifyToTray_ = false;
    std::unique_ptr<QtTrayIcon> tray_;  // while iconified into the tray, and after

    std::vector<MenuEntry> menu_;
    std::vector<MenuNumber> menuNumbers_;
    std::vector<QAction*> menuActions_;  // one per entry; titles hold their menu's action
};

QFont ToQFont(const FontSpec& font, const QFont& fallback);

// A gauge shows int64 levels through the int range of QProgressBar.
inline constexpr int kGaugeSteps = 10000;

}  // namespace vorlix::toolkit::qt
