#pragma once
// Local paths of downloaded files. Only the final component of a remote
// name ever becomes a local name, and ".", ".." and the empty name never
// do; a path that does not fit is refused, never cut. Refusals are logged.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// Room of the local path buffers (characters plus the terminator).
inline constexpr size_t kLocalPathSize = 2048;

// The local name for `remoteName`; none (logged) when it cannot be one.
std::optional<std::string> LocalNameFor(std::string_view remoteName);

// `name` (already a local name) inside `drawer` (an AmigaDOS or Linux
// path), as a Linux path; none (logged) when it does not fit in `size`
// bytes or the drawer's assign is unknown.
std::optional<std::string> LocalPathIn(std::string_view drawer, std::string_view name,
                                       size_t size = kLocalPathSize);

// LocalPathIn without the log line, for a caller that says more.
std::optional<std::string> JoinLocalPath(std::string_view drawer, std::string_view name,
                                         size_t size = kLocalPathSize);

// The local file for `remoteName` downloaded to `target`:
//   no target:                      the local drawer joined with the local name;
//   a target ending in '/' or ':',
//   or naming an existing drawer:   the target joined with the local name;
//   a target with '/' or ':':       the target itself;
//   otherwise:                      the local drawer joined with the target.
std::optional<std::string> DownloadTargetPath(std::string_view remoteName, const char* target,
                                              std::string_view localDir);

}  // namespace vorlix
