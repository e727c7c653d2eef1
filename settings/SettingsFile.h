#pragma once
// The settings file: the Settings record and the site list as one XML
// document of typed values (docs/settings-file.md describes the form).
// Site passwords never go into it; they live in the credential store.
#include <string>
#include <string_view>

namespace vorlix {

// Reads the file at `path`. On success every Settings field is set (from
// its key or the key's default), the site list holds the file's rows with
// their passwords, and the result is true. A file that cannot be read or
// parsed changes nothing and gives false.
bool LoadSettings(const std::string& path);
// The same for a document already in memory.
bool LoadSettingsFromMemory(std::string_view document);

// Files each site's password in the credential store and writes Settings
// and the site list to `path`: into a new file beside it that then replaces
// it, so the old file stays whole when writing fails. The file is private
// to the user (mode 0600). True when the file was written.
bool SaveSettings(const std::string& path);

// The document SaveSettings writes (each group's expanded state is first
// copied into its node's ShowChildren). No passwords.
std::string SettingsDocument();

}  // namespace vorlix
