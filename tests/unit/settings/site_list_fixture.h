#pragma once
// Builds site lists from a short layout text and describes them back, so
// that tests read as before/after pictures of the list.
//
// Layout: one token per row. "A" a site, "G+" an expanded group, "G-" a
// collapsed group, ".m" a member, "=" a bar (".=" a bar among members).
// Description: the same tokens, with "~" after a hidden row.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "settings/SiteList.h"

namespace vorlix::test {

inline std::vector<std::string> SplitTokens(const std::string& layout) {
    std::istringstream in(layout);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// Rows are appended as a settings load does: AddSiteNode for each, then
// UpdateGroupVisibility.
inline void BuildSiteList(SiteList& list, const std::string& layout) {
    FreeSiteList(list);
    for (std::string token : SplitTokens(layout)) {
        auto node = NewSiteNode();
        if (token.front() == '.') {
            node->MenuType = SITE_KIND_MEMBER;
            token.erase(0, 1);
        } else if (token.size() > 1 && (token.back() == '+' || token.back() == '-')) {
            node->MenuType = SITE_KIND_GROUP;
            node->ShowChildren = token.back() == '+';
            token.pop_back();
        }
        node->BarLabel = token == "=";
        node->SiteName = token;
        AddSiteNode(list, std::move(node));
    }
    UpdateGroupVisibility(list);
}

// Also checks that every row's attributes agree with its node's MenuType.
inline std::string DescribeSiteList(const SiteList& list) {
    std::string text;
    for (const SiteRow& row : list.rows) {
        const SiteNode& node = *row.node;
        EXPECT_EQ(row.generation == 2, node.MenuType == SITE_KIND_MEMBER) << *node.SiteName;
        EXPECT_EQ(row.hasChildren, node.MenuType == SITE_KIND_GROUP) << *node.SiteName;
        if (!text.empty()) text += ' ';
        if (row.generation == 2) text += '.';
        text += node.SiteName.value_or("?");
        if (row.hasChildren) text += row.showingChildren ? '+' : '-';
        if (row.hidden) text += '~';
    }
    return text;
}

inline int RowNamed(const SiteList& list, const std::string& name) {
    for (size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].node->SiteName == name) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no row " << name;
    return -1;
}

inline std::string SelectedName(const SiteList& list) {
    if (list.selected < 0) return "(nothing)";
    return list.rows.at(static_cast<size_t>(list.selected)).node->SiteName.value_or("?");
}

inline void ClearChangeFlags() {
    settingsChanged = false;
    hotlistStale = false;
}

}  // namespace vorlix::test
