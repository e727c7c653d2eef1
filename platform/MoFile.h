#pragma once
// Reading compiled gettext catalogs (GNU .mo files). Catalogs come from the
// data directory or from wherever a locale variable points, so the reader
// trusts nothing in the file: every offset and length is checked against
// the file's size before a string is taken.
#include <optional>
#include <string_view>
#include <vector>

namespace vorlix {

// One message. `original` is the msgid, prefixed by msgctxt and '\004' when
// the message has a context; a plural message holds its forms separated by
// NULs in both strings. Both views point into the bytes given to ReadMoFile.
struct MoMessage {
    std::string_view original;
    std::string_view translation;
};

// The messages of a .mo file in either byte order, in file order, header
// entry (empty original) included. None when the magic number or the major
// revision is unknown or any table or string lies outside the file.
std::optional<std::vector<MoMessage>> ReadMoFile(std::string_view file);

}  // namespace vorlix
