#pragma once
// AmigaDOS argument templates ("SITE,PUBSCREEN/K,ICONIFIED/S"), parsed the
// way dos.library's ReadArgs does. One parser serves the command line (argv,
// already split by the shell) and the scripting port (one command line).
//
// Template: comma-separated items "NAME[=ALIAS...]/modifiers":
//   /A  required            /K  only with its keyword ("KEY value", "KEY=value")
//   /S  switch (keyword)    /N  decimal number, optional sign
//   /M  several values      /F  the rest of the line as raw text
// Keywords match without regard to case. Values that are not after a
// keyword fill the items that are neither /K nor /S, in template order; an
// /M item takes all of them, except that required items after it take
// theirs from its end (as in "FROM/M,TO/A"). A quoted value ("with blanks")
// is never a keyword; inside quotes "*N" is a line feed, "*E" escape, "*""
// a quote and "**" a star (a star before any other character yields that
// character).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The DOS error numbers, so that callers can report them as IoErr() would.
enum class ReadArgsError : int {
    None = 0,
    BadTemplate = 114,         // "bad template"
    BadNumber = 115,           // "bad number"
    RequiredArgMissing = 116,  // "required argument missing"
    KeyNeedsArg = 117,         // "value after keyword missing"
    TooManyArgs = 118,         // "wrong number of arguments"
    UnmatchedQuotes = 119,     // "unmatched quotes"
};

// The DOS fault text of an error ("" for None).
const char* ReadArgsErrorText(ReadArgsError error);

struct ReadArgsItem {
    std::vector<std::string> names;  // the name and its aliases as written
    bool required = false;           // /A
    bool keywordOnly = false;        // /K
    bool isSwitch = false;           // /S
    bool numeric = false;            // /N
    bool multiple = false;           // /M
    bool restOfLine = false;         // /F
    bool given = false;
    std::vector<std::string> values;  // one value, or several for /M
};

struct ReadArgsResult {
    bool ok = false;
    ReadArgsError errorCode = ReadArgsError::None;
    std::string error;  // the fault text; empty when ok
    std::vector<ReadArgsItem> items;

    // Accessors by the item's name or alias, without regard to case. An
    // unknown name is treated as an item that was not given.
    bool Has(std::string_view name) const;     // the item was given
    bool Switch(std::string_view name) const;  // a /S item was given
    std::optional<std::string> Text(std::string_view name) const;
    std::optional<long> Number(std::string_view name) const;  // /N items
    std::vector<std::string> Multi(std::string_view name) const;

private:
    const ReadArgsItem* Find(std::string_view name) const;
};

// Parses one command line: blanks separate the arguments; the rest of the
// line for an /F item is the text as typed (quotes kept) from that item's
// first character, without leading and trailing blanks.
ReadArgsResult ReadArgsLine(std::string_view templ, std::string_view line);

// Parses arguments already split by the shell (no quotes or star escapes);
// the rest of the line for an /F item is the remaining arguments joined
// with blanks.
ReadArgsResult ReadArgsArgv(std::string_view templ, const std::vector<std::string>& args);

}  // namespace vorlix
