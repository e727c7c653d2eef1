/*
 * Checks the line-based script protocol: escaping of values, the encoder and incremental reader
 * for answers built from VAR, RC2, ERR and RC lines, the variable-name check, and the request
 * encoder and line reader with its length cap. Answers are written with EncodeScriptAnswer and fed
 * back through ScriptAnswerReader, which reports NeedMore, Done or Malformed after each chunk.
 * Requests go the other way: EncodeScriptRequest builds one line, and ScriptRequestReader buffers
 * the appended bytes and hands out complete lines one at a time through Next.
 */
#include "arexx/ScriptProtocol.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

using namespace std::string_literals;

// Each case is checked both ways. Only backslash, CR and LF get escapes, as \\, \r and \n. The
// text backslash-n becomes \\n, so it can never read back as a line feed. An embedded NUL passes
// through unchanged.
TEST(ScriptProtocol, EscapesRoundTrip) {
    struct Case {
        std::string raw;
        std::string escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a\\b", "a\\\\b"},
        {"line1\r\nline2", "line1\\r\\nline2"},
        {"\\n is not a line feed", "\\\\n is not a line feed"},
        {"trailing\\", "trailing\\\\"},
        {"Vorlix 0.1 (15.12.2026)\r\n", "Vorlix 0.1 (15.12.2026)\\r\\n"},
        {"nul\0inside"s, "nul\0inside"s},
        {"\n\n\r", "\\n\\n\\r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeScriptValue(c.raw), c.escaped) << c.escaped;
        const auto back = UnescapeScriptValue(c.escaped);
        // ASSERT rather than EXPECT, because the next check dereferences the result and must not
        // run on an empty one.
        ASSERT_TRUE(back) << c.escaped;
        EXPECT_EQ(*back, c.raw) << c.escaped;
    }
}

// Unescaping is refused for a lone or trailing backslash, for any escape other than \\, \r and \n
// (so \t and \x41 fail), and for a raw CR or LF in the escaped text.
TEST(ScriptProtocol, RefusesBadEscapes) {
    for (const char* bad : {"\\", "abc\\", "\\t", "\\x41", "raw\rcr", "raw\nlf"}) {
        EXPECT_FALSE(UnescapeScriptValue(bad)) << bad;
    }
}

// Each variable becomes one VAR name=value line with its value escaped, in the order given,
// followed by RC2 and then RC. An empty value still gets its line. The '=' inside the last value
// survives because the reader splits at the first '=' only.
TEST(ScriptProtocol, AnswerRoundTripKeepsOrderAndValues) {
    ScriptAnswer answer;
    answer.variables = {{"S.VERSION", "Vorlix 0.1 (15.12.2026)\r\n"},
                        {"S.HOST", ""},
                        {"S.REMOTEDIR", "/pub/a\\b"},
                        {"S.FILELIST.0.NAME", "weird=name\nwith lines"}};
    answer.rc2 = "550";
    answer.rc = 5;

    const std::string wire = EncodeScriptAnswer(answer);
    EXPECT_EQ(wire,
              "VAR S.VERSION=Vorlix 0.1 (15.12.2026)\\r\\n\n"
              "VAR S.HOST=\n"
              "VAR S.REMOTEDIR=/pub/a\\\\b\n"
              "VAR S.FILELIST.0.NAME=weird=name\\nwith lines\n"
              "RC2 550\n"
              "RC 5\n");

    ScriptAnswerReader reader;
    // Byte by byte, so every line is split at every possible place.
    ScriptAnswerReader::State state = ScriptAnswerReader::State::NeedMore;
    // Feeding one byte at a time makes the reader carry partial lines between calls. Only the
    // state after the last byte is kept, and it must be Done once the RC line's newline arrives.
    for (const char c : wire) state = reader.Feed(std::string_view(&c, 1));
    ASSERT_EQ(state, ScriptAnswerReader::State::Done);
    const ScriptAnswer& got = reader.Answer();
    ASSERT_EQ(got.variables.size(), answer.variables.size());
    for (size_t i = 0; i < got.variables.size(); ++i) {
        EXPECT_EQ(got.variables[i].name, answer.variables[i].name);
        EXPECT_EQ(got.variables[i].value, answer.variables[i].value);
    }
    EXPECT_EQ(got.rc2, "550");
    // error stays unset because the encoded answer has no ERR line.
    EXPECT_FALSE(got.error);
    EXPECT_EQ(got.rc, 5);
}

// The ERR message goes through escaping, so its trailing CR comes back intact, and an error answer
// carries no variables.
TEST(ScriptProtocol, ErrorAnswerRoundTrip) {
    ScriptAnswer answer;
    answer.rc = 10;
    answer.error = "Unknown command: FOO\r";
    ScriptAnswerReader reader;
    ASSERT_EQ(reader.Feed(EncodeScriptAnswer(answer)), ScriptAnswerReader::State::Done);
    EXPECT_EQ(reader.Answer().rc, 10);
    EXPECT_EQ(reader.Answer().error, "Unknown command: FOO\r");
    EXPECT_TRUE(reader.Answer().variables.empty());
}

// RC ends the answer. Bytes after it, in the same chunk or a later Feed, are ignored and the state
// stays Done, so neither VAR B nor the second RC reaches the answer.
TEST(ScriptProtocol, ReaderStopsAtReturnCode) {
    ScriptAnswerReader reader;
    EXPECT_EQ(reader.Feed("VAR A=1\nRC 0\nVAR B=2\n"), ScriptAnswerReader::State::Done);
    EXPECT_EQ(reader.Feed("RC 5\n"), ScriptAnswerReader::State::Done);
    ASSERT_EQ(reader.Answer().variables.size(), 1u);
    EXPECT_EQ(reader.Answer().rc, 0);
}

// Without its newline the RC line is incomplete, so the reader waits until the lone newline
// completes it.
TEST(ScriptProtocol, IncompleteAnswerNeedsMore) {
    ScriptAnswerReader reader;
    EXPECT_EQ(reader.Feed("VAR A=1\nRC 0"), ScriptAnswerReader::State::NeedMore);
    EXPECT_EQ(reader.Feed("\n"), ScriptAnswerReader::State::Done);
}

// The order is VAR lines, then at most one RC2 or ERR, then RC. No VAR may follow RC2 or ERR, and
// RC2 may not follow ERR or repeat. The RC code must follow exactly one blank and be unsigned
// decimal within 0 to 255, with no extra digits or trailing text. Tags must be upper case.
TEST(ScriptProtocol, MalformedAnswers) {
    const char* bad[] = {
        "HELLO\n",                 // unknown line
        "VAR NOEQUALS\n",          // no "="
        "VAR =empty name\n",       // empty name
        "VAR A=bad\\escape\n",     // unknown escape
        "VAR A=cr\rinside\n",      // raw CR
        "RC2 1\nVAR A=1\n",        // variable after RC2
        "ERR x\nVAR A=1\n",        // variable after ERR
        "ERR x\nRC2 1\n",          // RC2 after ERR
        "RC2 1\nRC2 2\n",          // RC2 twice
        "ERR x\nERR y\n",          // ERR twice
        "RC\n",                    // no code
        "RC \n",                   // empty code
        "RC -1\n",                 // negative
        "RC 256\n",                // out of range
        "RC 0005\n",               // too many digits
        "RC 5x\n",                 // trailing junk
        "RC  5\n",                 // two blanks
        "rc 0\n",                  // tags are upper case
    };
    // A fresh reader for each case, so an earlier Malformed cannot hide the next result.
    for (const char* text : bad) {
        ScriptAnswerReader reader;
        EXPECT_EQ(reader.Feed(text), ScriptAnswerReader::State::Malformed) << text;
        EXPECT_EQ(reader.Current(), ScriptAnswerReader::State::Malformed) << text;
    }
}

// A name is valid when it is non-empty and holds no '=', CR, LF or NUL; dots and blanks are
// allowed.
TEST(ScriptProtocol, VariableNames) {
    EXPECT_TRUE(IsValidScriptVariableName("S.HOTLIST.0.NAME"));
    EXPECT_TRUE(IsValidScriptVariableName("with blank"));
    for (const auto& bad : {""s, "A=B"s, "A\nB"s, "A\rB"s, "A\0B"s}) {
        EXPECT_FALSE(IsValidScriptVariableName(bad));
    }
}

// A request gets one trailing LF. It is refused when it holds LF or NUL or runs past
// kMaxRequestLine bytes; exactly kMaxRequestLine is accepted.
TEST(ScriptProtocol, RequestEncoding) {
    EXPECT_EQ(EncodeScriptRequest("GET FILE=x"), "GET FILE=x\n");
    EXPECT_EQ(EncodeScriptRequest(""), "\n");
    EXPECT_FALSE(EncodeScriptRequest("QUIT\nDELETE x"));
    EXPECT_FALSE(EncodeScriptRequest("GET a\0b"s));
    EXPECT_TRUE(EncodeScriptRequest(std::string(kMaxRequestLine, 'x')));
    EXPECT_FALSE(EncodeScriptRequest(std::string(kMaxRequestLine + 1, 'x')));
}

// Next returns only lines ended by LF, without the LF, and None while the rest is incomplete. An
// empty line still counts as a Line, and a CR before the LF stays in the line.
TEST(ScriptProtocol, RequestReaderSplitsLinesAcrossChunks) {
    ScriptRequestReader reader;
    std::string line;
    reader.Append("QU");
    EXPECT_EQ(reader.Next(line), ScriptRequestReader::Result::None);
    reader.Append("IT\nGETATTR STEM=x\n\nCD DI");
    ASSERT_EQ(reader.Next(line), ScriptRequestReader::Result::Line);
    EXPECT_EQ(line, "QUIT");
    ASSERT_EQ(reader.Next(line), ScriptRequestReader::Result::Line);
    EXPECT_EQ(line, "GETATTR STEM=x");
    ASSERT_EQ(reader.Next(line), ScriptRequestReader::Result::Line);
    EXPECT_EQ(line, "");
    EXPECT_EQ(reader.Next(line), ScriptRequestReader::Result::None);
    reader.Append("R=pub\r\n");
    ASSERT_EQ(reader.Next(line), ScriptRequestReader::Result::Line);
    EXPECT_EQ(line, "CD DIR=pub\r");
    EXPECT_EQ(reader.Next(line), ScriptRequestReader::Result::None);
}

TEST(ScriptProtocol, RequestReaderBoundsLineLength) {
    // Exactly the limit is fine, complete or not.
    {
        ScriptRequestReader reader;
        std::string line;
        reader.Append(std::string(kMaxRequestLine, 'a'));
        EXPECT_EQ(reader.Next(line), ScriptRequestReader::Result::None);
        reader.Append("\n");
        ASSERT_EQ(reader.Next(line), ScriptRequestReader::Result::Line);
        EXPECT_EQ(line.size(), kMaxRequestLine);
    }
    // One byte more is refused before the line ends, and stays refused.
    {
        ScriptRequestReader reader;
        std::string line;
        reader.Append("QUIT\n");
        reader.Append(std::string(kMaxRequestLine + 1, 'a'));
        ASSERT_EQ(reader.Next(line), ScriptRequestReader::Result::Line);
        // Once kMaxRequestLine + 1 bytes wait with no LF, Next gives TooLong. Even after a newline
        // and a complete QUIT arrive, nothing further is delivered.
        EXPECT_EQ(reader.Next(line), ScriptRequestReader::Result::TooLong);
        reader.Append("\nQUIT\n");
        EXPECT_EQ(reader.Next(line), ScriptRequestReader::Result::TooLong);
    }
    // A complete line over the limit is refused too.
    {
        ScriptRequestReader reader;
        std::string line;
        reader.Append(std::string(kMaxRequestLine + 1, 'a') + "\n");
        EXPECT_EQ(reader.Next(line), ScriptRequestReader::Result::TooLong);
    }
}

}  // namespace
}  // namespace vorlix
