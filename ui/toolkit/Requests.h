#pragma once
// Modal requesters. Button numbers: 1 for the first button, 2, ..., and 0
// for the last. A requester that cannot be shown answers 0.
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/Types.h"

namespace vorlix::toolkit {

enum class RequestKind { Info, Warning, Error };

struct RequestSpec {
    std::string title;    // empty: the toolkit's default title
    std::string body;     // shown as given
    std::string buttons;  // "|"-separated labels, at least one
    RequestKind kind = RequestKind::Info;
    ImageId image = kNoImage;  // shown instead of the kind's image
    size_t defaultPosition = 0;  // of the button Return presses, counted from the left
};

// `parent` may be kNoWindow.
int ShowRequest(WindowId parent, const RequestSpec& spec);

struct TextRequestSpec {
    std::string title;
    std::string body;
    std::string buttons;  // "OK|Cancel"
    std::string initial;
    int maxChars = -1;  // characters; -1: no limit
    bool hiddenTyping = false;
};
// Returns the button number; after a non-zero answer `text` holds the
// entry (never longer than maxChars).
int TextRequest(WindowId parent, const TextRequestSpec& spec, std::string& text);

struct FileRequestSpec {
    std::string title;
    std::string drawer;   // initial drawer, a Linux path
    std::string file;     // initial name
    std::string pattern;  // AmigaDOS-style pattern shown in the pattern field
    bool multiSelect = false;
    bool saveMode = false;
    bool drawersOnly = false;
};
struct FileRequestAnswer {
    std::string drawer;              // Linux path
    std::vector<std::string> files;  // names inside drawer; empty for drawersOnly
};
// Empty when cancelled.
std::optional<FileRequestAnswer> FileRequest(WindowId parent, const FileRequestSpec& spec);

std::optional<FontSpec> FontRequest(WindowId parent, const std::string& title, const FontSpec& initial);

// Splits "Yes|No|Cancel" into labels; an empty text gives one empty label.
std::vector<std::string> SplitButtons(const std::string& buttons);
// Maps a 0-based position among `count` buttons to the answer number.
int ButtonNumber(size_t position, size_t count);

}  // namespace vorlix::toolkit
