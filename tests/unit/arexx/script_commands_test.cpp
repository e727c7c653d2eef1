/*
 * Tests the scripting command layer without a server: the table and its case-insensitive lookup,
 * parsing of each line against the command's template, the answers RunScriptCommand gives (rc 10
 * for refused lines, rc 5 for transfers with no connection, rc 0 for QUIT), and how ScriptContext
 * names and stores the variables it hands back. QUIT sets a process-wide request flag, so the
 * fixture clears it after every test to keep tests independent.
 */
#include "arexx/ScriptCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "arexx/ScriptPort.h"

namespace vorlix {
namespace {

using namespace std::string_literals;

class ScriptCommandsTest : public ::testing::Test {
protected:
    // QUIT leaves a global flag set; clearing it here keeps one test's QUIT from showing up in the
    // next.
    void TearDown() override { ClearScriptQuitRequest(); }
};

// Ids run 0 to 16 in the order of `names`, and each id is also the entry's index in the table.
TEST_F(ScriptCommandsTest, TableHasEveryCommandUnderItsId) {
    const char* names[] = {"GET", "MGET", "PUT", "MPUT", "DELETE", "CONNECT", "DISCONNECT", "LCD", "CD",
                           "SITE", "QUIT", "GETATTR", "SETATTR", "ACTIVATE", "DEACTIVATE", "VIEW", "FTPCOMMAND"};
    ASSERT_EQ(ScriptCommands().size(), 17u);
    for (int id = 0; id < 17; ++id) {
        const ScriptCommand* found = FindScriptCommand(names[id]);
        ASSERT_NE(found, nullptr) << names[id];
        EXPECT_EQ(found->id, id) << names[id];
        // The lookup hands back a pointer into the table itself, so the addresses must match.
        EXPECT_EQ(&ScriptCommands()[static_cast<size_t>(id)], found);
    }
    // Lookup ignores case but wants the whole name: a prefix such as GETATT matches nothing, nor
    // does the empty string.
    EXPECT_EQ(FindScriptCommand("getattr"), FindScriptCommand("GETATTR"));
    EXPECT_EQ(FindScriptCommand("FtpCommand"), FindScriptCommand("FTPCOMMAND"));
    EXPECT_EQ(FindScriptCommand("GETATT"), nullptr);
    EXPECT_EQ(FindScriptCommand(""), nullptr);
}

// Every command line either fits its command's template or is refused
// with 10 and a message.
TEST_F(ScriptCommandsTest, LinesAreCheckedAgainstTheTemplates) {
    struct Case {
        std::string line;
        bool fits;
    };
    // Lines that fail include missing required arguments (GET, PUT, SITE), extra positionals (GET
    // a b c, CONNECT somehost), a keyword without its value (SETATTR HOST), a command word glued
    // to its argument (GETATTRSTEM=x) and an embedded NUL, which the s suffix keeps in the string.
    const Case cases[] = {
        {"GET FILE=readme", true},
        {"GET readme", true},
        {"get ASCII BIN readme LOCAL=ram", true},
        {"GET", false},
        {"GET ASCII", false},
        {"GET a b c", false},
        {"MGET", true},
        {"MGET ASCII a b c", true},
        {"PUT file REMOTE=other", true},
        {"PUT", false},
        {"MPUT a b", true},
        {"DELETE a b c", true},
        {"DELETE", true},
        {"CONNECT", true},
        {"CONNECT NOSCAN", true},
        {"CONNECT somehost", false},
        {"DISCONNECT", true},
        {"DISCONNECT now", false},
        {"LCD PARENT", true},
        {"LCD DIR=work", true},
        {"LCD a b", false},
        {"CD NOSCAN PARENT DIR=x", true},
        {"CD pub", true},
        {"SITE My Site", true},
        {"SITE", false},
        {"GETATTR STEM=info HOTLIST FILELIST", true},
        {"GETATTR info", true},
        {"GETATTR", false},
        {"SETATTR HOST=h PORT=2121 USERNAME=u PASSWORD=p QUIET=TRUE USEPROXY ANONYMOUS", true},
        {"SETATTR PROXYHOST=p PROXYPORT=8021 REMOTEDIR=/pub LOCALDIR=/tmp", true},
        {"SETATTR somehost", false},
        {"SETATTR HOST", false},
        {"ACTIVATE", true},
        {"ACTIVATE now", false},
        {"DEACTIVATE", true},
        {"VIEW ASCII readme", true},
        {"VIEW", false},
        {"FTPCOMMAND SITE CHMOD 644 file", true},
        {"QUIT now", false},
        {"", false},
        {"   ", false},
        {"NOSUCH", false},
        {"GETATTRSTEM=x", false},
        {"GET a\0b"s, false},
    };
    // A fitting line has a command and no error; a refused one has an error and no command, and
    // running it gives rc 10 with the very same message and no variables.
    for (const auto& c : cases) {
        const ParsedScriptCommand parsed = ParseScriptCommandLine(c.line);
        EXPECT_EQ(parsed.command != nullptr, c.fits) << '"' << c.line << '"' << parsed.error;
        EXPECT_EQ(parsed.error.empty(), c.fits) << '"' << c.line << '"';
        if (c.fits) continue;
        const ScriptAnswer answer = RunScriptCommand(c.line);
        EXPECT_EQ(answer.rc, 10) << '"' << c.line << '"';
        EXPECT_EQ(answer.error, parsed.error) << '"' << c.line << '"';
        EXPECT_TRUE(answer.variables.empty());
    }
    // Even the refused "QUIT now" must not set the quit request.
    EXPECT_FALSE(ScriptQuitRequested());
}

// The transfers need the server like every command that talks to it.
TEST_F(ScriptCommandsTest, TransfersFailWithoutAConnection) {
    // Each of these lines fits its template, so rc 5 comes from the missing connection, not from
    // parsing; no message and no secondary result go with it.
    for (const char* line : {"GET readme", "GET ASCII readme LOCAL=/tmp", "MGET a b", "PUT notes.txt", "MPUT a",
                             "VIEW readme"}) {
        const ScriptAnswer answer = RunScriptCommand(line);
        EXPECT_EQ(answer.rc, 5) << line;
        EXPECT_FALSE(answer.error) << line;
        EXPECT_FALSE(answer.rc2) << line;
        EXPECT_TRUE(answer.variables.empty()) << line;
    }
}

TEST_F(ScriptCommandsTest, UnknownCommandIsNamedInTheMessage) {
    // Leading spaces are skipped before the command word, and the word itself appears in the
    // message.
    const ScriptAnswer answer = RunScriptCommand("  FETCH file");
    EXPECT_EQ(answer.rc, 10);
    ASSERT_TRUE(answer.error);
    EXPECT_NE(answer.error->find("FETCH"), std::string::npos) << *answer.error;
}

TEST_F(ScriptCommandsTest, QuitRequestsTheEnd) {
    // Mixed case works here too; rc 0 with no error and the quit flag set.
    const ScriptAnswer answer = RunScriptCommand("Quit");
    EXPECT_EQ(answer.rc, 0);
    EXPECT_FALSE(answer.error);
    EXPECT_TRUE(ScriptQuitRequested());
}

TEST_F(ScriptCommandsTest, ArgumentsReachTheHandler) {
    // Quotes keep "my file" as one argument, which fills FILE by position; LOCAL= fills its
    // keyword; BIN stays off as it is absent.
    ParsedScriptCommand get = ParseScriptCommandLine("GET ASCII \"my file\" LOCAL=dl");
    ASSERT_NE(get.command, nullptr) << get.error;
    EXPECT_EQ(get.command->id, SCRIPT_GET);
    EXPECT_TRUE(get.args.Switch("ASCII"));
    EXPECT_FALSE(get.args.Switch("BIN"));
    EXPECT_EQ(get.args.Text("FILE"), "my file");
    EXPECT_EQ(get.args.Text("LOCAL"), "dl");

    ParsedScriptCommand raw = ParseScriptCommandLine("ftpcommand SITE CHMOD 644 file");
    ASSERT_NE(raw.command, nullptr) << raw.error;
    EXPECT_EQ(raw.command->id, SCRIPT_FTPCOMMAND);
    // FTPCOMMAND's COMMAND takes the rest of the line as it stands, spaces included.
    EXPECT_EQ(raw.args.Text("COMMAND"), "SITE CHMOD 644 file");
}

// A context built on an empty argument result is enough to exercise the variable setters.
TEST(ScriptContextTest, StemVariablesAreNamedFromTheFormat) {
    const ReadArgsResult none;
    ScriptContext context(none);
    EXPECT_EQ(context.SetStemVariable("INFO", "%s.VERSION", 0, "Vorlix"), 0);
    // In the format, %s becomes the stem and %d the number, so stem INFO with 12 gives
    // INFO.HOTLIST.12.NAME.
    EXPECT_EQ(context.SetStemVariable("INFO", "%s.HOTLIST.%d.NAME", 12, "Aminet"), 0);
    // The stem is the script's text: inserted, never read as a format.
    EXPECT_EQ(context.SetStemVariable("A%d%s", "%s.HOTLIST.COUNT", 3, "3"), 0);
    // Variables are kept in the order they were set.
    ASSERT_EQ(context.answer.variables.size(), 3u);
    EXPECT_EQ(context.answer.variables[0].name, "INFO.VERSION");
    EXPECT_EQ(context.answer.variables[1].name, "INFO.HOTLIST.12.NAME");
    EXPECT_EQ(context.answer.variables[1].value, "Aminet");
    EXPECT_EQ(context.answer.variables[2].name, "A%d%s.HOTLIST.COUNT");
}

TEST(ScriptContextTest, BadNamesAreRefusedAndRepeatsReplace) {
    const ReadArgsResult none;
    ScriptContext context(none);
    // A name holding '=' or a line feed, or an empty name, is refused with
    // kScriptInvalidVariableName and nothing is stored.
    EXPECT_EQ(context.SetStemVariable("A=B", "%s.HOST", 0, "x"), kScriptInvalidVariableName);
    EXPECT_EQ(context.SetStemVariable("A\nB", "%s.HOST", 0, "x"), kScriptInvalidVariableName);
    EXPECT_EQ(context.SetVariable("", "x"), kScriptInvalidVariableName);
    EXPECT_TRUE(context.answer.variables.empty());

    EXPECT_EQ(context.SetVariable("S.HOST", "one"), 0);
    EXPECT_EQ(context.SetVariable("S.PORT", "21"), 0);
    // Setting S.HOST again replaces its value in place: the count stays 2 and S.HOST keeps the
    // first position.
    EXPECT_EQ(context.SetVariable("S.HOST", "two"), 0);
    ASSERT_EQ(context.answer.variables.size(), 2u);
    EXPECT_EQ(context.answer.variables[0].name, "S.HOST");
    EXPECT_EQ(context.answer.variables[0].value, "two");
}

}  // namespace
}  // namespace vorlix
