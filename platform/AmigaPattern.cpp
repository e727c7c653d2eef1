#include "platform/AmigaPattern.h"

#include "platform/AsciiText.h"

namespace vorlix {

namespace {
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
}  // namespace

class PatternCompiler {
public:
    PatternCompiler(AmigaPattern& pattern, std::string_view text) : pattern_(pattern), text_(text) {}

    // The whole pattern: alternatives up to the end, no ')' left over.
    bool CompileAll() {
        const int root = Alternatives();
        if (root < 0 || pos_ != text_.size()) return false;
        pattern_.root_ = root;
        return true;
    }

private:
    using Node = AmigaPattern::Node;

    int Add(Node node) {
        pattern_.nodes_.push_back(std::move(node));
        return static_cast<int>(pattern_.nodes_.size() - 1);
    }

    bool AtEnd() const { return pos_ >= text_.size(); }

    // Sequences separated by '|', up to the end or a ')' (not consumed).
    int Alternatives() {
        Node node;
        node.kind = Node::Alternatives;
        node.alternatives.emplace_back();
        while (!AtEnd() && text_[pos_] != ')') {
            if (text_[pos_] == '|') {
                ++pos_;
                node.alternatives.emplace_back();
                continue;
            }
            const int item = Item();
            if (item < 0) return -1;
            node.alternatives.back().push_back(item);
        }
        return Add(std::move(node));
    }

    int Item() {
        if (AtEnd() || text_[pos_] == '|' || text_[pos_] == ')') return -1;
        const char c = text_[pos_++];
        Node node;
        switch (c) {
            case '?':
                node.kind = Node::Class;
                node.characters.set();
                return Add(std::move(node));
            case '%': return Add(std::move(node));
            case '#':
            case '~': {
                node.kind = c == '#' ? Node::Repeat : Node::Not;
                node.item = Item();
                return node.item < 0 ? -1 : Add(std::move(node));
            }
            case '(': {
                const int group = Alternatives();
                if (group < 0 || AtEnd()) return -1;
                ++pos_;  // the ')'
                return group;
            }
            case '[': return CharacterClass();
            case '\'':
                if (AtEnd()) return -1;
                return Literal(text_[pos_++]);
            default: return Literal(c);
        }
    }

    int Literal(char c) {
        Node node;
        node.kind = Node::Character;
        SetCharacter(node.characters, Byte(c));
        return Add(std::move(node));
    }

    void SetCharacter(std::bitset<256>& set, unsigned char c) const {
        set.set(c);
        if (pattern_.ignoreCase_) {
            set.set(Byte(LowerAscii(static_cast<char>(c))));
            set.set(Byte(UpperAscii(static_cast<char>(c))));
        }
    }

    // After the '[': characters and ranges up to the ']'.
    int CharacterClass() {
        Node node;
        node.kind = Node::Class;
        const bool negated = !AtEnd() && text_[pos_] == '~';
        if (negated) ++pos_;
        while (true) {
            if (AtEnd()) return -1;
            if (text_[pos_] == ']') {
                ++pos_;
                break;
            }
            char low = 0;
            if (!ClassCharacter(low)) return -1;
            char high = low;
            if (pos_ + 1 < text_.size() && text_[pos_] == '-' && text_[pos_ + 1] != ']') {
                ++pos_;
                if (!ClassCharacter(high)) return -1;
            }
            for (unsigned int b = Byte(low); b <= Byte(high); ++b)
                SetCharacter(node.characters, static_cast<unsigned char>(b));
        }
        if (negated) node.characters.flip();
        return Add(std::move(node));
    }

    // One character of a class, taken after a ' as it is; false at the end.
    bool ClassCharacter(char& c) {
        if (AtEnd()) return false;
        c = text_[pos_++];
        if (c != '\'') return true;
        if (AtEnd()) return false;
        c = text_[pos_++];
        return true;
    }

    AmigaPattern& pattern_;
    std::string_view text_;
    size_t pos_ = 0;
};

// Which ends an item can reach from each start, computed once per (item,
// start): matching stays polynomial whatever the nesting of # and ~.
class PatternMatcher {
public:
    PatternMatcher(const AmigaPattern& pattern, std::string_view name)
        : pattern_(pattern), name_(name), size_(name.size() + 1), memo_(pattern.nodes_.size() * size_) {}

    bool MatchesWhole() { return Ends(pattern_.root_, 0)[name_.size()]; }

private:
    using Node = AmigaPattern::Node;
    using Positions = std::vector<bool>;

    const Positions& Ends(int item, size_t start) {
        std::optional<Positions>& slot = memo_[static_cast<size_t>(item) * size_ + start];
        if (!slot) slot = Compute(pattern_.nodes_[static_cast<size_t>(item)], start);
        return *slot;
    }

    Positions Compute(const Node& node, size_t start) {
        Positions ends(size_, false);
        switch (node.kind) {
            case Node::Character:
            case Node::Class:
                if (start < name_.size() && node.characters.test(Byte(name_[start]))) ends[start + 1] = true;
                break;
            case Node::Empty: ends[start] = true; break;
            case Node::Repeat: {
                ends[start] = true;
                std::vector<size_t> pending{start};
                while (!pending.empty()) {
                    const size_t from = pending.back();
                    pending.pop_back();
                    const Positions& next = Ends(node.item, from);
                    for (size_t e = from; e < size_; ++e)
                        if (next[e] && !ends[e]) {
                            ends[e] = true;
                            pending.push_back(e);
                        }
                }
                break;
            }
            case Node::Not: {
                const Positions& matched = Ends(node.item, start);
                for (size_t e = start; e < size_; ++e) ends[e] = !matched[e];
                break;
            }
            case Node::Alternatives:
                for (const std::vector<int>& sequence : node.alternatives) {
                    const Positions reached = SequenceEnds(sequence, start);
                    for (size_t e = start; e < size_; ++e)
                        if (reached[e]) ends[e] = true;
                }
                break;
        }
        return ends;
    }

    Positions SequenceEnds(const std::vector<int>& sequence, size_t start) {
        Positions at(size_, false);
        at[start] = true;
        for (int item : sequence) {
            Positions next(size_, false);
            bool any = false;
            for (size_t p = start; p < size_; ++p) {
                if (!at[p]) continue;
                const Positions& ends = Ends(item, p);
                for (size_t e = p; e < size_; ++e)
                    if (ends[e]) next[e] = any = true;
            }
            if (!any) return next;
            at = std::move(next);
        }
        return at;
    }

    const AmigaPattern& pattern_;
    std::string_view name_;
    size_t size_;
    std::vector<std::optional<Positions>> memo_;
};

std::optional<AmigaPattern> AmigaPattern::Compile(std::string_view pattern, bool ignoreCase) {
    AmigaPattern compiled;
    compiled.ignoreCase_ = ignoreCase;
    if (!PatternCompiler(compiled, pattern).CompileAll()) return std::nullopt;
    return compiled;
}

bool AmigaPattern::Matches(std::string_view name) const { return PatternMatcher(*this, name).MatchesWhole(); }

}  // namespace vorlix
