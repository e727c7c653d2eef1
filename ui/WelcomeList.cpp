/*
 * Builds the shared rows shown while not connected: an optional logo row, the version line, then
 * one row per line of the catalog notice. BuildWelcomeList frees first, so repeated builds neither
 * stack rows nor keep an old logo, and WelcomeRows hands out that same list.
 */
#include "ui/WelcomeList.h"

#include <string>
#include <string_view>

#include "core/Version.h"
#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "ui/toolkit/Images.h"

namespace vorlix {

namespace {

toolkit::RowList welcomeRows;
toolkit::ImageId logo = toolkit::kNoImage;

void AddRow(std::string text, toolkit::ImageId image = toolkit::kNoImage) {
    toolkit::ListCell cell;
    cell.text = std::move(text);
    cell.image = image;
    cell.centred = true;
    toolkit::ListRow row;
    row.cells.push_back(std::move(cell));
    row.readOnly = true;
    welcomeRows.push_back(std::move(row));
}

}  // namespace

void BuildWelcomeList() {
    FreeWelcomeList();
    // The logo is loaded only when the path resolves, and it is left out when loading fails.
    if (const auto path = ResolvePath("PROGDIR:Images/Vorlix.png")) logo = toolkit::LoadImage(*path);
    if (logo != toolkit::kNoImage) AddRow({}, logo);
    AddRow(VersionLine());
    std::string_view notice = GetString(MSG_WELCOME_NOTICE);
    // Example: the notice "a\n\nb" gives the rows "a", "" and "b"; a trailing newline as in "a\n"
    // adds no empty row, because the rest is empty.
    while (!notice.empty()) {
        const size_t end = notice.find('\n');
        AddRow(std::string(notice.substr(0, end)));
        if (end == std::string_view::npos) break;
        notice.remove_prefix(end + 1);
    }
}

void FreeWelcomeList() {
    welcomeRows.clear();
    if (logo != toolkit::kNoImage) toolkit::FreeImage(logo);
    // The reset makes a second FreeWelcomeList, or the one at the start of the next build, skip
    // the free.
    logo = toolkit::kNoImage;
}

toolkit::RowList& WelcomeRows() { return welcomeRows; }

}  // namespace vorlix
