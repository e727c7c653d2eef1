// What reaches the log, and the server's wording taken from a reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "ftp/FtpConnection.h"
#include "ftp/LogLine.h"
#include "ftp/ReplyTextAfter.h"
#include "settings/Settings.h"
#include "ui/LogList.h"

namespace vorlix {
namespace {

using test::CaseName;

// Each row names the logging switch, the one text handed to LogLine and the exact rows the log
// list must hold afterwards, in order; an empty row list means nothing was appended.
struct LogCase {
    const char* name;
    bool logOn;
    std::string text;
    std::vector<std::string> rows;
};

// Makes gtest print only the case name when a parameter is shown in a failure, not the texts, one
// of which is 1500 characters long.
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class LogLineTable : public ::testing::TestWithParam<LogCase> {};

TEST_P(LogLineTable, AppendsWhatTheSettingAllows) {
    const LogCase& c = GetParam();
    // The settings and the log list are shared globals, so each case sets both and clears the log
    // first; a bound of 200 rows is far above the one row a case can add.
    settings.Log = c.logOn;
    settings.LogLines = 200;
    ClearLog();

    LogLine(c.text);
    EXPECT_EQ(std::vector<std::string>(logList.begin(), logList.end()), c.rows);
    // Cleared again so the next test, whatever it is, starts from an empty log.
    ClearLog();
}

// Only one trailing CR is stripped ("x\r\r" keeps "x\r"), and a text that becomes empty adds no
// row. Long texts keep 1023 characters: 1500 'y' give 1023, and 1023 'y' plus a CR give the same
// 1023 'y'.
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

INSTANTIATE_TEST_SUITE_P(LogLine, LogLineTable, ::testing::ValuesIn(kLogCases),
                         CaseName());

struct AfterCase {
    const char* name;
    std::string replyText;
    char c;
    std::string expected;
};

void PrintTo(const AfterCase& c, std::ostream* os) { *os << c.name; }

class ReplyTextAfterTable : public ::testing::TestWithParam<AfterCase> {};

TEST_P(ReplyTextAfterTable, TakesTheTextAfterTheCharacter) {
    const AfterCase& c = GetParam();
    // ReplyTextAfter reads the shared connection's reply text rather than taking it as an
    // argument, so the test sets it here and clears it afterwards.
    ftpConnection.replyText = c.replyText;
    EXPECT_EQ(ReplyTextAfter(c.c, "Connect failed."), c.expected);
    ftpConnection.replyText.clear();
}

// The result starts just after the first occurrence of the character and ends before any LF, and
// it keeps a CR ("Login incorrect.\r"). The fallback comes only when the character is absent. A
// character that is the reply's last byte gives "", not the fallback.
const AfterCase kAfterCases[] = {
    {"AfterFirstBlank", "530 Login incorrect.\r", ' ', "Login incorrect.\r"},
    {"NoBlankGivesFallback", "530\r", ' ', "Connect failed."},
    {"EmptyReplyGivesFallback", "", ' ', "Connect failed."},
    {"CutAtLineFeed", "421-first\nsecond", '-', "first"},
    {"CharacterAtTheEnd", "230 ", ' ', ""},
};

INSTANTIATE_TEST_SUITE_P(ReplyTextAfter, ReplyTextAfterTable, ::testing::ValuesIn(kAfterCases),
                         CaseName());

}  // namespace
}  // namespace vorlix
