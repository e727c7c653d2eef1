/*
 * Runs the modal site list window. OpenSiteList points the file-wide run at its own stack state
 * and loops on signals until an event sets done, then keeps the window size and clears run. Gadget
 * events and raw keys work on the global siteList and its selected index. Each operation that
 * alters the list goes through Changed, which rebuilds the rows and saves at once.
 */
#include "ui/SiteListWindow.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/Wait.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"
#include "ui/MainWindow.h"
#include "ui/ShowHelp.h"
#include "ui/SiteConfigWindow.h"
#include "ui/SiteListRows.h"
#include "ui/SiteListSave.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

constexpr const char* kHelpNode = "SITELIST";
constexpr int kListWidthDigits = 20;
constexpr int kListLines = 9;
// The kind UpdateButtons is told for a separator bar.
constexpr int kKindBar = 3;
constexpr int kKindNone = -1;

// State of the one open window; it lives on OpenSiteList's stack and is reached through run only
// while that call runs.
struct WindowRun {
    tk::WindowId window = tk::kNoWindow;
    SiteListMode mode = SiteListMode::Edit;
    SiteId chosen;
    // View row of the previous list click, so a double click counts only when both clicks hit the
    // same row.
    int lastClickedRow = -1;
    bool listChanged = false;
    // settingsChanged before the event in hand changed the list.
    bool settingsChangedBefore = false;
    bool done = false;
    tk::RowList rows;
};

// Set just after the window opens and cleared just after it closes; the helpers below use it
// directly, so they are only called from within OpenSiteList's loop.
WindowRun* run = nullptr;
// The inner size when the window last closed during this run.
tk::Geometry rememberedSize;

std::vector<tk::ListColumn> Columns() { return {tk::ListColumn{.weight = 1, .title = GetString(MSG_SITELIST_SITES)}}; }

// The selection counts only when it indexes an existing row; -1 or an index past the end means
// none.
bool HasSelection() { return siteList.selected >= 0 && static_cast<size_t>(siteList.selected) < siteList.rows.size(); }

SiteNode* SelectedNode() { return HasSelection() ? siteList.rows[static_cast<size_t>(siteList.selected)].node.get() : nullptr; }

int SelectedKind() {
    const SiteNode* node = SelectedNode();
    if (node == nullptr) return kKindNone;
    return node->BarLabel ? kKindBar : node->MenuType;
}

void UpdateButtons() {
    const int kind = SelectedKind();
    for (const SiteListGadget id : {GID_SL_EDIT, GID_SL_REMOVE, GID_SL_TOP, GID_SL_UP, GID_SL_DOWN, GID_SL_BOTTOM})
        tk::SetGadgetDisabled(run->window, id, kind == kKindNone);
    // Connect is greyed for groups as well, matching ConnectPressed, which never chooses a group.
    tk::SetGadgetDisabled(run->window, GID_SL_CONNECT, kind == kKindNone || kind == SITE_KIND_GROUP);
}

// Shows the list as it now is, with the selected row in view.
void ShowRows() {
    // AttachList is given a pointer to run->rows, so the view is detached before that vector is
    // replaced and reattached afterwards.
    tk::DetachList(run->window, GID_SL_LIST);
    run->rows = SiteListViewRows(siteList);
    tk::AttachList(run->window, GID_SL_LIST, &run->rows, Columns(),
                   {.selectedRow = siteList.selected, .showRow = siteList.selected, .keepPosition = true});
    UpdateButtons();
}

// After an operation: a changed list is shown again, remembered and saved.
void Changed(bool changed) {
    // Unchanged operations neither redraw nor save. settingsChangedBefore was captured by
    // HandleEvent before the operation ran, so a good save returns settingsChanged to that value.
    if (!changed) return;
    run->listChanged = true;
    ShowRows();
    SaveSitesAtOnce(run->settingsChangedBefore);
}

void Choose(const SiteNode* node) {
    run->chosen = node != nullptr ? node->id : SiteId{};
    run->done = true;
}

void EditSelected() {
    SiteNode* node = SelectedNode();
    // Bars have nothing to configure; only a confirmed edit that ApplySiteEdit reports as a change
    // triggers redraw and save.
    if (node == nullptr || node->BarLabel) return;
    if (EditSite(*node, run->window).confirmed) Changed(ApplySiteEdit(siteList));
}

void AddNew(std::unique_ptr<SiteNode> node) {
    // A cancelled edit drops the new node; otherwise the list takes ownership, and a null result
    // means nothing was appended.
    if (!node || !EditSite(*node, run->window).confirmed) return;
    Changed(AppendConfirmedSiteNode(siteList, std::move(node)) != nullptr);
}

// Folding shows the rows differently; the list itself stays as it was.
void ShowGroup(size_t index, bool show) {
    // Rows are rebuilt only when SetGroupShowing reports a change; Changed is not called, so
    // folding neither saves nor sets listChanged.
    if (SetGroupShowing(siteList, index, show)) ShowRows();
}

void ListClicked(const tk::InputEvent& event) {
    // A double click acts only when the previous click hit the same row: clicks on 4 then 4 act,
    // while clicks on 3 then 4 only select 4.
    const bool secondClick = event.doubleClick && event.row >= 0 && event.row == run->lastClickedRow;
    run->lastClickedRow = event.row;
    // The selection follows whatever row the view now tags, and is -1 when none is tagged.
    siteList.selected = TaggedViewRow(run->rows);
    UpdateButtons();
    const SiteNode* node = SelectedNode();
    if (!secondClick || node == nullptr || node->BarLabel) return;
    if (run->mode == SiteListMode::Edit) {
        EditSelected();
    } else if (node->MenuType == SITE_KIND_GROUP) {
        // In pick mode a group's double-click folds or unfolds it.
        const auto group = static_cast<size_t>(siteList.selected);
        ShowGroup(group, !siteList.rows[group].showingChildren);
    } else {
        Choose(node);
    }
}

void ConnectPressed() {
    const SiteNode* node = SelectedNode();
    if (node == nullptr) return;
    // Groups and bars clear any earlier choice but leave the window open, unlike a site, which
    // ends the loop through Choose.
    if (node->MenuType == SITE_KIND_GROUP || node->BarLabel) {
        run->chosen = SiteId{};
    } else {
        Choose(node);
    }
}

void HandleEvent(const tk::InputEvent& event) {
    if (event.cls == tk::EventClass::Close) {
        run->done = true;
        return;
    }
    if (event.cls != tk::EventClass::GadgetUp) return;
    run->settingsChangedBefore = settingsChanged;
    switch (event.gadget) {
        case GID_SL_LIST: ListClicked(event); break;
        case GID_SL_CONNECT: ConnectPressed(); break;
        case GID_SL_CLOSE: Choose(nullptr); break;
        case GID_SL_NEWSITE: AddNew(NewSiteForEdit()); break;
        case GID_SL_NEWGROUP: AddNew(NewGroupForEdit()); break;
        case GID_SL_ADDBAR: Changed(SiteListAddBar(siteList) != nullptr); break;
        case GID_SL_EDIT: EditSelected(); break;
        case GID_SL_REMOVE: Changed(SiteListRemove(siteList)); break;
        case GID_SL_TOP: Changed(SiteListTop(siteList)); break;
        case GID_SL_UP: Changed(SiteListUp(siteList)); break;
        case GID_SL_DOWN: Changed(SiteListDown(siteList)); break;
        case GID_SL_BOTTOM: Changed(SiteListBottom(siteList)); break;
        default: break;
    }
}

// Cursor up and down walk the rows that are shown; with nothing selected
// either selects the first one.
void StepSelection(int step) {
    const int count = static_cast<int>(siteList.rows.size());
    const auto shown = [](int i) { return !siteList.rows[static_cast<size_t>(i)].hidden; };
    // With a selection the walk moves by step past hidden rows; without one it starts at row 0 and
    // moves down. Example: rows 0 shown, 1 hidden, 2 shown, selection 0, step 1: target 1 is
    // hidden, so 2 is selected. Walking off either end leaves the selection as it was.
    int target = HasSelection() ? siteList.selected + step : 0;
    while (target >= 0 && target < count && !shown(target)) target += HasSelection() ? step : 1;
    if (target < 0 || target >= count) return;
    siteList.selected = target;
    ShowRows();
}

void ReturnPressed() {
    const SiteNode* node = SelectedNode();
    // Return acts like Connect on a site, but it ends through a posted close event, which
    // HandleEvent turns into done while chosen is kept.
    if (node == nullptr || node->MenuType == SITE_KIND_GROUP || node->BarLabel) return;
    run->chosen = node->id;
    tk::PostCloseEvent(run->window);
}

bool HandleRawInput(const tk::RawInput& input) {
    switch (input.key) {
        case tk::RawKey::None:
            // Plain input with no wheel movement is left for the gadgets; each notch scrolls one
            // line, and negative counts scroll upward.
            if (input.wheelNotches == 0) return false;
            tk::ScrollList(run->window, GID_SL_LIST,
                           input.wheelNotches < 0 ? tk::ScrollStep::LineUp : tk::ScrollStep::LineDown,
                           std::abs(input.wheelNotches));
            return true;
        case tk::RawKey::CursorUp: StepSelection(-1); return true;
        case tk::RawKey::CursorDown: StepSelection(1); return true;
        case tk::RawKey::CursorLeft:
        case tk::RawKey::CursorRight:
            // Left folds and right unfolds a selected group; on anything else the key is still
            // consumed.
            if (SelectedKind() == SITE_KIND_GROUP)
                ShowGroup(static_cast<size_t>(siteList.selected), input.key == tk::RawKey::CursorRight);
            return true;
        case tk::RawKey::Return: ReturnPressed(); return true;
        case tk::RawKey::Escape: tk::PostCloseEvent(run->window); return true;
        case tk::RawKey::Help: ShowHelpNode(kHelpNode); return true;
        default:
            // Paging and editing keys go to the focused gadget.
            return false;
    }
}

// The framed list sits beside a column of nine editing buttons, above a closing row. Only pick
// mode has Connect, and there the close button reads Cancel instead of OK.
tk::Layout BuildLayout(SiteListMode mode) {
    tk::GadgetSpec list = tk::ListView(GID_SL_LIST, Columns());
    list.minWidthDigits = kListWidthDigits;
    tk::Layout sites;
    sites.frameLabel = GetString(MSG_SITELIST_SITES);
    sites.children.push_back(tk::Child(std::move(list), {}, 1, kListLines));

    tk::Layout buttons;
    for (const auto& [id, text] : {std::pair{GID_SL_NEWSITE, &MSG_SITELIST_NEW_SITE},
                                   {GID_SL_NEWGROUP, &MSG_SITELIST_NEW_GROUP},
                                   {GID_SL_ADDBAR, &MSG_SITELIST_ADD_BAR},
                                   {GID_SL_EDIT, &MSG_SITELIST_EDIT},
                                   {GID_SL_REMOVE, &MSG_SITELIST_REMOVE},
                                   {GID_SL_TOP, &MSG_SITELIST_TOP},
                                   {GID_SL_UP, &MSG_SITELIST_UP},
                                   {GID_SL_DOWN, &MSG_SITELIST_DOWN},
                                   {GID_SL_BOTTOM, &MSG_SITELIST_BOTTOM}})
        buttons.children.push_back(tk::Child(tk::Button(id, GetString(*text))));

    tk::Layout middle;
    middle.orientation = tk::Orientation::Horizontal;
    middle.children.push_back(tk::Child(std::move(sites), {}, 1));
    middle.children.push_back(tk::Child(std::move(buttons)));

    tk::Layout closing;
    closing.orientation = tk::Orientation::Horizontal;
    if (mode == SiteListMode::Pick)
        closing.children.push_back(tk::Child(tk::Button(GID_SL_CONNECT, GetString(MSG_SITELIST_CONNECT)), {}, 1));
    closing.children.push_back(
        tk::Child(tk::Button(GID_SL_CLOSE, GetString(mode == SiteListMode::Pick ? MSG_CANCEL_KEYED : MSG_OK)), {}, 1));

    tk::Layout layout;
    layout.children.push_back(tk::Child(std::move(middle), {}, 1));
    layout.children.push_back(tk::Child(std::move(closing)));
    return layout;
}

void RunInputLoop() {
    while (!run->done) {
        // Waits for window input or a terminate signal; a wake for neither goes back to waiting.
        const WaitResult woke = Wait(SIG_WINDOW | SIG_TERM);
        // Told to end: closed with nothing chosen, as by "Cancel".
        if (woke.signals & SIG_TERM) {
            Choose(nullptr);
            return;
        }
        if (!(woke.signals & SIG_WINDOW)) continue;
        // The main window's input is served on every window wake, so it stays live while this
        // modal window runs; this window's events are then drained until one sets done.
        HandleMainWindowInput(false);
        tk::InputEvent event;
        while (!run->done && tk::NextEvent(run->window, event)) HandleEvent(event);
    }
}

}  // namespace

SiteId OpenSiteList(SiteListMode mode) {
    // Only one window at a time: a nested call returns an empty id without opening anything.
    if (run != nullptr) return {};
    tk::WindowSpec spec;
    spec.title = GetString(MSG_SITELIST_TITLE);
    spec.centreOver = MainWindowId();
    // Only the size is reused; the position comes from centring over the main window.
    spec.geometry = rememberedSize;
    spec.modal = true;
    spec.layout = BuildLayout(mode);
    WindowRun state;
    state.mode = mode;
    state.window = tk::OpenWindow(spec);
    if (state.window == tk::kNoWindow) return {};
    run = &state;
    siteList.selected = -1;
    ShowRows();
    tk::SetRawInputHook(state.window, HandleRawInput);
    tk::WindowToFront(state.window);

    RunInputLoop();

    // The size is read before the window closes; the origin is zeroed so only width and height
    // carry to the next opening.
    if (tk::Geometry shown; tk::WindowGeometry(state.window, shown)) rememberedSize = {0, 0, shown.width, shown.height};
    tk::CloseWindow(state.window);
    // run pointed at this function's local state, so it is cleared before that state goes out of
    // scope.
    run = nullptr;
    // The menus follow the list once the window has gone.
    if (state.listChanged) hotlistStale = true;
    return state.chosen;
}

SiteId PickSiteFromList() { return OpenSiteList(SiteListMode::Pick); }

void EditSiteList() { OpenSiteList(SiteListMode::Edit); }

bool EditListedSite(SiteId entry) {
    if (run != nullptr || !entry) return false;
    for (size_t i = 0; i < siteList.rows.size(); ++i) {
        if (!siteList.rows[i].node || siteList.rows[i].node->id != entry) continue;
        // The matching row is selected before the edit is confirmed and applied to siteList; rows
        // without a node or with another id are skipped, and no match gives false.
        siteList.selected = static_cast<int>(i);
        return EditSite(*siteList.rows[i].node, MainWindowId()).confirmed && ApplySiteEdit(siteList);
    }
    return false;
}

tk::WindowId SiteListWindowId() { return run != nullptr ? run->window : tk::kNoWindow; }

}  // namespace vorlix
