// The optional text of a directory entry: texts on both sides of the inline
// limit, unset and empty, copied, moved and overwritten by one another.
// Under ASan a block freed twice, leaked or read after its release fails.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "listing/CompactText.h"

namespace vorlix {
namespace {

using namespace std::string_view_literals;

struct TextCase {
    std::string name;
    std::optional<std::string> text;  // unset: a CompactText left unset
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

CompactText Make(const TextCase& c) { return c.text ? CompactText(*c.text) : CompactText(); }

const std::vector<TextCase>& Cases() {
    static const std::vector<TextCase> cases = {
        {"Unset", std::nullopt},
        {"Empty", ""},
        {"OneByte", "x"},
        {"LongestInline", std::string(CompactText::kInlineMax, 'i')},
        {"ShortestOnHeap", std::string(CompactText::kInlineMax + 1, 'h')},
        {"Date", "Jan  5 12:34"},
        {"Long", std::string(1000, 'l') + "end"},
        {"InlineWithNul", std::string("a\0b", 3)},
        {"HeapWithNul", std::string("0123456789\0abcdefghij", 21)},
        // A length with bytes above the lowest: read back from more than one.
        {"LongerThan256", std::string(300, 'q')},
        {"LongerThan65536", std::string(70000, 'w')},
    };
    return cases;
}

// What a CompactText of case `c` must show.
void ExpectHolds(const CompactText& t, const TextCase& c, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(t.has_value(), c.text.has_value());
    EXPECT_EQ(static_cast<bool>(t), c.text.has_value());
    if (c.text) {
        EXPECT_EQ(t.view(), *c.text);
        EXPECT_EQ(*t, *c.text);
        EXPECT_EQ(t.value_or("<none>"), *c.text);
        EXPECT_TRUE(t == std::string_view(*c.text));
        EXPECT_FALSE(t == std::nullopt);
    } else {
        EXPECT_TRUE(t.view().empty());
        EXPECT_EQ(t.value_or("<none>"), "<none>");
        EXPECT_TRUE(t == std::nullopt);
        EXPECT_FALSE(t == ""sv);
    }
}

class CompactTextCase : public ::testing::TestWithParam<TextCase> {};

TEST_P(CompactTextCase, KeepsItsText) {
    const TextCase& c = GetParam();
    ExpectHolds(Make(c), c, "constructed");
    CompactText assigned;
    if (c.text) assigned = std::string_view(*c.text);
    ExpectHolds(assigned, c, "assigned");
}

TEST_P(CompactTextCase, CopyIsIndependentOfItsSource) {
    const TextCase& c = GetParam();
    auto source = std::make_unique<CompactText>(Make(c));
    const CompactText copy(*source);
    CompactText assigned("something before, long enough for the heap"sv);
    assigned = *source;
    EXPECT_TRUE(copy == *source);
    *source = "changed"sv;
    source.reset();  // a copy sharing the source's block would now read freed memory
    ExpectHolds(copy, c, "copy-constructed");
    ExpectHolds(assigned, c, "copy-assigned");
}

TEST_P(CompactTextCase, MoveLeavesTheSourceUnset) {
    const TextCase& c = GetParam();
    CompactText source = Make(c);
    CompactText moved(std::move(source));
    ExpectHolds(moved, c, "move-constructed");
    EXPECT_FALSE(source.has_value());  // NOLINT(bugprone-use-after-move): the state is promised
    CompactText target("an old text that lies on the heap"sv);
    target = std::move(moved);
    ExpectHolds(target, c, "move-assigned");
    EXPECT_FALSE(moved.has_value());  // NOLINT(bugprone-use-after-move)
    // A moved-from text is usable again.
    moved = "again"sv;
    EXPECT_EQ(moved, "again"sv);
}

TEST_P(CompactTextCase, SelfAssignmentKeepsTheText) {
    const TextCase& c = GetParam();
    CompactText t = Make(c);
    CompactText& alias = t;
    t = alias;
    ExpectHolds(t, c, "self-copy");
    t = std::move(alias);
    ExpectHolds(t, c, "self-move");
    // From its own storage: the old text must not be released before it is read.
    if (c.text) {
        t = t.view();
        ExpectHolds(t, c, "own view");
    }
}

TEST_P(CompactTextCase, ResetAndNulloptUnset) {
    const TextCase& c = GetParam();
    CompactText t = Make(c);
    t.reset();
    EXPECT_FALSE(t.has_value());
    t.reset();  // twice: nothing left to free
    t = Make(c);
    t = std::nullopt;
    EXPECT_TRUE(t == std::nullopt);
    t = Make(c);
    ExpectHolds(t, c, "set after reset");
}

// Every case overwritten by every other: inline over heap, heap over
// inline, and each over unset and empty.
TEST_P(CompactTextCase, OverwrittenByEveryOtherCase) {
    const TextCase& c = GetParam();
    for (const TextCase& other : Cases()) {
        CompactText t = Make(c);
        t = Make(other);
        ExpectHolds(t, other, "moved over " + c.name + ": " + other.name);
        CompactText u = Make(c);
        const CompactText from = Make(other);
        u = from;
        ExpectHolds(u, other, "copied over " + c.name + ": " + other.name);
        CompactText v = Make(c);
        if (other.text) v = std::string_view(*other.text);
        else v = std::nullopt;
        ExpectHolds(v, other, "text over " + c.name + ": " + other.name);
    }
}

TEST_P(CompactTextCase, EqualsOnlyTheSameText) {
    const TextCase& c = GetParam();
    const CompactText t = Make(c);
    for (const TextCase& other : Cases()) {
        const bool same = c.text == other.text;
        EXPECT_EQ(t == Make(other), same) << other.name;
        EXPECT_EQ(Make(other) == t, same) << other.name;
        EXPECT_EQ(t != Make(other), !same) << other.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CompactTextCase, ::testing::ValuesIn(Cases()), test::CaseName());

// The point of the type: a short text takes no block of its own. Its
// characters then lie within the object, also after a copy or a move.
TEST(CompactText, UpTo15BytesLieInTheObjectLongerOnesOnTheHeap) {
    const auto inObject = [](const CompactText& t) {
        const auto* begin = reinterpret_cast<const char*>(&t);
        const char* data = t.view().data();
        return data >= begin && data < begin + sizeof t;
    };
    for (size_t length = 1; length <= 40; ++length) {
        SCOPED_TRACE(length);
        const std::string text(length, 'n');
        const bool expectInline = length <= CompactText::kInlineMax;
        const CompactText t(text);
        EXPECT_EQ(inObject(t), expectInline);
        const CompactText copy(t);
        EXPECT_EQ(inObject(copy), expectInline);
        CompactText source(t);
        const CompactText moved(std::move(source));
        EXPECT_EQ(inObject(moved), expectInline);
        EXPECT_EQ(moved, std::string_view(text));
    }
}

TEST(CompactText, PartOfItsOwnTextCrossesTheInlineLimit) {
    const std::string longText = "a text longer than fifteen bytes";
    CompactText t(longText);
    t = t.view().substr(2, 10);  // heap to inline, read from the block being freed
    EXPECT_EQ(t, "text longe"sv);
    t = "0123456789abcdefXYZ"sv;
    t = t.view().substr(1);  // heap to heap
    EXPECT_EQ(t, "123456789abcdefXYZ"sv);
    t = "0123456789abcde"sv;
    t = t.view().substr(3);  // inline to inline, overlapping
    EXPECT_EQ(t, "3456789abcde"sv);
}

TEST(CompactText, DiffersInTheLastByteOnEitherSide) {
    const std::string inlineText(CompactText::kInlineMax, 'a');
    const std::string heapText(CompactText::kInlineMax + 1, 'a');
    EXPECT_FALSE(CompactText(inlineText) == inlineText.substr(1) + "b");
    EXPECT_FALSE(CompactText(heapText) == heapText.substr(1) + "b");
    EXPECT_FALSE(CompactText(inlineText) == CompactText(heapText));
    EXPECT_FALSE(CompactText(""sv) == CompactText());
}

TEST(CompactText, PrintsQuotedOrUnset) {
    std::ostringstream out;
    out << CompactText("ftp"sv) << ' ' << CompactText() << ' ' << CompactText(""sv);
    EXPECT_EQ(out.str(), "\"ftp\" (unset) \"\"");
}

}  // namespace
}  // namespace vorlix
