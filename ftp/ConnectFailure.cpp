/*
 * Keeps the first failure cause since the last clear in one file-wide optional;
 * ConnectFailureReason reads it, empty when unset.
 */
#include "ftp/ConnectFailure.h"

#include <optional>

#include "platform/LogLine.h"

namespace vorlix {

namespace {

std::optional<std::string> cause;

}  // namespace

void ConnectFailed(std::string_view logged, std::string_view reason) {
    if (!logged.empty()) LogLine(logged);
    if (!cause) cause.emplace(reason.empty() ? logged : reason);
}

void ConnectBrokenOff() {
    // An empty cause blocks later failures, so the reason stays empty.
    if (!cause) cause.emplace();
}

void ClearConnectFailure() { cause.reset(); }

std::string ConnectFailureReason() { return cause.value_or(std::string()); }

}  // namespace vorlix
