/*
 * Builds and runs the modal site configuration window. EditSite builds either the short group form
 * (name and Hotlist) or the full site form from the node, opens it over the parent and runs
 * RunInputLoop. That loop serves the main window, discards the parent's events and passes the
 * window's own events to HandleEvent until OK, Cancel, a close or SIG_TERM ends it. On OK, Apply
 * copies the gadget values into the node, the stored password follows a changed credential key,
 * and without a persistent store a newly entered password is logged. configWindow and
 * shownEncryption are file-wide state, so only one such window can be open at a time.
 */
#include "ui/SiteConfigWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"
#include "platform/Wait.h"
#include "settings/Credentials.h"
#include "settings/SettingsFile.h"
#include "settings/SiteNode.h"
#include "ui/DialogKeys.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/TextLimit.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

constexpr const char* kHelpNode = "SITECONFIGURATION";
// The port field accepts values from 0 to 999999.
constexpr int64_t kPortMaximum = 999999;  // six digits
constexpr int kPortDigits = 6;
// A width hint for the text fields, in digits.
constexpr int kFieldWidthDigits = 30;
// Plain FTP's port, which a change to implicit TLS moves from (to
// kImplicitTlsPort) and back to.
constexpr int64_t kPlainPort = 21;

// kNoWindow while no window is open; EditSite refuses to open a second one and resets this after
// closing.
tk::WindowId configWindow = tk::kNoWindow;
// The encryption the chooser showed before its latest pick.
int64_t shownEncryption = ENCRYPTION_WHEN_OFFERED;

// A missing text is shown as an empty field, and a longer text is cut to 99 characters.
std::string Shown(const OptText& text) { return tk::CutToChars(text.value_or(std::string()), kSiteFieldMaxChars); }

// An emptied field is stored as no value, not as an empty string, so clearing a field removes the
// setting.
OptText Stored(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

tk::GadgetSpec Field(SiteConfigGadget id, const OptText& text, bool hidden = false) {
    tk::GadgetSpec spec = tk::TextField(id, Shown(text), kSiteFieldMaxChars);
    spec.hiddenTyping = hidden;
    spec.minWidthDigits = kFieldWidthDigits;
    return spec;
}

// The name field; a new site's "(New)" is selected, so typing replaces it.
tk::GadgetSpec NameField(const OptText& name) {
    tk::GadgetSpec spec = Field(GID_SC_NAME, name);
    // The text is selected only when the shown name equals the catalog's new-site name; any other
    // name keeps the cursor as usual.
    spec.focusSelected = Shown(name) == GetString(MSG_SITE_NAME_NEW);
    return spec;
}

tk::Layout Buttons() {
    tk::Layout row;
    row.orientation = tk::Orientation::Horizontal;
    // Both buttons have weight 1, so they share the row equally.
    row.children.push_back(tk::Child(tk::Button(GID_SC_OK, GetString(MSG_OK_KEYED)), {}, 1));
    row.children.push_back(tk::Child(tk::Button(GID_SC_CANCEL, GetString(MSG_SITECONFIG_CANCEL)), {}, 1));
    return row;
}

tk::Layout GroupLayout(const SiteNode& node) {
    tk::Layout layout;
    layout.children.push_back(tk::Child(NameField(node.SiteName), GetString(MSG_SITECONFIG_NAME)));
    layout.children.push_back(tk::Child(tk::Checkbox(GID_SC_HOTLIST, GetString(MSG_SITECONFIG_HOTLIST), node.HotList)));
    layout.children.push_back(tk::Child(Buttons()));
    return layout;
}

// Under the password field when no keyring keeps passwords beyond the run.
tk::GadgetSpec KeyringNote() {
    tk::GadgetSpec note = tk::Label(GetString(MSG_SITECONFIG_NO_KEYRING));
    note.id = GID_SC_KEYRING_NOTE;
    return note;
}

tk::Layout SiteLayout(const SiteNode& node, bool passwordsKept) {
    tk::Layout layout;
    // Children added without a label get an empty label string.
    auto add = [&layout](tk::GadgetSpec spec, const CatalogEntry* label = nullptr) {
        layout.children.push_back(tk::Child(std::move(spec), label ? GetString(*label) : std::string()));
    };
    add(NameField(node.SiteName), &MSG_SITECONFIG_NAME);
    add(Field(GID_SC_ADDRESS, node.SiteAddress), &MSG_SITE_KEYED);
    tk::GadgetSpec port = tk::IntegerField(GID_SC_PORT, node.Port, 0, kPortMaximum);
    port.minWidthDigits = kPortDigits;
    add(std::move(port), &MSG_SITECONFIG_PORT);
    add(Field(GID_SC_REMOTEDIR, node.RemoteDir), &MSG_SITECONFIG_REMOTE_DIR);
    add(tk::Checkbox(GID_SC_SAVEDIR, GetString(MSG_SITECONFIG_SAVE_DIR), node.SaveRemDir));
    add(tk::DrawerChooser(GID_SC_LOCALDIR, Shown(node.LocalDir), GetString(MSG_SELECT_DOWNLOAD_PATH)),
        &MSG_SITECONFIG_DOWNLOAD_PATH);
    add(tk::Checkbox(GID_SC_ANONYMOUS, GetString(MSG_SITECONFIG_ANONYMOUS), node.Anonymous));
    tk::GadgetSpec login = Field(GID_SC_LOGIN, node.LoginName);
    tk::GadgetSpec password = Field(GID_SC_PASSWORD, node.Password, true);
    // Disabled only for the node's value at opening; later clicks on the anonymous box toggle both
    // fields in HandleEvent.
    login.disabled = password.disabled = node.Anonymous;
    add(std::move(login), &MSG_SITECONFIG_LOGIN_NAME);
    add(std::move(password), &MSG_SITECONFIG_PASSWORD);
    if (!passwordsKept) add(KeyringNote());
    // Apply stores the chooser's index as is, so the order of these entries is the stored VMSDIR
    // value: 0 Unix, 1 VMS, 2 DOS.
    add(tk::Chooser(GID_SC_OS, {GetString(MSG_OS_UNIX), GetString(MSG_OS_VMS), GetString(MSG_OS_DOS)}, node.VMSDIR),
        &MSG_SITECONFIG_OS);
    add(tk::Chooser(
            GID_SC_DATAMODE,
            {GetString(MSG_DATA_MODE_DEFAULT), GetString(MSG_DATA_MODE_ACTIVE), GetString(MSG_DATA_MODE_PASSIVE)},
            node.DataMode),
        &MSG_SITECONFIG_DATA_MODE);
    // The picked index is compared with ENCRYPTION_* values and stored unchanged, so the order of
    // the entries must match those values.
    add(tk::Chooser(GID_SC_ENCRYPTION,
                    {GetString(MSG_ENCRYPTION_WHEN_OFFERED), GetString(MSG_ENCRYPTION_REQUIRED),
                     GetString(MSG_ENCRYPTION_IMPLICIT), GetString(MSG_ENCRYPTION_OFF)},
                    node.Encryption),
        &MSG_SITECONFIG_ENCRYPTION);
    add(tk::Checkbox(GID_SC_PROXY, GetString(MSG_SITECONFIG_PROXY), node.Proxy));
    add(tk::Checkbox(GID_SC_HOTLIST, GetString(MSG_SITECONFIG_HOTLIST), node.HotList));
    add(tk::Checkbox(GID_SC_AMINET, GetString(MSG_SITECONFIG_AMINET), node.ADT));
    layout.children.push_back(tk::Child(Buttons()));
    return layout;
}

bool Listed(const SiteNode& node) {
    // Compares addresses, not contents: a copy of a listed node counts as not listed.
    return std::ranges::any_of(siteList.rows, [&node](const SiteRow& row) { return row.node.get() == &node; });
}

bool KeyInUse(const CredentialKey& key) {
    return std::ranges::any_of(siteList.rows, [&key](const SiteRow& row) {
        // Bar labels and empty rows are skipped. It runs after Apply, so the edited node already
        // has its new key and matches only when its key is unchanged.
        return row.node && !row.node->BarLabel && CredentialKeyOf(*row.node) == key;
    });
}

// The password filed under the old key goes to the node's new key; a key
// another site still uses keeps its item.
void MoveStoredPassword(const SiteNode& node, const CredentialKey& old) {
    const CredentialKey now = CredentialKeyOf(node);
    // An unchanged name, address and login give the same key, and nothing moves.
    if (now == old) return;
    CredentialStore& store = SiteCredentials();
    // A node with no password stores nothing under the new key; the old item is still cleared
    // below when no other site uses that key.
    if (node.Password && !store.Store(now, *node.Password)) {
        // The old item stays: the password is not lost with the move.
        LogLine(GetString(MSG_PASSWORDS_NOT_KEPT));
        return;
    }
    if (!KeyInUse(old)) store.Clear(old);
}

// A password entered without a keyring lasts for the run: the log says so.
void NotePasswordForThisRun(const SiteNode& node, const OptText& before) {
    // Logs only for a non-empty password that differs from the one the node had before the edit.
    if (!node.Password || node.Password->empty() || node.Password == before) return;
    // The site name is used, or the address when there is no name, or an empty text.
    const std::string name = node.SiteName.value_or(node.SiteAddress.value_or(std::string()));
    LogLine(FormatText(GetString(MSG_SITE_PASSWORD_NOT_KEPT), name.c_str()));
}

std::string Text(SiteConfigGadget id) { return tk::GadgetText(configWindow, id); }
// A checkbox counts as ticked for any non-zero value.
bool Checked(SiteConfigGadget id) { return tk::GadgetValue(configWindow, id) != 0; }

// `passwordKnown`: the password field started from what the store holds,
// so an empty field means "no password".
void Apply(SiteNode& node, bool passwordKnown) {
    node.SiteName = Stored(Text(GID_SC_NAME));
    if (node.MenuType != SITE_KIND_GROUP) {
        node.SiteAddress = Stored(Text(GID_SC_ADDRESS));
        node.RemoteDir = Stored(Text(GID_SC_REMOTEDIR));
        // The drawer chooser's text is cut again, because a drawer picked in its requester can be
        // longer than the field allows.
        node.LocalDir = Stored(tk::CutToChars(Text(GID_SC_LOCALDIR), kSiteFieldMaxChars));
        node.LoginName = Stored(Text(GID_SC_LOGIN));
        std::string password = Text(GID_SC_PASSWORD);
        if (passwordKnown || !password.empty()) {
            node.Password = Stored(std::move(password));
            node.passwordKnown = true;
        }
        node.SaveRemDir = Checked(GID_SC_SAVEDIR);
        node.Anonymous = Checked(GID_SC_ANONYMOUS);
        node.Proxy = Checked(GID_SC_PROXY);
        node.ADT = Checked(GID_SC_AMINET);
        // The field's range of 0 to 999999 fits in int32_t.
        node.Port = static_cast<int32_t>(tk::GadgetValue(configWindow, GID_SC_PORT));
        node.VMSDIR = static_cast<uint8_t>(tk::GadgetValue(configWindow, GID_SC_OS));
        node.DataMode = static_cast<uint8_t>(tk::GadgetValue(configWindow, GID_SC_DATAMODE));
        node.Encryption = static_cast<uint8_t>(tk::GadgetValue(configWindow, GID_SC_ENCRYPTION));
    }
    node.HotList = Checked(GID_SC_HOTLIST);
}

// Dialogue keys are handled by HandleDialogKeys, which uses this window's help node.
bool HandleRawInput(const tk::RawInput& input) { return HandleDialogKeys(configWindow, kHelpNode, input); }

// Implicit TLS listens on a port of its own: the port follows a change to
// or from it while it is the other mode's default.
void FollowEncryptionPort(int64_t picked) {
    const int64_t port = tk::GadgetValue(configWindow, GID_SC_PORT);
    const bool toImplicit = picked == ENCRYPTION_IMPLICIT && shownEncryption != ENCRYPTION_IMPLICIT;
    const bool fromImplicit = picked != ENCRYPTION_IMPLICIT && shownEncryption == ENCRYPTION_IMPLICIT;
    shownEncryption = picked;
    if (toImplicit && port == kPlainPort) tk::SetGadgetValue(configWindow, GID_SC_PORT, kImplicitTlsPort);
    if (fromImplicit && port == kImplicitTlsPort) tk::SetGadgetValue(configWindow, GID_SC_PORT, kPlainPort);
}

enum class Outcome { Open, Confirmed, Cancelled };

Outcome HandleEvent(const tk::InputEvent& event) {
    // Closing the window counts as Cancel; events other than GadgetUp leave the window open.
    if (event.cls == tk::EventClass::Close) return Outcome::Cancelled;
    if (event.cls != tk::EventClass::GadgetUp) return Outcome::Open;
    switch (event.gadget) {
        case GID_SC_OK: return Outcome::Confirmed;
        case GID_SC_CANCEL: return Outcome::Cancelled;
        case GID_SC_LOCALDIR:
            // The text is cut only after the requester returns with a choice.
            if (tk::OpenGadgetRequester(configWindow, GID_SC_LOCALDIR))
                tk::SetGadgetText(configWindow, GID_SC_LOCALDIR,
                                  tk::CutToChars(Text(GID_SC_LOCALDIR), kSiteFieldMaxChars));
            return Outcome::Open;
        case GID_SC_ANONYMOUS:
            // A non-zero code means the box was ticked, which disables login and password.
            tk::SetGadgetDisabled(configWindow, GID_SC_LOGIN, event.code != 0);
            tk::SetGadgetDisabled(configWindow, GID_SC_PASSWORD, event.code != 0);
            return Outcome::Open;
        case GID_SC_ENCRYPTION:
            FollowEncryptionPort(tk::GadgetValue(configWindow, GID_SC_ENCRYPTION));
            return Outcome::Open;
        default: return Outcome::Open;
    }
}

Outcome RunInputLoop(tk::WindowId parent) {
    for (;;) {
        const WaitResult woke = Wait(SIG_WINDOW | SIG_TERM);
        // Told to end: nothing entered here is kept.
        if (woke.signals & SIG_TERM) return Outcome::Cancelled;
        // A wake-up without the window signal goes back to waiting.
        if (!(woke.signals & SIG_WINDOW)) continue;
        HandleMainWindowInput(false);
        // The window below waits for this one, as its busy pointer says.
        tk::InputEvent event;
        // The parent's events are read and dropped, so input to it does nothing while this window
        // is open.
        while (tk::NextEvent(parent, event)) {
        }
        // The first event that ends the window returns at once; any events after it stay queued.
        while (tk::NextEvent(configWindow, event)) {
            const Outcome outcome = HandleEvent(event);
            if (outcome != Outcome::Open) return outcome;
        }
    }
}

}  // namespace

SiteEditResult EditSite(SiteNode& node, tk::WindowId parent) {
    SiteEditResult result;
    // A second call while the window is open returns an unconfirmed result and leaves the node
    // alone.
    if (configWindow != tk::kNoWindow) return result;
    const bool group = node.MenuType == SITE_KIND_GROUP;
    const bool listed = !group && Listed(node);
    // A new site has nothing stored yet; a listed one shows its password.
    const bool passwordKnown = !listed || LookupSitePassword(node) != PasswordLookupStatus::Failed;
    // A group has no password field, so it is treated as kept and shows no note.
    const bool passwordsKept = group || SiteCredentials().Persistent();

    tk::WindowSpec spec;
    spec.title = GetString(MSG_SITECONFIG_TITLE);
    spec.centreOver = parent;
    spec.modal = true;
    spec.layout = group ? GroupLayout(node) : SiteLayout(node, passwordsKept);
    configWindow = tk::OpenWindow(spec);
    if (configWindow == tk::kNoWindow) return result;
    // Seeded from the chooser's starting value, so the first pick is compared with the node's
    // saved mode.
    if (!group) shownEncryption = tk::GadgetValue(configWindow, GID_SC_ENCRYPTION);
    tk::SetRawInputHook(configWindow, HandleRawInput);
    tk::WindowToFront(configWindow);
    // The busy pointer is cleared below for every outcome, after the loop returns.
    tk::SetBusyPointer(parent, true);

    const Outcome outcome = RunInputLoop(parent);
    if (outcome == Outcome::Confirmed) {
        // The Hotlist flag, credential key and password are taken before Apply, so they can be
        // compared with the edited node.
        const bool hotList = node.HotList;
        const CredentialKey old = CredentialKeyOf(node);
        const OptText passwordBefore = node.Password;
        Apply(node, passwordKnown);
        // The stored item is moved only for a site in the list whose password was known.
        if (listed && passwordKnown) MoveStoredPassword(node, old);
        if (!passwordsKept) NotePasswordForThisRun(node, passwordBefore);
        result.confirmed = true;
        result.hotlistChanged = hotList != node.HotList;
    }
    tk::SetBusyPointer(parent, false);
    // configWindow is reset after closing, so the next EditSite can open a window.
    tk::CloseWindow(configWindow);
    configWindow = tk::kNoWindow;
    return result;
}

// Gives kNoWindow whenever no window is open.
tk::WindowId SiteConfigWindowId() { return configWindow; }

}  // namespace vorlix
