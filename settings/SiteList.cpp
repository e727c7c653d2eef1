/*
 * Keeps the program's site list as a flat vector of rows, where a group's members are the
 * generation-2 rows right after it. Moves act on blocks (a group with its members, or a single
 * row) through std::rotate or a swap of neighbours. MakeTopLevel and MakeMember keep generation,
 * hidden and MenuType in step. Every change of order or content goes through ListChanged, which
 * raises settingsChanged and hotlistStale. AddSiteNode is where rows are appended, and it gives
 * each node its id.
 */
#include "settings/SiteList.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/AsciiText.h"
#include "platform/CatalogTexts.h"
#include "settings/Settings.h"

namespace vorlix {

// The list the program shows and saves; AddCurrentToSiteList writes to it directly, while the
// other operations take a list as argument.
SiteList siteList;

namespace {

using Rows = std::vector<SiteRow>;

constexpr const char* kBarName = "===============";
constexpr int32_t kFtpPort = 21;

bool IsGroup(const SiteRow& row) { return row.node->MenuType == SITE_KIND_GROUP; }
// Membership goes by generation alone, not by MenuType; MakeTopLevel, MakeMember and AddSiteNode
// keep the two in step.
bool IsMember(const SiteRow& row) { return row.generation == 2; }

// Used on rows leaving a group, and on the members left behind when SiteListRemove erases their
// group.
void MakeTopLevel(SiteRow& row) {
    row.generation = 1;
    row.hidden = false;
    row.node->MenuType = SITE_KIND_SITE;
}

// Only ever called when the row joins a group that shows its members.
void MakeMember(SiteRow& row) {
    row.generation = 2;
    row.hidden = false;
    row.node->MenuType = SITE_KIND_MEMBER;
}

// One past the last row of the block that starts at `first`: a group's
// block runs over its members, any other row is a block of its own.
size_t BlockEnd(const Rows& rows, size_t first) {
    // For G0 M1 M2 S3, BlockEnd(rows, 0) is 3 and BlockEnd(rows, 3) is 4; a member row counts as a
    // one-row block.
    size_t end = first + 1;
    if (!IsGroup(rows[first])) return end;
    while (end < rows.size() && IsMember(rows[end])) ++end;
    return end;
}

// Index of the top-level row found walking back from `from` over member
// rows, or 0 when members reach the head of the list.
size_t TopLevelAtOrAbove(const Rows& rows, size_t from) {
    // For S0 G1 M2 M3, starting from 3 walks back to 1; the walk stops at index 0 even when that
    // row is a member.
    size_t index = from;
    while (index > 0 && IsMember(rows[index])) --index;
    return index;
}

// Moves rows [first, last) so that they stand before the row that was at
// `dest` (dest outside the range); returns the new index of `first`.
size_t MoveRows(Rows& rows, size_t first, size_t last, size_t dest) {
    const auto at = [&rows](size_t index) { return rows.begin() + static_cast<std::ptrdiff_t>(index); };
    // Moving up rotates [dest, last): A B C D E with first 3, last 5 and dest 1 gives A D E B C,
    // and the result is 1.
    if (dest < first) {
        std::rotate(at(dest), at(first), at(last));
        return dest;
    }
    // Moving down rotates [first, dest): first 0, last 2 and dest 4 give C D A B E, and the result
    // is 4 - 2 = 2.
    std::rotate(at(first), at(last), at(dest));
    return dest - (last - first);
}

SiteId NextSiteId() {
    // One counter for the whole run, shared by every list, so an id never comes back, even after
    // FreeSiteList.
    static uint64_t last = 0;
    return SiteId{++last};
}

bool ListChanged() {
    settingsChanged = true;
    hotlistStale = true;
    return true;
}

bool ValidSelection(const SiteList& list) {
    return list.selected >= 0 && static_cast<size_t>(list.selected) < list.rows.size();
}

SiteRow* AppendAndSelect(SiteList& list, std::unique_ptr<SiteNode> node) {
    SiteRow* row = AddSiteNode(list, std::move(node));
    if (row == nullptr) return nullptr;
    list.selected = static_cast<int>(list.rows.size() - 1);
    ListChanged();
    return row;
}

}  // namespace

std::unique_ptr<SiteNode> NewSiteNode() { return std::make_unique<SiteNode>(); }

void FreeSiteNode(std::unique_ptr<SiteNode> node) { node.reset(); }

SiteRow* AddSiteNode(SiteList& list, std::unique_ptr<SiteNode> node) {
    if (!node) return nullptr;
    SiteRow row;
    switch (node->MenuType) {
    case SITE_KIND_GROUP:
        row.hasChildren = true;
        row.showingChildren = node->ShowChildren;
        break;
    case SITE_KIND_MEMBER:
        // Members start hidden; UpdateGroupVisibility or SetGroupShowing later shows them as their
        // group says.
        row.generation = 2;
        row.hidden = true;
        break;
    default:
        break;
    }
    // Overwrites any id the node brought along, so a copied or reloaded node gets a fresh
    // identity.
    node->id = NextSiteId();
    row.node = std::move(node);
    list.rows.push_back(std::move(row));
    return &list.rows.back();
}

void UpdateGroupVisibility(SiteList& list) {
    const SiteNode* group = nullptr;
    for (SiteRow& row : list.rows) {
        if (IsGroup(row)) {
            // Tracks the nearest group above; a top-level site ends its reach, so a member below a
            // site keeps its hidden flag.
            group = row.node.get();
        } else if (!IsMember(row)) {
            group = nullptr;
        } else if (group != nullptr) {
            // Reads the node's ShowChildren, not the row's showingChildren.
            row.hidden = !group->ShowChildren;
        }
    }
}

bool SetGroupShowing(SiteList& list, size_t index, bool show) {
    if (index >= list.rows.size() || !IsGroup(list.rows[index]) || list.rows[index].showingChildren == show)
        return false;
    list.rows[index].showingChildren = show;
    const size_t end = BlockEnd(list.rows, index);
    for (size_t member = index + 1; member < end; ++member) list.rows[member].hidden = !show;
    // Collapsing while a member is selected moves the selection to the group, so no hidden row
    // stays selected.
    if (list.selected > static_cast<int>(index) && list.selected < static_cast<int>(end) && !show)
        list.selected = static_cast<int>(index);
    return true;
}

void FreeSiteList(SiteList& list) {
    list.rows.clear();
    list.selected = -1;
}

bool SiteListUp(SiteList& list) {
    if (!ValidSelection(list) || list.selected == 0) return false;
    Rows& rows = list.rows;
    const size_t index = static_cast<size_t>(list.selected);

    if (IsGroup(rows[index])) {
        // A group moves with all its members above the whole block before it: in S0 G1 M2 M3 G4 M5
        // with G4 selected, dest is 1 and the result is S0 G4 M5 G1 M2 M3.
        const size_t dest = TopLevelAtOrAbove(rows, index - 1);
        list.selected = static_cast<int>(MoveRows(rows, index, BlockEnd(rows, index), dest));
        return ListChanged();
    }

    const SiteRow& above = rows[index - 1];
    if (above.hidden) {
        // Above is a member of a collapsed group: jump over the whole group.
        const size_t dest = TopLevelAtOrAbove(rows, index - 1);
        const size_t moved = MoveRows(rows, index, index + 1, dest);
        MakeTopLevel(rows[moved]);
        list.selected = static_cast<int>(moved);
    } else if (IsGroup(above)) {
        // Below a collapsed group, or as its first member, the row swaps over the heading and
        // leaves the group; below an expanded group with no members it stays put and becomes that
        // group's only member.
        if (!above.showingChildren || IsMember(rows[index])) {
            std::swap(rows[index - 1], rows[index]);
            MakeTopLevel(rows[index - 1]);
            list.selected = static_cast<int>(index - 1);
        } else {
            MakeMember(rows[index]);
        }
    } else if (IsMember(above) == IsMember(rows[index])) {
        std::swap(rows[index - 1], rows[index]);
        list.selected = static_cast<int>(index - 1);
    } else if (IsMember(above)) {
        MakeMember(rows[index]);  // the last member of an expanded group is above
    } else {
        // A member with no group heading or member above becomes top-level in place.
        MakeTopLevel(rows[index]);
    }
    return ListChanged();
}

bool SiteListDown(SiteList& list) {
    if (!ValidSelection(list) || static_cast<size_t>(list.selected) + 1 >= list.rows.size()) return false;
    Rows& rows = list.rows;
    const size_t index = static_cast<size_t>(list.selected);

    if (IsGroup(rows[index])) {
        const size_t end = BlockEnd(rows, index);
        if (end >= rows.size()) return false;
        // Jumps over the whole next block: G0 M1 S2 becomes S2 G0 M1, with the group selected at
        // 1.
        list.selected = static_cast<int>(MoveRows(rows, index, end, BlockEnd(rows, end)));
        return ListChanged();
    }

    const SiteRow& below = rows[index + 1];
    if (!IsGroup(below)) {
        if (IsMember(rows[index]) && !IsMember(below)) {
            MakeTopLevel(rows[index]);  // the last member leaves its group
        } else {
            // A top-level row moving under a member joins that member's group.
            const bool becomesMember = IsMember(below) && !IsMember(rows[index]);
            std::swap(rows[index], rows[index + 1]);
            if (becomesMember) MakeMember(rows[index + 1]);
            list.selected = static_cast<int>(index + 1);
        }
    } else if (IsMember(rows[index])) {
        // A member directly above a group heading is the last of its own group and leaves it in
        // place.
        MakeTopLevel(rows[index]);
    } else if (!below.showingChildren) {
        // A collapsed group is jumped as one block, so the row never lands among hidden members.
        const size_t dest = BlockEnd(rows, index + 1);
        list.selected = static_cast<int>(MoveRows(rows, index, index + 1, dest));
    } else {
        // Below an expanded group the row becomes its first member.
        std::swap(rows[index], rows[index + 1]);
        MakeMember(rows[index + 1]);
        list.selected = static_cast<int>(index + 1);
    }
    return ListChanged();
}

bool SiteListTop(SiteList& list) {
    if (!ValidSelection(list) || list.selected == 0) return false;
    Rows& rows = list.rows;
    const size_t index = static_cast<size_t>(list.selected);
    // Members cannot move to the top; a group goes there with its members.
    if (IsMember(rows[index])) return false;
    list.selected = static_cast<int>(MoveRows(rows, index, BlockEnd(rows, index), 0));
    return ListChanged();
}

bool SiteListBottom(SiteList& list) {
    if (!ValidSelection(list)) return false;
    Rows& rows = list.rows;
    const size_t index = static_cast<size_t>(list.selected);
    const size_t end = BlockEnd(rows, index);
    // Refused for a member, and for a block that already ends the list.
    if (IsMember(rows[index]) || end == rows.size()) return false;
    list.selected = static_cast<int>(MoveRows(rows, index, end, rows.size()));
    return ListChanged();
}

bool SiteListRemove(SiteList& list) {
    if (!ValidSelection(list)) return false;
    Rows& rows = list.rows;
    const size_t index = static_cast<size_t>(list.selected);
    if (IsGroup(rows[index])) {
        const size_t end = BlockEnd(rows, index);
        // Only the group row is erased; its members stay where they are as visible top-level
        // sites.
        for (size_t member = index + 1; member < end; ++member) MakeTopLevel(rows[member]);
    }
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
    list.selected = -1;
    return ListChanged();
}

std::unique_ptr<SiteNode> NewSiteForEdit() {
    auto node = NewSiteNode();
    // A new site defaults to anonymous login on port 21, with the proxy choice taken from the
    // preferences.
    node->SiteName = GetString(MSG_SITE_NAME_NEW);
    node->Port = kFtpPort;
    node->Anonymous = true;
    node->Proxy = settings.DefaultProxy;
    node->MenuType = SITE_KIND_SITE;
    return node;
}

std::unique_ptr<SiteNode> NewGroupForEdit() {
    auto node = NewSiteNode();
    node->SiteName = GetString(MSG_SITE_NAME_NEW);
    node->HotList = true;
    node->MenuType = SITE_KIND_GROUP;
    return node;
}

SiteRow* AppendConfirmedSiteNode(SiteList& list, std::unique_ptr<SiteNode> node) {
    return AppendAndSelect(list, std::move(node));
}

SiteRow* SiteListAddBar(SiteList& list) {
    auto node = NewSiteNode();
    node->SiteName = kBarName;
    node->HotList = true;
    node->BarLabel = true;
    node->MenuType = SITE_KIND_SITE;
    return AppendAndSelect(list, std::move(node));
}

bool ApplySiteEdit(SiteList& list) {
    if (!ValidSelection(list)) return false;
    Rows& rows = list.rows;
    const size_t index = static_cast<size_t>(list.selected);
    if (rows[index].node->BarLabel) return false;
    // Clearing HotList on a group clears it on each member; setting it again does not restore
    // theirs.
    if (IsGroup(rows[index]) && !rows[index].node->HotList) {
        const size_t end = BlockEnd(rows, index);
        for (size_t member = index + 1; member < end; ++member) rows[member].node->HotList = false;
    }
    return ListChanged();
}

bool AddCurrentToSiteList(std::string_view host, std::string_view remoteDir) {
    if (host.empty()) return false;
    auto node = NewSiteNode();
    node->SiteName = std::string(host);
    node->SiteAddress = std::string(host);
    if (!remoteDir.empty()) node->RemoteDir = std::string(remoteDir);
    node->Port = kFtpPort;
    node->Anonymous = true;
    node->Proxy = settings.DefaultProxy;
    if (AddSiteNode(siteList, std::move(node)) == nullptr) return false;
    // Unlike ListChanged, this raises only settingsChanged and leaves hotlistStale and the
    // selection as they are.
    settingsChanged = true;
    return true;
}

SiteNode* FindSite(const SiteList& list, SiteId id) {
    // An unset id is refused before the walk, so 0 never matches.
    if (!id) return nullptr;
    for (const SiteRow& row : list.rows) {
        if (row.node && row.node->id == id) return row.node.get();
    }
    return nullptr;
}

SiteNode* FindSiteByName(const SiteList& list, std::string_view name) {
    for (const SiteRow& row : list.rows) {
        // Rows without a SiteName are skipped; when names repeat, the first match in list order
        // wins.
        if (row.node->SiteName && EqualsIgnoringAsciiCase(*row.node->SiteName, name)) return row.node.get();
    }
    return nullptr;
}

}  // namespace vorlix
