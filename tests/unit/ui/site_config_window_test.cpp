// The site configuration window over the headless toolkit: the site and
// group forms, OK and Cancel, the field limits and the stored password.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CapturedLog.h"
#include "SiteWindowScript.h"
#include "settings_file_fixture.h"
#include "settings/Credentials.h"
#include "platform/BreakSignals.h"
#include "settings/SiteList.h"
#include "ui/SiteConfigWindow.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;

// Each helper looks the window up when it is called, so it acts on whichever site configuration
// window EditSite has open at that moment.
tk::WindowId Win() { return SiteConfigWindowId(); }
void Type(SiteConfigGadget id, const std::string& text) { headless::TypeText(Win(), id, text); }
// code is the value the click reports, a checkbox state or a chooser entry; it defaults to 0.
void Click(SiteConfigGadget id, int code = 0) { headless::ClickGadget(Win(), id, code); }

// Every field set here holds a value the window can change, so a stored value can be told from an
// untouched one; Anonymous, Proxy and ADT are left at their defaults.
SiteNode FilledSite() {
    SiteNode node;
    node.SiteName = "Home";
    node.SiteAddress = "ftp.example.org";
    node.Port = 2121;
    node.RemoteDir = "/pub";
    node.SaveRemDir = true;
    node.LocalDir = "/tmp/in";
    node.LoginName = "joe";
    node.Password = "secret";
    node.passwordKnown = true;
    node.VMSDIR = 1;
    node.DataMode = DATA_MODE_PASSIVE;
    node.Encryption = ENCRYPTION_REQUIRED;
    node.HotList = true;
    node.Flags = 7;
    return node;
}

// passwordKnown is not compared; the Cancel cases use this to show that the node was left as it
// was.
void ExpectSameFields(const SiteNode& a, const SiteNode& b) {
    EXPECT_EQ(a.SiteName, b.SiteName);
    EXPECT_EQ(a.SiteAddress, b.SiteAddress);
    EXPECT_EQ(a.Port, b.Port);
    EXPECT_EQ(a.RemoteDir, b.RemoteDir);
    EXPECT_EQ(a.SaveRemDir, b.SaveRemDir);
    EXPECT_EQ(a.LocalDir, b.LocalDir);
    EXPECT_EQ(a.Anonymous, b.Anonymous);
    EXPECT_EQ(a.LoginName, b.LoginName);
    EXPECT_EQ(a.Password, b.Password);
    EXPECT_EQ(a.VMSDIR, b.VMSDIR);
    EXPECT_EQ(a.DataMode, b.DataMode);
    EXPECT_EQ(a.Encryption, b.Encryption);
    EXPECT_EQ(a.Proxy, b.Proxy);
    EXPECT_EQ(a.HotList, b.HotList);
    EXPECT_EQ(a.ADT, b.ADT);
    EXPECT_EQ(a.Flags, b.Flags);
    EXPECT_EQ(a.MenuType, b.MenuType);
}

// The user changes every field; `close` then ends the window.
std::vector<std::function<void()>> ChangeEverything(std::function<void()> close) {
    // A single script step: each field gets a value unlike FilledSite's, and the file requester's
    // answer is queued before GID_SC_LOCALDIR is clicked so the requester that click opens takes
    // it; the chosen drawer is 125 characters long.
    return {[close] {
        EXPECT_EQ(tk::WindowTitle(Win()), "Vorlix Site Configuration");
        Type(GID_SC_NAME, "Work");
        Type(GID_SC_ADDRESS, "[::1]:2121");
        Type(GID_SC_PORT, "990");
        Type(GID_SC_REMOTEDIR, "/in");
        Click(GID_SC_SAVEDIR, 0);
        Click(GID_SC_ANONYMOUS, 1);
        Type(GID_SC_LOGIN, "ann");
        Type(GID_SC_PASSWORD, "other");
        Click(GID_SC_OS, 2);
        Click(GID_SC_DATAMODE, 1);
        Click(GID_SC_ENCRYPTION, ENCRYPTION_OFF);
        Click(GID_SC_PROXY, 1);
        Click(GID_SC_HOTLIST, 0);
        Click(GID_SC_AMINET, 1);
        headless::QueueFileRequestAnswer("/srv/" + std::string(120, 'd'), {});
        Click(GID_SC_LOCALDIR);
        close();
    }};
}

// The fixture's Script queues steps to run against the window EditSite opens; each test calls
// ExpectScriptDone after EditSite returns.
class SiteConfigWindowTest : public test::SiteWindowTest {};

TEST_F(SiteConfigWindowTest, OkStoresEveryFieldCancelEscapeAndCloseKeepTheNode) {
    const std::vector<std::pair<const char*, std::function<void()>>> cancels = {
        {"Cancel", [] { Click(GID_SC_CANCEL); }},
        {"Escape", [] { EXPECT_TRUE(headless::InjectRawInput(Win(), {.key = tk::RawKey::Escape})); }},
        {"close gadget", [] { headless::PressCloseGadget(Win()); }},
        // The program told to end (SIGTERM) does not wait for the user.
        {"termination", [] { RaiseBreaks(BREAK_TERM); }},
    };
    // Each way of leaving without OK must give confirmed false and leave every compared field as
    // FilledSite set it, though the script changed them all.
    for (const auto& [name, cancel] : cancels) {
        SCOPED_TRACE(name);
        SiteNode node = FilledSite();
        Script(ChangeEverything(cancel));
        // EditSite gets no parent window and returns once the script's last step has ended the
        // window.
        const SiteEditResult result = EditSite(node, tk::kNoWindow);
        // Both breaks are taken after every case, so the BREAK_TERM raised by the termination case
        // is not still pending at the next EditSite.
        TakeBreaks(BREAK_C | BREAK_TERM);
        ExpectScriptDone();
        EXPECT_FALSE(result.confirmed);
        ExpectSameFields(node, FilledSite());
    }

    SiteNode node = FilledSite();
    Script(ChangeEverything([] { Click(GID_SC_OK); }));
    const SiteEditResult result = EditSite(node, tk::kNoWindow);
    ExpectScriptDone();
    EXPECT_TRUE(result.confirmed);
    // hotlistChanged is set because HotList went from true to false.
    EXPECT_TRUE(result.hotlistChanged);
    EXPECT_EQ(node.SiteName, "Work");
    EXPECT_EQ(node.SiteAddress, "[::1]:2121");
    // The typed 990 stays though encryption moves from required to off, since neither choice is
    // implicit TLS.
    EXPECT_EQ(node.Port, 990);
    EXPECT_EQ(node.RemoteDir, "/in");
    EXPECT_FALSE(node.SaveRemDir);
    // The chosen drawer is cut to what the field holds.
    EXPECT_EQ(node.LocalDir, ("/srv/" + std::string(120, 'd')).substr(0, kSiteFieldMaxChars));
    EXPECT_TRUE(node.Anonymous);
    EXPECT_EQ(node.LoginName, "ann");
    EXPECT_EQ(node.Password, "other");
    // Chooser values carry straight across: OS entry 2 gives VMSDIR 2, data mode 1 turns passive
    // into DATA_MODE_ACTIVE, and the Aminet box sets ADT.
    EXPECT_EQ(node.VMSDIR, 2);
    EXPECT_EQ(node.DataMode, DATA_MODE_ACTIVE);
    EXPECT_EQ(node.Encryption, ENCRYPTION_OFF);
    EXPECT_TRUE(node.Proxy);
    EXPECT_FALSE(node.HotList);
    EXPECT_TRUE(node.ADT);
    EXPECT_EQ(node.Flags, 7);  // not the window's
}

// Each step runs after the window has handled the previous step's input, so the second and third
// steps see the fields as the anonymous box left them.
TEST_F(SiteConfigWindowTest, AnonymousLoginGreysTheLoginFieldsAndKeepsTheirTexts) {
    SiteNode node = FilledSite();
    Script({[] {
                EXPECT_FALSE(tk::GadgetDisabled(Win(), GID_SC_LOGIN));
                EXPECT_FALSE(tk::GadgetDisabled(Win(), GID_SC_PASSWORD));
                EXPECT_EQ(tk::GadgetText(Win(), GID_SC_PASSWORD), "secret");
                Click(GID_SC_ANONYMOUS, 1);
            },
            [] {
                EXPECT_TRUE(tk::GadgetDisabled(Win(), GID_SC_LOGIN));
                EXPECT_TRUE(tk::GadgetDisabled(Win(), GID_SC_PASSWORD));
                Click(GID_SC_ANONYMOUS, 0);
            },
            [] {
                EXPECT_FALSE(tk::GadgetDisabled(Win(), GID_SC_LOGIN));
                // Unchecking the box brings the field back with its old text, joe.
                EXPECT_EQ(tk::GadgetText(Win(), GID_SC_LOGIN), "joe");
                Click(GID_SC_ANONYMOUS, 1);
                Click(GID_SC_OK);
            }});
    // OK with the box checked stores Anonymous but keeps the greyed login and password as they
    // were.
    EXPECT_TRUE(EditSite(node, tk::kNoWindow).confirmed);
    ExpectScriptDone();
    EXPECT_TRUE(node.Anonymous);
    EXPECT_EQ(node.LoginName, "joe");
    EXPECT_EQ(node.Password, "secret");

    // A site that starts anonymous opens with the fields greyed.
    Script({[] {
        EXPECT_TRUE(tk::GadgetDisabled(Win(), GID_SC_LOGIN));
        EXPECT_TRUE(tk::GadgetDisabled(Win(), GID_SC_PASSWORD));
        Click(GID_SC_CANCEL);
    }});
    EditSite(node, tk::kNoWindow);
    ExpectScriptDone();
}

// For a group, only the name, hotlist, OK and Cancel gadgets exist among the ids GID_SC_NAME to
// GID_SC_ENCRYPTION; a field with no gadget, like SiteAddress, keeps its value.
TEST_F(SiteConfigWindowTest, GroupFormHasOnlyNameAndHotlist) {
    SiteNode group;
    group.MenuType = SITE_KIND_GROUP;
    group.SiteName = "Work";
    group.HotList = true;
    group.SiteAddress = "kept";
    Script({[] {
        for (int id = GID_SC_NAME; id <= GID_SC_ENCRYPTION; ++id) {
            const bool inForm = id == GID_SC_NAME || id == GID_SC_HOTLIST || id == GID_SC_OK || id == GID_SC_CANCEL;
            EXPECT_EQ(headless::HasGadget(Win(), id), inForm) << id;
        }
        Type(GID_SC_NAME, "");
        Click(GID_SC_HOTLIST, 0);
        Click(GID_SC_OK);
    }});
    const SiteEditResult result = EditSite(group, tk::kNoWindow);
    ExpectScriptDone();
    EXPECT_TRUE(result.confirmed);
    EXPECT_TRUE(result.hotlistChanged);
    EXPECT_EQ(group.SiteName, std::nullopt);  // an empty name leaves none
    EXPECT_FALSE(group.HotList);
    EXPECT_EQ(group.SiteAddress, "kept");
}

// The Encryption chooser opens at the site's choice, OK stores the one
// picked, and the port follows a move to or from implicit TLS while it is
// the other mode's default; a port the user chose stays.
TEST_F(SiteConfigWindowTest, EncryptionShowsTheSitesChoiceAndMovesTheDefaultPortWithImplicitTls) {
    // Each case gives the starting encryption and port, then the picks, each with the port the
    // window must show after it.
    struct Case {
        const char* label;
        uint8_t encryption;
        int32_t port;
        std::vector<std::pair<uint8_t, int64_t>> picks;  // the choice, then the port shown after it
    };
    const std::vector<Case> cases = {
        {"to implicit from 21", ENCRYPTION_WHEN_OFFERED, 21, {{ENCRYPTION_IMPLICIT, 990}}},
        {"from implicit on 990", ENCRYPTION_IMPLICIT, 990, {{ENCRYPTION_REQUIRED, 21}}},
        {"there and back", ENCRYPTION_OFF, 21,
         {{ENCRYPTION_IMPLICIT, 990}, {ENCRYPTION_IMPLICIT, 990}, {ENCRYPTION_WHEN_OFFERED, 21}}},
        {"to implicit from a port of the user's", ENCRYPTION_REQUIRED, 2121, {{ENCRYPTION_IMPLICIT, 2121}}},
        {"from implicit on a port of the user's", ENCRYPTION_IMPLICIT, 9990, {{ENCRYPTION_OFF, 9990}}},
        // Explicit TLS on 990 was the user's doing, not the implicit default.
        {"between explicit choices on 990", ENCRYPTION_REQUIRED, 990, {{ENCRYPTION_WHEN_OFFERED, 990}}},
        {"between explicit choices on 21", ENCRYPTION_WHEN_OFFERED, 21, {{ENCRYPTION_OFF, 21}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SiteNode node = FilledSite();
        node.Encryption = c.encryption;
        node.Port = c.port;
        // A pick is handled after its step: the next step sees the port.
        std::vector<std::function<void()>> steps = {[&c] {
            // The first step checks that the chooser opens at the site's encryption and makes the
            // first pick.
            EXPECT_EQ(tk::GadgetValue(Win(), GID_SC_ENCRYPTION), c.encryption);
            Click(GID_SC_ENCRYPTION, c.picks.front().first);
        }};
        // One more step per pick checks the port shown and makes the next pick or presses OK, so
        // there are picks.size() + 1 steps in all.
        for (size_t i = 0; i < c.picks.size(); ++i) {
            // c is held by reference, which stays valid because the script runs inside EditSite
            // during this same pass of the loop.
            steps.push_back([&c, i] {
                EXPECT_EQ(tk::GadgetValue(Win(), GID_SC_PORT), c.picks[i].second) << "after pick " << i;
                if (i + 1 < c.picks.size()) {
                    Click(GID_SC_ENCRYPTION, c.picks[i + 1].first);
                } else {
                    Click(GID_SC_OK);
                }
            });
        }
        Script(std::move(steps));
        EXPECT_TRUE(EditSite(node, tk::kNoWindow).confirmed);
        ExpectScriptDone();
        // The node takes the last pick and the port shown after it; in there and back that is
        // ENCRYPTION_WHEN_OFFERED on 21, after 21 went to 990 and stayed there on the repeated
        // implicit pick.
        EXPECT_EQ(node.Encryption, c.picks.back().first);
        EXPECT_EQ(node.Port, c.picks.back().second);
    }
}

// Stored texts longer than a field are shown cut to 99 characters and OK writes the cut text back,
// even for RemoteDir, which the script never touches: 50 r's and 100 x's become 50 r's and 49 x's.
TEST_F(SiteConfigWindowTest, LongStoredTextsShowTheirFirst99CharactersAndOkStoresThose) {
    SiteNode node = FilledSite();
    node.SiteAddress = std::string(150, 'a');
    node.RemoteDir = std::string(50, 'r') + std::string(100, 'x');
    Script({[] {
        EXPECT_EQ(tk::GadgetText(Win(), GID_SC_ADDRESS), std::string(99, 'a'));
        Type(GID_SC_LOGIN, std::string(120, 'l'));  // typing stops at the limit too
        Click(GID_SC_OK);
    }});
    EditSite(node, tk::kNoWindow);
    ExpectScriptDone();
    EXPECT_EQ(node.SiteAddress, std::string(99, 'a'));
    EXPECT_EQ(node.RemoteDir, std::string(50, 'r') + std::string(49, 'x'));
    EXPECT_EQ(node.LoginName, std::string(99, 'l'));
}

// Run again against a real keyring daemon on a private bus (see the test
// list): there the items live in the daemon, not in this process.
TEST_F(SiteConfigWindowTest, RenamingAListedSiteMovesItsStoredPassword) {
    // With VORLIX_TEST_PRIVATE_KEYRING set, the Secret Service store replaces the current one and
    // must answer before the test goes on; otherwise the test uses the store already set.
    if (std::getenv("VORLIX_TEST_PRIVATE_KEYRING")) {
        SetSiteCredentials(std::make_unique<SecretServiceCredentialStore>());
        ASSERT_TRUE(SecretServiceAnswers());
    }
    test::BuildSiteList(siteList, "Home Other");
    // A reference into the site list, so EditSite changes the listed node and CredentialKeyOf sees
    // the changes.
    SiteNode& home = *siteList.rows[0].node;
    home.SiteAddress = "ftp.example.org";
    home.LoginName = "joe";
    // The key is taken from the node's fields; after the rename to Away with login jim, the item
    // must sit under the key those give.
    const CredentialKey old = CredentialKeyOf(home);
    ASSERT_TRUE(SiteCredentials().Store(old, "secret"));

    // Cancel moves nothing; the window showed the stored password.
    Script({[] {
        EXPECT_EQ(tk::GadgetText(Win(), GID_SC_PASSWORD), "secret");
        Type(GID_SC_NAME, "Away");
        Click(GID_SC_CANCEL);
    }});
    EditSite(home, tk::kNoWindow);
    ExpectScriptDone();
    EXPECT_EQ(SiteCredentials().Lookup(old).status, LookupStatus::Found);

    Script({[] {
        Type(GID_SC_NAME, "Away");
        Type(GID_SC_LOGIN, "jim");
        Click(GID_SC_OK);
    }});
    EXPECT_TRUE(EditSite(home, tk::kNoWindow).confirmed);
    ExpectScriptDone();
    // After OK the item is found under the new key with the same password and is gone from the old
    // one.
    const CredentialLookup moved = SiteCredentials().Lookup(CredentialKeyOf(home));
    EXPECT_EQ(moved.status, LookupStatus::Found);
    EXPECT_EQ(moved.password, "secret");
    EXPECT_EQ(SiteCredentials().Lookup(old).status, LookupStatus::NotFound);

    // Clearing the password and changing the address leaves nothing behind.
    const CredentialKey before = CredentialKeyOf(home);
    Script({[] {
        Type(GID_SC_PASSWORD, "");
        Type(GID_SC_ADDRESS, "ftp.example.net");
        Click(GID_SC_OK);
    }});
    EditSite(home, tk::kNoWindow);
    ExpectScriptDone();
    // With the password cleared, OK leaves no item under the old address or the new one, and the
    // node's Password is empty.
    EXPECT_EQ(SiteCredentials().Lookup(before).status, LookupStatus::NotFound);
    EXPECT_EQ(SiteCredentials().Lookup(CredentialKeyOf(home)).status, LookupStatus::NotFound);
    EXPECT_EQ(home.Password, std::nullopt);
}

// Without a keyring a password lasts for the run: the window says so under
// the password field, and the log when one was entered. Nothing is lost
// without a word.
TEST_F(SiteConfigWindowTest, WithoutAKeyringTheWindowAndTheLogSayAPasswordLastsForTheRunOnly) {
    // Only a new password typed with no keyring logs the run-only line; leaving the field alone,
    // clearing it, or having a keyring logs nothing. The note under the field shows only without a
    // keyring.
    struct Case {
        const char* label;
        bool keyring;
        const char* typed;  // null: the password field is left alone
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {"no keyring, a new password", false, "other",
         {"No keyring answers: the password of Home is kept only until Vorlix ends."}},
        {"no keyring, the password left alone", false, nullptr, {}},
        {"no keyring, the password cleared", false, "", {}},
        {"a keyring, a new password", true, "other", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh RecordingStore for each case, its persistent flag standing for whether a keyring
        // answers; SetSiteCredentials takes ownership of it.
        auto store = std::make_unique<test::RecordingStore>();
        store->persistent = c.keyring;
        SetSiteCredentials(std::move(store));
        test::CapturedLog log;
        SiteNode node = FilledSite();
        Script({[&c] {
            // The note gadget exists only when the store is not persistent.
            EXPECT_EQ(headless::HasGadget(Win(), GID_SC_KEYRING_NOTE), !c.keyring);
            if (!c.keyring) {
                EXPECT_EQ(tk::GadgetText(Win(), GID_SC_KEYRING_NOTE),
                          "No keyring answers: a password entered here\nis kept only until Vorlix ends.");
            }
            if (c.typed) Type(GID_SC_PASSWORD, c.typed);
            Click(GID_SC_OK);
        }});
        EXPECT_TRUE(EditSite(node, tk::kNoWindow).confirmed);
        ExpectScriptDone();
        EXPECT_EQ(log.Lines(), c.logged);
    }
}

// A keyring that will not file the password under the site's new name
// keeps the old item, and the log says the password was not kept.
TEST_F(SiteConfigWindowTest, ARenameTheKeyringRefusesKeepsTheOldItem) {
    // The reference is taken before the store is moved into SetSiteCredentials, so the test can
    // still read the store the window used.
    auto owned = std::make_unique<test::RecordingStore>();
    test::RecordingStore& store = *owned;
    SetSiteCredentials(std::move(owned));
    test::BuildSiteList(siteList, "Home");
    SiteNode& home = *siteList.rows[0].node;
    home.SiteAddress = "ftp.example.org";
    home.LoginName = "joe";
    const CredentialKey old = CredentialKeyOf(home);
    store.passwords[old] = "secret";
    // With storesFail set the move to the name Away fails: the old item must keep its password and
    // nothing may be cleared.
    store.storesFail = true;
    test::CapturedLog log;

    Script({[] {
        Type(GID_SC_NAME, "Away");
        Click(GID_SC_OK);
    }});
    EXPECT_TRUE(EditSite(home, tk::kNoWindow).confirmed);
    ExpectScriptDone();
    EXPECT_EQ(store.passwords.at(old), "secret");
    EXPECT_TRUE(store.cleared.empty());
    // The failed store is reported with one log line.
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Site passwords cannot be kept in the keyring; they are known for this run only."});
}

// The Help key opens the help page at the site configuration anchor; Cancel then ends the window
// so EditSite returns.
TEST_F(SiteConfigWindowTest, HelpShowsTheSiteConfigurationPage) {
    SiteNode node = FilledSite();
    Script({[] {
        EXPECT_TRUE(headless::InjectRawInput(Win(), {.key = tk::RawKey::Help}));
        EXPECT_TRUE(headless::ShownHelpPage().ends_with("#SITECONFIGURATION")) << headless::ShownHelpPage();
        Click(GID_SC_CANCEL);
    }});
    EditSite(node, tk::kNoWindow);
    ExpectScriptDone();
}

}  // namespace
}  // namespace vorlix
