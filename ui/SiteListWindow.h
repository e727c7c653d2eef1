#pragma once
// The site list window, in pick mode ("Connect...") or edit mode
// ("Sitelist...").
namespace vorlix {

struct SiteNode;

// Pick mode: the chosen site, or null when the user cancelled.
const SiteNode* PickSiteFromList();
// Edit mode: the user works on the site list until the window closes.
void EditSiteList();

}  // namespace vorlix
