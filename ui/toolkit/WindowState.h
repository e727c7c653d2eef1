#pragma once
// What the toolkit knows of each open window, whichever backend draws it:
// its gadgets by id and the queue of input events. Backends report the
// user's input here; the gadgets' rules decide what it changes and whether
// the program hears of it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string_view>
#include <vector>

#include "ui/toolkit/Events.h"
#include "ui/toolkit/GadgetState.h"
#include "ui/toolkit/Window.h"

namespace vorlix::toolkit {

class WindowState {
public:
    explicit WindowState(const Layout& layout);

    GadgetState* Find(GadgetId gadget);
    const GadgetState* Find(GadgetId gadget) const;
    // The list model of a list view gadget, or none.
    ListModel* FindList(GadgetId gadget);
    std::map<GadgetId, GadgetState>& Gadgets() { return gadgets_; }

    void Queue(InputEvent event);
    bool TakeEvent(InputEvent& out);
    size_t EventCount() const { return queue_.size(); }

    // The user's input.
    // Typing into a field; true when the field must be drawn again.
    bool Typed(GadgetId field, std::string_view text);
    // A gadget released with `code` (Return in a field, a button, a choice).
    void Released(GadgetId gadget, int code);
    // A release over row `row` of a list view (-1: no row).
    void RowReleased(GadgetId list, int row, bool doubleClick);
    // A click on the title of column `column` of a list view; only a
    // sortable column reports it.
    void ColumnClicked(GadgetId list, int column);
    // False for a gadget on a page of a paged group that is not shown: the
    // user cannot reach it.
    bool Reachable(GadgetId gadget) const;

private:
    // A page of a paged group that holds a gadget.
    struct PageSlot {
        GadgetId group;
        int64_t page;
    };
    void AddGadgets(const Layout& layout, const std::vector<PageSlot>& slots);

    std::map<GadgetId, GadgetState> gadgets_;
    std::map<GadgetId, std::vector<PageSlot>> pageSlots_;  // only gadgets on pages
    std::deque<InputEvent> queue_;
};

class WindowTable {
public:
    // A new window with the gadgets of `layout`; returns its id.
    WindowId Add(const Layout& layout);
    void Remove(WindowId window);
    WindowState* Find(WindowId window);
    const WindowState* Find(WindowId window) const;
    GadgetState* FindGadget(WindowId window, GadgetId gadget);
    ListModel* FindList(WindowId window, GadgetId gadget);
    std::vector<WindowId> Ids() const;
    size_t EventCount() const;

private:
    std::map<WindowId, WindowState> windows_;
    WindowId next_ = 1;
};

}  // namespace vorlix::toolkit
