// A connect to a server with a self-signed certificate, with the hooks a
// running program installs: the trust requester asks (unless quiet mode
// forbids it), its answer decides the connect, "Trust always" keeps the
// fingerprint, and the main window shows the lock while the session is
// encrypted.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "MainWindowSessionFixture.h"
#include "ReadFile.h"
#include "TlsTestServer.h"
#include "core/QuietMode.h"
#include "settings/Settings.h"
#include "settings/SiteNode.h"
#include "settings/TrustedCertificates.h"

namespace vorlix::test {
namespace {

constexpr const char* kTrustTitle = "Vorlix Certificate";
const std::string kEncrypted = "\U0001F512 Encrypted (TLS)";

class MainWindowTlsTest : public MainWindowSessionFixture {
protected:
    void SetUp() override {
        MainWindowSessionFixture::SetUp();
        quiet = false;
        headless::TakeShownRequesters();
    }
    void TearDown() override {
        quiet = false;
        settingsPath.clear();
        MainWindowSessionFixture::TearDown();
    }

    // The recording server, speaking TLS only, with a new self-signed
    // certificate for 127.0.0.1; returns its fingerprint.
    std::string ServeTls() {
        const std::string crt = temp_ / "server.crt";
        const std::string pem = temp_ / "server.pem";
        TestCertificate made = MakeSelfSigned({.subjectAltName = "IP:127.0.0.1"}, crt);
        if (!made.key || !made.certificate) return {};
        std::ofstream(pem) << ReadFileOrEmpty(crt);
        if (!WritePrivateKey(made.key.get(), pem, true)) return {};
        server_.reset(RecordingServer(Root(), temp_ / "commands", {"--tls", pem, "--tls-required"}));
        if (server_->Port() == 0) return {};
        return Sha256OfDer(made.certificate.get());
    }

    static std::vector<headless::ShownRequester> TrustRequesters() {
        std::vector<headless::ShownRequester> shown = headless::TakeShownRequesters();
        std::erase_if(shown, [](const headless::ShownRequester& r) { return r.title != kTrustTitle; });
        return shown;
    }

    static bool Logged(const std::string& text) {
        return std::any_of(logList.begin(), logList.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    static std::string LockText() { return tk::GadgetText(MainWindowId(), GID_ENCRYPTION); }

    // As the program connects: as an operation, which forgets an abort
    // asked for before it.
    static ConnectAndListResult ConnectAsOperation(const SiteNode& site) {
        const OperationScope operation;
        return ConnectAndList(site, false);
    }
};

TEST_F(MainWindowTlsTest, TheUsersAnswerDecidesTheConnectAndTheLockShowsWhileEncrypted) {
    temp_.Write("root/readme.txt", "r");
    const std::string fingerprint = ServeTls();
    ASSERT_FALSE(fingerprint.empty());
    const struct {
        const char* what;
        bool quiet;
        int button;  // the requester's answer, queued
        bool asked;
        bool connected;
        bool kept;  // the fingerprint is trusted for the address afterwards
    } cases[] = {
        {"Once", false, 2, true, true, false},
        {"Cancel", false, 0, true, false, false},
        // Would trust if it were asked.
        {"quiet", true, 1, false, false, false},
        {"Trust always", false, 1, true, true, true},
    };
    // "Trust always" is written at once, like a change of the site list.
    const std::string settingsFile = temp_ / "vorlix.xml";
    settingsPath = settingsFile;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        headless::ClearQueuedAnswers();
        headless::QueueRequesterAnswer(c.button);
        quiet = c.quiet;
        SiteNode site = RecordingSite();
        site.Encryption = ENCRYPTION_WHEN_OFFERED;
        const ConnectAndListResult result = ConnectAsOperation(site);
        quiet = false;

        EXPECT_EQ(result == ConnectAndListResult::Connected, c.connected);
        const std::vector<headless::ShownRequester> asked = TrustRequesters();
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_NE(asked[0].body.find(fingerprint), std::string::npos) << asked[0].body;
            EXPECT_NE(asked[0].body.find("127.0.0.1"), std::string::npos) << asked[0].body;
        }
        // Asked or not, the log names the fingerprint for the settings file.
        EXPECT_TRUE(Logged(fingerprint));
        EXPECT_EQ(FindTrustedCertificate(settings.TrustedCertificates, "127.0.0.1", server_->Port()).has_value(), c.kept);
        EXPECT_EQ(ReadFileOrEmpty(settingsFile).find(fingerprint) != std::string::npos, c.kept) << "the settings file";

        EXPECT_EQ(LockText(), c.connected ? kEncrypted : std::string());
        if (ftpConnection.connected) {
            const std::vector<std::string> names = ShownNames();
            EXPECT_NE(std::find(names.begin(), names.end(), "readme.txt"), names.end());
            Disconnect();
            EXPECT_EQ(LockText(), "") << "after Disconnect";
        }
    }

    // Trusted now: the next connect asks nothing.
    ClearLog();
    SiteNode site = RecordingSite();
    ASSERT_EQ(ConnectAsOperation(site), ConnectAndListResult::Connected);
    EXPECT_TRUE(TrustRequesters().empty());
    EXPECT_EQ(LockText(), kEncrypted);
}

}  // namespace
}  // namespace vorlix::test
