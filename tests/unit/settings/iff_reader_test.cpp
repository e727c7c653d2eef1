// The IFF reader: FORM header, chunks in order, padding, the size limit and
// streams that end early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iff_test_builder.h"
#include "settings/IffReader.h"

namespace vorlix::test {
namespace {

// "ID:size" for a whole chunk, "ID:size!" for one that was not read.
std::vector<std::string> ReadAll(const Bytes& file, size_t limit, std::vector<Bytes>* bodies = nullptr) {
    MemoryStream stream(file);
    EXPECT_NE(stream.get(), nullptr);
    // The limit is the largest body the reader loads. A larger chunk comes back with whole false
    // and an empty body, and reading goes on after it.
    IffReader reader(stream.get(), limit);
    std::vector<std::string> chunks;
    if (!reader.ReadFormHeader()) return {"not a FORM"};
    while (const auto chunk = reader.NextChunk()) {
        std::string id;
        // IDs are packed big-endian, first character in the top byte. Shifts of 24, 16, 8 and 0
        // give the four characters back in order, for example "PRHD".
        for (int shift = 24; shift >= 0; shift -= 8) id.push_back(static_cast<char>(chunk->id >> shift));
        chunks.push_back(id + ":" + std::to_string(chunk->size) + (chunk->whole ? "" : "!"));
        // A whole chunk's body is exactly its declared size. A chunk that was not read keeps its
        // declared size but carries no bytes.
        if (chunk->whole) {
            EXPECT_EQ(chunk->body.size(), chunk->size);
        } else {
            EXPECT_TRUE(chunk->body.empty());
        }
        // Skipped chunks are collected too, as empty bodies, so indexes into bodies match the
        // order of the chunk list.
        if (bodies != nullptr) bodies->push_back(chunk->body);
    }
    return chunks;
}

TEST(IffReader, DeliversFormTypeAndChunksInFileOrder) {
    const Bytes file = Form("PREF", {Chunk("PRHD", {0, 0, 0, 0, 0, 0}), Chunk("ODD1", {1, 2, 3}),
                                     Chunk("NONE", {}), Chunk("FWSO", {9, 8})});
    MemoryStream stream(file);
    IffReader reader(stream.get(), 100);
    // ReadFormHeader gives the FORM's type. ReadAll treats a false result as "not a FORM".
    EXPECT_EQ(reader.ReadFormHeader(), MakeIffId('P', 'R', 'E', 'F'));

    std::vector<Bytes> bodies;
    // ReadAll opens its own stream over the same bytes, so it reads the file again from the start.
    EXPECT_EQ(ReadAll(file, 100, &bodies), (std::vector<std::string>{"PRHD:6", "ODD1:3", "NONE:0", "FWSO:2"}));
    ASSERT_EQ(bodies.size(), 4U);
    // Chunk() pads ODD1's three bytes to four. FWSO being found right after it shows the reader
    // steps over the pad.
    EXPECT_EQ(bodies[1], (Bytes{1, 2, 3}));  // the pad byte is not part of the body
    EXPECT_EQ(bodies[3], (Bytes{9, 8}));
}

TEST(IffReader, ChunkBoundariesAndEarlyEnds) {
    const Bytes big(50, 7);
    Bytes claimsTooMuch = Form("PREF", {Chunk("AAAA", {1, 2})});
    // A second header, BBBB, claims 100 bytes (size bytes 0,0,0,100) but only two body bytes
    // follow. Byte 7 is the low byte of the big-endian FORM size, and adding 10 makes the FORM
    // cover exactly these 8 + 2 bytes.
    claimsTooMuch.insert(claimsTooMuch.end(), {'B', 'B', 'B', 'B', 0, 0, 0, 100, 1, 2});
    claimsTooMuch[7] += 10;  // FORM size covers the second header and two bytes

    Bytes oddAtEnd = Form("PREF", {Chunk("AAAA", {1, 2, 3})});
    // Chunk() made 8 + 3 + 1 bytes. Dropping the pad and lowering the FORM size from 16 to 15
    // makes the body the FORM's last byte.
    oddAtEnd.pop_back();  // no pad byte,
    oddAtEnd[7] -= 1;     // and the FORM ends right after the body

    const Bytes twoChunks = Form("PREF", {Chunk("AAAA", {1, 2, 3, 4}), Chunk("BBBB", {5, 6})});
    // BBBB's body has two bytes and no pad, so cutting the last byte leaves that body one byte
    // short.
    const Bytes cutInBody(twoChunks.begin(), twoChunks.end() - 1);
    // The FORM header and type are 12 bytes and AAAA takes 8 + 4, so the stream stops 5 bytes into
    // BBBB's 8-byte header.
    const Bytes cutInHeader(twoChunks.begin(), twoChunks.begin() + 12 + 8 + 4 + 5);

    Bytes trailing = Form("PREF", {Chunk("AAAA", {1, 2})});
    const Bytes extra = Chunk("BBBB", {3, 4});
    // The extra chunk lies after the end given by the FORM's size field, which stays unchanged.
    trailing.insert(trailing.end(), extra.begin(), extra.end());

    struct Case {
        const char* title;
        Bytes file;
        size_t limit;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a chunk over the limit is skipped, the next one read", Form("PREF", {Chunk("BIG1", big), Chunk("NEXT", {1})}),
         40, {"BIG1:50!", "NEXT:1"}},
        {"a chunk exactly at the limit is read", Form("PREF", {Chunk("BIG1", big)}), 50, {"BIG1:50"}},
        {"a chunk larger than what is left of the FORM ends it", claimsTooMuch, 1000, {"AAAA:2", "BBBB:100!"}},
        {"an odd chunk that ends the FORM needs no pad byte", oddAtEnd, 100, {"AAAA:3"}},
        {"a stream that ends inside a body", cutInBody, 100, {"AAAA:4", "BBBB:2!"}},
        {"a stream that ends inside a header", cutInHeader, 100, {"AAAA:4"}},
        {"bytes after the FORM are not read", trailing, 100, {"AAAA:2"}},
        {"not a FORM", TextBytes(std::string("LIST\0\0\0\4PREF", 12)), 100, {"not a FORM"}},
        {"a FORM too small for its type", TextBytes(std::string("FORM\0\0\0\3PREF", 12)), 100, {"not a FORM"}},
        {"shorter than a FORM header", TextBytes("FORM"), 100, {"not a FORM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ReadAll(c.file, c.limit), c.expected);
    }
}

TEST(IffReader, BigEndianReadsStayInsideTheBuffer) {
    const Bytes bytes = {0x12, 0x34, 0x56, 0x78, 0x9A};
    EXPECT_EQ(ReadBigEndian32(bytes, 0), 0x12345678U);
    EXPECT_EQ(ReadBigEndian32(bytes, 1), 0x3456789AU);
    // A 32-bit read at offset 2 needs bytes 2 to 5, but there are only five bytes (0 to 4), so no
    // value. A far offset also gives none rather than reading outside.
    EXPECT_EQ(ReadBigEndian32(bytes, 2), std::nullopt);
    EXPECT_EQ(ReadBigEndian32(bytes, 99), std::nullopt);
    // Offset 3 uses bytes 3 and 4, the last two. Offset 4 would need a sixth byte.
    EXPECT_EQ(ReadBigEndian16(bytes, 3), 0x789A);
    EXPECT_EQ(ReadBigEndian16(bytes, 4), std::nullopt);
    EXPECT_EQ(ReadBigEndian16(Bytes{}, 0), std::nullopt);
}

}  // namespace
}  // namespace vorlix::test
