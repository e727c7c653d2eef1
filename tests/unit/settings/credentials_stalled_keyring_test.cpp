// A Secret Service that takes calls and never answers: run by
// with_private_keyring.sh --stalled. Loading the site list must not ask it
// anything, and asking gives up within the limit.
#include <algorithm>
#include <chrono>

#include "platform/CatalogTexts.h"
#include "settings_file_fixture.h"
#include "CapturedLog.h"

namespace vorlix::test {
namespace {

using Clock = std::chrono::steady_clock;

// The probe (two seconds at most), one call's limit and the short wait for
// the cancelled call, with room for a slow, sanitized build.
constexpr auto kLookupLimit = std::chrono::milliseconds(2000 + kSecretServiceCallLimitMs + 500 + 1000);

class StalledKeyringTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        const char* stalled = std::getenv("VORLIX_TEST_STALLED_KEYRING");
        ASSERT_TRUE(stalled != nullptr && *stalled != '\0') << "run through with_private_keyring.sh --stalled";
        SetSiteCredentials(nullptr);  // choose as the program does
    }
    static size_t CallsReceived() { return ReadText(std::getenv("VORLIX_TEST_KEYRING_CALLS")).size(); }
    void WriteSiteList(int sites) {
        std::vector<std::string> bodies;
        for (int i = 0; i < sites; ++i) {
            bodies.push_back(StringKey("SiteName", "site " + std::to_string(i)) +
                             StringKey("SiteAddress", "ftp" + std::to_string(i) + ".example.org") +
                             StringKey("LoginName", "joe"));
        }
        WriteText(Path("Vorlix.xml"), Document(SiteListKey(bodies)));
    }
};

TEST_F(StalledKeyringTest, LoadingAsksNothingAndALookupGivesUpInTime) {
    WriteSiteList(200);
    const Clock::time_point loadStart = Clock::now();
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    EXPECT_LT(Clock::now() - loadStart, std::chrono::seconds(2));
    EXPECT_EQ(CallsReceived(), 0u);

    std::string why;
    const Clock::time_point lookupStart = Clock::now();
    EXPECT_EQ(LookupSitePassword(*siteList.rows[0].node, &why), PasswordLookupStatus::Failed);
    EXPECT_LT(Clock::now() - lookupStart, kLookupLimit);
    EXPECT_NE(why.find("did not answer"), std::string::npos) << why;
    EXPECT_GT(CallsReceived(), 0u);  // it was asked, and stalled
    EXPECT_FALSE(siteList.rows[0].node->Password);
    EXPECT_FALSE(siteList.rows[0].node->passwordKnown);

    // Once stalled, the rest of the run does not wait again.
    const Clock::time_point againStart = Clock::now();
    for (size_t i = 1; i < 20; ++i) {
        EXPECT_EQ(LookupSitePassword(*siteList.rows[i].node), PasswordLookupStatus::Failed);
    }
    EXPECT_LT(Clock::now() - againStart, std::chrono::milliseconds(500));
}

TEST_F(StalledKeyringTest, SavingFinishesInTimeAndKeepsNoPasswordInTheClear) {
    for (int i = 0; i < 50; ++i) {
        SiteNode& site = AppendSite("site " + std::to_string(i));
        site.Password = "secret-" + std::to_string(i);
    }
    CapturedLog log;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    EXPECT_LT(Clock::now() - start, kLookupLimit);
    EXPECT_EQ(ReadText(Path("Vorlix.xml")).find("secret-"), std::string::npos);
    const std::string notice = GetString(MSG_PASSWORDS_NOT_KEPT);
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), notice), 1);
    // The passwords stay for this run.
    EXPECT_EQ(siteList.rows[7].node->Password, "secret-7");
}

}  // namespace
}  // namespace vorlix::test
