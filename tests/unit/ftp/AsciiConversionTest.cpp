// Line ends of ASCII transfers: the buffered converters give what the
// byte-by-byte rule gives, wherever the data is split into buffers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ByteByByteText.h"
#include "CaseName.h"
#include "ftp/AsciiConversion.h"

namespace vorlix {
namespace {

using test::ByteByByteToLocal;
using test::ByteByByteToNetwork;
using test::CaseName;

// Feeds `in` to a fresh converter in pieces ending at `cuts` (ascending
// offsets), then finishes it.
std::string ToLocal(const std::string& in, const std::vector<size_t>& cuts) {
    // One converter for all pieces, so a CR at the end of one piece is carried into the next.
    NetworkToLocalText text;
    std::string out;
    // One byte over the input size: a CR held back from one piece comes out with the next. For
    // "x\ry" cut at 2, the piece "y" gives "\ry", which is 2 bytes. The buffer is reused for every
    // piece.
    std::vector<char> buffer(in.size() + 1);
    size_t from = 0;
    // Converts in[from, to). Equal cuts give empty pieces, which must add nothing.
    auto feed = [&](size_t to) {
        out.append(buffer.data(), text.Convert(in.data() + from, to - from, buffer.data()));
        from = to;
    };
    for (const size_t cut : cuts) feed(cut);
    feed(in.size());
    // Finish gives out a CR still held at the very end, as in "C\r".
    out.append(buffer.data(), text.Finish(buffer.data()));
    return out;
}

std::string ToNetwork(const std::string& in) {
    // Twice the size covers the worst case, where every byte is LF and becomes CR LF ("\n\n" gives
    // 4 bytes).
    std::vector<char> buffer(2 * in.size());
    return std::string(buffer.data(), LocalToNetworkText(in.data(), in.size(), buffer.data()));
}

struct ReceiveCase {
    const char* name;
    std::string network;
    std::vector<size_t> cuts;
    std::string local;
};

// Lets gtest print a row by its name instead of its bytes.
void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.name; }

class ReceiveTable : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(ReceiveTable, ConvertsLineEnds) {
    const ReceiveCase& c = GetParam();
    EXPECT_EQ(ToLocal(c.network, c.cuts), c.local);
    // Also checks the reference rule against the hand-written row.
    EXPECT_EQ(ByteByByteToLocal(c.network), c.local) << "the reference disagrees with the row";
}

// Only CR LF becomes LF, and any other CR stays. In "B\r\r\n" the first CR is kept and the pair
// after it becomes LF, giving "B\r\n".
const ReceiveCase kReceiveCases[] = {
    {"LoneCrBeforeCrLfAndAtTheEnd", "A\r\nB\r\r\nC\r", {}, "A\nB\r\nC\r"},
    {"SameSplitAfterEveryByte", "A\r\nB\r\r\nC\r", {1, 2, 3, 4, 5, 6, 7, 8}, "A\nB\r\nC\r"},
    {"CrEndsOneBufferLfStartsTheNext", "x\r\ny", {2}, "x\ny"},
    {"CrEndsOneBufferOtherByteStartsTheNext", "x\ry", {2}, "x\ry"},
    {"CrEndsOneBufferCrStartsTheNext", "x\r\r\n", {2}, "x\r\n"},
    {"CrAloneInItsBuffer", "\r\n", {1}, "\n"},
    {"EmptyBuffersInBetween", "a\r\nb", {2, 2, 2}, "a\nb"},
    {"OnlyCrs", "\r\r\r", {}, "\r\r\r"},
    {"LfWithoutCrStays", "a\nb\n", {}, "a\nb\n"},
    {"LfCrIsNotALineEnd", "\n\r", {}, "\n\r"},
    {"NulAndHighBytesPass", std::string("\0\xff\r\n\x80", 5), {}, std::string("\0\xff\n\x80", 4)},
    {"Empty", "", {}, ""},
};

INSTANTIATE_TEST_SUITE_P(NetworkToLocalText, ReceiveTable, ::testing::ValuesIn(kReceiveCases), CaseName());

TEST(LocalToNetworkText, EveryLfBecomesCrLf) {
    EXPECT_EQ(ToNetwork("x\n"), "x\r\n");
    EXPECT_EQ(ToNetwork("\n\n"), "\r\n\r\n");
    EXPECT_EQ(ToNetwork("a\r\nb"), "a\r\r\nb");  // a CR already there is sent as it is
    EXPECT_EQ(ToNetwork("no line end"), "no line end");
    EXPECT_EQ(ToNetwork(""), "");
}

// Random text rich in CR and LF, cut into random buffers.
TEST(AsciiConversion, AgreesWithTheByteByByteRuleOnRandomBuffers) {
    // A fixed seed, so a failing round can be run again the same way.
    std::mt19937 random(20240611);
    const char alphabet[] = {'\r', '\n', 'a', '\0', '\xff'};
    for (int round = 0; round < 2000; ++round) {
        // Lengths 0 to 63, drawn only from the CR, LF, letter, NUL and 0xff bytes.
        std::string in(random() % 64, ' ');
        for (char& c : in) c = alphabet[random() % sizeof alphabet];
        std::vector<size_t> cuts;
        // Cuts rise by 0 to 7 each time; steps of 0 give empty pieces. The loop stops before the
        // input ends, and empty input gets no cuts.
        for (size_t at = 0; !in.empty();) {
            at += random() % 8;
            if (at >= in.size()) break;
            cuts.push_back(at);
        }
        ASSERT_EQ(ToLocal(in, cuts), ByteByByteToLocal(in)) << "round " << round;
        ASSERT_EQ(ToNetwork(in), ByteByByteToNetwork(in)) << "round " << round;
    }
}

}  // namespace
}  // namespace vorlix
