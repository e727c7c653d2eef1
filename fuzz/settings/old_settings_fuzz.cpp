// Feeds arbitrary bytes to the old-settings import as if they were a file,
// then runs the site list operations over whatever rows came out, checking
// that rows and nodes stay in step.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "settings/HotlistMenu.h"
#include "settings/OldSettingsImport.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"

namespace {

void CheckRows(const vorlix::SiteList& list) {
    for (const vorlix::SiteRow& row : list.rows) {
        const bool member = row.node->MenuType == vorlix::SITE_KIND_MEMBER;
        const bool group = row.node->MenuType == vorlix::SITE_KIND_GROUP;
        if ((row.generation == 2) != member || row.hasChildren != group) std::abort();
    }
}

// Each byte after the first few picks a row and an operation on it.
void RunOperations(const uint8_t* data, size_t size) {
    using vorlix::siteList;
    for (size_t i = 0; i < size && i < 64 && !siteList.rows.empty(); ++i) {
        siteList.selected = static_cast<int>(data[i] % siteList.rows.size());
        switch (data[i] % 7) {
        case 0: vorlix::SiteListUp(siteList); break;
        case 1: vorlix::SiteListDown(siteList); break;
        case 2: vorlix::SiteListTop(siteList); break;
        case 3: vorlix::SiteListBottom(siteList); break;
        case 4: vorlix::ApplySiteEdit(siteList); break;
        case 5: vorlix::SiteListRemove(siteList); break;
        default: vorlix::UpdateGroupVisibility(siteList); break;
        }
        CheckRows(siteList);
    }
    vorlix::BuildHotlistMenu(siteList);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    vorlix::settings = vorlix::Settings();
    vorlix::FreeSiteList(vorlix::siteList);

    std::vector<uint8_t> copy(data, data + size);
    std::FILE* stream = fmemopen(copy.data(), copy.size(), "rb");
    if (stream == nullptr) return 0;
    vorlix::ImportOldSettingsFromStream(stream);
    std::fclose(stream);

    CheckRows(vorlix::siteList);
    RunOperations(data, size);
    vorlix::FreeSiteList(vorlix::siteList);
    return 0;
}
