#pragma once
// Remote path text built by the transfers.
#include <string>
#include <string_view>

namespace vorlix {

// `name` under `parent`: a name beginning with '/' stands alone; otherwise
// one '/' goes between, none after a parent that is "/" or ends with ':'.
std::string JoinRemotePath(std::string_view parent, std::string_view name);

// `path` with ".", ".." and repeated '/' worked out, for telling whether two
// paths name the same directory: "/a/./b/../c/" is "/a/c", and ".." never
// leads above "/". A path not starting with '/' (a server with other
// conventions) comes back unchanged.
std::string NormalizeRemotePath(std::string_view path);

// The name of an Aminet file's readme: `name` with its last `cut`
// characters replaced by ".readme" (cut limited to 0 .. the name's length).
std::string ReadmeName(std::string_view name, int cut);

}  // namespace vorlix
