/*
 * Compiles an AmigaDOS wildcard into a flat vector of nodes and matches whole names against it.
 * PatternCompiler parses the text by recursive descent and appends each child node before the
 * parent that names it, so the root is the last node. PatternMatcher computes, for a node and a
 * start position in the name, the set of positions where a match of that node can end. It memoizes
 * each (node, start) pair in a table of nodes × (length + 1) slots. Matches uses the SimplePattern
 * form when Compile found one; otherwise it builds a fresh matcher for that call.
 */
#include "platform/AmigaPattern.h"

#include <cstdint>

#include "platform/AsciiText.h"

namespace vorlix {

namespace {
// Converting through unsigned char keeps bytes above 127 non-negative, so they can index the
// 256-bit sets.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
}  // namespace

class PatternCompiler {
public:
    // Nodes go straight into `pattern`'s vector; on a failure the nodes already appended stay
    // there, and Compile discards the whole object.
    PatternCompiler(AmigaPattern& pattern, std::string_view text) : pattern_(pattern), text_(text) {}

    // The whole pattern: alternatives up to the end, no ')' left over.
    bool CompileAll() {
        const int root = Alternatives();
        // A negative root means a syntax error below. Otherwise Alternatives stops only at the end
        // or at a ')', so a pos_ short of the end is a ')' that no '(' opened.
        if (root < 0 || pos_ != text_.size()) return false;
        pattern_.root_ = root;
        return true;
    }

private:
    using Node = AmigaPattern::Node;

    // Children are added before the parent that refers to them, so every reference points to a
    // lower index and the node graph has no cycles.
    int Add(Node node) {
        pattern_.nodes_.push_back(std::move(node));
        return static_cast<int>(pattern_.nodes_.size() - 1);
    }

    bool AtEnd() const { return pos_ >= text_.size(); }

    // Sequences separated by '|', up to the end or a ')' (not consumed).
    int Alternatives() {
        // It starts with one empty sequence, so an empty pattern, or an empty branch such as the
        // second one in "(a|)", matches the empty text.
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
        // '|' or ')' arrive here only after '#' or '~', as in "#)", where the operator has nothing
        // to apply to.
        if (AtEnd() || text_[pos_] == '|' || text_[pos_] == ')') return -1;
        const char c = text_[pos_++];
        Node node;
        switch (c) {
            case '?':
                node.kind = Node::Class;
                node.characters.set();
                return Add(std::move(node));
            // The default node is Empty and matches only the empty text.
            case '%': return Add(std::move(node));
            case '*': {
                // Any text, as "#?": the way most users type it.
                Node any;
                any.kind = Node::Class;
                any.characters.set();
                node.kind = Node::Repeat;
                node.item = Add(std::move(any));
                return Add(std::move(node));
            }
            case '#':
            case '~': {
                node.kind = c == '#' ? Node::Repeat : Node::Not;
                // The operand is a single item, so "#ab" repeats only 'a'; "#(ab)" repeats both.
                node.item = Item();
                return node.item < 0 ? -1 : Add(std::move(node));
            }
            case '(': {
                // A group gets no node of its own: its Alternatives node takes its place. AtEnd
                // here means the ')' is missing.
                const int group = Alternatives();
                if (group < 0 || AtEnd()) return -1;
                ++pos_;  // the ')'
                return group;
            }
            case '[': return CharacterClass();
            case '\'':
                if (AtEnd()) return -1;
                // Whatever follows the quote is taken literally, even '*' or '('; a quote at the
                // very end fails.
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
        // With ignoreCase a letter sets both of its cases. Non-letters come back unchanged from
        // LowerAscii and UpperAscii, so they still set one bit.
        if (pattern_.ignoreCase_) {
            set.set(Byte(LowerAscii(static_cast<char>(c))));
            set.set(Byte(UpperAscii(static_cast<char>(c))));
        }
    }

    // After the '[': characters and ranges up to the ']'.
    int CharacterClass() {
        Node node;
        node.kind = Node::Class;
        // Only a '~' directly after '[' negates the class; anywhere else it is a plain member.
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
            // A '-' just before ']' does not start a range, so "[a-]" holds 'a' and '-'.
            if (pos_ + 1 < text_.size() && text_[pos_] == '-' && text_[pos_ + 1] != ']') {
                ++pos_;
                if (!ClassCharacter(high)) return -1;
            }
            // The counter is unsigned int, so a range ending at byte 255 stops when b reaches 256
            // instead of wrapping. For example, "[a-c]" sets 'a', 'b' and 'c'.
            for (unsigned int b = Byte(low); b <= Byte(high); ++b)
                SetCharacter(node.characters, static_cast<unsigned char>(b));
        }
        // The flip comes after case folding, so with ignoreCase "[~a]" excludes both 'a' and 'A'.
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

namespace {

// A set of positions in the name, 0 to its length, 64 to a word. Names
// of up to 63 characters, nearly all of them, fit in one word kept inline:
// matching a listing of 100,000 names then allocates nothing per position set.
class Positions {
public:
    // For example, count 64 (a 63-character name) fits in one word held in one_, while count 65
    // needs two words in more_.
    explicit Positions(size_t count) : wordCount_((count + 63) / 64) {
        if (wordCount_ > 1) more_.assign(wordCount_, 0);
    }
    void Set(size_t p) { Words()[p / 64] |= uint64_t{1} << (p % 64); }
    bool Test(size_t p) const { return (Words()[p / 64] >> (p % 64)) & 1; }
    bool Any() const {
        for (size_t i = 0; i < wordCount_; ++i)
            if (Words()[i]) return true;
        return false;
    }
    // Adds the positions of `other`; true when that added any.
    bool Add(const Positions& other) {
        bool grew = false;
        uint64_t* words = Words();
        const uint64_t* others = other.Words();
        for (size_t i = 0; i < wordCount_; ++i) {
            grew |= (others[i] & ~words[i]) != 0;
            words[i] |= others[i];
        }
        return grew;
    }
    // Every position from `start` to `count` - 1 that was not set, and no other.
    void InvertFrom(size_t start, size_t count) {
        // Used for Not. For name "ab" (count 3), start 0 and {1} set, the result is {0, 2}. A
        // match starting at start never ends before it.
        for (size_t p = 0; p < count; ++p)
            if (p < start || Test(p)) Clear(p); else Set(p);
    }
    // Calls `visit` with each set position, lowest first.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (size_t i = 0; i < wordCount_; ++i)
            for (uint64_t w = Words()[i]; w; w &= w - 1) visit(i * 64 + static_cast<size_t>(__builtin_ctzll(w)));
    }

private:
    // The pointer is chosen on every call rather than stored, so a copied or moved Positions reads
    // its own one_ and never the source's.
    uint64_t* Words() { return wordCount_ > 1 ? more_.data() : &one_; }
    const uint64_t* Words() const { return wordCount_ > 1 ? more_.data() : &one_; }
    void Clear(size_t p) { Words()[p / 64] &= ~(uint64_t{1} << (p % 64)); }

    size_t wordCount_;
    uint64_t one_ = 0;
    std::vector<uint64_t> more_;
};

}  // namespace

// Which ends an item can reach from each start, computed once per (item,
// start): matching stays polynomial whatever the nesting of # and ~.
class PatternMatcher {
public:
    PatternMatcher(const AmigaPattern& pattern, std::string_view name)
        : pattern_(pattern), name_(name), size_(name.size() + 1), memo_(pattern.nodes_.size() * size_) {}

    // The whole name matches when the root, started at 0, can end at the name's length.
    bool MatchesWhole() { return Ends(pattern_.root_, 0).Test(name_.size()); }

private:
    using Node = AmigaPattern::Node;

    const Positions& Ends(int item, size_t start) {
        std::optional<Positions>& slot = memo_[static_cast<size_t>(item) * size_ + start];
        // Compute asks only for nodes of lower index, so a slot is never requested while its own
        // value is still being computed.
        if (!slot) slot = Compute(pattern_.nodes_[static_cast<size_t>(item)], start);
        return *slot;
    }

    Positions Compute(const Node& node, size_t start) {
        Positions ends(size_);
        switch (node.kind) {
            case Node::Character:
            case Node::Class:
                // For example, name "ab", start 1 and a node holding 'b' give {2}. At start 2 no
                // byte is left, so the set stays empty.
                if (start < name_.size() && node.characters.test(Byte(name_[start]))) ends.Set(start + 1);
                break;
            case Node::Empty: ends.Set(start); break;
            case Node::Repeat: {
                // Every end reachable by repeating the item, each end
                // expanded once.
                ends.Set(start);
                std::vector<size_t> pending{start};
                while (!pending.empty()) {
                    const size_t from = pending.back();
                    pending.pop_back();
                    Positions fresh = Ends(node.item, from);
                    Positions known = ends;
                    // An end is pushed only when it first joins `ends`, so each end is expanded
                    // once. For example, "#a" on "aa" from 0: 0 yields 1, 1 yields 2, and 2 yields
                    // nothing new, giving {0, 1, 2}.
                    if (!ends.Add(fresh)) continue;
                    fresh.ForEach([&](size_t e) {
                        if (!known.Test(e)) pending.push_back(e);
                    });
                }
                break;
            }
            case Node::Not:
                ends = Ends(node.item, start);
                ends.InvertFrom(start, size_);
                break;
            case Node::Alternatives:
                // The result is the union of every branch's ends.
                for (const std::vector<int>& sequence : node.alternatives) ends.Add(SequenceEnds(sequence, start));
                break;
        }
        return ends;
    }

    Positions SequenceEnds(const std::vector<int>& sequence, size_t start) {
        // `at` holds the positions reached after the items so far. Each item maps every position
        // through Ends and takes the union; an empty sequence leaves {start}.
        Positions at(size_);
        at.Set(start);
        for (int item : sequence) {
            Positions next(size_);
            at.ForEach([&](size_t p) { next.Add(Ends(item, p)); });
            // Once no position is left, later items cannot add one, so the empty set is returned
            // at once.
            if (!next.Any()) return next;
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
    // The quick form is parsed only after the full compile succeeds, so an invalid pattern never
    // gets one.
    compiled.simple_ = SimplePattern::Parse(pattern, ignoreCase);
    return compiled;
}

bool AmigaPattern::Matches(std::string_view name) const {
    // Each name without a quick form gets a new matcher, whose memo table is allocated per call.
    if (simple_) return simple_->Matches(name);
    return PatternMatcher(*this, name).MatchesWhole();
}

}  // namespace vorlix
