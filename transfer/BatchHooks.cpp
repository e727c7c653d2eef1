/*
 * Keeps one copy of the session's hooks for the transfer layer. Installing it also hands the
 * transfer window's engine-facing functions, and an error forwarder, to the engine. Each helper
 * checks its hook first, so an empty hook gives false, 0 or nothing.
 */
#include "transfer/BatchHooks.h"

#include "ftp/TransferHooks.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"

namespace vorlix {

namespace {

BatchHooks installed;

void ShowEngineError(const char* text) { ShowBatchError(text); }

}  // namespace

const BatchHooks& GetBatchHooks() { return installed; }

void InstallTransferHooks(const BatchHooks& hooks) {
    // This is stored before SetTransferHooks, because ShowEngineError reads it at call time and so
    // reaches the new showError.
    installed = hooks;
    SetTransferHooks({.windowOpen = hooks.window.isOpen,
                      .setTotal = hooks.window.setTotal,
                      .updateStats = hooks.window.updateStats,
                      .serveInput = hooks.window.serveInput,
                      .showError = &ShowEngineError});
}

bool BatchMainWindowOpen() { return installed.mainWindowOpen != nullptr && installed.mainWindowOpen(); }

int AskChoice(std::string_view body, std::string_view buttons, size_t defaultPosition) {
    if (installed.askChoice == nullptr) return 0;
    // Without a hook the 0 above stands for the last button, the cancel or skip choice.
    return installed.askChoice(GetString(MSG_REQUEST_TITLE), body, buttons, defaultPosition);
}

void ShowBatchError(std::string_view text) {
    if (installed.showError != nullptr) installed.showError(text);
}

}  // namespace vorlix
