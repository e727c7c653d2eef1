// Character limits and button numbering.
#include <gtest/gtest.h>

#include "ui/toolkit/Requests.h"
#include "ui/toolkit/TextLimit.h"

namespace vorlix::toolkit {
namespace {

// Each case pairs text and a limit with the expected cut. A limit of zero gives empty text, and a
// negative limit leaves the text whole. The multi-byte cases keep only whole characters, so the
// limit counts characters, not bytes.
TEST(CutToChars, CountsCharactersNotBytes) {
    struct Case {
        std::string text;
        int max;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},
        {"abc", 0, ""},
        {"abc", -1, "abc"},
        {"", 5, ""},
        {"\xC3\xA4\xC3\xB6\xC3\xBC", 2, "\xC3\xA4\xC3\xB6"},  // never cut inside a character
        {"a\xE2\x82\xAC" "b", 2, "a\xE2\x82\xAC"},
    };
    // The text and the limit go into the failure message, so a failing case names itself.
    for (const Case& c : cases) EXPECT_EQ(CutToChars(c.text, c.max), c.expected) << c.text << " " << c.max;
}

TEST(Buttons, FirstIsOneLastIsZero) {
    EXPECT_EQ(SplitButtons("Yes|No|Cancel"), (std::vector<std::string>{"Yes", "No", "Cancel"}));
    EXPECT_EQ(SplitButtons("OK"), std::vector<std::string>{"OK"});
    EXPECT_EQ(SplitButtons(""), std::vector<std::string>{""});
    // The number is the position plus one, except for the last button, which is 0: with three
    // buttons the positions 0, 1, 2 give 1, 2, 0.
    EXPECT_EQ(ButtonNumber(0, 3), 1);
    EXPECT_EQ(ButtonNumber(1, 3), 2);
    EXPECT_EQ(ButtonNumber(2, 3), 0);
    EXPECT_EQ(ButtonNumber(0, 1), 0);  // a single button is the last one
}

}  // namespace
}  // namespace vorlix::toolkit
