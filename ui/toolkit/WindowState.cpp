#include "ui/toolkit/WindowState.h"

#include <utility>
#include <variant>

namespace vorlix::toolkit {

WindowState::WindowState(const Layout& layout) { AddGadgets(layout); }

void WindowState::AddGadgets(const Layout& layout) {
    for (const LayoutChild& child : layout.children) {
        if (const auto* group = std::get_if<Layout>(&child.content)) {
            AddGadgets(*group);
            continue;
        }
        const GadgetSpec& spec = std::get<GadgetSpec>(child.content);
        if (spec.id >= 0) gadgets_.try_emplace(spec.id, spec);  // labels and images are not addressed
    }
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
    return g && g->UserTyped(text);
}

void WindowState::Released(GadgetId gadget, int code) {
    GadgetState* g = Find(gadget);
    if (!g || !g->UserReleased(code)) return;
    InputEvent e;
    e.cls = EventClass::GadgetUp;
    e.gadget = gadget;
    e.code = code;
    Queue(std::move(e));
}

void WindowState::RowReleased(GadgetId list, int row, bool doubleClick) {
    GadgetState* g = Find(list);
    if (!g || g->Kind() != GadgetKind::ListView || g->Disabled()) return;
    InputEvent e;
    e.cls = EventClass::GadgetUp;
    e.gadget = list;
    e.code = row;
    e.row = row;
    e.doubleClick = doubleClick;
    Queue(std::move(e));
}

WindowId WindowTable::Add(const Layout& layout) {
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
    for (const auto& [id, w] : windows_) count += w.EventCount();
    return count;
}

}  // namespace vorlix::toolkit
