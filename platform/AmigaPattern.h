#pragma once
// AmigaDOS wildcard patterns, as the user types them to select files:
//   ?      any one character          #p     zero or more of p
//   #? *   any text                   (a|b)  either alternative
//   ~p     any text that p does not match (p is the one item that follows)
//   [abc]  one of the characters      [a-z]  one of a range
//   [~a]   any character but these    %      the empty text
//   'x     the character x itself (also inside [...])
// An item (p above) is a character, ?, *, %, a [...] class, a (...) group,
// or another # or ~ item. A pattern matches a name as a whole. A star
// itself is written '* or [*].
#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/SimplePattern.h"

namespace vorlix {

class AmigaPattern {
public:
    // None when the pattern does not compile: a '(' or '[' left open, a ')'
    // without its '(', or a #, ~ or ' with nothing to apply to.
    static std::optional<AmigaPattern> Compile(std::string_view pattern, bool ignoreCase);

    bool Matches(std::string_view name) const;

private:
    struct Node {
        enum Kind { Character, Class, Empty, Repeat, Not, Alternatives } kind = Empty;
        std::bitset<256> characters;  // Character (one byte, or both cases), Class
        int item = -1;                // Repeat, Not
        std::vector<std::vector<int>> alternatives;  // each a sequence of items
    };

    AmigaPattern() = default;

    std::vector<Node> nodes_;
    int root_ = -1;
    bool ignoreCase_ = false;
    // The same pattern in its quick form, when it has one.
    std::optional<SimplePattern> simple_;

    friend class PatternCompiler;
    friend class PatternMatcher;
};

}  // namespace vorlix
