// The quick form of literal patterns with "#?" or "*": which patterns take it, and
// that it answers as the general matcher does.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/AmigaPattern.h"
#include "platform/SimplePattern.h"

namespace vorlix {
namespace {

// One row: a pattern, a name, and whether the pattern must match that name.
struct SimpleCase {
    const char* pattern;
    const char* name;
    bool matches;
};

// The table is parameterised, so each row reports as its own test.
class SimplePatternMatch : public ::testing::TestWithParam<SimpleCase> {};

// Case ignored, as tagging by pattern does.
TEST_P(SimplePatternMatch, AsExpected) {
    const SimpleCase& c = GetParam();
    // Every table pattern must be in quick form; the ASSERT stops the row before Matches could be
    // called on nullopt.
    const std::optional<SimplePattern> simple = SimplePattern::Parse(c.pattern, true);
    ASSERT_TRUE(simple) << c.pattern;
    EXPECT_EQ(simple->Matches(c.name), c.matches) << c.pattern << " on " << c.name;
}

// In these rows "#?" and "*" both match any text, the empty text included. "%" matches nothing, so
// "a%b" matches "ab". A quote makes the next character literal, so "'#'?" matches only "#?". "]"
// and "-" are literal outside a class. The last row expects no match even with case ignored.
INSTANTIATE_TEST_SUITE_P(Table, SimplePatternMatch, ::testing::Values(
    SimpleCase{"#?.lha", "Mod.LHA", true},
    SimpleCase{"#?.LHA", "mod.lha", true},
    SimpleCase{"#?.lha", ".lha", true},
    SimpleCase{"#?.lha", "lha", false},
    SimpleCase{"#?.lha", "mod.lha.txt", false},
    SimpleCase{"README", "readme", true},
    SimpleCase{"readme", "readme.txt", false},
    SimpleCase{"", "", true},
    SimpleCase{"", "x", false},
    SimpleCase{"#?", "", true},
    SimpleCase{"mods#?", "MODS/techno", true},
    SimpleCase{"mods#?", "demo", false},
    SimpleCase{"#?mod#?", "a-MOD-b", true},
    SimpleCase{"#?mod#?", "mo-d", false},
    SimpleCase{"a#?a", "a", false},
    SimpleCase{"a#?a", "aa", true},
    SimpleCase{"#?ab#?ab", "abab", true},
    SimpleCase{"#?ab#?ab", "aba", false},
    SimpleCase{"x#?y#?z", "xzyz", true},
    SimpleCase{"x#?y#?z", "xzzy", false},
    SimpleCase{"a%b", "ab", true},
    SimpleCase{"'#'?", "#?", true},
    SimpleCase{"'#'?", "#x", false},
    SimpleCase{"'(x')#?", "(X)1", true},
    SimpleCase{"a]-*b", "A]-*B", true},
    SimpleCase{"a]-*b", "a]-xyzb", true},
    SimpleCase{"*.lha", "Mod.LHA", true},
    SimpleCase{"*.lha", "mod.lha.txt", false},
    SimpleCase{"*mod*", "a-MOD-b", true},
    SimpleCase{"*", "", true},
    SimpleCase{"a'*", "a*", true},
    SimpleCase{"a'*", "ab", false},
    SimpleCase{"#?@", "\xc3\xa4@", true},
    SimpleCase{"\xc3\xa4#?", "\xc3\x84", false}));

// Each pattern here holds some other wildcard, a group, a class, an alternation, or a trailing
// quote or hash, so Parse must refuse it.
TEST(SimplePatternForm, OnlyLiteralsAndAnyText) {
    for (const char* other : {"?", "#a", "a#", "~a", "(a)", "a|b", "[ab]", "a'", "##?", "#(?)"})
        EXPECT_FALSE(SimplePattern::Parse(other, true)) << other;
}

// A group is never the quick form, so "(p)" runs the general matcher on the
// same pattern.
TEST(SimplePatternForm, AgreesWithTheGeneralMatcher) {
    // Literal-and-"#?"/"*" patterns whose names include mixed case, escaped pattern characters,
    // "%" and bytes above ASCII.
    const char* patterns[] = {"#?.lha", "#?.LHA", "#?5.lha", "mods#?", "#?mod#?", "a#?a", "#?a#?a#?",
                              "#?#?", "#?", "", "%", "a%#?b", "'#'?", "''#?", "'?x", ".#?", "x#?y#?z",
                              "Z]-_@`{#?", "*.lha", "*mod*", "a*a", "*#?*", "'*x", "x*y#?z"};
    const char* names[] = {"",       "a",         "aa",       "aaa",     "foo.lha",   "FOO.LHA",
                           "lha",    ".lha",      "x5.lha",   "mods",    "MODS/abc",  "demo-mod",
                           "#?",     "#x",        "'x",       "?x",      ".profile",  "xyz",
                           "xzzy",   "xyyz",      "z]-_@`{",  "Z]-_@`{", "z]-_@`[x",  "ab",
                           "\xc3\xa4.lha", "a\xc3\x84" "a", "*x",  "x-y-z"};
    // Both case modes are run, since the quick form must agree with the general matcher in each.
    for (const bool ignoreCase : {true, false}) {
        for (const char* p : patterns) {
            const std::optional<AmigaPattern> quick = AmigaPattern::Compile(p, ignoreCase);
            // Wrapping the pattern in parentheses forces the general matcher on the same pattern;
            // the bare pattern compiled the same way is compared with it.
            const std::optional<AmigaPattern> general = AmigaPattern::Compile(std::string("(") + p + ")", ignoreCase);
            // Confirms each listed pattern really is in quick form, so the comparison is between
            // the two different paths.
            ASSERT_TRUE(SimplePattern::Parse(p, ignoreCase)) << p;
            ASSERT_TRUE(quick && general) << p;
            // Every name is tried against both compiled patterns; a failure names the pattern, the
            // name and the case mode.
            for (const char* n : names)
                EXPECT_EQ(quick->Matches(n), general->Matches(n))
                    << p << " on " << n << (ignoreCase ? " ignoring case" : "");
        }
    }
}

}  // namespace
}  // namespace vorlix
