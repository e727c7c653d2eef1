/*
 * Keeps the process-wide queues of canned requester answers and the log of shown requesters that
 * the headless backend draws on. Queue functions append at the back and Take functions pop from
 * the front, so answers of each kind are used in the order they were queued. Choice and text
 * requesters share one queue, while file and font answers each have their own.
 * QueueAnswersFromText cuts the environment text at commas and hands each item to QueueOneItem,
 * which tries the prefixed forms before a plain button number. The queues are namespace-level
 * objects rather than backend members, so they exist before InitToolkit and outlast any backend.
 */
#include "ui/toolkit/headless/HeadlessAnswers.h"

#include <charconv>
#include <cstdio>
#include <deque>
#include <utility>

namespace vorlix::toolkit::headless {

namespace {

std::deque<RequesterAnswer> requesterAnswers;
// A disengaged element is a queued cancel, which TakeFileAnswer keeps apart from an empty queue.
std::deque<std::optional<FileRequestAnswer>> fileAnswers;
std::deque<FontSpec> fontAnswers;
// RecordShown appends to this log and TakeShownRequesters empties it.
std::vector<ShownRequester> shown;
std::function<void()> userStandIn;

// Splits at the last slash: "/tmp/a.txt" gives drawer "/tmp" and file "a.txt"; "/a" keeps "/" as
// its drawer instead of an empty one; a path with no slash goes to drawer "."; a trailing slash
// leaves an empty file name.
FileRequestAnswer SplitFilePath(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {".", {std::string(path)}};
    std::string drawer(path.substr(0, slash == 0 ? 1 : slash));
    return {std::move(drawer), {std::string(path.substr(slash + 1))}};
}

// Returns false for an item of no known form. "text:" accepts an empty value and queues button 1
// with an empty string, but "file:" and "drawer:" need something after the prefix; otherwise they
// fall through to the number parse, which rejects them.
bool QueueOneItem(std::string_view item) {
    if (item.starts_with("text:")) {
        QueueRequesterAnswer(1, std::string(item.substr(5)));
        return true;
    }
    if (item.starts_with("file:") && item.size() > 5) {
        FileRequestAnswer a = SplitFilePath(item.substr(5));
        QueueFileRequestAnswer(std::move(a.drawer), std::move(a.files));
        return true;
    }
    if (item.starts_with("drawer:") && item.size() > 7) {
        QueueFileRequestAnswer(std::string(item.substr(7)), {});
        return true;
    }
    if (item == "nofile") {
        QueueFileRequestCancel();
        return true;
    }
    int button = 0;
    // from_chars must consume the whole item, so "12x", " 1", "+1" and the empty item between two
    // commas all fail, and so does a negative number.
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), button);
    if (error != std::errc() || end != item.data() + item.size() || button < 0) return false;
    QueueRequesterAnswer(button);
    return true;
}

}  // namespace

void QueueRequesterAnswer(int button, std::optional<std::string> text) { requesterAnswers.push_back({button, std::move(text)}); }

void QueueFileRequestAnswer(std::string drawer, std::vector<std::string> files) {
    fileAnswers.push_back(FileRequestAnswer{std::move(drawer), std::move(files)});
}

void QueueFileRequestCancel() { fileAnswers.emplace_back(std::nullopt); }

void QueueFontRequestAnswer(FontSpec font) { fontAnswers.push_back(std::move(font)); }

void ClearQueuedAnswers() {
    requesterAnswers.clear();
    fileAnswers.clear();
    fontAnswers.clear();
    shown.clear();
}

// Each item is queued or skipped in order: "1,,x" queues button 1 and returns 2 for the empty item
// and "x".
int QueueAnswersFromText(std::string_view text) {
    int skipped = 0;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        if (!QueueOneItem(item)) {
            std::fprintf(stderr, "VORLIX_HEADLESS_ANSWERS: skipping \"%.*s\"\n", static_cast<int>(item.size()),
                         item.data());
            ++skipped;
        }
        // A trailing comma leaves text empty and ends the loop, so "1," queues one answer and
        // skips nothing.
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return skipped;
}

std::optional<RequesterAnswer> TakeRequesterAnswer() {
    if (requesterAnswers.empty()) return std::nullopt;
    RequesterAnswer a = std::move(requesterAnswers.front());
    requesterAnswers.pop_front();
    return a;
}

std::optional<std::optional<FileRequestAnswer>> TakeFileAnswer() {
    if (fileAnswers.empty()) return std::nullopt;
    std::optional<FileRequestAnswer> a = std::move(fileAnswers.front());
    fileAnswers.pop_front();
    return a;
}

std::optional<FontSpec> TakeFontAnswer() {
    if (fontAnswers.empty()) return std::nullopt;
    FontSpec f = std::move(fontAnswers.front());
    fontAnswers.pop_front();
    return f;
}

// Once 1000 records are kept, the oldest is dropped for each new one, so TakeShownRequesters sees
// at most the latest 1000.
void RecordShown(ShownRequester s) {
    // A long batch run must not grow without bound; tests read a few.
    constexpr size_t kKeep = 1000;
    if (shown.size() >= kKeep) shown.erase(shown.begin());
    shown.push_back(std::move(s));
}

// Hands over the whole log and leaves it empty, so each call sees only the requesters shown since
// the previous call or ClearQueuedAnswers.
std::vector<ShownRequester> TakeShownRequesters() { return std::exchange(shown, {}); }

void SetUserStandIn(std::function<void()> act) { userStandIn = std::move(act); }

const std::function<void()>& UserStandIn() { return userStandIn; }

}  // namespace vorlix::toolkit::headless
