// The site list and site configuration windows on the Qt backend: what a
// screen reader hears of each control, the size the list keeps for the run,
// and a screenshot of each window in the build directory.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <memory>
#include <string>

#include "QtTestSupport.h"
#include "SettingsGlobalsGuard.h"
#include "settings/SiteList.h"
#include "ui/SiteConfigWindow.h"
#include "ui/SiteListWindow.h"

namespace vorlix::toolkit::qt {
namespace {

// Appends a node of the given kind to the global siteList; `bar` marks a bar row.
void AddSite(const char* name, uint8_t kind, bool showChildren = false, bool bar = false) {
    auto node = NewSiteNode();
    node->SiteName = name;
    node->MenuType = kind;
    node->ShowChildren = showChildren;
    node->BarLabel = bar;
    AddSiteNode(siteList, std::move(node));
}

// SetUp builds a seven-row list: two groups, each followed by its members, a bar row and two plain
// sites. UpdateGroupVisibility runs once all rows and their ShowChildren flags exist. guard_
// restores the settings globals after each test.
class QtSiteWindowsTest : public QtToolkitTest {
protected:
    void SetUp() override {
        QtToolkitTest::SetUp();
        AddSite("Aminet", SITE_KIND_GROUP, true);
        AddSite("ftp.funet.fi", SITE_KIND_MEMBER);
        AddSite("ftp.wustl.edu", SITE_KIND_MEMBER);
        AddSite("===============", SITE_KIND_SITE, false, true);
        AddSite("Work", SITE_KIND_GROUP);
        AddSite("build server", SITE_KIND_MEMBER);
        AddSite("Home", SITE_KIND_SITE);
        UpdateGroupVisibility(siteList);
    }

    // Every control of `window` named by its visible text, shortcut mark
    // left out.
    static void ExpectNames(QtWindow* window, const std::map<GadgetId, QString>& names) {
        // Later assignments win, so a gadget that has a line edit is checked on the line,
        // otherwise on its button, then its combo, then the plain widget.
        for (const auto& [id, name] : names) {
            const QtGadget* g = window->FindGadget(id);
            // An ASSERT inside this void helper returns from ExpectNames only, not from the test,
            // so the names after a missing gadget go unchecked.
            ASSERT_NE(g, nullptr) << id;
            QWidget* control = g->widget;
            if (g->combo) control = g->combo;
            if (g->button) control = g->button;
            if (g->line) control = g->line;
            EXPECT_EQ(control->accessibleName(), name) << id;
        }
    }

    test::SettingsGlobalsGuard guard_;
};

TEST_F(QtSiteWindowsTest, SiteListNamesItsControlsAndKeepsItsSizeForTheRun) {
    bool checked = false;
    // PickSiteFromList runs the window modally, so the checks are scheduled 200 ms ahead and run
    // while it is open; the callback ends by pressing Cancel.
    Later(200, [&checked] {
        QtWindow* window = Qt().FindWindow(SiteListWindowId());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorlix Sitelist"));
        ExpectNames(window, {{GID_SL_NEWSITE, "New site"},
                             {GID_SL_NEWGROUP, "New group"},
                             {GID_SL_EDIT, "Edit"},
                             {GID_SL_REMOVE, "Remove"},
                             {GID_SL_CONNECT, "Connect"},
                             {GID_SL_CLOSE, "Cancel"},
                             {GID_SL_TOP, "Top"},
                             {GID_SL_UP, "Up"},
                             {GID_SL_DOWN, "Down"},
                             {GID_SL_BOTTOM, "Bottom"},
                             {GID_SL_ADDBAR, "Add bar"}});
        // Nothing is selected at first.
        EXPECT_FALSE(window->FindGadget(GID_SL_CONNECT)->button->isEnabled());
        EXPECT_TRUE(window->FindGadget(GID_SL_NEWSITE)->button->isEnabled());
        SaveScreenshot(window, QStringLiteral("site_list_window.png"));
        // The window grows by 80x60 so the next opening can show that the size is kept.
        window->resize(window->width() + 80, window->height() + 60);
        checked = true;
        window->FindGadget(GID_SL_CLOSE)->button->click();
    });
    // Cancel picks nothing, so the result is an empty SiteId.
    EXPECT_EQ(PickSiteFromList(), SiteId{});
    ASSERT_TRUE(checked);

    QSize kept;
    // The second opening records the size and closes the window through its close gadget rather
    // than a button.
    Later(200, [&kept] {
        QtWindow* window = Qt().FindWindow(SiteListWindowId());
        ASSERT_NE(window, nullptr);
        kept = window->size();
        window->close();  // the close gadget
    });
    // EditSiteList opens the same window in edit mode; the third opening compares its size with
    // the one recorded here.
    EditSiteList();
    Later(200, [&kept] {
        QtWindow* window = Qt().FindWindow(SiteListWindowId());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), kept);
        // FindGadget returns null for a gadget the window lacks.
        EXPECT_FALSE(window->FindGadget(GID_SL_CONNECT));  // edit mode has none
        EXPECT_EQ(window->FindGadget(GID_SL_CLOSE)->button->accessibleName(), QStringLiteral("OK"));
        window->close();
    });
    EditSiteList();
    // A positive width shows that the recording callback ran.
    EXPECT_GT(kept.width(), 0);
}

TEST_F(QtSiteWindowsTest, SiteConfigurationNamesItsFieldsAndHidesThePassword) {
    // rows.back() is "Home", the plain site added last in SetUp.
    SiteNode& home = *siteList.rows.back().node;
    home.SiteAddress = "ftp.example.org";
    home.Port = 21;
    home.LoginName = "joe";
    home.Password = "secret";
    // With passwordKnown set, the field shows the stored password, masked.
    home.passwordKnown = true;
    bool checked = false;
    Later(200, [&checked] {
        QtWindow* window = Qt().FindWindow(SiteConfigWindowId());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorlix Site Configuration"));
        ExpectNames(window, {{GID_SC_NAME, "Name"},
                             {GID_SC_ADDRESS, "Site"},
                             {GID_SC_PORT, "Port"},
                             {GID_SC_REMOTEDIR, "Auto-cd to drawer"},
                             {GID_SC_SAVEDIR, "Save last dir visited"},
                             {GID_SC_ANONYMOUS, "Anonymous login"},
                             {GID_SC_LOGIN, "Login name"},
                             {GID_SC_PASSWORD, "Password"},
                             {GID_SC_OS, "Operating System"},
                             {GID_SC_DATAMODE, "Data connection"},
                             {GID_SC_ENCRYPTION, "Encryption"},
                             {GID_SC_PROXY, "Proxy"},
                             {GID_SC_HOTLIST, "HotList"},
                             {GID_SC_AMINET, "Aminet-mode"},
                             {GID_SC_OK, "OK"},
                             {GID_SC_CANCEL, "Cancel"}});
        QLineEdit* password = window->FindGadget(GID_SC_PASSWORD)->line;
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(password->text(), QStringLiteral("secret"));
        EXPECT_EQ(window->FindGadget(GID_SC_NAME)->line->maxLength(), kSiteFieldMaxChars);
        SaveScreenshot(window, QStringLiteral("site_configuration_window.png"));
        // The nested Later gives the window 100 ms to react to the click before the disabled
        // fields are checked and Cancel is pressed.
        window->FindGadget(GID_SC_ANONYMOUS)->button->click();
        checked = true;
        Later(100, [window] {
            EXPECT_FALSE(window->FindGadget(GID_SC_LOGIN)->line->isEnabled());
            EXPECT_FALSE(window->FindGadget(GID_SC_PASSWORD)->line->isEnabled());
            window->FindGadget(GID_SC_CANCEL)->button->click();
        });
    });
    EXPECT_FALSE(EditSite(home, kNoWindow).confirmed);
    ASSERT_TRUE(checked);
    // Cancel stores nothing, so Anonymous stays false although it was clicked.
    EXPECT_FALSE(home.Anonymous);

    // A group node outside the list; its window is expected to have no address field.
    SiteNode group;
    group.MenuType = SITE_KIND_GROUP;
    group.SiteName = "Work";
    Later(200, [] {
        QtWindow* window = Qt().FindWindow(SiteConfigWindowId());
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->FindGadget(GID_SC_ADDRESS));
        SaveScreenshot(window, QStringLiteral("site_configuration_group.png"));
        window->FindGadget(GID_SC_OK)->button->click();
    });
    EXPECT_TRUE(EditSite(group, kNoWindow).confirmed);
}

// The Encryption chooser on the real widgets: the four choices in the order
// of their values, the site's shown, and a pick of implicit TLS moves the
// default port to 990 in the field the user sees before OK stores both.
TEST_F(QtSiteWindowsTest, EncryptionChooserShowsTheSitesChoiceAndImplicitTlsTakesPort990) {
    SiteNode& home = *siteList.rows.back().node;
    home.SiteAddress = "ftp.example.org";
    home.Port = 21;
    home.Encryption = ENCRYPTION_REQUIRED;
    bool picked = false;
    Later(200, [&picked] {
        QtWindow* window = Qt().FindWindow(SiteConfigWindowId());
        ASSERT_NE(window, nullptr);
        QComboBox* encryption = window->FindGadget(GID_SC_ENCRYPTION)->combo;
        ASSERT_NE(encryption, nullptr);
        const QStringList choices = {"TLS when the server offers it", "TLS required (explicit)",
                                     "Implicit TLS (port 990)", "None (plain FTP)"};
        ASSERT_EQ(encryption->count(), choices.size());
        for (int i = 0; i < encryption->count(); ++i) EXPECT_EQ(encryption->itemText(i), choices[i]) << i;
        // The combo's indices equal the ENCRYPTION_ values, so the site's value selects its row
        // directly.
        EXPECT_EQ(encryption->currentIndex(), ENCRYPTION_REQUIRED);
        // As a pick from the drop-down reports it.
        encryption->setCurrentIndex(ENCRYPTION_IMPLICIT);
        Q_EMIT encryption->activated(ENCRYPTION_IMPLICIT);
        picked = true;
        // The port is read 100 ms later so the window has handled the pick first.
        Later(100, [window] {
            EXPECT_EQ(window->FindGadget(GID_SC_PORT)->line->text(), QStringLiteral("990"));
            SaveScreenshot(window, QStringLiteral("site_configuration_implicit_tls.png"));
            window->FindGadget(GID_SC_OK)->button->click();
        });
    });
    EXPECT_TRUE(EditSite(home, kNoWindow).confirmed);
    ASSERT_TRUE(picked);
    EXPECT_EQ(home.Encryption, ENCRYPTION_IMPLICIT);
    // Both values reach the node only because OK was pressed.
    EXPECT_EQ(home.Port, 990);
}

// A new site or group opens with "(New)" selected in the name field, so
// typing replaces it; an existing site's name is left alone.
TEST_F(QtSiteWindowsTest, ANewSitesNameIsSelectedSoTypingReplacesIt) {
    // unique_ptr members make the array non-copyable, so the loop takes each case by const
    // reference; a null node means the existing "Home" site.
    const struct {
        const char* what;
        std::unique_ptr<SiteNode> node;
        bool selected;
    } cases[] = {{"new site", NewSiteForEdit(), true},
                 {"new group", NewGroupForEdit(), true},
                 {"existing site", nullptr, false}};
    for (const auto& c : cases) {
        // A const unique_ptr still yields a non-const SiteNode&, which EditSite needs.
        SiteNode& node = c.node ? *c.node : *siteList.rows.back().node;
        std::string typedName;
        Later(200, [&] {
            QtWindow* window = Qt().FindWindow(SiteConfigWindowId());
            ASSERT_NE(window, nullptr) << c.what;
            QLineEdit* name = window->FindGadget(GID_SC_NAME)->line;
            EXPECT_EQ(name->hasSelectedText(), c.selected) << c.what;
            if (c.selected) {
                EXPECT_EQ(name->selectedText(), QStringLiteral("(New)")) << c.what;
                // Focus arrives once the window is activated, which a loaded
                // machine may not have done yet.
                EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, 5000)) << c.what;
                QTest::keyClicks(name, QStringLiteral("Mirror"));
                // Recorded here and checked after EditSite returns, because a failed EXPECT inside
                // the callback could not stop the modal window.
                typedName = name->text().toStdString();
            }
            window->FindGadget(GID_SC_CANCEL)->button->click();
        });
        // The result is not checked; every case ends with Cancel.
        EditSite(node, kNoWindow);
        if (c.selected) {
            EXPECT_EQ(typedName, "Mirror") << c.what;
        }
    }
}

}  // namespace
}  // namespace vorlix::toolkit::qt
