/*
 * Keeps the toolkit's side of each window: its gadgets by id, the pages of paged groups that each
 * gadget sits on, and a queue of input events. User actions that a backend reports are checked
 * against this state before an event is queued, and the program takes events first in, first out.
 * WindowTable hands out window ids and reaches gadgets and list models through their window.
 */
#include "ui/toolkit/WindowState.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace vorlix::toolkit {

WindowState::WindowState(const Layout& layout) { AddGadgets(layout, {}); }

// `slots` lists the (paged group, page) pairs that enclose this layout. They build up with
// nesting, so a gadget on page 2 of group 5, itself inside page 0 of group 3, gets {(3,0),(5,2)}.
void WindowState::AddGadgets(const Layout& layout, const std::vector<PageSlot>& slots) {
    const bool paged = layout.pagedId >= 0;
    if (paged) {
        GadgetSpec pages;
        pages.kind = GadgetKind::Pages;
        pages.id = layout.pagedId;
        pages.minimum = 0;
        // Page values run from 0 to children minus one, and a group with no children still allows
        // 0.
        pages.maximum = std::max<int64_t>(0, static_cast<int64_t>(layout.children.size()) - 1);
        // try_emplace keeps the first gadget registered under an id, so a later duplicate id is
        // ignored.
        gadgets_.try_emplace(pages.id, pages);
        if (!slots.empty()) pageSlots_[pages.id] = slots;
    }
    for (size_t i = 0; i < layout.children.size(); ++i) {
        std::vector<PageSlot> inner = slots;
        if (paged) inner.push_back({layout.pagedId, static_cast<int64_t>(i)});
        const LayoutChild& child = layout.children[i];
        if (const auto* group = std::get_if<Layout>(&child.content)) {
            AddGadgets(*group, inner);
            continue;
        }
        const GadgetSpec& spec = std::get<GadgetSpec>(child.content);
        // Gadgets with a negative id get neither state nor slots, so they are never found.
        if (spec.id < 0) continue;  // labels and images are not addressed
        gadgets_.try_emplace(spec.id, spec);
        if (!inner.empty()) pageSlots_[spec.id] = std::move(inner);
    }
}

bool WindowState::Reachable(GadgetId gadget) const {
    const auto it = pageSlots_.find(gadget);
    if (it == pageSlots_.end()) return true;
    // Every enclosing group must show the gadget's page right now. A group that is missing counts
    // as not showing it.
    return std::ranges::all_of(it->second, [this](const PageSlot& slot) {
        const GadgetState* pages = Find(slot.group);
        return pages && pages->Value() == slot.page;
    });
}

GadgetState* WindowState::Find(GadgetId gadget) {
    const auto it = gadgets_.find(gadget);
    return it == gadgets_.end() ? nullptr : &it->second;
}

const GadgetState* WindowState::Find(GadgetId gadget) const {
    const auto it = gadgets_.find(gadget);
    return it == gadgets_.end() ? nullptr : &it->second;
}

ListModel* WindowState::FindList(GadgetId gadget) {
    GadgetState* g = Find(gadget);
    return g && g->Kind() == GadgetKind::ListView ? &g->List() : nullptr;
}

void WindowState::Queue(InputEvent event) { queue_.push_back(std::move(event)); }

bool WindowState::TakeEvent(InputEvent& out) {
    if (queue_.empty()) return false;
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

bool WindowState::Typed(GadgetId field, std::string_view text) {
    GadgetState* g = Find(field);
    // Typing into a gadget on a page that is not shown is refused and reports false.
    return g && Reachable(field) && g->UserTyped(text);
}

void WindowState::Released(GadgetId gadget, int code) {
    GadgetState* g = Find(gadget);
    if (!g || !Reachable(gadget) || !g->UserReleased(code)) return;
    InputEvent e;
    e.cls = EventClass::GadgetUp;
    e.gadget = gadget;
    e.code = code;
    Queue(std::move(e));
}

void WindowState::RowReleased(GadgetId list, int row, bool doubleClick) {
    GadgetState* g = Find(list);
    // Only a list gadget that is enabled and reachable queues a row event, and both `code` and
    // `row` carry the row.
    if (!g || g->Kind() != GadgetKind::ListView || g->Disabled() || !Reachable(list)) return;
    InputEvent e;
    e.cls = EventClass::GadgetUp;
    e.gadget = list;
    e.code = row;
    e.row = row;
    e.doubleClick = doubleClick;
    Queue(std::move(e));
}

void WindowState::ColumnClicked(GadgetId list, int column) {
    GadgetState* g = Find(list);
    ListModel* model = FindList(list);
    if (!g || !model || g->Disabled() || !Reachable(list) || column < 0 ||
        static_cast<size_t>(column) >= model->Columns().size() || !model->Columns()[static_cast<size_t>(column)].sortable)
        return;
    InputEvent e;
    e.cls = EventClass::GadgetUp;
    e.gadget = list;
    // A code of -1 together with `column` marks a click on a title. Only a sortable column in
    // range gets this far.
    e.code = -1;
    e.column = column;
    Queue(std::move(e));
}

WindowId WindowTable::Add(const Layout& layout) {
    // Each Add takes the next counter value, so an id freed by Remove is not handed out again.
    const WindowId id = next_++;
    windows_.emplace(id, WindowState(layout));
    return id;
}

void WindowTable::Remove(WindowId window) { windows_.erase(window); }

WindowState* WindowTable::Find(WindowId window) {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const WindowState* WindowTable::Find(WindowId window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

GadgetState* WindowTable::FindGadget(WindowId window, GadgetId gadget) {
    WindowState* w = Find(window);
    return w ? w->Find(gadget) : nullptr;
}

ListModel* WindowTable::FindList(WindowId window, GadgetId gadget) {
    WindowState* w = Find(window);
    return w ? w->FindList(gadget) : nullptr;
}

std::vector<WindowId> WindowTable::Ids() const {
    std::vector<WindowId> ids;
    for (const auto& [id, w] : windows_) ids.push_back(id);
    return ids;
}

size_t WindowTable::EventCount() const {
    size_t count = 0;
    // The total of the events queued across every window.
    for (const auto& [id, w] : windows_) count += w.EventCount();
    return count;
}

}  // namespace vorlix::toolkit
