// AmigaDOS patterns: one row per pattern and name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/AmigaPattern.h"

namespace vorlix {
namespace {

// ignoreCase defaults to false, so most rows give only three values.
struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
    bool ignoreCase = false;
};

// Value-parameterised fixture: each MatchCase below runs as a test of its own.
class PatternMatch : public ::testing::TestWithParam<MatchCase> {};

// Every row's pattern is expected to compile, so a failure to compile stops that row before
// Matches is called on an empty result.
TEST_P(PatternMatch, AsExpected) {
    const MatchCase& c = GetParam();
    const auto pattern = AmigaPattern::Compile(c.pattern, c.ignoreCase);
    ASSERT_TRUE(pattern) << c.pattern;
    EXPECT_EQ(pattern->Matches(c.name), c.matches) << c.pattern << " on " << c.name;
}

// '#' repeats the next item zero or more times, '?' is one character, '%' is the empty text, and
// "'" quotes the next character. '~' negates its item, so "~a" matches everything but exactly "a",
// including "aa". "#?.c|*.h" shows a '|' outside any group. The two long rows that fail offer very
// many ways to split the name, and the matcher must still reject them.
INSTANTIATE_TEST_SUITE_P(Table, PatternMatch, ::testing::Values(
    MatchCase{"#?", "", true},
    MatchCase{"#?", "anything", true},
    MatchCase{"?", "", false},
    MatchCase{"?", "x", true},
    MatchCase{"???", "ab", false},
    MatchCase{"#?.lha", "foo.lha", true},
    MatchCase{"#?.lha", "foo.lha.txt", false},
    MatchCase{"#?.lha", "FOO.LHA", false},
    MatchCase{"#?.lha", "FOO.LHA", true, true},
    MatchCase{"#?.LHA", "foo.lha", true, true},
    MatchCase{"a#b", "a", true},
    MatchCase{"a#b", "abbb", true},
    MatchCase{"a#b", "abc", false},
    MatchCase{"#(ab)", "ababab", true},
    MatchCase{"#(ab)", "aba", false},
    MatchCase{"(foo|bar).c", "bar.c", true},
    MatchCase{"(foo|bar).c", "baz.c", false},
    MatchCase{"(|x)y", "y", true},
    MatchCase{"~(#?.info)", "disk.info", false},
    MatchCase{"~(#?.info)", "readme", true},
    MatchCase{"~(#?.info)", "", true},
    MatchCase{"~a", "b", true},
    MatchCase{"~a", "a", false},
    MatchCase{"~a", "aa", true},
    MatchCase{"x~(#?y)", "xab", true},
    MatchCase{"x~(#?y)", "xay", false},
    MatchCase{"[abc]", "b", true},
    MatchCase{"[abc]", "d", false},
    MatchCase{"[a-z]#?", "mods", true},
    MatchCase{"[a-z]#?", "Mods", false},
    MatchCase{"[a-z]#?", "Mods", true, true},
    MatchCase{"[~a]", "a", false},
    MatchCase{"[~a]", "A", true},
    MatchCase{"[~a]", "A", false, true},
    MatchCase{"[~a]", "b", true},
    MatchCase{"[a-]", "-", true},
    MatchCase{"[']]", "]", true},
    MatchCase{"%", "", true},
    MatchCase{"%", "a", false},
    MatchCase{"a%b", "ab", true},
    MatchCase{"'#?", "#?", true},
    MatchCase{"'#?", "#x", true},
    MatchCase{"'#?", "ab", false},
    MatchCase{"''", "'", true},
    MatchCase{"mods/#?", "mods/techno", true},
    MatchCase{"mods/#?", "demo/techno", false},
    MatchCase{"#?#?#?#?#?#?#?#?#?#?#?#?#?#?#?#?b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    MatchCase{"#(#a)b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false},
    MatchCase{"#~a", "bcd", true},
    // "*" is any text, as "#?"; a star itself is written '* or [*].
    MatchCase{"*", "", true},
    MatchCase{"*", "anything", true},
    MatchCase{"a*", "a*", true},
    MatchCase{"a*", "ab", true},
    MatchCase{"a*", "ba", false},
    MatchCase{"*.lha", "foo.lha", true},
    MatchCase{"*.lha", "FOO.LHA", true, true},
    MatchCase{"*.lha", "foo.lha.txt", false},
    MatchCase{"*mod*", "a-mod-b", true},
    MatchCase{"*mod*", "mo-d", false},
    MatchCase{"*?", "", false},
    MatchCase{"*?", "x", true},
    MatchCase{"#*", "abc", true},
    MatchCase{"a'*", "a*", true},
    MatchCase{"a'*", "ab", false},
    MatchCase{"[*]", "*", true},
    MatchCase{"[*]", "x", false},
    MatchCase{"~(*.info)", "disk.info", false},
    MatchCase{"~(*.info)", "readme", true},
    MatchCase{"(*.c|*.h)", "main.h", true},
    MatchCase{"(*.c|*.h)", "main.o", false},
    MatchCase{"#?.c|*.h", "main.h", true},
    MatchCase{"*x~(*y)", "ab-x-z", true},
    MatchCase{"*x~(*y)", "ab-x-y", false}));

// Rejected patterns include unbalanced parentheses, an unclosed class, '#' or '~' with nothing to
// act on, a trailing quote, a repeated group with nothing in it, and a range cut by a quote. Empty
// groups, empty classes and empty alternatives all compile.
TEST(PatternCompile, ReportsPatternsThatDoNotCompile) {
    for (const char* bad : {"(", "(a|b", ")", "a)b", "[abc", "[", "#", "~", "a'", "(#)", "a|#", "[a-'"})
        EXPECT_FALSE(AmigaPattern::Compile(bad, false)) << bad;
    for (const char* good : {"", "|", "()", "[]", "[~]", "a|b"}) EXPECT_TRUE(AmigaPattern::Compile(good, false)) << good;
}

// The results are used without a check because the previous test shows these patterns compile. The
// empty pattern matches only the empty name, "[]" matches no character and "[~]" matches any
// single one.
TEST(PatternCompile, TopLevelAlternativesAndEmptyPattern) {
    EXPECT_TRUE(AmigaPattern::Compile("a|b", false)->Matches("b"));
    EXPECT_TRUE(AmigaPattern::Compile("", false)->Matches(""));
    EXPECT_FALSE(AmigaPattern::Compile("", false)->Matches("x"));
    EXPECT_FALSE(AmigaPattern::Compile("[]", false)->Matches("x"));
    EXPECT_TRUE(AmigaPattern::Compile("[~]", false)->Matches("x"));
}

// Names of 63 characters fit one word of positions; longer ones take more.
TEST(PatternMatchLength, NamesAroundTheWordSizeMatchAlike) {
    // Both patterns are known to compile, so they are dereferenced directly.
    const std::optional<AmigaPattern> tail = AmigaPattern::Compile("#?x~(#?y)", false);
    const std::optional<AmigaPattern> repeat = AmigaPattern::Compile("#(ab)", false);
    // The lengths straddle 64 and 128, the edges of one and two words.
    for (const size_t length : {62u, 63u, 64u, 65u, 127u, 128u, 200u}) {
        // The name is exactly `length` characters: length-1 'a's and a final 'x'. Nothing after
        // the 'x' (or a 'z') fails "#?y", so the negation holds, while a trailing 'y' makes it
        // fail.
        const std::string name = std::string(length - 1, 'a') + "x";
        EXPECT_TRUE(tail->Matches(name)) << length;
        EXPECT_TRUE(tail->Matches(name + "z")) << length;
        EXPECT_FALSE(tail->Matches(name + "y")) << length;
        // Pairs reach the first even size at or above length, for example 64 for length 63. One
        // more 'a' leaves half a pair, which "#(ab)" rejects.
        std::string pairs;
        while (pairs.size() < length) pairs += "ab";
        EXPECT_TRUE(repeat->Matches(pairs)) << length;
        EXPECT_FALSE(repeat->Matches(pairs + "a")) << length;
    }
}

}  // namespace
}  // namespace vorlix
