#pragma once
// A change of the site list made in the site windows or by "Add current to
// sitelist" is saved at once, so that answering "No" at exit never loses a
// site. The other preferences keep waiting for the save prompt.

namespace vorlix {

// Saves the site list to settingsPath with the preferences as last filed
// (SaveSiteList). `changedBefore` is settingsChanged as it was before the
// change: a save that worked puts it back, so the exit prompt still asks
// for the other changes and only for them. A save that fails says why in
// the error requester and leaves the flag raised. Nothing without a
// settings path.
void SaveSitesAtOnce(bool changedBefore);

}  // namespace vorlix
