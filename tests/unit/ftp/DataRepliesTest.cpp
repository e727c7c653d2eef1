// Figures read out of the server's replies around data connections: the
// announced size of a download and the port of a passive reply. The
// replies come from the server, so garbage must give nothing, never a
// wrong number.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "CaseName.h"
#include "ftp/DataReplies.h"

namespace vorlix {
namespace {

using test::CaseName;

// One row of the AnnouncedSize table; an expected value of 0 is what every unreadable reply must
// give, so no row here can tell a real zero-byte announcement from garbage.
struct SizeCase {
    const char* name;
    std::string replyText;  // as GetReply keeps it, with the CR
    int64_t expected;
};

// GoogleTest prints a parameter through this overload, so a failing row shows its name instead of
// a dump of its fields.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class AnnouncedSizeTable : public ::testing::TestWithParam<SizeCase> {};

// AnnouncedSize drops a fixed nine characters from the end and reads the digits just before them:
// "(12345 bytes).\r" loses " bytes).\r" and leaves "(12345", giving 12345. Without the CR the cut
// takes "5 bytes)." and gives 1234, and a value one past INT64_MAX gives 0 rather than a wrapped
// number.
TEST_P(AnnouncedSizeTable, ReadsTheDigitsBeforeTheTrailer) {
    EXPECT_EQ(AnnouncedSize(GetParam().replyText), GetParam().expected);
}

// Rows run from well-formed replies to ones with no digits, too few characters, or digits that sit
// elsewhere than right before the cut.
const SizeCase kSizeCases[] = {
    {"Usual", "150 Opening BINARY mode data connection for f.bin (12345 bytes).\r", 12345},
    {"Above4GiB", "150 Opening data connection (5368709120 bytes).\r", 5368709120},
    {"LargestThatFits", "150 x (9223372036854775807 bytes).\r", INT64_MAX},
    {"TooLargeGivesNothing", "150 x (9223372036854775808 bytes).\r", 0},
    {"NoSize", "150 Opening BINARY mode data connection.\r", 0},
    {"ShorterThanTheTrailer", "150 x\r", 0},
    {"ExactlyTheTrailer", " bytes).\r", 0},
    {"DigitsOnlyRightBeforeTheTrailerCount", "150 7 files (x bytes).\r", 0},
    // A server that ends lines with LF alone: nine characters are still cut.
    {"WithoutTheCrOneDigitIsLost", "150 x (12345 bytes).", 1234},
    // Only the position counts, not the words.
    {"OtherWordsSameLength", "150 x (42 octets.\r", 42},
};

INSTANTIATE_TEST_SUITE_P(AnnouncedSize, AnnouncedSizeTable, ::testing::ValuesIn(kSizeCases), CaseName());

// One row shared by both port tables; std::nullopt means the reply must be rejected as a whole.
struct PortCase {
    const char* name;
    std::string replyText;
    std::optional<uint16_t> expected;
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class ExtendedPassiveTable : public ::testing::TestWithParam<PortCase> {};

// An extended passive reply is accepted only as "(" followed by three equal non-digit delimiters,
// a port of 1 to 65535, the same delimiter again and ")". A filled-in address field, mixed
// delimiters or a missing closing character all give nothing.
TEST_P(ExtendedPassiveTable, ReadsThePortBetweenTheDelimiters) {
    EXPECT_EQ(ExtendedPassivePort(GetParam().replyText), GetParam().expected);
}

const PortCase kExtendedCases[] = {
    {"Usual", "229 Entering Extended Passive Mode (|||6446|)\r", 6446},
    {"OtherDelimiter", "229 Entering Extended Passive Mode (!!!21!)\r", 21},
    {"HighestPort", "229 (|||65535|)\r", 65535},
    {"PortTooLarge", "229 (|||65536|)\r", std::nullopt},
    {"SixDigits", "229 (|||100000|)\r", std::nullopt},
    {"PortZero", "229 (|||0|)\r", std::nullopt},
    {"NoDigits", "229 (||||)\r", std::nullopt},
    {"MixedDelimiters", "229 (|!|6446|)\r", std::nullopt},
    {"AddressFilledIn", "229 (|1|127.0.0.1|6446|)\r", std::nullopt},
    {"DigitAsDelimiter", "229 (111211)\r", std::nullopt},
    {"NoClosingParenthesis", "229 (|||6446|\r", std::nullopt},
    {"WrongClosingDelimiter", "229 (|||6446!)\r", std::nullopt},
    {"NoParenthesis", "229 Entering Extended Passive Mode\r", std::nullopt},
    {"CutShort", "229 (|||", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(ExtendedPassivePort, ExtendedPassiveTable, ::testing::ValuesIn(kExtendedCases),
                         CaseName());

class PassiveTable : public ::testing::TestWithParam<PortCase> {};

// The port is the fifth number times 256 plus the sixth: 19,136 gives 19 * 256 + 136 = 5000. Every
// one of the six numbers must be at most three digits and at most 255, with no blank after a
// comma, and port 0 is refused; parentheses are optional.
TEST_P(PassiveTable, ReadsThePortFromTheLastTwoNumbers) {
    EXPECT_EQ(PassivePort(GetParam().replyText), GetParam().expected);
}

// The second row gives 4 * 256 + 1 = 1025.
const PortCase kPassiveCases[] = {
    {"Usual", "227 Entering Passive Mode (192,168,1,2,19,136)\r", 19 * 256 + 136},
    {"WithoutParentheses", "227 Entering Passive Mode 10,0,0,1,4,1\r", 1025},
    {"HighestPort", "227 =127,0,0,1,255,255\r", 65535},
    {"NumberAbove255", "227 (127,0,0,1,256,1)\r", std::nullopt},
    {"FourDigitNumber", "227 (127,0,0,1,0001,1)\r", std::nullopt},
    {"FiveNumbers", "227 (127,0,0,1,4)\r", std::nullopt},
    {"BlankAfterComma", "227 (127, 0, 0, 1, 4, 1)\r", std::nullopt},
    {"PortZero", "227 (127,0,0,1,0,0)\r", std::nullopt},
    {"NoNumbers", "227 Entering Passive Mode\r", std::nullopt},
    {"TrailingComma", "227 (127,0,0,1,4,\r", std::nullopt},
    {"OnlyTheCode", "227", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(PassivePort, PassiveTable, ::testing::ValuesIn(kPassiveCases), CaseName());

}  // namespace
}  // namespace vorlix
