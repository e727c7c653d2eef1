// The headless backend: windows and gadgets as data, lists, requesters that
// never wait, and the answers queued by tests or VORLIX_HEADLESS_ANSWERS.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "ScopedEnvironment.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Images.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::toolkit {
namespace {

// Builds a requester spec from its four parts; the buttons are one string with the labels split at
// "|", and the kind is Info unless one is given.
RequestSpec Req(std::string title, std::string body, std::string buttons, RequestKind kind = RequestKind::Info) {
    RequestSpec spec;
    spec.title = std::move(title);
    spec.body = std::move(body);
    spec.buttons = std::move(buttons);
    spec.kind = kind;
    return spec;
}

// Each test gets a toolkit of its own. SetUp starts it with no command line and insists that the
// headless backend was chosen, and TearDown ends it. The answer queue is emptied on both sides, so
// answers one test leaves unused never reach the next.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ClearQueuedAnswers();
        int argc = 0;
        // With argc of zero and a null argv, the headless start is asserted to succeed without any
        // program arguments.
        ASSERT_TRUE(InitToolkit(argc, nullptr));
        ASSERT_TRUE(IsHeadless());
    }
    void TearDown() override {
        ShutdownToolkit();
        headless::ClearQueuedAnswers();
    }

    // Opens a form whose gadgets the tests address by number: 1 is a text field held to 4
    // characters, 2 a port field from 1 to 65535 set at 21, 4 a chooser at its second of three
    // choices, 5 a checked box, 3 a multi-select list, 6 a gauge of maximum 1000, 7 a toolbar of
    // three buttons with the middle one disabled, and 8 a drawer chooser at /tmp.
    WindowId OpenForm() {
        WindowSpec spec;
        spec.title = "Form";
        spec.geometry = {10, 20, 300, 200};
        Layout row;
        row.orientation = Orientation::Horizontal;
        row.children.push_back(Child(Chooser(4, {"a", "b", "c"}, 1)));
        row.children.push_back(Child(Checkbox(5, "_Check", true)));
        spec.layout.children.push_back(Child(TextField(1, "abcdef", 4), "_Name"));
        spec.layout.children.push_back(Child(IntegerField(2, 21, 1, 65535), "_Port"));
        spec.layout.children.push_back(Child(std::move(row)));
        GadgetSpec list = ListView(3, {ListColumn{}, ListColumn{}});
        list.multiSelect = true;
        spec.layout.children.push_back(Child(list, {}, 1, 6));
        // The label is given no number, so no query or event can name it.
        spec.layout.children.push_back(Child(Label("not addressed")));
        GadgetSpec gauge = Gauge(6, 1000);
        spec.layout.children.push_back(Child(gauge));
        std::vector<ToolbarButton> buttons(3);
        buttons[1].disabled = true;
        spec.layout.children.push_back(Child(Toolbar(7, buttons)));
        spec.layout.children.push_back(Child(DrawerChooser(8, "/tmp", "Pick")));
        const WindowId w = OpenWindow(spec);
        EXPECT_NE(w, kNoWindow);
        return w;
    }

    // Gives each row one cell whose text is the row's index, so after removals the first row's
    // text tells which row moved to the front.
    static RowList Rows(size_t count) {
        RowList rows(count);
        for (size_t i = 0; i < count; ++i) {
            rows[i].cells.emplace_back();
            rows[i].cells.back().text = std::to_string(i);
        }
        return rows;
    }
};

TEST_F(HeadlessTest, WindowKeepsWhatTheProgramSets) {
    const WindowId w = OpenForm();
    EXPECT_EQ(WindowTitle(w), "Form");
    SetWindowTitle(w, "Renamed");
    EXPECT_EQ(WindowTitle(w), "Renamed");
    Geometry g;
    ASSERT_TRUE(WindowGeometry(w, g));
    EXPECT_EQ(g, (Geometry{10, 20, 300, 200}));
    EXPECT_EQ(GadgetText(w, 1), "abcd");  // cut at the field's 4 characters
    SetGadgetText(w, 1, "xy");
    EXPECT_EQ(GadgetText(w, 1), "xy");
    EXPECT_EQ(GadgetValue(w, 2), 21);
    SetGadgetValue(w, 2, 70000);
    // Values above the field's range are clamped: 70000 becomes the maximum, 65535.
    EXPECT_EQ(GadgetValue(w, 2), 65535);
    EXPECT_EQ(GadgetValue(w, 4), 1);
    SetGadgetValue(w, 4, 7);  // no such choice: unchanged
    EXPECT_EQ(GadgetValue(w, 4), 1);
    EXPECT_EQ(GadgetValue(w, 5), 1);
    SetGadgetDisabled(w, 5, true);
    EXPECT_TRUE(GadgetDisabled(w, 5));
    SetGadgetValue(w, 6, 500);
    EXPECT_EQ(GadgetValue(w, 6), 500);
    // Lowering the gauge's maximum pulls its value down with it: 500 over a maximum of 100 reads
    // back as 100.
    SetGaugeMaximum(w, 6, 100);
    EXPECT_EQ(GadgetValue(w, 6), 100);
    EXPECT_TRUE(ToolbarButtonDisabled(w, 7, 1));
    SetToolbarButtonDisabled(w, 7, 1, false);
    EXPECT_FALSE(ToolbarButtonDisabled(w, 7, 1));
    EXPECT_FALSE(headless::HasGadget(w, -1));
    SetBusyPointer(w, true);
    EXPECT_TRUE(headless::BusyPointer(w));
    CloseWindow(w);
    EXPECT_FALSE(WindowExists(w));
    // A closed window answers queries with empty values rather than failing.
    EXPECT_EQ(GadgetText(w, 1), "");
}

// Simulated input is queued as events and read back one per NextEvent, in the order it happened.
// The disabled toolbar button adds nothing, so five actions yield four events.
TEST_F(HeadlessTest, UserInputArrivesOneEventAtATime) {
    const WindowId w = OpenForm();
    headless::TypeText(w, 1, "hello world");
    headless::ClickGadget(w, 5, 0);
    headless::ClickGadget(w, 7, 1);  // disabled toolbar button: nothing
    headless::ClickGadget(w, 7, 2);
    headless::PressCloseGadget(w);
    InputEvent e;
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.cls, EventClass::GadgetUp);
    EXPECT_EQ(e.gadget, 1);
    // The typed text is held to the field's 4 characters, so "hello world" arrives as "hell".
    EXPECT_EQ(GadgetText(w, 1), "hell");
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.gadget, 5);
    // The click toggled the checkbox, which OpenForm made checked, to 0.
    EXPECT_EQ(GadgetValue(w, 5), 0);
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.gadget, 7);
    EXPECT_EQ(e.code, 2);
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.cls, EventClass::Close);
    EXPECT_FALSE(NextEvent(w, e));
}

// The list works on the program's own RowList: tagging writes the rows' tagged flags, and adding
// or removing rows changes the vector itself.
TEST_F(HeadlessTest, ListViewReadsTheProgramsRows) {
    const WindowId w = OpenForm();
    RowList rows = Rows(100);
    rows[3].hidden = true;
    rows[5].readOnly = true;
    AttachOptions options;
    // selectedRow tags that row when the list is attached, as the next checks show.
    options.selectedRow = 2;
    AttachList(w, 3, &rows, {ListColumn{}}, options);
    EXPECT_EQ(AttachedRows(w, 3), &rows);
    EXPECT_TRUE(rows[2].tagged);
    TagAllRows(w, 3, true);
    EXPECT_FALSE(rows[3].tagged);  // hidden
    EXPECT_FALSE(rows[5].tagged);  // read-only
    EXPECT_TRUE(rows[99].tagged);
    TagAllRows(w, 3, false);
    EXPECT_FALSE(rows[2].tagged);

    headless::ClickRow(w, 3, 7);
    headless::ClickRow(w, 3, 7, true);
    InputEvent e;
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.row, 7);
    EXPECT_FALSE(e.doubleClick);
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_TRUE(e.doubleClick);
    EXPECT_TRUE(rows[7].tagged);

    // With row 3 hidden, 99 rows are shown at positions 0 to 98. Bottom puts the last page in
    // view, so with 10 visible rows the top would be 99 - 10 = 89.
    ScrollList(w, 3, ScrollStep::Bottom);
    EXPECT_EQ(headless::ListTopRow(w, 3), 99 - headless::VisibleListRows(w, 3));  // 99 shown rows
    ScrollList(w, 3, ScrollStep::PageUp);
    // PageUp moves the top back by exactly one page, from 89 to 79 in that example.
    EXPECT_EQ(headless::ListTopRow(w, 3), 99 - 2 * headless::VisibleListRows(w, 3));
    ScrollList(w, 3, ScrollStep::Top);
    EXPECT_EQ(headless::ListTopRow(w, 3), 0);
    ShowListRow(w, 3, 50);
    EXPECT_LE(headless::ListTopRow(w, 3), 49);  // row 50 is the 49th shown
    EXPECT_GT(headless::ListTopRow(w, 3) + headless::VisibleListRows(w, 3), 49);

    // The appended row goes into the program's vector, taking it from 100 to 101 rows.
    AppendRow(w, 3, ListRow{});
    EXPECT_EQ(rows.size(), 101u);
    // Removing row 0 drops the row whose text is "0", so the former row 1 is now first.
    RemoveRow(w, 3, 0);
    EXPECT_EQ(rows.front().cells[0].text, "1");
    DetachList(w, 3);
    EXPECT_EQ(AttachedRows(w, 3), nullptr);
}

// With nothing queued, the requester does not wait. It prints its text and buttons to stderr and
// answers 0, the number of the last button, here Cancel.
TEST_F(HeadlessTest, RequesterWithoutAnswerTakesTheLastButton) {
    ::testing::internal::CaptureStderr();
    const int answer = ShowRequest(kNoWindow, Req("Title", "Body text", "Yes|No|Cancel", RequestKind::Warning));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, 0);
    EXPECT_NE(printed.find("Body text"), std::string::npos);
    EXPECT_NE(printed.find("Yes|No|Cancel"), std::string::npos);
}

TEST_F(HeadlessTest, RequesterTextReachesTheTerminalWithoutControlBytes) {
    // A server's reply quoted in a requester, with a clear-screen sequence.
    ::testing::internal::CaptureStderr();
    // Escape, bell and carriage return in the title, body and buttons are printed as escaped text
    // such as \x1b and \r, while a line feed still breaks the line.
    ShowRequest(kNoWindow, Req("Site\x1b]0;x\x07", "550 \x1b[2Jgone\r\nnext line", "OK\x1b[m", RequestKind::Warning));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find_first_of(std::string("\x1b\x07\r", 3)), std::string::npos) << printed;
    // The printed form is a space and the title, then the body lines, then the buttons in brackets
    // with the answer after "->".
    EXPECT_NE(printed.find(" Site\\x1b]0;x\\x07\n550 \\x1b[2Jgone\\r\nnext line\n[OK\\x1b[m] -> 0\n"), std::string::npos)
        << printed;
}

// Queued answers serve requesters of any kind in first-in order. A text answer also carries the
// typed text, and a request that finds the queue empty gets 0.
TEST_F(HeadlessTest, QueuedAnswersAreTakenInOrder) {
    headless::QueueRequesterAnswer(2);
    headless::QueueRequesterAnswer(1, "typed text");
    headless::QueueRequesterAnswer(1);
    EXPECT_EQ(ShowRequest(kNoWindow, Req("", "?", "Yes|No|Cancel")), 2);
    std::string text;
    // The spec's fields are the title, the body, the buttons, a starting text of "start", a limit
    // of 5 characters and hidden typing.
    TextRequestSpec spec{"T", "Enter:", "OK|Cancel", "start", 5, true};
    EXPECT_EQ(TextRequest(kNoWindow, spec, text), 1);
    EXPECT_EQ(text, "typed");  // at most 5 characters
    EXPECT_EQ(TextRequest(kNoWindow, spec, text), 1);
    EXPECT_EQ(text, "start");  // OK without typing keeps the field
    text = "unchanged";
    // The queue is now empty, so this request answers 0 and leaves the text as it was.
    EXPECT_EQ(TextRequest(kNoWindow, spec, text), 0);
    EXPECT_EQ(text, "unchanged");
    // Every request shown is recorded, including the one that found no answer, which makes four.
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].kind, headless::ShownRequester::Kind::Text);
    EXPECT_TRUE(shown[1].hiddenTyping);
    EXPECT_EQ(shown[1].maxChars, 5);
    EXPECT_EQ(shown[3].answer, 0);
}

// File, drawer and font requesters take their own queued answers in order. A queued cancel or an
// empty queue yields an empty result.
TEST_F(HeadlessTest, FileAndDrawerRequests) {
    headless::QueueFileRequestAnswer("/data", {"a.lha", "b.lha"});
    headless::QueueFileRequestCancel();
    headless::QueueFileRequestAnswer("/picked", {});
    FileRequestSpec files;
    files.multiSelect = true;
    const auto a = FileRequest(kNoWindow, files);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->drawer, "/data");
    EXPECT_EQ(a->files, (std::vector<std::string>{"a.lha", "b.lha"}));
    EXPECT_FALSE(FileRequest(kNoWindow, files));
    const WindowId w = OpenForm();
    // The drawer chooser's requester takes the next file answer, "/picked" with no files, and
    // writes the drawer into gadget 8.
    EXPECT_TRUE(OpenGadgetRequester(w, 8));
    EXPECT_EQ(GadgetText(w, 8), "/picked");
    EXPECT_FALSE(OpenGadgetRequester(w, 8));  // nothing queued: cancelled
    EXPECT_EQ(GadgetText(w, 8), "/picked");
    headless::QueueFontRequestAnswer({"DejaVu Sans", 12});
    EXPECT_EQ(FontRequest(kNoWindow, "Font", {}), (FontSpec{"DejaVu Sans", 12}));
    EXPECT_FALSE(FontRequest(kNoWindow, "Font", {}));
}

TEST_F(HeadlessTest, AnswersFromTheEnvironmentText) {
    // Answers are separated by commas: plain numbers for requesters, text: for a text requester,
    // file: for a path split into drawer and file, drawer: for a drawer, and nofile for a
    // cancelled file request. The 2 matches the two entries, "bogus" and "-1", that no request
    // below receives.
    EXPECT_EQ(headless::QueueAnswersFromText("1,0,text:abc,file:/x/y.txt,drawer:/d,nofile,bogus,-1"), 2);
    EXPECT_EQ(ShowRequest(kNoWindow, Req("", "1", "OK|Cancel")), 1);
    EXPECT_EQ(ShowRequest(kNoWindow, Req("", "2", "OK|Cancel")), 0);
    std::string text;
    EXPECT_EQ(TextRequest(kNoWindow, {"", "3", "OK|Cancel", "", -1, false}, text), 1);
    EXPECT_EQ(text, "abc");
    const auto file = FileRequest(kNoWindow, {});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->drawer, "/x");
    EXPECT_EQ(file->files, std::vector<std::string>{"y.txt"});
    FileRequestSpec drawers;
    drawers.drawersOnly = true;
    EXPECT_EQ(FileRequest(kNoWindow, drawers)->drawer, "/d");
    EXPECT_FALSE(FileRequest(kNoWindow, {}));
    // After the six answers the queue is empty, so this request falls back to 0.
    EXPECT_EQ(ShowRequest(kNoWindow, Req("", "nothing left", "OK|Cancel")), 0);
}

// The environment is read when the toolkit starts, so the answer queued from it stays after the
// scope restores the variable.
TEST_F(HeadlessTest, BackendReadsTheEnvironmentAtStart) {
    // The fixture's toolkit is ended first, so the InitToolkit below starts anew and reads the
    // variable; TearDown ends this second toolkit.
    ShutdownToolkit();
    {
        test::ScopedEnvironment environment;
        environment.Set("VORLIX_HEADLESS_ANSWERS", "1");
        int argc = 0;
        ASSERT_TRUE(InitToolkit(argc, nullptr));
    }
    // The answer "1" picks Yes, the first button.
    EXPECT_EQ(ShowRequest(kNoWindow, Req("", "Save?", "Yes|No")), 1);
}

// Both a missing file and an existing file that is not a PNG give kNoImage.
TEST_F(HeadlessTest, ImagesMustBePngFiles) {
    EXPECT_EQ(LoadImage("/nonexistent.png"), kNoImage);
    EXPECT_EQ(LoadImage("/etc/hostname"), kNoImage);
}

TEST_F(HeadlessTest, AFifoNamedAsAnImageIsRefusedWithoutWaiting) {
    // mkdtemp makes a directory of its own for the FIFO, and both are removed at the end.
    char dir[] = "/tmp/vorlix-image-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string fifo = std::string(dir) + "/logo.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadImage(fifo), kNoImage);  // returns: the test would hang otherwise
    unlink(fifo.c_str());
    rmdir(dir);
}

// While iconified, a window reports no geometry. UniconifyWindow and IconifyWindow report true
// only when they change the state.
TEST_F(HeadlessTest, IconifiedWindowHasNoGeometry) {
    WindowSpec spec;
    spec.iconified = true;
    const WindowId w = OpenWindow(spec);
    EXPECT_TRUE(WindowIconified(w));
    Geometry g;
    EXPECT_FALSE(WindowGeometry(w, g));
    EXPECT_TRUE(UniconifyWindow(w));
    EXPECT_FALSE(UniconifyWindow(w));
    EXPECT_TRUE(WindowGeometry(w, g));
    EXPECT_TRUE(IconifyWindow(w));
}

// With no toolkit running, each call returns an empty value: no window, an answer of 0, an empty
// title.
TEST(ToolkitWithoutBackend, CallsDoNothing) {
    ASSERT_FALSE(ToolkitRunning());
    EXPECT_EQ(OpenWindow({}), kNoWindow);
    EXPECT_EQ(ShowRequest(kNoWindow, Req("", "x", "OK")), 0);
    EXPECT_EQ(WindowTitle(1), "");
}

// VORLIX_UI asks for Qt, but no Qt factory is registered in this process, so InitToolkit fails and
// leaves no toolkit running.
TEST(ToolkitChoice, QtWithoutRegisteredFactoryFails) {
    test::ScopedEnvironment environment;
    environment.Set("VORLIX_UI", "qt");
    int argc = 0;
    EXPECT_FALSE(InitToolkit(argc, nullptr));
    EXPECT_FALSE(ToolkitRunning());
}

}  // namespace
}  // namespace vorlix::toolkit
