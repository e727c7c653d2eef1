// Splitting index lines into their fields, well-formed and not.
#include <gtest/gtest.h>

#include <string>

#include "aminet/AdtLine.h"

namespace vorlix {
namespace {

struct LineCase {
    const char* what;
    std::string line;
    // Given as stamp, directory, name, size, readmeCut, readmeSize, description, the order the
    // checks below compare; the line's seventh field, the "x", has no member here.
    AdtLine expected;
};

// The rows show a parse that does not resync at '@' after a bad number: in "1@d@n@12ab@3@4@x@desc"
// size stops at 12 and the shifted fields leave "4" as the description, and "x1@dir@n" puts "1" in
// the directory. Numbers that are too large end at their type's largest value.
TEST(AdtLine, SplitsTheEightFieldsAndLeavesWhatALineLacksEmpty) {
    const LineCase cases[] = {
        {"complete", "1700000123@util/arc@lha.lha@123456@4@2048@x@The archiver",
         {1700000123, "util/arc", "lha.lha", 123456, 4, 2048, "The archiver"}},
        {"empty description", "1700000123@util/arc@lha.lha@1@4@2@x@", {1700000123, "util/arc", "lha.lha", 1, 4, 2, ""}},
        {"description without the unused field's text", "5@d@n@1@2@3@@desc", {5, "d", "n", 1, 2, 3, "desc"}},
        {"ends after the archive directory", "1700000123@mods/misc", {1700000123, "mods/misc", "", 0, 0, 0, ""}},
        {"ends inside the numbers", "9@d@n@77@4", {9, "d", "n", 77, 4, 0, ""}},
        {"empty line", "", {}},
        {"a ninth field is dropped", "1@d@n@2@3@4@x@desc@more", {1, "d", "n", 2, 3, 4, "desc"}},
        {"a stamp without digits passes one character", "x1@dir@n", {0, "1", "dir", 0, 0, 0, ""}},
        {"a number stops at its first non-digit", "1@d@n@12ab@3@4@x@desc", {1, "d", "n", 12, 0, 0, "4"}},
        {"numbers too large stop at the largest", "99999999999@d@n@99999999999999999999999@99999999999@1@x@y",
         {0xFFFFFFFFu, "d", "n", INT64_MAX, INT32_MAX, 1, "y"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AdtLine got = ParseAdtLine(c.line);
        EXPECT_EQ(got.stamp, c.expected.stamp);
        EXPECT_EQ(got.directory, c.expected.directory);
        EXPECT_EQ(got.name, c.expected.name);
        EXPECT_EQ(got.size, c.expected.size);
        EXPECT_EQ(got.readmeCut, c.expected.readmeCut);
        EXPECT_EQ(got.readmeSize, c.expected.readmeSize);
        EXPECT_EQ(got.description, c.expected.description);
    }
}

// The 300-character name keeps only kAdtFieldMax characters, yet size still reads 5, so the rest
// of the name up to its '@' is skipped.
TEST(AdtLine, LongTextsAreCutAndTheNextFieldStillFound) {
    const std::string longName(300, 'n');
    const std::string longDescription(400, 'd');
    const AdtLine got = ParseAdtLine("1@dir@" + longName + "@5@4@3@x@" + longDescription);
    EXPECT_EQ(got.name, std::string(kAdtFieldMax, 'n'));
    EXPECT_EQ(got.size, 5);
    EXPECT_EQ(got.description, std::string(kAdtFieldMax, 'd'));
}

}  // namespace
}  // namespace vorlix
