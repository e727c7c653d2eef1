#pragma once
// The site list: its rows, the tree rules of every operation that changes
// their order, and the lookups other parts use.
//
// The tree is implicit: the members of a group are the consecutive
// generation-2 rows directly after the group row. Every operation keeps a
// node's MenuType and its row's attributes in step.
#include <memory>
#include <string_view>

#include "settings/SiteNode.h"

namespace vorlix {

// A zeroed node.
std::unique_ptr<SiteNode> NewSiteNode();
// Frees the node and its texts (the counterpart of NewSiteNode for callers
// that hand nodes around by pointer).
void FreeSiteNode(std::unique_ptr<SiteNode> node);

// Appends a row for `node` with the attributes its MenuType asks for (and
// a fresh id, whatever id the node carried):
// site: generation 1; group: generation 1, marked as having children and as
// showing them when ShowChildren is set; member: generation 2, hidden.
// Returns the row, or null (the node is then freed) when there is no node.
SiteRow* AddSiteNode(SiteList& list, std::unique_ptr<SiteNode> node);

// For every group row, hides its member rows exactly when the group's
// ShowChildren is clear. Member rows with no group above are left alone.
void UpdateGroupVisibility(SiteList& list);

// Removes every row and its node; nothing is selected afterwards.
void FreeSiteList(SiteList& list);

// Shows (expands) or hides (collapses) the members of the group row at
// `index`. When the selected row gets hidden the group becomes selected.
// Returns whether anything changed; folding is no change of the list (the
// Hotlist stays as it is), so no flag is raised.
bool SetGroupShowing(SiteList& list, size_t index, bool show);

// The moves on the selected row; it stays selected. Each returns whether
// the list changed, and when it did raises settingsChanged and hotlistStale.
bool SiteListUp(SiteList& list);
bool SiteListDown(SiteList& list);
bool SiteListTop(SiteList& list);
bool SiteListBottom(SiteList& list);

// Takes the selected row out and frees its node; the members of a removed
// group become visible top-level rows in their order. Nothing is selected
// afterwards. Returns whether a row was removed (and then raises the flags).
bool SiteListRemove(SiteList& list);

// "New site" and "New group": the node the site configuration window edits.
// Confirmed nodes go to AppendConfirmedSiteNode; cancelled ones are freed.
std::unique_ptr<SiteNode> NewSiteForEdit();
std::unique_ptr<SiteNode> NewGroupForEdit();
// Appends a confirmed new node and selects it; raises the flags.
SiteRow* AppendConfirmedSiteNode(SiteList& list, std::unique_ptr<SiteNode> node);

// "Add bar": appends a separator bar in the Hotlist and selects it.
SiteRow* SiteListAddBar(SiteList& list);

// After a confirmed edit of the selected row: a group whose HotList is now
// clear takes its members out of the Hotlist too. Raises the flags; does
// nothing without a selected row or for a bar.
bool ApplySiteEdit(SiteList& list);

// "Add current to sitelist": appends an anonymous site for `host` on port
// 21 starting in `remoteDir`, outside the Hotlist, and raises
// settingsChanged. Nothing happens for an empty host. Returns whether a row
// was added.
bool AddCurrentToSiteList(std::string_view host, std::string_view remoteDir);

// The node with that id while it is in the list; null when it has been
// removed or the list replaced since, and for no id.
SiteNode* FindSite(const SiteList& list, SiteId id);

// The node of the first row whose SiteName equals `name`, letter case
// ignored; null when there is none.
SiteNode* FindSiteByName(const SiteList& list, std::string_view name);

}  // namespace vorlix
