#pragma once
// The settings file: the Settings record and the site list as one XML
// document of typed values (docs/settings-file.md describes the form).
// Site passwords never go into it; they live in the credential store.
#include <cstddef>
#include <string>
#include <string_view>

#include "settings/Settings.h"

namespace vorlix {

struct SiteNode;

// The largest settings file: the saver refuses to write a larger one, so
// whatever it writes loads again. A site with every text set takes about
// 1.5 KB, so some 340,000 sites fit.
constexpr size_t kSettingsFileLimit = 512u * 1024 * 1024;

// Reads the file at `path`. On success every Settings field is set (from
// its key or the key's default), the site list holds the file's rows, and
// the result is true. Passwords are not looked up here (see
// LookupSitePassword). A file that cannot be read or parsed changes
// nothing, gives false and a sentence for the user in `why`; while such a
// file exists, SaveSettings refuses to replace it.
bool LoadSettings(const std::string& path, std::string* why = nullptr);
// The same for a document already in memory.
bool LoadSettingsFromMemory(std::string_view document);

// Files each site's password in the credential store and writes Settings
// and the site list to `path`: into a new file beside it that then replaces
// it, so the old file stays whole when writing fails. The file is private
// to the user (mode 0600). True when the file was written; otherwise
// `why` says why and the old file is unchanged. A document larger than
// kSettingsFileLimit is refused. Stale temporary files of earlier saves
// (the user's own, older than an hour) are removed.
bool SaveSettings(const std::string& path, std::string* why = nullptr);

// Saves the site list at once, as SaveSettings does, but with the other
// preferences as they were last loaded or saved (RememberSettingsAsFiled;
// without any, as they are now): a site the user adds is kept even when
// the other changes are not saved at exit. The certificates trusted for
// addresses (Settings::TrustedCertificates) are written as they are now,
// like the sites.
bool SaveSiteList(const std::string& path, std::string* why = nullptr);
// Takes the present preferences as the filed ones (done by every load and
// save; start-up without a file does it for the fresh defaults).
void RememberSettingsAsFiled();

// True when a site holds a password that the credential store cannot keep
// beyond this run (no Secret Service answers): a save keeps everything but
// that password, which is forgotten when the program ends.
bool SitePasswordsForThisRunOnly();

// A symbolic link at `path` is replaced by the saved file rather than
// followed (for files found in a directory the user does not own alone).
void SaveWithoutFollowingLinks(const std::string& path);

enum class PasswordLookupStatus { Known, Found, NotFound, Failed };
// Gives `node` its password from the credential store, once: a node whose
// password is already known is left alone. Called when a site is
// connected. The store gives up within a few seconds; Failed (a locked or
// stalled keyring) comes with a sentence for the user in `why`, and the
// caller asks for the password instead.
PasswordLookupStatus LookupSitePassword(SiteNode& node, std::string* why = nullptr);

// Says in the log that `oldCommand`, when set, gave way to the present
// ViewCommand (see ReplaceAmigaViewCommand). Loading a file does this.
void NoteAmigaViewCommandReplaced(const OptText& oldCommand);

// The document SaveSettings writes (each group's expanded state is first
// copied into its node's ShowChildren). No passwords.
std::string SettingsDocument();
// The same with the preferences of `record`.
std::string SettingsDocumentWith(const Settings& record);

}  // namespace vorlix
