// The ReadArgs template parser.
#include "platform/ReadArgs.h"

#include <cerrno>
#include <cstdlib>

#include "platform/AsciiText.h"

namespace vorlix {

namespace {

// Accepts an optional sign followed by one or more decimal digits and nothing else. So "+42" gives
// 42, while "", "-", " 7" and "1e3" give none, and so does a value outside long's range.
std::optional<long> ParseNumber(std::string_view text) {
    size_t digits = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (digits == text.size()) {
        return std::nullopt;
    }
    for (size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
    }
    // strtol needs a NUL-terminated string, which a string_view does not promise.
    std::string copy(text);
    // strtol sets errno only on failure, so a stale ERANGE from earlier is cleared first.
    errno = 0;
    long value = std::strtol(copy.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

// Appends one item per comma-separated entry, and an empty template is valid with no items.
// "FROM=F/M/A,TO" gives FROM with alias F and /M and /A set, then a plain TO. It fails on an empty
// name (",," or "A="), an unknown modifier or a second /M, and items parsed before the failure
// stay in `items`.
bool ParseTemplate(std::string_view templ, std::vector<ReadArgsItem>& items) {
    if (templ.empty()) {
        return true;
    }
    bool haveMultiple = false;
    while (true) {
        size_t comma = templ.find(',');
        std::string_view text = templ.substr(0, comma);
        ReadArgsItem item;
        size_t slash = text.find('/');
        std::string_view names = text.substr(0, slash);
        // Names are split at each '=', and every one, the first included, must be non-empty.
        while (true) {
            size_t equals = names.find('=');
            std::string_view name = names.substr(0, equals);
            if (name.empty()) {
                return false;
            }
            item.names.emplace_back(name);
            if (equals == std::string_view::npos) {
                break;
            }
            names.remove_prefix(equals + 1);
        }
        // Modifiers are read in steps of two as '/' plus one letter, so "/AK" or a trailing "/"
        // fails. The letter matches in either case.
        for (size_t i = slash; i != std::string_view::npos && i < text.size(); i += 2) {
            if (text[i] != '/' || i + 1 == text.size()) {
                return false;
            }
            switch (LowerAscii(text[i + 1])) {
            case 'a': item.required = true; break;
            case 'k': item.keywordOnly = true; break;
            case 's': item.isSwitch = true; break;
            case 'n': item.numeric = true; break;
            case 'm': item.multiple = true; break;
            case 'f': item.restOfLine = true; break;
            default: return false;
            }
        }
        // haveMultiple lives across all entries, so the check covers the whole template.
        if (item.multiple) {
            if (haveMultiple) {
                return false;  // only one item can collect the leftovers
            }
            haveMultiple = true;
        }
        items.push_back(std::move(item));
        if (comma == std::string_view::npos) {
            return true;
        }
        templ.remove_prefix(comma + 1);
    }
}

// For the parser (items it fills in) and the accessors (const items).
template <typename Items>
auto FindItem(Items& items, std::string_view name) -> decltype(&items.front()) {
    // An empty name matches nothing. Otherwise the first item in template order with a matching
    // name or alias wins, so a name repeated in the template reaches only its first item.
    if (name.empty()) {
        return nullptr;
    }
    for (auto& item : items) {
        for (const std::string& itemName : item.names) {
            if (EqualsIgnoringAsciiCase(itemName, name)) {
                return &item;
            }
        }
    }
    return nullptr;
}

// One argument as the parser sees it: a keyword of the template, or a value.
struct Word {
    std::string text;
    // Null for a value, and always null for a quoted word.
    ReadArgsItem* keyword = nullptr;
    bool valueAttached = false;  // "KEY=..." (the value follows the '=')
    // RestFrom rewinds to this.
    size_t start = 0;            // where the word began (offset or argv index)
};

// Where the arguments come from: a typed line or an argv vector.
class ArgumentSource {
public:
    virtual ~ArgumentSource() = default;
    // The next argument, recognising keywords of `items`; none at the end.
    virtual std::optional<Word> NextWord(std::vector<ReadArgsItem>& items) = 0;
    // The next argument as a plain value (a keyword's value).
    virtual std::optional<std::string> NextValue() = 0;
    // The rest of the input from the start of `word`, as raw text.
    virtual std::string RestFrom(const Word& word) = 0;
    // The rest of the input after the current position, as raw text.
    virtual std::string RestAfterCursor() = 0;
    // Set by a source when a quote never closes. The read then also returns none, as at the end of
    // input, so callers test this flag after every read.
    bool unmatchedQuotes = false;
};

// Walks one typed line with the cursor `pos_`, splitting arguments at blanks as IsBlank decides.
class LineSource : public ArgumentSource {
public:
    explicit LineSource(std::string_view line) : line_(line) {}

    std::optional<Word> NextWord(std::vector<ReadArgsItem>& items) override {
        SkipBlanks();
        if (pos_ == line_.size()) {
            return std::nullopt;
        }
        Word word;
        word.start = pos_;
        // A quoted word is returned as a plain value even when its text names a keyword.
        if (line_[pos_] == '"') {
            std::optional<std::string> quoted = ReadQuoted();
            if (!quoted) {
                return std::nullopt;
            }
            word.text = std::move(*quoted);
            return word;
        }
        std::string_view text = ReadUnquoted();
        size_t equals = text.find('=');
        // For "KEY=value" with a known KEY, the cursor goes back to just after the '=', so the
        // next NextValue reads the value from there, quoted or not. "TO=x y" gives the word TO and
        // the value x, and "TO= y" gives TO the value y.
        if (equals != std::string_view::npos) {
            if (ReadArgsItem* item = FindItem(items, text.substr(0, equals))) {
                word.text = std::string(text.substr(0, equals));
                word.keyword = item;
                word.valueAttached = true;
                pos_ = word.start + equals + 1;
                return word;
            }
        }
        // When the text before '=' is no keyword, the whole text, '=' included, is looked up, and
        // otherwise it is a value.
        word.text = std::string(text);
        word.keyword = FindItem(items, text);
        if (word.keyword != nullptr) {
            // "KEY = value" is the same as "KEY=value".
            size_t after = pos_;
            SkipBlanks();
            if (pos_ < line_.size() && line_[pos_] == '=') {
                ++pos_;
                word.valueAttached = true;
            } else {
                // No '=' follows, so the cursor returns to just after the keyword.
                pos_ = after;
            }
        }
        return word;
    }

    // Does no keyword recognition, so in "TO FROM" the keyword TO gets the value "FROM".
    std::optional<std::string> NextValue() override {
        SkipBlanks();
        if (pos_ == line_.size()) {
            return std::nullopt;
        }
        if (line_[pos_] == '"') {
            return ReadQuoted();
        }
        return std::string(ReadUnquoted());
    }

    // Rewinds to the word's first character, so a positional /F item gets the line as typed, with
    // quotes and stars untouched.
    std::string RestFrom(const Word& word) override {
        pos_ = word.start;
        return RestAfterCursor();
    }

    // Trims blanks at both ends and leaves the cursor at the end, so the next NextWord reports the
    // end of input.
    std::string RestAfterCursor() override {
        SkipBlanks();
        std::string_view rest = line_.substr(pos_);
        while (!rest.empty() && IsBlank(rest.back())) {
            rest.remove_suffix(1);
        }
        pos_ = line_.size();
        return std::string(rest);
    }

private:
    void SkipBlanks() {
        while (pos_ < line_.size() && IsBlank(line_[pos_])) {
            ++pos_;
        }
    }

    std::string_view ReadUnquoted() {
        size_t start = pos_;
        while (pos_ < line_.size() && !IsBlank(line_[pos_])) {
            ++pos_;
        }
        return line_.substr(start, pos_ - start);
    }

    // At an opening quote; none (and unmatchedQuotes) when it never closes.
    std::optional<std::string> ReadQuoted() {
        std::string text;
        ++pos_;
        while (pos_ < line_.size()) {
            // A star escapes the next character: N and E in either case give a line feed and
            // escape, and any other character stands for itself, so "a*"b" reads as a"b.
            char c = line_[pos_++];
            if (c == '"') {
                // The cursor stays just after the closing quote, so text right after it, as in
                // "a"b, starts a separate word.
                return text;
            }
            if (c == '*') {
                // A star as the line's last character leaves the quote open and fails as
                // unmatched.
                if (pos_ == line_.size()) {
                    break;
                }
                char escaped = line_[pos_++];
                switch (LowerAscii(escaped)) {
                case 'n': c = '\n'; break;
                case 'e': c = '\x1b'; break;
                default: c = escaped; break;
                }
            }
            text += c;
        }
        unmatchedQuotes = true;
        return std::nullopt;
    }

    std::string_view line_;
    size_t pos_ = 0;
};

// Walks arguments by index and interprets no quotes or escapes, so it never sets unmatchedQuotes.
class ArgvSource : public ArgumentSource {
public:
    explicit ArgvSource(const std::vector<std::string>& args) : args_(args) {}

    std::optional<Word> NextWord(std::vector<ReadArgsItem>& items) override {
        if (next_ == args_.size()) {
            return std::nullopt;
        }
        Word word;
        // The argument's index, which RestFrom returns to.
        word.start = next_;
        const std::string& arg = args_[next_++];
        size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            if (ReadArgsItem* item = FindItem(items, std::string_view(arg).substr(0, equals))) {
                word.text = arg.substr(0, equals);
                word.keyword = item;
                word.valueAttached = true;
                // Only a non-empty value is kept, so for "KEY=" NextValue falls through to the
                // next argument.
                if (equals + 1 < arg.size()) {
                    attached_ = arg.substr(equals + 1);
                }
                return word;
            }
        }
        word.text = arg;
        word.keyword = FindItem(items, arg);
        // A separate "=" argument after a keyword is consumed, so {"TO", "=", "x"} reads like
        // "TO=x".
        if (word.keyword != nullptr && next_ < args_.size() && args_[next_] == "=") {
            ++next_;
            word.valueAttached = true;
        }
        return word;
    }

    std::optional<std::string> NextValue() override {
        // The value attached to the last keyword is served before any further argument.
        if (attached_) {
            std::optional<std::string> value = std::move(attached_);
            attached_.reset();
            return value;
        }
        if (next_ == args_.size()) {
            return std::nullopt;
        }
        return args_[next_++];
    }

    // Drops any attached value and rewinds to the word's index. The rest is then that argument and
    // all after it, joined with single blanks: {"a", "b c"} from "a" gives "a b c".
    std::string RestFrom(const Word& word) override {
        attached_.reset();
        next_ = word.start;
        return RestAfterCursor();
    }

    std::string RestAfterCursor() override {
        // For a keyword /F item the attached value comes first: {"CMD=ls", "-l"} gives "ls -l".
        std::string rest = attached_.value_or("");
        attached_.reset();
        for (; next_ < args_.size(); ++next_) {
            if (!rest.empty()) {
                rest += ' ';
            }
            rest += args_[next_];
        }
        return rest;
    }

private:
    // Held by reference, and ReadArgsArgv keeps the vector and the source alive together for the
    // whole parse.
    const std::vector<std::string>& args_;
    size_t next_ = 0;
    std::optional<std::string> attached_;  // the value of "KEY=value"
};

// A bad number is rejected before anything is stored, leaving the item as it was. A single-valued
// item keeps only its latest value, so "SITE a SITE b" leaves b, while an /M item appends.
ReadArgsError StoreValue(ReadArgsItem& item, std::string value) {
    if (item.numeric && !ParseNumber(value)) {
        return ReadArgsError::BadNumber;
    }
    if (!item.multiple) {
        item.values.clear();
    }
    item.values.push_back(std::move(value));
    item.given = true;
    return ReadArgsError::None;
}

ReadArgsError ParseArguments(std::vector<ReadArgsItem>& items, ArgumentSource& source) {
    while (true) {
        std::optional<Word> word = source.NextWord(items);
        // Tested before the end check, because an unclosed quote also makes NextWord return none.
        if (source.unmatchedQuotes) {
            return ReadArgsError::UnmatchedQuotes;
        }
        if (!word) {
            break;
        }
        if (ReadArgsItem* item = word->keyword) {
            if (item->isSwitch) {
                // A switch takes no value, so "ICONIFIED=yes" fails as too many arguments.
                if (word->valueAttached) {
                    return ReadArgsError::TooManyArgs;
                }
                item->given = true;
                continue;
            }
            // A keyword /F item takes everything after the keyword, or after its '=', and must not
            // be empty. The next NextWord then finds the end of input.
            if (item->restOfLine) {
                std::string rest = source.RestAfterCursor();
                if (rest.empty()) {
                    return ReadArgsError::KeyNeedsArg;
                }
                item->values = {std::move(rest)};
                item->given = true;
                continue;
            }
            std::optional<std::string> value = source.NextValue();
            if (source.unmatchedQuotes) {
                return ReadArgsError::UnmatchedQuotes;
            }
            if (!value) {
                return ReadArgsError::KeyNeedsArg;
            }
            if (ReadArgsError error = StoreValue(*item, std::move(*value)); error != ReadArgsError::None) {
                return error;
            }
            continue;
        }
        // A plain value goes to the first item in template order that is neither /K nor /S and is
        // either /M or not yet given. An /M item stays eligible, so every later value lands there
        // and items after it get none in this loop.
        ReadArgsItem* target = nullptr;
        for (ReadArgsItem& item : items) {
            if (!item.keywordOnly && !item.isSwitch && (item.multiple || !item.given)) {
                target = &item;
                break;
            }
        }
        if (target == nullptr) {
            return ReadArgsError::TooManyArgs;
        }
        // A positional /F item takes the rest of the line from this value's own start and ends the
        // parse.
        if (target->restOfLine) {
            target->values = {source.RestFrom(*word)};
            target->given = true;
            break;
        }
        if (ReadArgsError error = StoreValue(*target, std::move(word->text)); error != ReadArgsError::None) {
            return error;
        }
    }

    // Required positional items after the /M item take their values from
    // its end, the last item the last value.
    size_t multipleIndex = 0;
    // With no /M item multipleIndex ends at items.size(), and the loop below does not run.
    while (multipleIndex < items.size() && !items[multipleIndex].multiple) {
        ++multipleIndex;
    }
    // Walks backward from the last item to the one just after the /M item, so the last item takes
    // the last value. With "FROM/M,TO/A,MODE/A" and "a b c d", MODE takes d, TO takes c and FROM
    // keeps a and b.
    for (size_t i = items.size(); i > multipleIndex + 1; --i) {
        ReadArgsItem& item = items[i - 1];
        ReadArgsItem& multiple = items[multipleIndex];
        bool positional = !item.keywordOnly && !item.isSwitch;
        if (positional && item.required && !item.given && !multiple.values.empty()) {
            if (ReadArgsError error = StoreValue(item, std::move(multiple.values.back()));
                error != ReadArgsError::None) {
                return error;
            }
            multiple.values.pop_back();
            // An /M item drained to nothing counts as not given. So "FROM/M/A,TO/A" with the
            // single value x moves x to TO and then fails as a missing FROM.
            multiple.given = !multiple.values.empty();
        }
    }

    // Runs after the values are moved, so a required item filled from the /M item passes.
    for (const ReadArgsItem& item : items) {
        if (item.required && !item.given) {
            return ReadArgsError::RequiredArgMissing;
        }
    }
    return ReadArgsError::None;
}

// A template that fails to parse reports BadTemplate without reading any argument, and items
// parsed before the bad entry stay in the result. ok, errorCode and error are all set from the one
// error.
ReadArgsResult Parse(std::string_view templ, ArgumentSource& source) {
    ReadArgsResult result;
    ReadArgsError error = ReadArgsError::BadTemplate;
    if (ParseTemplate(templ, result.items)) {
        error = ParseArguments(result.items, source);
    }
    result.ok = error == ReadArgsError::None;
    result.errorCode = error;
    result.error = ReadArgsErrorText(error);
    return result;
}

}  // namespace

const char* ReadArgsErrorText(ReadArgsError error) {
    switch (error) {
    case ReadArgsError::None: return "";
    case ReadArgsError::BadTemplate: return "bad template";
    case ReadArgsError::BadNumber: return "bad number";
    case ReadArgsError::RequiredArgMissing: return "required argument missing";
    case ReadArgsError::KeyNeedsArg: return "value after keyword missing";
    case ReadArgsError::TooManyArgs: return "wrong number of arguments";
    case ReadArgsError::UnmatchedQuotes: return "unmatched quotes";
    }
    // Reached only by a value outside the enumerators, such as an integer cast to the enum.
    return "";
}

const ReadArgsItem* ReadArgsResult::Find(std::string_view name) const {
    return FindItem(items, name);
}

// True for any given item, switch or value.
bool ReadArgsResult::Has(std::string_view name) const {
    const ReadArgsItem* item = Find(name);
    return item != nullptr && item->given;
}

// Unlike Has, true only for an item declared /S.
bool ReadArgsResult::Switch(std::string_view name) const {
    const ReadArgsItem* item = Find(name);
    return item != nullptr && item->isSwitch && item->given;
}

// For an /M item this is its first value only.
std::optional<std::string> ReadArgsResult::Text(std::string_view name) const {
    const ReadArgsItem* item = Find(name);
    if (item == nullptr || !item->given || item->values.empty()) {
        return std::nullopt;
    }
    return item->values.front();
}

// None for an item not declared /N even when its text is a number. StoreValue already checked the
// stored text of an /N item.
std::optional<long> ReadArgsResult::Number(std::string_view name) const {
    const ReadArgsItem* item = Find(name);
    if (item == nullptr || !item->numeric || !item->given || item->values.empty()) {
        return std::nullopt;
    }
    return ParseNumber(item->values.front());
}

// A single-valued item gives a vector holding its one value.
std::vector<std::string> ReadArgsResult::Multi(std::string_view name) const {
    const ReadArgsItem* item = Find(name);
    if (item == nullptr || !item->given) {
        return {};
    }
    return item->values;
}

// The result holds copies of the values, not views into `line`.
ReadArgsResult ReadArgsLine(std::string_view templ, std::string_view line) {
    LineSource source(line);
    return Parse(templ, source);
}

ReadArgsResult ReadArgsArgv(std::string_view templ, const std::vector<std::string>& args) {
    ArgvSource source(args);
    return Parse(templ, source);
}

}  // namespace vorlix
