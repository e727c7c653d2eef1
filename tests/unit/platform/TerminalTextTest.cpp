// Control bytes of server text written out for a terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/TerminalText.h"

namespace vorlix {
namespace {

// Each byte below space except tab, and DEL, is written as \xNN, CR and LF as \r and \n, and a
// backslash is doubled, so text that already holds a written-out escape cannot pass for a real
// control byte.
TEST(EscapeControlBytes, WritesOutEveryControlByteButTab) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        {"a\\b", "a\\\\b"},
        {"line\r\n", "line\\r\\n"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},   // a window title change
        {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},           // clear screen
        {"tab\tstays", "tab\tstays"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        {"back\bspace", "back\\x08space"},
        {" ~", " ~"},                                  // the printable edges stay
        {"gr\xc3\xbc\xc3\x9f", "gr\xc3\xbc\xc3\x9f"},  // UTF-8 stays
        {"\\x1b", "\\\\x1b"},                          // a written-out escape stays apart from a real one
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeControlBytes(c.in), c.out) << c.out;
}

// ShowControlBytes leaves backslashes as they are. With keepLineFeeds an LF stays a real line
// break while the CR before it is still written out.
TEST(ShowControlBytes, WritesOutControlBytesButKeepsBackslashesAndChosenLines) {
    struct Case {
        std::string in;
        bool keepLineFeeds;
        std::string out;
    };
    const Case cases[] = {
        {"C:\\dir", true, "C:\\dir"},
        {"550 no\r\nsecond line", true, "550 no\\r\nsecond line"},
        {"550 no\r\nsecond line", false, "550 no\\r\\nsecond line"},
        {"name\x1b[2J\x7f\tx", true, "name\\x1b[2J\\x7f\tx"},
        {std::string("a\0b", 3), false, "a\\x00b"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShowControlBytes(c.in, c.keepLineFeeds), c.out) << c.out;
}

// Runs over all 256 byte values. The check lets bytes from 128 up through unchanged and forbids
// only raw control bytes other than tab.
TEST(EscapeControlBytes, LeavesNoByteBelowSpaceButTabNorDel) {
    std::string all;
    // Every byte value in order, 0 included, which std::string holds as an ordinary character.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (const char c : EscapeControlBytes(all)) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE((byte >= 32 && byte != 127) || c == '\t') << int{byte};
    }
}

}  // namespace
}  // namespace vorlix
