/*
 * Compiles a pattern of literal text and "#?" or "*" wildcards into a list of literal parts, then
 * matches names against those parts by comparison alone. Parse splits the pattern at each wildcard
 * and folds case once, when ignoring case, so that Matches only has to fold the name's characters.
 * StartsWith and Find are the two comparisons Matches builds on, and both honour ignoreCase_. A
 * pattern without a wildcard is one part compared for equality. Otherwise the first part is
 * anchored at the start, the last at the end, and the inner parts are searched for in order
 * between them.
 */
#include "platform/SimplePattern.h"

#include "platform/AsciiText.h"

namespace vorlix {

std::optional<SimplePattern> SimplePattern::Parse(std::string_view pattern, bool ignoreCase) {
    SimplePattern simple;
    simple.ignoreCase_ = ignoreCase;
    // parts_ always holds at least one element, so front() and back() in Matches are defined;
    // "a#?b" gives {"a","b"}, and "#?" alone gives {"",""}.
    simple.parts_.emplace_back();
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        switch (c) {
            case '*':
            case '#':
                if (c == '#') {
                    // '#' is accepted only as the start of "#?"; anything else after it makes the
                    // pattern not simple.
                    if (i + 1 >= pattern.size() || pattern[i + 1] != '?') return std::nullopt;
                    ++i;
                }
                simple.anyText_ = true;
                simple.parts_.emplace_back();
                continue;
            case '%': continue;  // the empty text
            case '\'':
                if (i + 1 >= pattern.size()) return std::nullopt;
                // A quote makes the next character literal, even a wildcard; a quote at the very
                // end has nothing to quote and is refused.
                c = pattern[++i];
                break;
            case '?':
            case '~':
            case '(':
            case ')':
            case '|':
            case '[': return std::nullopt;
            default: break;
        }
        simple.parts_.back() += ignoreCase ? LowerAscii(c) : c;
    }
    return simple;
}

bool SimplePattern::StartsWith(std::string_view name, std::string_view part) const {
    if (name.size() < part.size()) return false;
    if (!ignoreCase_) return name.substr(0, part.size()) == part;
    for (size_t i = 0; i < part.size(); ++i)
        if (LowerAscii(name[i]) != part[i]) return false;
    return true;
}

size_t SimplePattern::Find(std::string_view name, std::string_view part, size_t from) const {
    // part is already folded, so each candidate position is tried with StartsWith, which folds
    // only the name.
    if (!ignoreCase_) return name.find(part, from);
    for (size_t at = from; at + part.size() <= name.size(); ++at)
        if (StartsWith(name.substr(at), part)) return at;
    return std::string_view::npos;
}

bool SimplePattern::Matches(std::string_view name) const {
    const std::string& first = parts_.front();
    if (!anyText_) return name.size() == first.size() && StartsWith(name, first);
    const std::string& last = parts_.back();
    // This keeps first and last from overlapping: for "ab#?ba", the name "aba" (3 < 4) fails here
    // even though it starts with "ab" and ends with "ba".
    if (name.size() < first.size() + last.size()) return false;
    if (!StartsWith(name, first) || !StartsWith(name.substr(name.size() - last.size()), last)) return false;
    // Each text between two "#?"s at its first place after the one before:
    // any later place would leave less room for the rest.
    const std::string_view middle = name.substr(first.size(), name.size() - first.size() - last.size());
    size_t from = 0;
    for (size_t i = 1; i + 1 < parts_.size(); ++i) {
        const size_t at = Find(middle, parts_[i], from);
        if (at == std::string_view::npos) return false;
        from = at + parts_[i].size();
    }
    return true;
}

}  // namespace vorlix
