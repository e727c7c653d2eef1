/*
 * Turns a requester's button text into labels and a button position into the answer the caller
 * gets.
 */
#include "ui/toolkit/Requests.h"

namespace vorlix::toolkit {

std::vector<std::string> SplitButtons(const std::string& buttons) {
    std::vector<std::string> labels;
    size_t start = 0;
    for (;;) {
        const size_t bar = buttons.find('|', start);
        // A trailing bar adds an empty label, so "a|" gives "a" and "".
        labels.push_back(buttons.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return labels;
        start = bar + 1;
    }
}

int ButtonNumber(size_t position, size_t count) {
    // With 3 buttons, positions 0, 1 and 2 answer 1, 2 and 0.
    if (position + 1 >= count) return 0;
    return static_cast<int>(position) + 1;
}

}  // namespace vorlix::toolkit
