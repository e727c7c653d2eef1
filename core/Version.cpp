/*
 * Builds the version strings from the build-time constants in BuildInfo.h.
 */
#include "core/Version.h"

#include "BuildInfo.h"

namespace vorlix {
std::string VersionName() { return std::string("Vorlix ") + VORLIX_VERSION; }
std::string ReleaseDate() { return VORLIX_RELEASE_DATE; }
std::string VersionLine() { return VersionName() + " (" + ReleaseDate() + ")"; }
}  // namespace vorlix
