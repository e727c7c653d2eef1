// The menu strip of a QtWindow.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <cctype>
#include <set>

#include "ui/toolkit/qt/QtText.h"
#include "ui/toolkit/qt/QtWindow.h"

namespace vorlix::toolkit::qt {

// If NumberMenuEntries refuses the entries, the shown strip is kept and false is returned.
// Otherwise menu_, menuNumbers_ and menuActions_ are rebuilt with one slot per entry, so that one
// index serves all three.
bool QtWindow::SetMenuStrip(const std::vector<MenuEntry>& entries) {
    auto numbers = NumberMenuEntries(entries);
    if (!numbers) return false;
    ClearMenuStrip();
    menu_ = entries;
    menuNumbers_ = std::move(*numbers);
    menuActions_.assign(entries.size(), nullptr);

    std::set<char> usedKeys;
    QMenu* menu = nullptr;
    QMenu* subMenu = nullptr;
    // A Title opens a new bar menu. An Item followed by a SubItem becomes a submenu, and a SubItem
    // goes into the current submenu, or into the menu when there is none.
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        if (e.level == MenuLevel::Title) {
            menu = menuBar()->addMenu(PlainLabel(e.label));
            subMenu = nullptr;
            menuActions_[i] = menu->menuAction();
            continue;
        }
        QMenu* parent = e.level == MenuLevel::SubItem && subMenu ? subMenu : menu;
        // Any Item ends the current submenu, so later SubItems need a new parent Item.
        if (e.level == MenuLevel::Item) subMenu = nullptr;
        QAction* action = nullptr;
        if (e.separator) {
            action = parent->addSeparator();
        } else if (e.level == MenuLevel::Item && i + 1 < entries.size() && entries[i + 1].level == MenuLevel::SubItem) {
            subMenu = parent->addMenu(PlainLabel(e.label));
            action = subMenu->menuAction();
        } else {
            action = parent->addAction(PlainLabel(e.label));
            // Keys are uppercased, so 'q' and 'Q' both give Ctrl+Q, and a key of 0 gives no
            // shortcut.
            const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(e.key)));
            // A key carried by several entries belongs to the first one.
            if (key != 0 && usedKeys.insert(key).second)
                action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + QChar(key)));
            action->setCheckable(e.checkable);
            action->setChecked(e.checkable && e.checked);
            // The entry's index is captured, and MenuTriggered maps it back to its numbers.
            connect(action, &QAction::triggered, this, [this, i] { MenuTriggered(i); });
        }
        action->setEnabled(!e.disabled);
        menuActions_[i] = action;
    }
    return true;
}

void QtWindow::ClearMenuStrip() {
    // Menus go later: a pick may still be finishing inside one of them.
    for (QMenu* m : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) m->deleteLater();
    // clear() removes the actions from the bar, while the menus themselves are deleted on a later
    // pass of the event loop.
    menuBar()->clear();
    menu_.clear();
    menuNumbers_.clear();
    menuActions_.clear();
}

void QtWindow::MenuTriggered(size_t entry) {
    // An index from an earlier, longer strip is ignored.
    if (entry >= menu_.size()) return;
    if (menu_[entry].checkable) {
        std::vector<bool> checkedNow;
        // A snapshot of every entry's mark, in the same order as menu_; titles and separators
        // count by their action's state.
        for (QAction* a : menuActions_) checkedNow.push_back(a && a->isChecked());
        // Qt has flipped the mark already; the rules start from before the pick.
        checkedNow[entry] = !checkedNow[entry];
        // The rules return which other entries to check or uncheck; the picked entry's own mark is
        // set back from checkedNow.
        const CheckChanges changes = CheckChangesForPick(menu_, menuNumbers_, checkedNow, entry);
        menuActions_[entry]->setChecked(checkedNow[entry]);
        for (size_t i : changes.check) menuActions_[i]->setChecked(true);
        for (size_t i : changes.uncheck) menuActions_[i]->setChecked(false);
    }
    InputEvent e;
    e.cls = EventClass::MenuPick;
    // The event carries the picked entry's menu, item and sub numbers and is queued for the
    // program.
    e.menu = menuNumbers_[entry].menu;
    e.item = menuNumbers_[entry].item;
    e.sub = menuNumbers_[entry].sub;
    Queue(std::move(e));
}

std::optional<size_t> QtWindow::MenuIndex(MenuNumber number) const {
    // Linear search; the first entry with the number wins.
    for (size_t i = 0; i < menuNumbers_.size(); ++i)
        if (menuNumbers_[i] == number) return i;
    return std::nullopt;
}

void QtWindow::SetMenuChecked(MenuNumber number, bool checked) {
    const auto i = MenuIndex(number);
    // Unknown numbers and entries that cannot be checked are ignored.
    if (i && menu_[*i].checkable) menuActions_[*i]->setChecked(checked);
}

void QtWindow::SetMenuDisabled(MenuNumber number, bool disabled) {
    const auto i = MenuIndex(number);
    // Separators are never enabled or disabled; for other entries the state is kept in menu_ as
    // well as on the action.
    if (!i || menu_[*i].separator) return;
    menu_[*i].disabled = disabled;
    menuActions_[*i]->setEnabled(!disabled);
}

bool QtWindow::MenuChecked(MenuNumber number) const {
    const auto i = MenuIndex(number);
    return i && menuActions_[*i]->isChecked();
}

uint64_t QtWindow::MenuUserData(MenuNumber number) const {
    const auto i = MenuIndex(number);
    // An unknown number gives 0.
    return i ? menu_[*i].userData : 0;
}

}  // namespace vorlix::toolkit::qt
