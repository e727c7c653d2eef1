#pragma once
// The main window's title: what is tagged and how much room the local
// drawer has left.
#include <cstdint>
#include <string>

namespace vorlix {

// Bytes free for the user on the volume that holds `path`; 0 when the
// volume cannot be asked.
int64_t FreeBytesAt(const std::string& path);

// "Vorlix - %ld files selected (%lld %s) %lld %s free on disk": each byte
// count above 999999 in MB (1048576 bytes), else in kB (1024 bytes).
std::string FormatMainTitle(long taggedFiles, int64_t taggedBytes, int64_t freeBytes);

}  // namespace vorlix
