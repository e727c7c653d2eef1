/*
 * Checks ReadMoFile on MO files made by BuildMoFile: messages in either byte order, keys with a
 * context and plurals kept with their embedded bytes, and an empty catalog read as an empty list.
 * Damaged files are made by overwriting a single header word with WithWord, and each must be
 * refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "MoFileBuilder.h"
#include "platform/MoFile.h"

namespace vorlix {
namespace {

using test::BuildMoFile;

// Overwrites the 32-bit little-endian word at `at`.
std::string WithWord(std::string file, size_t at, uint32_t value) {
    // Writes the low byte first. The caller must leave at+4 within the file.
    for (size_t i = 0; i < 4; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return file;
}

TEST(MoFile, ReadsMessagesInEitherByteOrder) {
    const std::vector<test::MoMessageText> messages = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {std::string("149\004Connect...\tC"), "Verbinden...\tC"},
        {std::string("file\0files", 10), std::string("Datei\0Dateien", 13)},
    };
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        std::string file = BuildMoFile(messages, bigEndian);
        auto read = ReadMoFile(file);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->size(), 3u);
        // The header entry, whose original is empty, is returned as entry 0 like any other
        // message.
        EXPECT_EQ((*read)[0].original, "");
        EXPECT_EQ((*read)[1].original, "149\004Connect...\tC");
        EXPECT_EQ((*read)[1].translation, "Verbinden...\tC");
        // The '\0' between the plural forms is kept in the translation.
        EXPECT_EQ((*read)[2].translation, std::string_view("Datei\0Dateien", 13));
    }
    // An MO file with no messages is a valid, empty result, not a failure.
    auto empty = ReadMoFile(BuildMoFile({}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(MoFile, RefusesWhatIsNoMoFileOrPointsOutside) {
    const std::string good = BuildMoFile({{"a", "b"}, {"c", "d"}});
    // Header words at 0..24; (length, offset) pairs of the originals at 28
    // and 36, of the translations at 44 and 52.
    struct Case {
        const char* what;
        std::string file;
    };
    // Each case breaks one thing. A count of 0x10000000 entries needs far more bytes than the file
    // holds, and the last offset set to the file size puts the one-character "d" and its
    // terminator past the end.
    const Case cases[] = {
        {"empty", ""},
        {"short header", good.substr(0, 27)},
        {"text", "msgid \"a\"\nmsgstr \"b\"\n and some more text"},
        {"bad magic", WithWord(good, 0, 0x12345678)},
        {"major revision 2", WithWord(good, 4, 0x00020000)},
        {"count beyond the file", WithWord(good, 8, 0x10000000)},
        {"count overflowing 32 bits", WithWord(good, 8, 0xffffffff)},
        {"original table outside", WithWord(good, 12, static_cast<uint32_t>(good.size()))},
        {"translation table outside", WithWord(good, 16, 0xfffffff8)},
        {"string length outside", WithWord(good, 28, 0xffffffff)},
        {"string offset outside", WithWord(good, 48, 0xffffffff)},
        {"string ends one past the file", WithWord(good, 56, static_cast<uint32_t>(good.size()))},
        {"truncated strings", good.substr(0, good.size() - 3)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadMoFile(c.file)) << c.what;
    }
    // Minor revisions and major revision 1 read as 0 does.
    EXPECT_TRUE(ReadMoFile(WithWord(good, 4, 0x00010001)));
}

}  // namespace
}  // namespace vorlix
