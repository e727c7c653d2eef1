#pragma once
// Where site passwords are kept: never in the settings file. The Secret
// Service (through libsecret) when one answers; otherwise a store that keeps
// them for the run only.
#include <compare>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vorlix {

struct SiteNode;

// A password is filed under the site's name, address and login name (an
// unset text counts as empty).
struct CredentialKey {
    std::string siteName;
    std::string siteAddress;
    std::string loginName;
    auto operator<=>(const CredentialKey&) const = default;
};
CredentialKey CredentialKeyOf(const SiteNode& node);

enum class LookupStatus { Found, NotFound, Failed };
struct CredentialLookup {
    LookupStatus status = LookupStatus::NotFound;
    std::string password;  // when Found
    std::string problem;   // when Failed: a sentence for the user
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // True when what is stored outlives the program.
    virtual bool Persistent() const = 0;
    // Files `password` under `key`, replacing what was there.
    virtual bool Store(const CredentialKey& key, std::string_view password) = 0;
    virtual CredentialLookup Lookup(const CredentialKey& key) = 0;
    // Removes the password filed under exactly `key`; true when nothing is
    // left there (also when there was nothing).
    virtual bool Clear(const CredentialKey& key) = 0;
};

// Keeps passwords in memory until the program ends.
class RunOnlyCredentialStore final : public CredentialStore {
public:
    bool Persistent() const override { return false; }
    bool Store(const CredentialKey& key, std::string_view password) override;
    CredentialLookup Lookup(const CredentialKey& key) override;
    bool Clear(const CredentialKey& key) override;

private:
    std::map<CredentialKey, std::string> passwords_;
};

// The Secret Service's default collection (the user's login keyring). Items
// carry the schema "org.vorlix.Site" with the attributes application
// ("vorlix"), site-name, site-address and login-name, and the label
// "Vorlix: <site name>".
// Every call gives up after kSecretServiceCallLimitMs (a keyring that
// accepts calls and never answers, or waits for an unlock nobody gives);
// after one such stall the store fails at once for the rest of its life.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    bool Persistent() const override { return true; }
    bool Store(const CredentialKey& key, std::string_view password) override;
    CredentialLookup Lookup(const CredentialKey& key) override;
    bool Clear(const CredentialKey& key) override;

private:
    bool stalled_ = false;
};
constexpr int kSecretServiceCallLimitMs = 3000;

// Asks the session bus whether a Secret Service answers; connecting and the
// question share two seconds. No session bus address in the environment
// means no service (the program never starts a bus of its own).
bool SecretServiceAnswers();

// The store the settings file uses. Chosen on first use: the Secret Service
// when it answers, the run-only store otherwise.
CredentialStore& SiteCredentials();
// Replaces the store (tests and fuzzing); null goes back to choosing on the
// next use.
void SetSiteCredentials(std::unique_ptr<CredentialStore> store);

}  // namespace vorlix
