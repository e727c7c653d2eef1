// The server's wording taken from a reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "ftp/ControlConnection.h"
#include "ftp/ReplyTextAfter.h"

namespace vorlix {
namespace {

using test::CaseName;

// Checks that ReplyTextAfter returns the reply text after the first occurrence of the given
// character, cut at a line feed. It returns the fallback text when the character is missing or the
// reply is empty. Each row of kAfterCases runs as one named test.
struct AfterCase {
    const char* name;
    std::string replyText;
    char c;
    std::string expected;
};

// gtest prints a failing parameter with this, showing only the case name.
void PrintTo(const AfterCase& c, std::ostream* os) { *os << c.name; }

class ReplyTextAfterTable : public ::testing::TestWithParam<AfterCase> {
protected:
    ControlConnection connection;
};

TEST_P(ReplyTextAfterTable, TakesTheTextAfterTheCharacter) {
    const AfterCase& c = GetParam();
    connection.replyText = c.replyText;
    EXPECT_EQ(ReplyTextAfter(connection, c.c, "Connect failed."), c.expected);
}

// A carriage return stays in the result, but a line feed ends it. A character at the very end
// gives an empty string, not the fallback.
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
