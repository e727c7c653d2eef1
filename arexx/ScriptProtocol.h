#pragma once
// The wire protocol of the scripting channel, shared by the port and by
// vorlixctl.
//
// A client connects to the port's socket (its place: ScriptPortPath.h) and
// sends requests. A request is one command line ended by "\n", at most
// kMaxRequestLine bytes long without the "\n"; a line holding NUL is
// refused with RC 10. A connection may carry several requests in turn; each
// is answered before the next one is run. The answer to a request that
// arrived just before the client hung up is still sent.
//
// An answer is a series of lines, each ended by "\n", in this order:
//
//   VAR NAME=VALUE   zero or more: the variables the command set, in the
//                    order set. NAME is not empty and holds no "=", CR, LF
//                    or NUL.
//   RC2 VALUE        when the command set its secondary result.
//   ERR MESSAGE      a message for the user: why the command line was
//                    refused (with RC 10), or why the command could not run.
//   RC N             always, and last. N is decimal, 0 to 255.
//
// VALUE and MESSAGE are escaped so that any text fits on one line: a
// backslash is sent as "\\", a carriage return as "\r", a line feed as
// "\n". No other escape exists.
//
// A request line that is too long is answered with RC 10 and the
// connection is closed. A connection beyond the port's number of clients
// gets one answer, RC 10 with a message, before any request, and is closed.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

inline constexpr size_t kMaxRequestLine = 64 * 1024;

struct ScriptVariable {
    std::string name;
    std::string value;
};

// Variables made while the answer goes out rather than all before: a list
// of a million files is written in pieces as the client takes them, never
// held whole. Each call of More appends the VAR lines of a few more
// variables to `out`; false once it has given its last.
class ScriptVariableStream {
public:
    virtual ~ScriptVariableStream() = default;
    virtual bool More(std::string& out) = 0;
};

struct ScriptAnswer {
    std::vector<ScriptVariable> variables;  // in the order set
    // The answer's last variables, after `variables`; none for most.
    std::shared_ptr<ScriptVariableStream> stream;
    std::optional<std::string> rc2;
    std::optional<std::string> error;  // the ERR message
    int rc = 0;
};

std::string EscapeScriptValue(std::string_view text);
// Undoes EscapeScriptValue; none for an unknown escape, a lone trailing
// backslash or a raw CR/LF.
std::optional<std::string> UnescapeScriptValue(std::string_view text);

bool IsValidScriptVariableName(std::string_view name);

// The request as sent; none when the line cannot be one request (it holds
// a line feed or NUL, or is longer than kMaxRequestLine).
std::optional<std::string> EncodeScriptRequest(std::string_view line);

// The answer as sent. Variables with invalid names must not be in it (the
// context that collects them refuses such names). The whole answer uses
// up its stream; the parts are for sending it in pieces: the VAR lines of
// `variables`, then the stream's, then the end (RC2, ERR and RC).
std::string EncodeScriptAnswer(const ScriptAnswer& answer);
std::string EncodeScriptVariables(const ScriptAnswer& answer);
std::string EncodeScriptAnswerEnd(const ScriptAnswer& answer);
// One VAR line.
void AppendScriptVariable(std::string& out, std::string_view name, std::string_view value);

// Collects the bytes of one answer as they arrive.
class ScriptAnswerReader {
public:
    enum class State { NeedMore, Done, Malformed };

    // Variables are handed to `handler` as they arrive instead of being
    // kept in Answer().variables, so an answer of any length is read in
    // little memory.
    using VariableHandler = std::function<void(std::string_view name, std::string_view value)>;
    void SetVariableHandler(VariableHandler handler) { handler_ = std::move(handler); }

    // Takes further bytes; once Done or Malformed, further bytes are ignored.
    State Feed(std::string_view bytes);
    State Current() const { return state_; }
    // Complete once Feed returned Done.
    const ScriptAnswer& Answer() const { return answer_; }

private:
    enum class Stage { Variables, AfterRc2, AfterError };

    State TakeLine(std::string_view line);

    std::string pending_;
    VariableHandler handler_;
    ScriptAnswer answer_;
    Stage stage_ = Stage::Variables;
    State state_ = State::NeedMore;
};

// Splits the bytes a client sends into request lines.
class ScriptRequestReader {
public:
    enum class Result { None, Line, TooLong };

    void Append(std::string_view bytes);
    // Line: `line` holds the next request. None: no complete line yet.
    // TooLong: the next line exceeds kMaxRequestLine; the reader is spent.
    Result Next(std::string& line);
    // True when bytes have arrived that are not handed out yet (after Next
    // returned None: the start of a line still to be completed).
    bool HasUnreadBytes() const { return !tooLong_ && buffer_.size() > start_; }

private:
    std::string buffer_;
    size_t start_ = 0;    // first byte not yet handed out
    size_t scanned_ = 0;  // searched for a line end up to here
    bool tooLong_ = false;
};

}  // namespace vorlix
