#pragma once
// One toolkit window as a Qt main window: its gadgets by id, its menu strip
// and the queue of input events that Qt's events are turned into.
#include <QMainWindow>

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "ui/toolkit/Events.h"
#include "ui/toolkit/Menus.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/qt/QtListGadget.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabBar;
class QToolButton;

namespace vorlix::toolkit::qt {

struct QtGadget {
    GadgetSpec spec;  // kind, limits and the values no widget holds (gauge, font)
    QWidget* widget = nullptr;  // the outer widget: enabled state, wheel hit test
    QLineEdit* line = nullptr;  // text and integer fields; drawer and font display
    QAbstractButton* button = nullptr;
    QComboBox* combo = nullptr;
    QTabBar* tabs = nullptr;
    QProgressBar* gauge = nullptr;
    QLabel* label = nullptr;
    ListTable* list = nullptr;
    std::vector<QToolButton*> toolButtons;
};

class QtWindow final : public QMainWindow {
public:
    QtWindow(WindowId id, const WindowSpec& spec, const ImageTable& images);

    WindowId Id() const { return id_; }
    QtGadget* FindGadget(GadgetId gadget);
    const QtGadget* FindGadget(GadgetId gadget) const;
    // The gadget whose widgets contain `widget`, or -1.
    GadgetId GadgetAt(const QWidget* widget) const;

    void Queue(InputEvent event);
    bool TakeEvent(InputEvent& out);
    bool HasEvents() const { return !queue_.empty(); }
    size_t EventCount() const { return queue_.size(); }

    bool Iconify();
    bool Uniconify();
    bool Iconified() const { return iconified_; }

    void DetachLists();

    bool SetMenuStrip(const std::vector<MenuEntry>& entries);
    void ClearMenuStrip();
    void SetMenuChecked(MenuNumber number, bool checked);
    bool MenuChecked(MenuNumber number) const;
    void* MenuUserData(MenuNumber number) const;

    RawInputHook hook;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QLayout* BuildGroup(const Layout& layout, const std::optional<FontSpec>& font);
    void AddChild(QGridLayout* grid, int row, const LayoutChild& child, const std::optional<FontSpec>& font);
    QWidget* BuildGadget(const GadgetSpec& spec, const std::optional<FontSpec>& font, int minLines, int weight);
    void GadgetReleased(GadgetId gadget, int code);
    void MenuTriggered(size_t entry);
    std::optional<size_t> MenuIndex(MenuNumber number) const;

    const WindowId id_;
    const ImageTable& images_;
    std::map<GadgetId, QtGadget> gadgets_;
    std::deque<InputEvent> queue_;
    bool iconified_ = false;
    bool acceptDrops_ = false;

    std::vector<MenuEntry> menu_;
    std::vector<MenuNumber> menuNumbers_;
    std::vector<QAction*> menuActions_;  // one per entry; titles hold their menu's action
};

QFont ToQFont(const FontSpec& font, const QFont& fallback);
// "DejaVu Sans 16", as a font chooser shows its font.
QString FontLabel(const FontSpec& font);

// A gauge shows int64 levels through the int range of QProgressBar.
inline constexpr int kGaugeSteps = 10000;

}  // namespace vorlix::toolkit::qt
