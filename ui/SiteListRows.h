#pragma once
// How the site list window shows the site list: one row per entry, the
// tree drawn in the text (a group's marker says whether it is expanded,
// members are indented), members of a collapsed group hidden.
#include <string>

#include "settings/SiteNode.h"
#include "ui/toolkit/ListView.h"

namespace vorlix {

std::string SiteRowText(const SiteRow& row);
// The view's rows for `list`; the selected entry's row is tagged.
toolkit::RowList SiteListViewRows(const SiteList& list);
// The first tagged row, or -1.
int TaggedViewRow(const toolkit::RowList& rows);

}  // namespace vorlix
