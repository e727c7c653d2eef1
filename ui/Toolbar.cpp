#include "ui/Toolbar.h"

#include <array>

#include "core/Operation.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "listing/FileListView.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "settings/Settings.h"
#include "ui/FileListActions.h"
#include "ui/GlobalPrefsWindow.h"
#include "ui/MainWindow.h"
#include "ui/ProjectActions.h"
#include "ui/RemoteEntryActions.h"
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
    const CatalogEntry* label;
    std::array<const char*, 3> iconNames;
    int spacing;
};

constexpr size_t kButtonCount = 11;
const std::array<ButtonSpec, kButtonCount> kButtons{{
    {&MSG_TB_CONNECT, {"network-connect", "network-transmit-receive", nullptr}, 2},
    {&MSG_TB_DISCONNECT, {"network-disconnect", "network-offline", nullptr}, 3},
    {&MSG_TB_PARENT, {"go-up", nullptr, nullptr}, 6},
    {&MSG_TB_RELOAD, {"view-refresh", nullptr, nullptr}, 3},
    {&MSG_TB_DOWNLOAD, {"download", "go-down", nullptr}, 6},
    {&MSG_TB_UPLOAD, {"upload", "document-send", nullptr}, 3},
    {&MSG_TB_MAKEDIR, {"folder-new", nullptr, nullptr}, 6},
    {&MSG_TB_DELETE, {"edit-delete", nullptr, nullptr}, 6},
    {&MSG_TB_RENAME, {"edit-rename", "accessories-text-editor", nullptr}, 6},
    {&MSG_TB_SHOW, {"document-preview", "document-print-preview", "zoom-in"}, 6},
    {&MSG_TB_SETTINGS, {"preferences-system", "preferences-other", nullptr}, 6},
}};

// The buttons that follow the connection; 0 (Connect) and 10 (Settings)
// are always usable.
constexpr int kFirstConnectedButton = 1;
constexpr int kLastConnectedButton = 9;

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
        ImagePair pair{tk::LoadThemeImage(name, false), tk::LoadThemeImage(name, true)};
        if (pair.normal != tk::kNoImage && pair.selected != tk::kNoImage) return pair;
        tk::FreeImage(pair.normal);
        tk::FreeImage(pair.selected);
    }
    return {};
}

bool TaggedRowsShown() { return fileList != nullptr && SessionConnected() && MainWindowState() == 2; }

}  // namespace

bool CheckToolbarImages() {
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
            if (pair.normal != tk::kNoImage) toolbarImages.insert(toolbarImages.end(), {pair.normal, pair.selected});
        }
        if (settings.ToolBarText || button.image == tk::kNoImage) button.label = button.name;
        buttons.push_back(std::move(button));
    }
    return buttons;
}

void FreeToolbar() {
    for (tk::ImageId image : toolbarImages) tk::FreeImage(image);
    toolbarImages.clear();
}

void UpdateToolbarState(int oldState, int newState) {
    if (!settings.ToolBar || oldState == newState) return;
    // A connect that ends inside an operation leaves the buttons greyed;
    // the operation's end brings them back as the state says.
    if (OperationRunning()) return;
    const bool connecting = oldState == 0 && (newState == 1 || newState == 2);
    if (!connecting && newState != 0) return;
    for (int n = kFirstConnectedButton; n <= kLastConnectedButton; ++n)
        tk::SetToolbarButtonDisabled(MainWindowId(), GID_TOOLBAR, n, !connecting);
}

void GreyToolbarForOperation(bool running) {
    if (MainWindowId() == tk::kNoWindow || (!settings.ToolBar && !settings.ToolBarText)) return;
    const int state = MainWindowState();
    for (int n = 0; n < static_cast<int>(kButtonCount); ++n) {
        const bool followsConnection = settings.ToolBar && n >= kFirstConnectedButton && n <= kLastConnectedButton;
        const bool disabled = running || (followsConnection && state != 1 && state != 2);
        tk::SetToolbarButtonDisabled(MainWindowId(), GID_TOOLBAR, n, disabled);
    }
}

bool HandleToolbarButton(int n) {
    switch (n) {
        case 0: DoConnect(); break;
        case 1: DoDisconnect(); break;
        case 2:
            if (SessionConnected() && !sessionState.aminetMode) DoParent();
            break;
        case 3: DoReload(); break;
        case 4:
            if (TaggedRowsShown()) DoGet();
            break;
        case 5: DoPut(); break;
        case 6:
            // Read again whatever came of it, also after Cancel.
            MakeRemoteDir();
            DoReload();
            break;
        case 7: DeleteRemote(); break;
        case 8: RenameRemote(); break;
        case 9:
            if (TaggedRowsShown()) ViewFirstTagged(false);
            break;
        case 10: OpenGlobalPrefs(); break;
        default: break;
    }
    return true;
}

}  // namespace vorlix
