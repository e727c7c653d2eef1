// The log list: bounded by LogLines, mirrored by the log view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "platform/LogLine.h"

#include "settings/Settings.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

// Each test starts from default settings and an empty log; TearDown closes the main window and the
// toolkit, which some tests open.
class LogListTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings(false);
        ClearLog();
    }
    void TearDown() override {
        CloseMainWindow();
        toolkit::ShutdownToolkit();
        ClearLog();
    }
    // Appends "line from" to "line from+count-1", one row each.
    static void Log(int from, int count) {
        for (int i = from; i < from + count; ++i) AppendLogRow("line " + std::to_string(i));
    }
};

TEST_F(LogListTest, GrowsToLogLinesThenKeepsItsLength) {
    settings.LogLines = 200;
    Log(0, 200);
    ASSERT_EQ(logList.size(), 200u);
    Log(200, 1);
    EXPECT_EQ(logList.size(), 200u);
    EXPECT_EQ(logList.front(), "line 1");
    EXPECT_EQ(logList.back(), "line 200");
}

TEST_F(LogListTest, LoweringTheLimitDoesNotShrinkTheList) {
    settings.LogLines = 10;
    Log(0, 10);
    settings.LogLines = 4;
    Log(10, 3);
    EXPECT_EQ(logList.size(), 10u);  // each line still replaces only the oldest
    EXPECT_EQ(logList.front(), "line 3");
    // With a limit of 20, the 5 lines append without dropping any: 10 plus 5 gives 15.
    settings.LogLines = 20;
    Log(13, 5);
    EXPECT_EQ(logList.size(), 15u);
}

TEST_F(LogListTest, ViewShowsTheListScrolledToTheEnd) {
    int argc = 0;
    ASSERT_TRUE(toolkit::InitToolkit(argc, nullptr));
    settings.LogLines = 50;
    Log(0, 5);  // before the window: emptied when it opens
    ASSERT_EQ(OpenMainWindow(false), 2);
    EXPECT_TRUE(logList.empty());
    Log(0, 60);
    const toolkit::RowList* rows = toolkit::AttachedRows(MainWindowId(), GID_LOG);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 50u);
    EXPECT_EQ(rows->front().cells.at(0).text, "line 10");
    EXPECT_EQ(rows->back().cells.at(0).text, "line 59");
    EXPECT_TRUE(rows->back().readOnly);
    const int visible = toolkit::headless::VisibleListRows(MainWindowId(), GID_LOG);
    // The top row is 50 minus the visible rows, so the last line sits at the bottom of the view.
    EXPECT_EQ(toolkit::headless::ListTopRow(MainWindowId(), GID_LOG), 50 - visible);
    ClearLog();
    EXPECT_TRUE(logList.empty());
    // Clearing the log empties the view as well.
    EXPECT_TRUE(toolkit::AttachedRows(MainWindowId(), GID_LOG)->empty());
}

TEST_F(LogListTest, RowsShowTheServersControlBytesWrittenOut) {
    int argc = 0;
    ASSERT_TRUE(toolkit::InitToolkit(argc, nullptr));
    settings.LogLines = 50;
    ASSERT_EQ(OpenMainWindow(false), 2);
    // The escape, carriage return, newline and DEL bytes are written as \x1b, \r, \n and \x7f,
    // while the tab and the backslash are shown as they are.
    AppendLogRow("550 \x1b[2Jgone\r\nnext\x7f\tC:\\dir");
    const toolkit::RowList* rows = toolkit::AttachedRows(MainWindowId(), GID_LOG);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->back().cells.at(0).text, "550 \\x1b[2Jgone\\r\\nnext\\x7f\tC:\\dir");
    // The list itself keeps what was logged.
    EXPECT_EQ(logList.back(), "550 \x1b[2Jgone\r\nnext\x7f\tC:\\dir");
}

// `rows` is the whole log list after one LogLine call on an empty list.
struct LogCase {
    const char* name;
    bool logOn;
    std::string text;
    std::vector<std::string> rows;
};

// Makes GoogleTest print a case by its name.
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class LogLineTable : public ::testing::TestWithParam<LogCase> {
protected:
    // Installs the sink that routes LogLine into the list; TearDown removes it again.
    void SetUp() override { InstallLogSink(); }
    void TearDown() override {
        SetLogSink({});
        SetDefaultSettings(false);
        ClearLog();
    }
};

TEST_P(LogLineTable, AppendsWhatTheSettingAllows) {
    const LogCase& c = GetParam();
    settings.Log = c.logOn;
    settings.LogLines = 200;
    // Empties the list so that earlier cases leave no rows.
    ClearLog();

    LogLine(c.text);
    EXPECT_EQ(std::vector<std::string>(logList.begin(), logList.end()), c.rows);
}

// Only one trailing carriage return is removed, and a text empty after that adds no row. A
// 1500-character text is cut to 1023; a carriage return at index 1023 falls beyond the cut and is
// gone with it.
const LogCase kLogCases[] = {
    {"Plain", true, "230 Login ok", {"230 Login ok"}},
    {"TrailingCarriageReturn", true, "230 Login ok\r", {"230 Login ok"}},
    {"OnlyOneCarriageReturnRemoved", true, "x\r\r", {"x\r"}},
    {"Empty", true, "", {}},
    {"OnlyCarriageReturn", true, "\r", {}},
    {"LogOff", false, "230 Login ok", {}},
    {"LongTextCut", true, std::string(1500, 'y'), {std::string(1023, 'y')}},
    {"CarriageReturnBeyondTheCutStays", true, std::string(1023, 'y') + "\r", {std::string(1023, 'y')}},
};

// CaseName names each instance after its case.
INSTANTIATE_TEST_SUITE_P(LogLine, LogLineTable, ::testing::ValuesIn(kLogCases),
                         test::CaseName());

}  // namespace
}  // namespace vorlix
