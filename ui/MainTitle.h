#pragma once
// The main window's title: what is tagged and how much room the local
// drawer has left.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vorlix {

// Bytes free for the user on the volume that holds `path`; 0 when the
// volume cannot be asked.
int64_t FreeBytesAt(const std::string& path);

// "Vorlix - %ld files selected (%lld %s) %lld %s free on disk": each byte
// count above 999999 in MB (1048576 bytes), else in kB (1024 bytes). When
// the shown listing was stopped short (`stoppedAfter` its entries), the
// title says so after a dash.
std::string FormatMainTitle(long taggedFiles, int64_t taggedBytes, int64_t freeBytes,
                            std::optional<size_t> stoppedAfter = std::nullopt);

}  // namespace vorlix
