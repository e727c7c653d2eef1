#pragma once
// Shared by the settings file tests: a private temporary folder, a clean
// settings record and site list, and a credential store that records what
// it is asked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "SettingsGlobalsGuard.h"
#include "settings/Credentials.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"

namespace vorlix::test {

// Keeps passwords in a map like the run-only store, but can be told to fail
// lookups for chosen keys and remembers every call.
class RecordingStore final : public CredentialStore {
public:
    bool persistent = true;
    bool storesFail = false;  // a keyring that stalls or refuses to file
    std::map<CredentialKey, std::string> passwords;
    std::set<CredentialKey> failingLookups;
    std::vector<CredentialKey> stored, looked, cleared;

    bool Persistent() const override { return persistent; }
    bool Store(const CredentialKey& key, std::string_view password) override {
        stored.push_back(key);
        if (storesFail) return false;
        passwords[key] = std::string(password);
        return true;
    }
    CredentialLookup Lookup(const CredentialKey& key) override {
        looked.push_back(key);
        if (failingLookups.contains(key)) return {LookupStatus::Failed, {}, "the keyring is locked"};
        auto it = passwords.find(key);
        if (it == passwords.end()) return {LookupStatus::NotFound, {}, {}};
        return {LookupStatus::Found, it->second, {}};
    }
    bool Clear(const CredentialKey& key) override {
        cleared.push_back(key);
        passwords.erase(key);
        return true;
    }
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A settings document around `body`, the contents of the root dictionary.
inline std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorlix-settings version=\"1\"><dict>" + body +
           "</dict></vorlix-settings>\n";
}

inline std::string IntegerKey(const std::string& key, const std::string& value) {
    return "<key name=\"" + key + "\"><integer>" + value + "</integer></key>";
}

inline std::string StringKey(const std::string& key, const std::string& value) {
    return "<key name=\"" + key + "\"><string>" + value + "</string></key>";
}

inline std::string SiteListKey(const std::vector<std::string>& siteBodies) {
    std::string text = "<key name=\"SiteList\"><array>";
    for (const auto& body : siteBodies) text += "<dict>" + body + "</dict>";
    return text + "</array></key>";
}

inline SiteNode& AppendSite(const std::string& name, uint8_t kind = SITE_KIND_SITE, bool showChildren = false) {
    auto node = NewSiteNode();
    node->SiteName = name;
    node->MenuType = kind;
    node->ShowChildren = showChildren;
    return *AddSiteNode(siteList, std::move(node))->node;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlix-settings-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        settings = Settings{};
        settings.Log = true;
        FreeSiteList(siteList);
        auto store = std::make_unique<RecordingStore>();
        store_ = store.get();
        SetSiteCredentials(std::move(store));
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Declared first: restores the globals after TearDown, and when a test
    // leaves early.
    SettingsGlobalsGuard globals_;
    ScopedEnvironment environment_;
    std::string dir_;
    RecordingStore* store_ = nullptr;
};

}  // namespace vorlix::test
