#pragma once
#include <string>

namespace vorlix {
// "Vorlix <version> (<day>.<month>.<year>)": the version line that
// --version prints and GETATTR reports (with CR LF) as VERSION.
std::string VersionLine();
// "Vorlix <version>" without the date.
std::string VersionName();
std::string ReleaseDate();
}  // namespace vorlix
