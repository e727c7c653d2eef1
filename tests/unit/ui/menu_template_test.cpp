/*
 * These tests check the shared menuTemplate table against the menu/item/sub-item numbering the
 * dispatch uses, the check-mark flags and mutual-exclusion masks, and that each catalog menu text
 * appears exactly once. They also check how SplitMenuText separates a label from its shortcut key,
 * and how LocalizeMenus refills labels and keys from a loaded catalog. NumberTemplate walks the
 * table once and yields one position per entry, aligned by index. The fixture's TearDown restores
 * the built-in texts, because the table is global and one test replaces its texts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MoFileBuilder.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "ui/MenuTemplate.h"

namespace vorlix {
namespace {

// Position of one template entry; -1 means the entry has no item or sub-item at that level. For
// example, a title is {menu, -1, -1}.
struct Number {
    int menu;
    int item;
    int sub;
};

// Menu numbers as the dispatch counts them: separators are items too.
std::vector<Number> NumberTemplate() {
    std::vector<Number> numbers;
    // Starting at menu -1 makes the first Title menu 0. A title resets item and sub, an item
    // resets sub, and a sub-item keeps its parent's item. For example, Title, Item, Item, SubItem,
    // SubItem gives {0,-1,-1}, {0,0,-1}, {0,1,-1}, {0,1,0}, {0,1,1}.
    Number current{-1, -1, -1};
    for (const MenuTemplateEntry& entry : menuTemplate) {
        switch (entry.kind) {
        case MenuKind::Title: current = {current.menu + 1, -1, -1}; break;
        case MenuKind::Item: current = {current.menu, current.item + 1, -1}; break;
        case MenuKind::SubItem: current.sub += 1; break;
        // End changes no number but still pushes an entry, so numbers stays index-aligned with
        // menuTemplate; the size check in the first test relies on this.
        case MenuKind::End: break;
        }
        numbers.push_back(current);
    }
    return numbers;
}

// Separators have a null text and show as "---"; every other entry shows its current localized
// label.
std::string Label(const MenuTemplateEntry& entry) {
    return entry.text != nullptr ? entry.label : "---";
}

class MenuTemplateTest : public ::testing::Test {
protected:
    // Closing the catalog and localizing again puts the built-in labels and keys back into the
    // global table for the next test.
    void TearDown() override {
        CloseCatalog();
        LocalizeMenus();
    }
};

TEST_F(MenuTemplateTest, OrderAndNumbersMatchTheDispatch) {
    // Labels are only filled in by LocalizeMenus, so it must run before any label is compared.
    LocalizeMenus();
    std::vector<Number> numbers = NumberTemplate();
    ASSERT_EQ(numbers.size(), kMenuTemplateSize);
    EXPECT_EQ(menuTemplate[kMenuTemplateSize - 1].kind, MenuKind::End);
    // TemplateIndexOf is dereferenced without a check, so the Hotlist command must be present in
    // the template.
    EXPECT_EQ(menuTemplate[*TemplateIndexOf(MenuCommand::HotlistSite)].kind, MenuKind::Title);
    EXPECT_EQ(Label(menuTemplate[*TemplateIndexOf(MenuCommand::HotlistSite)]), "Hotlist");

    struct Expected {
        size_t index;
        const char* label;
        int menu, item, sub;
        char key;
    };
    // Separators count as items. For example, "Reset Aminet-date" at index 7 is item 6 because the
    // separator at index 6 is item 5. A key of 0 means the entry has no shortcut.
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
        // The trace makes each failure name the template index it came from.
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
    // Each exclude mask sets the bit of its partner's sub-item or item position. Binary (sub 0)
    // excludes bit 1, which is Ascii, and Ascii excludes bit 0. The two toggles exclude nothing.
    const Expected table[] = {
        {*TemplateIndexOf(MenuCommand::Binary), MENU_CHECKIT, 1u << 1},
        {*TemplateIndexOf(MenuCommand::Ascii), MENU_CHECKIT, 1u << 0},
        {*TemplateIndexOf(MenuCommand::SortByName), MENU_CHECKIT, 1u << 1},
        {*TemplateIndexOf(MenuCommand::SortByDate), MENU_CHECKIT, 1u << 0},
        {*TemplateIndexOf(MenuCommand::ShowDotFiles), MENU_CHECKIT | MENU_TOGGLE, 0},
        {*TemplateIndexOf(MenuCommand::ShowEntireRecent), MENU_CHECKIT | MENU_TOGGLE, 0},
    };
    size_t checkMarks = 0;
    for (const MenuTemplateEntry& entry : menuTemplate) {
        // Counting every entry with a check mark, and comparing that count with the table size,
        // proves that no entry outside the table carries MENU_CHECKIT.
        checkMarks += (entry.flags & MENU_CHECKIT) != 0 ? 1 : 0;
        EXPECT_EQ(entry.userData, SiteId{});
    }
    EXPECT_EQ(checkMarks, std::size(table));
    for (const Expected& e : table) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(menuTemplate[e.index].flags, e.flags);
        EXPECT_EQ(menuTemplate[e.index].exclude, e.exclude);
    }
}

// Each menu text of the catalog shows in exactly one place of the menus.
TEST_F(MenuTemplateTest, EveryMenuTextOnce) {
    // A multiset keeps duplicates. The size must equal the contiguous ID range, and each ID in the
    // range must occur once, so no menu text is missing or repeated.
    std::multiset<uint32_t> ids;
    for (const MenuTemplateEntry& entry : menuTemplate) {
        if (entry.text != nullptr) ids.insert(entry.text->id);
    }
    EXPECT_EQ(ids.size(), MSG_MENU_HOTLIST.id - MSG_MENU_PROJECT.id + 1);
    for (uint32_t id = MSG_MENU_PROJECT.id; id <= MSG_MENU_HOTLIST.id; ++id) {
        // On failure the message shows the built-in text of the offending ID.
        EXPECT_EQ(ids.count(id), 1u) << AllCatalogEntries()[id]->builtIn;
    }
}

TEST(MenuText, LabelAndKey) {
    struct Case {
        const char* text;
        const char* label;
        char key;
    };
    // Only a single printable ASCII character after the last tab becomes the key. The label is
    // everything before that last tab, and a text without a tab is all label.
    const Case cases[] = {
        {"Quit\tQ", "Quit", 'Q'},
        {"About...\t?", "About...", '?'},
        {"Project", "Project", '\0'},
        {"", "", '\0'},
        {"Beenden\t", "Beenden", '\0'},            // no key
        {"Beenden\tStrg+Q", "Beenden", '\0'},      // not one character
        {"Beenden\t ", "Beenden", '\0'},           // not printable
        {"Beenden\t\xc3\x9c", "Beenden", '\0'},  // not ASCII
        {"A\tB\tC", "A\tB", 'C'},                 // the last tab counts
    };
    for (const Case& c : cases) {
        MenuText split = SplitMenuText(c.text);
        EXPECT_EQ(split.label, c.label) << c.text;
        EXPECT_EQ(split.key, c.key) << c.text;
    }
}

TEST_F(MenuTemplateTest, TranslatedTextsSetLabelsAndKeys) {
    using test::CatalogOriginal;
    // The catalog is built in memory and translates only four messages; every other entry keeps
    // its built-in text, such as "Disconnect" at index 2.
    ASSERT_TRUE(LoadCatalog(test::BuildMoFile({
        {CatalogOriginal(MSG_MENU_PROJECT), "Projekt\tX"},        // a title drops the key
        {CatalogOriginal(MSG_MENU_CONNECT), "Verbinden...\tV"},   // another key
        {CatalogOriginal(MSG_MENU_QUIT), "Beenden"},               // no key any more
        {CatalogOriginal(MSG_MENU_RECONNECT), "Neu verbinden\tN"}, // gains a key
    })));
    // Loading the catalog alone changes nothing in the table; LocalizeMenus has to run again
    // afterwards.
    LocalizeMenus();
    EXPECT_EQ(menuTemplate[0].label, "Projekt");
    // A title never keeps a key, even when its translation supplies one.
    EXPECT_EQ(menuTemplate[0].key, '\0');
    EXPECT_EQ(menuTemplate[1].label, "Verbinden...");
    EXPECT_EQ(menuTemplate[1].key, 'V');
    EXPECT_EQ(menuTemplate[3].label, "Neu verbinden");
    EXPECT_EQ(menuTemplate[3].key, 'N');
    EXPECT_EQ(menuTemplate[13].label, "Beenden");
    EXPECT_EQ(menuTemplate[13].key, '\0');
    EXPECT_EQ(menuTemplate[6].text, nullptr);  // separators stay separators
    EXPECT_EQ(menuTemplate[2].label, "Disconnect");

    // Closing the catalog and localizing again restores both the built-in labels and their keys.
    CloseCatalog();
    LocalizeMenus();
    EXPECT_EQ(menuTemplate[1].label, "Connect...");
    EXPECT_EQ(menuTemplate[1].key, 'C');
    EXPECT_EQ(menuTemplate[13].label, "Quit");
    EXPECT_EQ(menuTemplate[13].key, 'Q');
}

}  // namespace
}  // namespace vorlix
