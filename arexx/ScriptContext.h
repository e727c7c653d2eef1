#pragma once
// What a command handler works with: its parsed arguments, and the answer it
// builds (the variables it sets in the calling script, RC and RC2).
#include <string>
#include <string_view>
#include <unordered_map>

#include "arexx/ScriptProtocol.h"
#include "platform/ReadArgs.h"

namespace vorlix {

// Error code of a variable name that cannot be set (an "invalid variable
// name" in REXX terms): empty, or holding "=", CR, LF or NUL.
inline constexpr int kScriptInvalidVariableName = 40;

class ScriptContext {
public:
    explicit ScriptContext(const ReadArgsResult& parsedArgs) : args(parsedArgs) {}

    const ReadArgsResult& args;
    ScriptAnswer answer;

    // Sets a variable of the calling script; setting one again replaces its
    // value. Returns 0, or kScriptInvalidVariableName.
    int SetVariable(std::string_view name, std::string_view value);
    // Builds the name from `format`, where "%s" stands for the stem and "%d"
    // for the index, then sets it. Returns as SetVariable.
    int SetStemVariable(std::string_view stem, std::string_view format, int index, std::string_view value);
    void SetRc(int rc) { answer.rc = rc; }
    void SetRc2(std::string value) { answer.rc2 = std::move(value); }
    // A message for the person running the script (vorlixctl writes it on
    // standard error); it does not touch RC2, whose meaning each command
    // fixes.
    void SetMessage(std::string text) { answer.error = std::move(text); }

private:
    // Position of each name in answer.variables; lists of many thousand
    // entries are set one by one.
    std::unordered_map<std::string, size_t> positions_;
};

}  // namespace vorlix
