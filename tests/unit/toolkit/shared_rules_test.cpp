// The gadget and list rules give the same results on both backends: each
// table runs once on the headless backend and once on Qt, with the user's
// input simulated the way each backend receives it, and what the backend
// draws must match the shared state.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/toolkit/Backend.h"
#include "platform/Wait.h"
#include "ui/toolkit/headless/Headless.h"
#include "ui/toolkit/headless/HeadlessBackend.h"
#include "ui/toolkit/qt/QtBackend.h"
#include "ui/toolkit/qt/QtText.h"
#include "ui/toolkit/qt/RegisterQt.h"

namespace vorlix::toolkit {
namespace {

// The user's input and what the screen shows, per backend.
class Driver {
public:
    // Virtual so that a driver is destroyed correctly through the fixture's unique_ptr<Driver>.
    virtual ~Driver() = default;
    // `row` is the row's index in the attached RowList, not its place on screen; `extend` makes it
    // a ctrl-click that adds or removes the row.
    virtual void ClickRow(WindowId w, GadgetId list, int row, bool extend) = 0;
    virtual void Type(WindowId w, GadgetId field, const std::string& text) = 0;
    // `code` picks which toolbar button to press; for other gadgets the Qt driver ignores it.
    virtual void Click(WindowId w, GadgetId gadget, int code) = 0;
    // The rows shown as selected (list indices).
    virtual std::set<int> ShownSelection(WindowId w, GadgetId list) = 0;
    // The text a field, chooser or button shows.
    virtual std::string ShownText(WindowId w, GadgetId gadget) = 0;
    // The page a paged group shows.
    virtual int ShownPage(WindowId w, GadgetId pages) = 0;
};

// Drives the headless backend through its own input calls and reads back the shared state, which
// is what headless shows.
class HeadlessDriver final : public Driver {
public:
    void ClickRow(WindowId w, GadgetId list, int row, bool extend) override {
        headless::ClickRow(w, list, row, false, extend);
    }
    void Type(WindowId w, GadgetId field, const std::string& text) override { headless::TypeText(w, field, text); }
    void Click(WindowId w, GadgetId gadget, int code) override { headless::ClickGadget(w, gadget, code); }
    // Headless draws the state itself.
    std::set<int> ShownSelection(WindowId w, GadgetId list) override {
        std::set<int> shown;
        // With no list attached the pointer is null, and the loop's guard then yields an empty
        // set.
        const RowList* rows = AttachedRows(w, list);
        for (size_t i = 0; rows && i < rows->size(); ++i)
            if ((*rows)[i].tagged && !(*rows)[i].hidden) shown.insert(static_cast<int>(i));
        return shown;
    }
    std::string ShownText(WindowId w, GadgetId gadget) override { return GadgetText(w, gadget); }
    int ShownPage(WindowId w, GadgetId pages) override { return static_cast<int>(GadgetValue(w, pages)); }
};

// Sends real mouse and key events to the Qt widgets through QTest and reads the widgets' own
// state, so both the rules and the drawing are checked.
class QtDriver final : public Driver {
public:
    void ClickRow(WindowId w, GadgetId list, int row, bool extend) override {
        qt::ListTable* table = Gadget(w, list)->list;
        Wait(0, {}, 0);  // laid out, so the row has its place
        // Hidden rows take no place in the view, so the list index is mapped to the row the view
        // shows; a negative result means the row is not shown and the click could not land.
        const int shown = CurrentBackend().Windows().FindList(w, list)->ShownRow(static_cast<size_t>(row));
        ASSERT_GE(shown, 0);
        const QPoint at = table->visualRect(table->model()->index(shown, 0)).center();
        // Control is held for an extending click, so the view adds or removes the row instead of
        // replacing the selection.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, extend ? Qt::ControlModifier : Qt::NoModifier, at);
    }
    void Type(WindowId w, GadgetId field, const std::string& text) override {
        QLineEdit* line = Gadget(w, field)->line;
        // Selecting first makes the typed text replace what the field holds; the Return below then
        // commits it, which is what makes the gadget report.
        line->selectAll();
        QTest::keyClicks(line, qt::ToQt(text));
        QTest::keyClick(line, Qt::Key_Return);
    }
    void Click(WindowId w, GadgetId gadget, int code) override {
        qt::QtGadget* g = Gadget(w, gadget);
        // A toolbar holds one widget per button and `code` indexes them; any other gadget has a
        // single button.
        if (!g->toolButtons.empty()) {
            g->toolButtons[static_cast<size_t>(code)]->click();
        } else {
            g->button->click();
        }
    }
    std::set<int> ShownSelection(WindowId w, GadgetId list) override {
        qt::ListTable* table = Gadget(w, list)->list;
        std::set<int> shown;
        for (const QModelIndex& index : table->selectionModel()->selectedRows())
            shown.insert(CurrentBackend().Windows().FindList(w, list)->RowIndex(index.row()));
        return shown;
    }
    std::string ShownText(WindowId w, GadgetId gadget) override {
        qt::QtGadget* g = Gadget(w, gadget);
        if (g->line) return qt::FromQt(g->line->text());
        // A button shows its shortcut as "&"; the gadget's text marks it "_".
        return qt::FromQt(g->button->text().replace(u'&', u'_'));
    }
    int ShownPage(WindowId w, GadgetId pages) override { return Gadget(w, pages)->pages->currentIndex(); }

private:
    static qt::QtGadget* Gadget(WindowId w, GadgetId gadget) {
        // The reference cast throws if the running backend is not Qt; this driver is only made
        // when the parameter is "qt".
        return dynamic_cast<qt::QtBackend&>(CurrentBackend()).FindWindow(w)->FindGadget(gadget);
    }
};

// Ends the toolkit before static destruction, while Qt is still whole.
class ShutdownAtEnd : public ::testing::Environment {
public:
    // Runs once after every test, so the toolkit ends while Qt's objects still exist rather than
    // during static destruction.
    void TearDown() override { ShutdownToolkit(); }
};
// Registering from a static initialiser adds the environment before any test runs; Google Test
// takes ownership of it.
[[maybe_unused]] const auto* const shutdownAtEnd = ::testing::AddGlobalTestEnvironment(new ShutdownAtEnd);

// The parameter names the backend; each test gets the toolkit running on it and a matching driver.
class SharedRules : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string wanted = GetParam();
        // The toolkit stays up between tests and is restarted only when the wanted backend
        // differs, so consecutive tests on one backend share it.
        if (ToolkitRunning() && CurrentBackend().Name() != wanted) ShutdownToolkit();
        setenv("VORLIX_UI", wanted.c_str(), 1);
        // Offscreen lets the Qt backend run without a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Static so the argc and argv handed to InitToolkit stay valid after SetUp returns.
        static int argc = 1;
        static char name[] = "toolkit_qt_tests";
        static char* argv[] = {name, nullptr};
        // Both backends are registered and VORLIX_UI picks among them; the name check after init
        // confirms the choice.
        RegisterQtBackend();
        RegisterHeadlessBackend();
        ASSERT_TRUE(InitToolkit(argc, argv));
        ASSERT_EQ(CurrentBackend().Name(), wanted);
        if (wanted == "qt") {
            driver_ = std::make_unique<QtDriver>();
        } else {
            driver_ = std::make_unique<HeadlessDriver>();
        }
    }
    void TearDown() override {
        // Only closes a window a test left open; the case loops close their own and reset window_.
        if (window_ != kNoWindow) CloseWindow(window_);
    }

    // Each gadget becomes one child of the window's root layout, and the window is remembered for
    // Released and TearDown.
    WindowId Open(std::vector<GadgetSpec> gadgets) {
        WindowSpec spec;
        spec.geometry = {0, 0, 600, 400};
        for (GadgetSpec& g : gadgets) spec.layout.children.push_back(Child(std::move(g), {}, 1, 6));
        window_ = OpenWindow(spec);
        return window_;
    }

    // The GadgetUp events queued for `gadget`, by code.
    std::vector<int> Released(GadgetId gadget) {
        // Drains the whole queue, so events for other gadgets are dropped too and a second call
        // sees only newer ones.
        std::vector<int> codes;
        InputEvent e;
        while (NextEvent(window_, e))
            if (e.cls == EventClass::GadgetUp && e.gadget == gadget) codes.push_back(e.code);
        return codes;
    }

    std::unique_ptr<Driver> driver_;
    WindowId window_ = kNoWindow;
};

constexpr GadgetId kList = 3;

// Row sets hold indices into the six rows 0 to 5 each case attaches; `tagged` is the expected tag
// set afterwards and `selectedRow` of -1 chooses no row at attach.
struct ListCase {
    const char* name;
    bool readOnlyList = false;
    bool multiSelect = true;
    bool disabled = false;
    std::set<int> hidden{}, readOnlyRows{}, taggedBefore{};
    int selectedRow = -1;
    // The program's and the user's acts after the list is attached.
    std::function<void(Driver&, WindowId)> act{};
    std::set<int> tagged{};  // afterwards
    bool reported = false;   // the program heard of a click
};

void Click(Driver& d, WindowId w, int row, bool extend = false) { d.ClickRow(w, kList, row, extend); }

// The program tags rows of the attached list itself, then has the view show them.
void TagInPlace(WindowId w, std::initializer_list<size_t> rows) {
    // Writes tags straight into the attached rows, past the list's rules; ShowRowTags then shows
    // them and clears any the rules refuse.
    for (size_t i : rows) (*AttachedRows(w, kList))[i].tagged = true;
    ShowRowTags(w, kList);
}

// For example, "tag all skips hidden and read-only rows" has row 1 hidden and row 3 read-only, so
// tagging all six leaves {0, 2, 4, 5}; tagging 1, 2, 3 and 5 in place with 0 already tagged drops
// 1 and 3 and leaves {0, 2, 5}.
const ListCase kListCases[] = {
    {.name = "attach tags the chosen row", .selectedRow = 2, .tagged = {2}},
    {.name = "read-only list: the chosen row is not tagged", .readOnlyList = true, .selectedRow = 2},
    {.name = "read-only list: tag all tags nothing", .readOnlyList = true,
     .act = [](Driver&, WindowId w) { TagAllRows(w, kList, true); }},
    {.name = "read-only list: earlier tags are dropped", .readOnlyList = true, .taggedBefore = {1, 4}},
    {.name = "read-only row: never tagged, not even when chosen", .readOnlyRows = {2}, .taggedBefore = {2, 4},
     .selectedRow = 2},
    {.name = "hidden row: not tagged when chosen", .hidden = {2}, .selectedRow = 2},
    {.name = "tag all skips hidden and read-only rows", .hidden = {1}, .readOnlyRows = {3},
     .act = [](Driver&, WindowId w) { TagAllRows(w, kList, true); }, .tagged = {0, 2, 4, 5}},
    {.name = "untag all leaves hidden rows alone", .hidden = {1}, .taggedBefore = {1, 2},
     .act = [](Driver&, WindowId w) { TagAllRows(w, kList, false); }, .tagged = {1}},
    {.name = "single-select list: tag all tags nothing", .multiSelect = false,
     .act = [](Driver&, WindowId w) { TagAllRows(w, kList, true); }},
    {.name = "tags set in place are shown; refused ones are cleared", .hidden = {1}, .readOnlyRows = {3},
     .taggedBefore = {0}, .act = [](Driver&, WindowId w) { TagInPlace(w, {1, 2, 3, 5}); }, .tagged = {0, 2, 5}},
    {.name = "single-select list: tags set in place keep the first", .multiSelect = false,
     .act = [](Driver&, WindowId w) { TagInPlace(w, {2, 4}); }, .tagged = {2}},
    {.name = "removing a row keeps tags with their rows", .taggedBefore = {3},
     .act = [](Driver&, WindowId w) { RemoveRow(w, kList, 1); }, .tagged = {2}},
    {.name = "a click tags only that row", .taggedBefore = {0, 1},
     .act = [](Driver& d, WindowId w) { Click(d, w, 3); }, .tagged = {3}, .reported = true},
    {.name = "ctrl-clicks add and remove rows",
     .act = [](Driver& d, WindowId w) { Click(d, w, 1); Click(d, w, 3, true); Click(d, w, 4, true); Click(d, w, 1, true); },
     .tagged = {3, 4}, .reported = true},
    {.name = "single-select list: ctrl-click keeps one row", .multiSelect = false,
     .act = [](Driver& d, WindowId w) { Click(d, w, 1); Click(d, w, 3, true); }, .tagged = {3}, .reported = true},
    {.name = "a click on a read-only row leaves nothing tagged", .readOnlyRows = {2},
     .act = [](Driver& d, WindowId w) { Click(d, w, 0); Click(d, w, 2); }, .reported = true},
    {.name = "a ctrl-click on a read-only row changes nothing", .readOnlyRows = {2},
     .act = [](Driver& d, WindowId w) { Click(d, w, 0); Click(d, w, 2, true); }, .tagged = {0}, .reported = true},
    {.name = "read-only list: clicks are reported, nothing is tagged", .readOnlyList = true,
     .act = [](Driver& d, WindowId w) { Click(d, w, 1); }, .reported = true},
    {.name = "disabled list: clicks do nothing", .disabled = true, .taggedBefore = {0},
     .act = [](Driver& d, WindowId w) { Click(d, w, 1); }, .tagged = {0}},
};

// Each case opens a fresh window, attaches six rows, acts, then checks the tags in the rows, the
// rows the backend shows as selected, and whether any click reached the program.
TEST_P(SharedRules, ListCases) {
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.name);
        GadgetSpec spec = ListView(kList, {ListColumn{}});
        spec.readOnly = c.readOnlyList;
        spec.multiSelect = c.multiSelect;
        spec.disabled = c.disabled;
        const WindowId w = Open({spec});
        // Six rows, matching the indices the cases use.
        RowList rows(6);
        for (int i = 0; i < 6; ++i) {
            ListRow& row = rows[static_cast<size_t>(i)];
            row.cells.push_back({.text = "row " + std::to_string(i)});
            row.hidden = c.hidden.contains(i);
            row.readOnly = c.readOnlyRows.contains(i);
            row.tagged = c.taggedBefore.contains(i);
        }
        AttachOptions options;
        options.selectedRow = c.selectedRow;
        // The list works on these rows in place, so the tags read below are the ones the attached
        // list left.
        AttachList(w, kList, &rows, {ListColumn{}}, options);
        if (c.act) c.act(*driver_, w);
        std::set<int> tagged;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].tagged) tagged.insert(static_cast<int>(i));
        EXPECT_EQ(tagged, c.tagged);
        std::set<int> shownTags;
        // A hidden row can keep its tag but is not drawn: "untag all leaves hidden rows alone"
        // expects {1} tagged and nothing shown.
        for (int i : c.tagged)
            if (!rows[static_cast<size_t>(i)].hidden) shownTags.insert(i);
        EXPECT_EQ(driver_->ShownSelection(w, kList), shownTags);
        // Only whether any release was queued is compared, not how many.
        EXPECT_EQ(!Released(kList).empty(), c.reported);
        CloseWindow(w);
        // Reset so TearDown does not close the same window again.
        window_ = kNoWindow;
    }
}

constexpr GadgetId kGadget = 1;

// Cases are written positionally: name, spec, act, then the expected text, value and reported
// codes.
struct GadgetCase {
    const char* name;
    GadgetSpec spec;
    std::function<void(Driver&, WindowId)> act{};
    std::string text{};           // GadgetText afterwards
    int64_t value = 0;            // GadgetValue afterwards
    std::vector<int> reported{};  // codes of the releases the program heard of
};

// Takes the spec by value and returns the changed copy, so it wraps any gadget constructor inline.
GadgetSpec Disabled(GadgetSpec spec) {
    spec.disabled = true;
    return spec;
}

// Button 1 is disabled, so a toolbar case can click both indices and expect only code 0.
std::vector<ToolbarButton> TwoButtonsSecondDisabled() {
    std::vector<ToolbarButton> buttons(2);
    buttons[0].label = "Connect";
    buttons[1].label = "Settings";
    buttons[1].disabled = true;
    return buttons;
}

const std::string kUmlauts = "\xC3\xA4\xC3\xB6\xC3\xBC";  // three characters, six bytes

// For example, an integer field with range 1 to 65535 set to 70000 is clamped to 65535, and its
// text follows as "65535"; a two-character field given three two-byte characters keeps the first
// two, four bytes.
const GadgetCase kGadgetCases[] = {
    {"a field's text is cut to its length", TextField(kGadget, "abcdef", 4), nullptr, "abcd"},
    {"the cut counts characters, not bytes", TextField(kGadget, "", 2),
     [](Driver&, WindowId w) { SetGadgetText(w, kGadget, kUmlauts); }, "\xC3\xA4\xC3\xB6"},
    {"typing stops at the length and Return reports", TextField(kGadget, "", 5),
     [](Driver& d, WindowId w) { d.Type(w, kGadget, "abcdefgh"); }, "abcde", 0, {0}},
    {"a disabled field takes no typing", Disabled(TextField(kGadget, "old", 10)),
     [](Driver& d, WindowId w) { d.Type(w, kGadget, "new"); }, "old"},
    {"an integer is clamped to its range", IntegerField(kGadget, 21, 1, 65535),
     [](Driver&, WindowId w) { SetGadgetValue(w, kGadget, 70000); }, "65535", 65535},
    {"an integer field's text sets its number", IntegerField(kGadget, 21, 1, 65535),
     [](Driver&, WindowId w) { SetGadgetText(w, kGadget, "2121"); SetGadgetText(w, kGadget, "abc"); }, "2121", 2121},
    {"a typed number is reported", IntegerField(kGadget, 21, 1, 65535),
     [](Driver& d, WindowId w) { d.Type(w, kGadget, "8080"); }, "8080", 8080, {0}},
    {"a number is typed past a least value its first digits are below", IntegerField(kGadget, 8192, 8192, 99999999),
     [](Driver& d, WindowId w) { d.Type(w, kGadget, "16384"); }, "16384", 16384, {0}},
    {"a clicked checkbox reports its state", Checkbox(kGadget, "_Log", false),
     [](Driver& d, WindowId w) { d.Click(w, kGadget, 1); }, "_Log", 1, {1}},
    {"a disabled checkbox stays", Disabled(Checkbox(kGadget, "_Log", false)),
     [](Driver& d, WindowId w) { d.Click(w, kGadget, 1); }, "_Log", 0},
    {"a button's new label", Button(kGadget, "_Connect"),
     [](Driver& d, WindowId w) { SetGadgetText(w, kGadget, "_Disconnect"); d.Click(w, kGadget, 0); }, "_Disconnect", 0,
     {0}},
    {"a disabled button reports nothing", Disabled(Button(kGadget, "_Connect")),
     [](Driver& d, WindowId w) { d.Click(w, kGadget, 0); }, "_Connect"},
    {"a button enabled again reports", Disabled(Button(kGadget, "_Connect")),
     [](Driver& d, WindowId w) { SetGadgetDisabled(w, kGadget, false); d.Click(w, kGadget, 0); }, "_Connect", 0, {0}},
    {"a disabled toolbar button reports nothing", Toolbar(kGadget, TwoButtonsSecondDisabled()),
     [](Driver& d, WindowId w) { d.Click(w, kGadget, 1); d.Click(w, kGadget, 0); }, "", 0, {0}},
    {"a toolbar button enabled again reports", Toolbar(kGadget, TwoButtonsSecondDisabled()),
     [](Driver& d, WindowId w) { SetToolbarButtonDisabled(w, kGadget, 1, false); d.Click(w, kGadget, 1); }, "", 0, {1}},
    {"a chooser keeps its choice when it is not one", Chooser(kGadget, {"UNIX", "VMS", "DOS"}, 1),
     [](Driver&, WindowId w) { SetGadgetValue(w, kGadget, 3); SetGadgetValue(w, kGadget, -1); }, "", 1},
    {"new choices keep a choice that is still one", Chooser(kGadget, {"UNIX", "VMS", "DOS"}, 1),
     [](Driver&, WindowId w) { SetChooserChoices(w, kGadget, {"a", "b"}); }, "", 1},
    {"new choices without the choice fall back to the first", Chooser(kGadget, {"UNIX", "VMS", "DOS"}, 2),
     [](Driver&, WindowId w) { SetChooserChoices(w, kGadget, {"a", "b"}); }, "", 0},
    {"a gauge follows a lowered maximum", Gauge(kGadget, 1000),
     [](Driver&, WindowId w) { SetGadgetValue(w, kGadget, 500); SetGaugeMaximum(w, kGadget, 100); }, "", 100},
    {"a font chooser shows its font", FontChooser(kGadget, {"DejaVu Sans", 16}, "Font"),
     [](Driver&, WindowId w) { SetGadgetFont(w, kGadget, {"DejaVu Sans Mono", 12}); }, "DejaVu Sans Mono 12"},
    {"a drawer chooser shows its path", DrawerChooser(kGadget, "/tmp", "Drawer"),
     [](Driver&, WindowId w) { SetGadgetText(w, kGadget, "/var"); }, "/var"},
};

TEST_P(SharedRules, GadgetCases) {
    for (const GadgetCase& c : kGadgetCases) {
        SCOPED_TRACE(c.name);
        const WindowId w = Open({c.spec});
        if (c.act) c.act(*driver_, w);
        EXPECT_EQ(GadgetText(w, kGadget), c.text);
        EXPECT_EQ(GadgetValue(w, kGadget), c.value);
        // The codes are compared in order, so a case expecting {0} fails on a second release too.
        EXPECT_EQ(Released(kGadget), c.reported);
        // Only kinds that show text are compared with what the backend draws; toolbars, choosers
        // and gauges expect empty GadgetText and are skipped.
        switch (c.spec.kind) {
            case GadgetKind::TextField:
            case GadgetKind::IntegerField:
            case GadgetKind::Button:
            case GadgetKind::Checkbox:
            case GadgetKind::FontChooser:
            case GadgetKind::DrawerChooser:
                EXPECT_EQ(driver_->ShownText(w, kGadget), c.text);
                break;
            default:
                break;
        }
        CloseWindow(w);
        // Reset so TearDown does not close the same window again.
        window_ = kNoWindow;
    }
}

// One page of a paged group shows at a time; the gadgets on the others take
// no input, whatever reaches them.
TEST_P(SharedRules, PagedGroupShowsOnePageAndOnlyItsGadgetsTakeInput) {
    constexpr GadgetId kPages = 10, kFirst = 11, kSecond = 12;
    Layout pages;
    pages.pagedId = kPages;
    pages.children.push_back(Child(Button(kFirst, "_First")));
    pages.children.push_back(Child(Button(kSecond, "_Second")));
    WindowSpec spec;
    spec.geometry = {0, 0, 400, 300};
    spec.layout.children.push_back(Child(std::move(pages)));
    window_ = OpenWindow(spec);

    // Clicks both buttons whatever page shows and collects which gadgets released, so only the
    // button on the shown page should appear.
    auto clickBoth = [this] {
        driver_->Click(window_, kFirst, 0);
        driver_->Click(window_, kSecond, 0);
        std::vector<GadgetId> released;
        InputEvent e;
        while (NextEvent(window_, e))
            if (e.cls == EventClass::GadgetUp) released.push_back(e.gadget);
        return released;
    };
    // A paged group starts on page 0.
    EXPECT_EQ(GadgetValue(window_, kPages), 0);
    EXPECT_EQ(driver_->ShownPage(window_, kPages), 0);
    EXPECT_EQ(clickBoth(), std::vector<GadgetId>{kFirst});

    SetGadgetValue(window_, kPages, 1);
    EXPECT_EQ(driver_->ShownPage(window_, kPages), 1);
    EXPECT_EQ(clickBoth(), std::vector<GadgetId>{kSecond});

    // There is no third page.
    SetGadgetValue(window_, kPages, 2);
    // A value past the last page is refused and the group stays on page 1.
    EXPECT_EQ(GadgetValue(window_, kPages), 1);
    EXPECT_EQ(driver_->ShownPage(window_, kPages), 1);
}

// The name generator uses the backend name, so each test's name ends in headless or qt.
INSTANTIATE_TEST_SUITE_P(Backends, SharedRules, ::testing::Values("headless", "qt"),
                         [](const ::testing::TestParamInfo<const char*>& backend) { return std::string(backend.param); });

}  // namespace
}  // namespace vorlix::toolkit
