/*
 * Builds and updates the main window's toolbar from the fixed kButtons table, whose index is the
 * button number the toolkit reports. Images come from the icon theme. CheckToolbarImages probes
 * them once and sets toolbarImagesPresent. BuildToolbar loads them and records them in
 * toolbarImages, so FreeToolbar, or the next build, can release them. UpdateToolbarState and
 * GreyToolbarForOperation grey buttons by index as the connection and running operations require.
 */
#include "ui/Toolbar.h"

#include <array>

#include "core/Operation.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "settings/Settings.h"
#include "ui/MainWindow.h"
#include "ui/MenuCommandDispatch.h"
#include "ui/toolkit/Images.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

bool toolbarImagesPresent = false;

namespace {

namespace tk = toolkit;

// Each button's image is the first of its icon names the theme has; the
// later names are common stand-ins in themes that lack the first (see
// docs/toolbar-icons.md).
struct ButtonSpec {
    MenuCommand command;
    const CatalogEntry* label;
    // Names are tried in order, and the first null ends the list.
    std::array<const char*, 3> iconNames;
    int spacing;
};

constexpr size_t kButtonCount = 11;
// Order matters: ToolbarCommand and the greying loops use the array index as the button number.
const std::array<ButtonSpec, kButtonCount> kButtons{{
    {MenuCommand::Connect, &MSG_TB_CONNECT, {"network-connect", "network-transmit-receive", nullptr}, 2},
    {MenuCommand::Disconnect, &MSG_TB_DISCONNECT, {"network-disconnect", "network-offline", nullptr}, 3},
    {MenuCommand::ToolbarParent, &MSG_TB_PARENT, {"go-up", nullptr, nullptr}, 6},
    {MenuCommand::Reload, &MSG_TB_RELOAD, {"view-refresh", nullptr, nullptr}, 3},
    {MenuCommand::Download, &MSG_TB_DOWNLOAD, {"download", "go-down", nullptr}, 6},
    {MenuCommand::Upload, &MSG_TB_UPLOAD, {"upload", "document-send", nullptr}, 3},
    {MenuCommand::MakeDir, &MSG_TB_MAKEDIR, {"folder-new", nullptr, nullptr}, 6},
    {MenuCommand::Delete, &MSG_TB_DELETE, {"edit-delete", nullptr, nullptr}, 6},
    {MenuCommand::Rename, &MSG_TB_RENAME, {"edit-rename", "accessories-text-editor", nullptr}, 6},
    {MenuCommand::Show, &MSG_TB_SHOW, {"document-preview", "document-print-preview", "zoom-in"}, 6},
    {MenuCommand::GlobalPrefs, &MSG_TB_SETTINGS, {"preferences-system", "preferences-other", nullptr}, 6},
}};

// Images handed to the last toolbar built.
std::vector<tk::ImageId> toolbarImages;

struct ImagePair {
    tk::ImageId normal = tk::kNoImage;
    tk::ImageId selected = tk::kNoImage;
};

// The button's image in both looks, or none (neither kept) when the theme
// lacks either.
ImagePair LoadButtonImages(const ButtonSpec& button) {
    for (const char* name : button.iconNames) {
        if (name == nullptr) break;
        // Both the normal and the selected look must load. A name with only one is released and
        // the next name is tried; when every name fails, both come back as kNoImage.
        ImagePair pair{tk::LoadThemeImage(name, false), tk::LoadThemeImage(name, true)};
        if (pair.normal != tk::kNoImage && pair.selected != tk::kNoImage) return pair;
        tk::FreeImage(pair.normal);
        tk::FreeImage(pair.selected);
    }
    return {};
}

bool FollowsConnection(const ButtonSpec& button) { return RuleOf(button.command).greyedWhileDisconnected; }

void SetButtonDisabled(size_t n, bool disabled) {
    tk::SetToolbarButtonDisabled(MainWindowId(), GID_TOOLBAR, static_cast<int>(n), disabled);
}

}  // namespace

bool CheckToolbarImages() {
    // Starts true and drops to false at the first button with no usable image; the probed images
    // are freed at once.
    toolbarImagesPresent = true;
    for (const ButtonSpec& button : kButtons) {
        const ImagePair pair = LoadButtonImages(button);
        tk::FreeImage(pair.normal);
        tk::FreeImage(pair.selected);
        if (pair.normal == tk::kNoImage) toolbarImagesPresent = false;
    }
    return toolbarImagesPresent;
}

std::vector<tk::ToolbarButton> BuildToolbar() {
    FreeToolbar();
    // Images are used only when the theme has every one and ToolBar is on; otherwise each button
    // gets its text label.
    const bool useImages = toolbarImagesPresent && settings.ToolBar;
    std::vector<tk::ToolbarButton> buttons;
    for (const ButtonSpec& spec : kButtons) {
        tk::ToolbarButton button;
        button.name = GetString(*spec.label);
        button.spacing = spec.spacing;
        if (useImages) {
            const ImagePair pair = LoadButtonImages(spec);
            button.image = pair.normal;
            button.selectedImage = pair.selected;
            // Both ids are recorded together, and only when loading succeeded, since
            // LoadButtonImages returns both or neither.
            if (pair.normal != tk::kNoImage) toolbarImages.insert(toolbarImages.end(), {pair.normal, pair.selected});
        }
        // A button without an image always shows its name, so a toolbar without text never has a
        // blank button.
        if (settings.ToolBarText || button.image == tk::kNoImage) button.label = button.name;
        buttons.push_back(std::move(button));
    }
    return buttons;
}

void FreeToolbar() {
    for (tk::ImageId image : toolbarImages) tk::FreeImage(image);
    toolbarImages.clear();
}

void UpdateToolbarState(MainState oldState, MainState newState) {
    if (!settings.ToolBar || oldState == newState) return;
    // A connect that ends inside an operation leaves the buttons greyed;
    // the operation's end brings them back as the state says.
    if (OperationRunning()) return;
    // Only two kinds of change act: NotConnected to Connected or RowsTagged enables the connection
    // buttons, and any change into NotConnected greys them. Connected to RowsTagged and back
    // change nothing.
    const bool connecting = oldState == MainState::NotConnected &&
                            (newState == MainState::Connected || newState == MainState::RowsTagged);
    if (!connecting && newState != MainState::NotConnected) return;
    for (size_t n = 0; n < kButtons.size(); ++n)
        if (FollowsConnection(kButtons[n])) SetButtonDisabled(n, !connecting);
}

void GreyToolbarForOperation(bool running) {
    if (MainWindowId() == tk::kNoWindow || (!settings.ToolBar && !settings.ToolBarText)) return;
    const MainState state = MainWindowState();
    const bool connected = state == MainState::Connected || state == MainState::RowsTagged;
    for (size_t n = 0; n < kButtons.size(); ++n) {
        const ButtonSpec& button = kButtons[n];
        // With only ToolBarText on, connection greying is skipped and only a running operation
        // greys buttons.
        const bool greyedForState = settings.ToolBar && FollowsConnection(button) && !connected;
        SetButtonDisabled(n, (running && StartsOperation(button.command)) || greyedForState);
    }
}

std::optional<MenuCommand> ToolbarCommand(int n) {
    if (n < 0 || static_cast<size_t>(n) >= kButtons.size()) return std::nullopt;
    return kButtons[static_cast<size_t>(n)].command;
}

bool HandleToolbarButton(int n) {
    const std::optional<MenuCommand> command = ToolbarCommand(n);
    // An unknown number counts as handled; otherwise the result is the inverse of
    // RunMenuCommand's.
    return !command || !RunMenuCommand(*command);
}

}  // namespace vorlix
