#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "TempDirectory.h"
#include "ui/MenuTemplate.h"

namespace vorlix {
namespace {

struct Number {
    int menu;
    int item;
    int sub;
};

// Menu numbers as the dispatch counts them: separators are items too.
std::vector<Number> NumberTemplate() {
    std::vector<Number> numbers;
    Number current{-1, -1, -1};
    for (const MenuTemplateEntry& entry : menuTemplate) {
        switch (entry.kind) {
        case MenuKind::Title: current = {current.menu + 1, -1, -1}; break;
        case MenuKind::Item: current = {current.menu, current.item + 1, -1}; break;
        case MenuKind::SubItem: current.sub += 1; break;
        case MenuKind::End: break;
        }
        numbers.push_back(current);
    }
    return numbers;
}

std::string Label(const MenuTemplateEntry& entry) {
    return entry.label != nullptr ? entry.label : "---";
}

class MenuTemplateTest : public ::testing::Test {
protected:
    void TearDown() override {
        CloseCatalog();
        LocalizeMenus();
    }
};

TEST_F(MenuTemplateTest, OrderAndNumbersMatchTheDispatch) {
    LocalizeMenus();
    std::vector<Number> numbers = NumberTemplate();
    ASSERT_EQ(numbers.size(), kMenuTemplateSize);
    EXPECT_EQ(menuTemplate[kMenuTemplateSize - 1].kind, MenuKind::End);
    EXPECT_EQ(menuTemplate[kMenuEntryHotlistTitle].kind, MenuKind::Title);
    EXPECT_EQ(Label(menuTemplate[kMenuEntryHotlistTitle]), "Hotlist");

    struct Expected {
        size_t index;
        const char* label;
        int menu, item, sub;
        char key;
    };
    const Expected table[] = {
        {0, "Project", 0, -1, -1, 0},       {1, "Connect...", 0, 0, -1, 'C'},
        {6, "---", 0, 5, -1, 0},            {7, "Reset Aminet-date", 0, 6, -1, 0},
        {9, "Iconify", 0, 8, -1, 'I'},      {11, "About...", 0, 10, -1, '?'},
        {13, "Quit", 0, 12, -1, 'Q'},       {14, "Files", 1, -1, -1, 0},
        {16, "Untag all", 1, 1, -1, 'U'},   {19, "Transfer mode", 1, 4, -1, 0},
        {20, "Binary", 1, 4, 0, 0},         {21, "ASCII", 1, 4, 1, 0},
        {23, "Clear dir-cache", 1, 6, -1, 0}, {25, "Parent", 1, 8, -1, 'P'},
        {27, "Put", 1, 10, -1, 'U'},        {31, "Delete", 1, 14, -1, 'D'},
        {32, "Rename", 1, 15, -1, 0},       {33, "Sort", 2, -1, -1, 0},
        {35, "by date", 2, 1, -1, 0},       {37, "Global...", 3, 0, -1, '1'},
        {38, "Sitelist...", 3, 1, -1, '2'}, {40, "Show dot-files", 3, 3, -1, 0},
        {41, "Show entire RECENT", 3, 4, -1, 0}, {43, "Import old settings...", 3, 6, -1, 0},
        {47, "Save settings as...", 3, 10, -1, 0}, {48, "Hotlist", 4, -1, -1, 0},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.index);
        const MenuTemplateEntry& entry = menuTemplate[e.index];
        EXPECT_EQ(Label(entry), e.label);
        EXPECT_EQ(numbers[e.index].menu, e.menu);
        EXPECT_EQ(numbers[e.index].item, e.item);
        EXPECT_EQ(numbers[e.index].sub, e.sub);
        EXPECT_EQ(entry.key, e.key);
    }
}

TEST_F(MenuTemplateTest, CheckMarksAndExclusion) {
    struct Expected {
        size_t index;
        uint32_t flags;
        uint32_t exclude;
    };
    const Expected table[] = {
        {kMenuEntryBinary, MENU_CHECKIT, 1u << 1},
        {kMenuEntryAscii, MENU_CHECKIT, 1u << 0},
        {kMenuEntryByName, MENU_CHECKIT, 1u << 1},
        {kMenuEntryByDate, MENU_CHECKIT, 1u << 0},
        {kMenuEntryShowDotFiles, MENU_CHECKIT | MENU_TOGGLE, 0},
        {kMenuEntryShowEntireRecent, MENU_CHECKIT | MENU_TOGGLE, 0},
    };
    size_t checkMarks = 0;
    for (const MenuTemplateEntry& entry : menuTemplate) {
        checkMarks += (entry.flags & MENU_CHECKIT) != 0 ? 1 : 0;
        EXPECT_EQ(entry.userData, nullptr);
    }
    EXPECT_EQ(checkMarks, std::size(table));
    for (const Expected& e : table) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(menuTemplate[e.index].flags, e.flags);
        EXPECT_EQ(menuTemplate[e.index].exclude, e.exclude);
    }
}

// The template's own English labels and the catalog's menu texts must agree:
// localising without a catalog changes nothing.
TEST_F(MenuTemplateTest, BuiltInTextsMatchTheTemplate) {
    std::vector<std::pair<std::string, char>> before;
    for (const MenuTemplateEntry& entry : menuTemplate) {
        before.emplace_back(Label(entry), entry.key);
    }
    LocalizeMenus();
    size_t textEntries = 0;
    for (size_t i = 0; i < kMenuTemplateSize; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Label(menuTemplate[i]), before[i].first);
        EXPECT_EQ(menuTemplate[i].key, before[i].second);
        bool takesText = menuTemplate[i].kind != MenuKind::End && menuTemplate[i].label != nullptr;
        textEntries += takesText ? 1 : 0;
    }
    EXPECT_EQ(textEntries, 39u);
    EXPECT_EQ(MenuCatalogEntries().size(), 39u);
}

TEST_F(MenuTemplateTest, TranslatedTextsSetLabelsAndKeys) {
    test::TempDir dir;
    auto line = [](const CatalogEntry& entry, const std::string& text) {
        return std::to_string(entry.id) + "\t" + text + "\n";
    };
    ASSERT_TRUE(OpenCatalogFile(dir.Write(
        "test.catalog",
        line(MSG_MENU_PROJECT, "X\\0Projekt") +         // a title drops the key
            line(MSG_MENU_CONNECT, "V\\0Verbinden...") + // new key
            line(MSG_MENU_QUIT, "Beenden") +             // no key any more
            line(MSG_MENU_RECONNECT, "R\\0Neu verbinden"))));  // gains a key
    LocalizeMenus();
    EXPECT_STREQ(menuTemplate[0].label, "Projekt");
    EXPECT_EQ(menuTemplate[0].key, '\0');
    EXPECT_STREQ(menuTemplate[1].label, "Verbinden...");
    EXPECT_EQ(menuTemplate[1].key, 'V');
    EXPECT_STREQ(menuTemplate[3].label, "Neu verbinden");
    EXPECT_EQ(menuTemplate[3].key, 'R');
    EXPECT_STREQ(menuTemplate[13].label, "Beenden");
    EXPECT_EQ(menuTemplate[13].key, '\0');
    EXPECT_EQ(menuTemplate[6].label, nullptr);  // separators stay separators
    EXPECT_STREQ(menuTemplate[2].label, "Disconnect");
}

}  // namespace
}  // namespace vorlix
