/*
 * Tests the template-driven argument parser. ReadArgsLine splits one command line, and
 * ReadArgsArgv takes words the shell has already split; both match the input against a
 * comma-separated template of items with /A, /K, /S, /N, /M and /F flags and "=" aliases. Each
 * table row gives a template, an input, the expected error text and the expected items. Check
 * compares the error and ok, then renders each named item through Describe, so absent items,
 * switches and multi-values all compare as plain strings. A last test pins the error enum and the
 * typed accessors Number, Switch, Text and Multi.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ReadArgs.h"

namespace vorlix {
namespace {

// SITE is the only item without /K or /S, so it is the only one a bare word can fill; a second
// bare word ("a b") gives "wrong number of arguments".
constexpr const char* kStartup = "SITE,PUBSCREEN/K,FONT/K,FILEFONT/K,ICONIFIED/S,PORTNAME/K,SETTINGS/K,DOCKY/S";
// FILE is required and LOCAL is an optional positional; "bin" alone fails because a switch word
// never fills FILE.
constexpr const char* kGet = "ASCII/S,BIN/S,FILE/A,LOCAL";
// FILE/M collects every bare word, and since it lacks /A an empty line still parses.
constexpr const char* kMget = "ASCII/S,BIN/S,FILE/M";
// With /F the value is the rest of the line: inner quotes and spacing are kept, outer whitespace
// is trimmed, so "  \"quoted\"  rest " gives "\"quoted\"  rest".
constexpr const char* kSite = "SITE/A/F";
// "hotlist filelist" fails because both words are taken as switches and neither can fill the
// required STEM.
constexpr const char* kGetAttr = "STEM/A,HOTLIST/S,FILELIST/S";
// Every item is a keyword or a switch, so any bare word such as "ftp.x" is an error, and a
// repeated keyword keeps its last value ("PORT 21 port 2121" gives 2121).
constexpr const char* kSetAttr =
    "HOST/K,PORT/K,PROXYHOST/K,PROXYPORT/K,USEPROXY/S,REMOTEDIR/K,LOCALDIR/K,USERNAME/K,PASSWORD/K,"
    "ANONYMOUS/S,QUIET/K";
// COMMAND/F without /A: an empty line leaves it unset, and quotes inside the command are kept as
// typed.
constexpr const char* kFtpCommand = "COMMAND/F";
// A quoted "parent" is a value for DIR and not the PARENT switch.
constexpr const char* kCd = "NOSCAN/S,PARENT/S,DIR";

// One item as text: "-" not given, "on" a switch, "a|b" several values.
std::string Describe(const ReadArgsResult& result, const std::string& name) {
    // An absent item renders as "-", so a table can demand that an item stays unset.
    if (!result.Has(name)) {
        return "-";
    }
    // The switch test comes before the values, so a set switch always renders as "on".
    if (result.Switch(name)) {
        return "on";
    }
    // Values are joined with "|": FILE/M given "a b c" renders as "a|b|c".
    std::string joined;
    for (const std::string& value : result.Multi(name)) {
        joined += (joined.empty() ? "" : "|") + value;
    }
    // Also checks that Text returns the first of the Multi values for each item that has values.
    EXPECT_EQ(result.Text(name), result.Multi(name).front());
    return joined;
}

using Items = std::vector<std::pair<std::string, std::string>>;

// One table row. The tests look items up by name exactly as written here, so a lowercase name such
// as "name" also checks case-insensitive lookup through an alias.
struct Case {
    const char* templ;
    std::string line;
    const char* error;  // "" when the line must parse
    Items items;
};

// ok must be true exactly when the expected error text is empty, which ties the flag to the
// message.
void Check(const ReadArgsResult& result, const Case& c) {
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.ok, std::string(c.error).empty());
    for (const auto& [name, expected] : c.items) {
        // The item name is streamed with the failure so the mismatching item can be told apart.
        EXPECT_EQ(Describe(result, name), expected) << name;
    }
}

// Runs the program's own command templates through ReadArgsLine.
TEST(ReadArgsLine, ProgramTemplates) {
    const Case cases[] = {
        {kStartup, "", "", {{"SITE", "-"}, {"ICONIFIED", "-"}, {"DOCKY", "-"}}},
        {kStartup, "ftp.aminet.net", "", {{"SITE", "ftp.aminet.net"}, {"PUBSCREEN", "-"}}},
        {kStartup,
         "ftp://anonymous@host:2121/pub PUBSCREEN Workbench iconified",
         "",
         {{"SITE", "ftp://anonymous@host:2121/pub"}, {"PUBSCREEN", "Workbench"}, {"ICONIFIED", "on"}}},
        {kStartup,
         "portname=X settings=\"/home/me/my prefs.xml\" docky",
         "",
         {{"PORTNAME", "X"}, {"SETTINGS", "/home/me/my prefs.xml"}, {"DOCKY", "on"}, {"SITE", "-"}}},
        {kStartup, "SITE = host  FONT = x", "", {{"SITE", "host"}, {"FONT", "x"}}},
        {kStartup, "\"iconified\"", "", {{"SITE", "iconified"}, {"ICONIFIED", "-"}}},
        {kStartup, "?", "", {{"SITE", "?"}}},
        {kStartup, "PUBSCREEN", "value after keyword missing", {}},
        {kStartup, "a b", "wrong number of arguments", {}},
        {kStartup, "ICONIFIED=yes", "wrong number of arguments", {}},
        {kStartup, "\"open", "unmatched quotes", {}},
        {kStartup, "PORTNAME \"open", "unmatched quotes", {}},

        {kGet, "file.txt", "", {{"FILE", "file.txt"}, {"LOCAL", "-"}, {"ASCII", "-"}}},
        {kGet, "ascii file.txt RAM:x", "", {{"ASCII", "on"}, {"FILE", "file.txt"}, {"LOCAL", "RAM:x"}}},
        {kGet, "\"my file\" \"*\"quoted*\"\"", "", {{"FILE", "my file"}, {"LOCAL", "\"quoted\""}}},
        {kGet, "local=RAM:x a", "", {{"FILE", "a"}, {"LOCAL", "RAM:x"}}},
        {kGet, "", "required argument missing", {}},
        {kGet, "bin", "required argument missing", {}},
        {kGet, "a b c", "wrong number of arguments", {}},

        {kMget, "a b c", "", {{"FILE", "a|b|c"}}},
        {kMget, "bin a", "", {{"BIN", "on"}, {"FILE", "a"}}},
        {kMget, "", "", {{"FILE", "-"}}},

        {kSite, "My Site  ", "", {{"SITE", "My Site"}}},
        {kSite, "  \"quoted\"  rest ", "", {{"SITE", "\"quoted\"  rest"}}},
        {kSite, "site=Aminet ftp", "", {{"SITE", "Aminet ftp"}}},
        {kSite, "", "required argument missing", {}},
        {kSite, "SITE", "value after keyword missing", {}},

        {kGetAttr, "vx hotlist", "", {{"STEM", "vx"}, {"HOTLIST", "on"}, {"FILELIST", "-"}}},
        {kGetAttr, "hotlist filelist", "required argument missing", {}},

        {kSetAttr,
         "HOST ftp.x PORT=2121 QUIET TRUE anonymous",
         "",
         {{"HOST", "ftp.x"}, {"PORT", "2121"}, {"QUIET", "TRUE"}, {"ANONYMOUS", "on"}, {"USEPROXY", "-"}}},
        {kSetAttr, "PORT 21 port 2121", "", {{"PORT", "2121"}}},
        {kSetAttr, "ftp.x", "wrong number of arguments", {}},
        {kSetAttr, "HOST", "value after keyword missing", {}},

        {kFtpCommand, "SITE CHMOD 644 \"a b\"", "", {{"COMMAND", "SITE CHMOD 644 \"a b\""}}},
        {kFtpCommand, "", "", {{"COMMAND", "-"}}},

        {kCd, "pub/aminet", "", {{"DIR", "pub/aminet"}, {"NOSCAN", "-"}}},
        {kCd, "noscan parent", "", {{"NOSCAN", "on"}, {"PARENT", "on"}, {"DIR", "-"}}},
        {kCd, "noscan \"parent\"", "", {{"NOSCAN", "on"}, {"PARENT", "-"}, {"DIR", "parent"}}},
    };
    for (const Case& c : cases) {
        // The trace names the template and the line, so a failing row can be found in the table.
        SCOPED_TRACE(std::string(c.templ) + " <- " + c.line);
        Check(ReadArgsLine(c.templ, c.line), c);
    }
}

// Covers rules that hold for any template: numbers, /M with required items after it, aliases,
// quoting, star escapes and broken templates.
TEST(ReadArgsLine, GeneralRules) {
    // For example, with "FROM/M,TO/A,AS/A" and "a b c d", the two required items after the /M item
    // take the last two words, c and d, leaving "a|b" for FROM. Inside quotes *N gives a newline,
    // *E gives escape, ** gives a star, and *x gives x. A template error is reported whatever the
    // line holds, a second /M item included.
    const Case cases[] = {
        // numbers
        {"N/N,M/N/M", "12 -3 +4", "", {{"N", "12"}, {"M", "-3|+4"}}},
        {"N/N", "x", "bad number", {}},
        {"N/N", "-", "bad number", {}},
        {"N/N", "1x", "bad number", {}},
        {"N/N", "99999999999999999999", "bad number", {}},
        {"N/N/K", "N=7", "", {{"N", "7"}}},
        // required items after the /M item take the last values
        {"FROM/M/A,TO/A", "a b c", "", {{"FROM", "a|b"}, {"TO", "c"}}},
        {"FROM/M/A,TO/A", "a", "required argument missing", {}},
        {"FROM/M,TO/A,AS/A", "a b c d", "", {{"FROM", "a|b"}, {"TO", "c"}, {"AS", "d"}}},
        {"FROM/M,TO", "a b", "", {{"FROM", "a|b"}, {"TO", "-"}}},
        // aliases and case
        {"FILE=NAME/K", "name=x", "", {{"FILE", "x"}, {"name", "x"}}},
        {"FILE=NAME/K", "file x", "", {{"NAME", "x"}}},
        // quotes and star escapes
        {"A", "\"a*Nb*Ec**d*x\"", "", {{"A", "a\nb\x1b" "c*dx"}}},
        {"A", "\"ends with star*\"", "unmatched quotes", {}},
        {"A", "\"\"", "", {{"A", ""}}},
        {"A,B", "\"x\"y", "", {{"A", "x"}, {"B", "y"}}},
        {"A", "ab\"c", "", {{"A", "ab\"c"}}},
        {"A", "*N", "", {{"A", "*N"}}},  // stars count only inside quotes
        {"X", "a=b", "", {{"X", "a=b"}}},  // '=' splits only after a keyword
        {"A", "a=b", "", {{"A", "b"}}},
        {"A", "\tx\r\n", "", {{"A", "x"}}},
        // the empty template takes nothing
        {"", "", "", {}},
        {"", "x", "wrong number of arguments", {}},
        // broken templates
        {"A/X", "", "bad template", {}},
        {"A//S", "", "bad template", {}},
        {"A/", "", "bad template", {}},
        {",A", "", "bad template", {}},
        {"=A", "", "bad template", {}},
        {"A/M,B/M", "", "bad template", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + " <- " + c.line);
        Check(ReadArgsLine(c.templ, c.line), c);
    }
}

TEST(ReadArgsLine, ErrorCodesAndAccessors) {
    // "5" fills N by position, "s" matches switch S regardless of case, and T stays unset.
    ReadArgsResult result = ReadArgsLine("N/N,S/S,T", "5 s");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.errorCode, ReadArgsError::None);
    // The lowercase lookup shows that accessor names ignore case, like the keywords.
    EXPECT_EQ(result.Number("n"), 5);
    EXPECT_EQ(result.Number("T"), std::nullopt);  // not numeric
    EXPECT_TRUE(result.Switch("S"));
    // Switch on an item that is not a switch gives false rather than an error.
    EXPECT_FALSE(result.Switch("N"));
    EXPECT_FALSE(result.Has("UNKNOWN"));
    // An unknown name gives nullopt rather than failing.
    EXPECT_EQ(result.Text("UNKNOWN"), std::nullopt);
    // Multi on an unset item is an empty list.
    EXPECT_TRUE(result.Multi("T").empty());

    // Each failing case maps to its own enum value, not only to its message text.
    EXPECT_EQ(ReadArgsLine("A/A", "").errorCode, ReadArgsError::RequiredArgMissing);
    EXPECT_EQ(ReadArgsLine("A/K", "a").errorCode, ReadArgsError::KeyNeedsArg);
    EXPECT_EQ(ReadArgsLine("A/N", "z").errorCode, ReadArgsError::BadNumber);
    // The error code for an unexpected extra word is checked as a raw integer, so the enum's
    // numeric values must stay as they are.
    EXPECT_EQ(static_cast<int>(ReadArgsLine("", "z").errorCode), 118);
}

// Each vector element is one word the shell has already split, so spaces inside an element are
// kept, quote characters are literal, and "=" may stand alone, end a word or join keyword and
// value.
TEST(ReadArgsArgv, ShellArguments) {
    struct ArgvCase {
        const char* templ;
        std::vector<std::string> args;
        const char* error;
        Items items;
    };
    const ArgvCase cases[] = {
        {kStartup,
         {"ftp.aminet.net", "PUBSCREEN", "Workbench", "ICONIFIED"},
         "",
         {{"SITE", "ftp.aminet.net"}, {"PUBSCREEN", "Workbench"}, {"ICONIFIED", "on"}}},
        {kStartup, {"SETTINGS=/tmp/a b.xml"}, "", {{"SETTINGS", "/tmp/a b.xml"}}},
        {kStartup, {"SETTINGS=", "/tmp/x.xml"}, "", {{"SETTINGS", "/tmp/x.xml"}}},
        {kStartup, {"portname", "=", "P"}, "", {{"PORTNAME", "P"}}},
        {kStartup, {"\"quoted\""}, "", {{"SITE", "\"quoted\""}}},  // the shell already took quotes
        {kStartup, {"my site"}, "", {{"SITE", "my site"}}},
        {kStartup, {"PORTNAME"}, "value after keyword missing", {}},
        {kStartup, {"a", "b"}, "wrong number of arguments", {}},
        {kStartup, {"docky=1"}, "wrong number of arguments", {}},
        {kSite, {"My Site", "more"}, "", {{"SITE", "My Site more"}}},
        {kSite, {"SITE=a", "b"}, "", {{"SITE", "a b"}}},
        {kFtpCommand, {"LIST", "-la"}, "", {{"COMMAND", "LIST -la"}}},
        {kGet, {"ascii", "x", "RAM:"}, "", {{"ASCII", "on"}, {"FILE", "x"}, {"LOCAL", "RAM:"}}},
        {kMget, {"a", "b"}, "", {{"FILE", "a|b"}}},
        {"", {}, "", {}},
    };
    // Argv rows reuse Check by wrapping them in a Case with an empty line; the trace shows only
    // the template, since there is no line to show.
    for (const ArgvCase& c : cases) {
        SCOPED_TRACE(c.templ);
        Check(ReadArgsArgv(c.templ, c.args), Case{c.templ, "", c.error, c.items});
    }
}

}  // namespace
}  // namespace vorlix
