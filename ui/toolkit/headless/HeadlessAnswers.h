#pragma once
// The queues of answers for headless requesters and the record of shown
// requesters (internal to the headless backend).
#include <functional>
#include <optional>
#include <string>

#include "ui/toolkit/Requests.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::toolkit::headless {

struct RequesterAnswer {
    int button = 0;
    std::optional<std::string> text;
};
// Each returns none when nothing of its kind is queued.
std::optional<RequesterAnswer> TakeRequesterAnswer();
// The inner optional is empty for a queued cancel.
std::optional<std::optional<FileRequestAnswer>> TakeFileAnswer();
std::optional<FontSpec> TakeFontAnswer();

void RecordShown(ShownRequester shown);

// What SetUserStandIn installed; empty when none.
const std::function<void()>& UserStandIn();

}  // namespace vorlix::toolkit::headless
