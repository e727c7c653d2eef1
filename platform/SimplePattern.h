#pragma once
// The patterns users type most ("#?.lha", "mods#?", "readme", "#?mod#?"):
// literal text with "#?" or "*" (any text) between or around it. Matching them
// needs no position sets, only comparisons, which keeps tagging a listing of
// 100,000 names by such a pattern quick. AmigaPattern takes this form when a
// pattern fits it; the results are the same as its general matcher's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class SimplePattern {
public:
    // None when the pattern holds anything beyond literal characters
    // (' quoting included), "%", "#?" and "*". The pattern must compile.
    static std::optional<SimplePattern> Parse(std::string_view pattern, bool ignoreCase);

    bool Matches(std::string_view name) const;

private:
    SimplePattern() = default;

    bool StartsWith(std::string_view name, std::string_view part) const;
    // The first place of `part` in `name` at or after `from`, or npos.
    size_t Find(std::string_view name, std::string_view part, size_t from) const;

    // The literal texts around the "#?"s, folded to lower case when case is
    // ignored; one text and no "#?" for a pure literal.
    std::vector<std::string> parts_;
    bool anyText_ = false;  // at least one "#?"
    bool ignoreCase_ = false;
};

}  // namespace vorlix
