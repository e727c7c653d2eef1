#include "app/SessionHooks.h"

#include "aminet/AminetIndex.h"
#include "aminet/ShowMotd.h"
#include "core/AminetHooks.h"
#include "core/Operation.h"
#include "core/QuietMode.h"
#include "core/Session.h"
#include "core/SessionTransferContext.h"
#include "core/SessionWindowHooks.h"
#include "core/TempFiles.h"
#include "ftp/EngineHooks.h"
#include "ftp/ConnectionEnd.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"
#include "platform/Wait.h"
#include "transfer/BatchHooks.h"
#include "ui/AppMessages.h"
#include "ui/ConnectFailureRequester.h"
#include "ui/ConnectWindow.h"
#include "ui/DisplayBeep.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowVisibility.h"
#include "ui/Requesters.h"
#include "ui/ShowHelp.h"
#include "ui/TransferWindow.h"
#include "ui/TrustRequester.h"

namespace vorlix {

namespace {

void EndLostSession() {
    if (MainWindowOpen()) LogLine(GetString(MSG_DISCONNECTED_TIMEOUT));
    Disconnect();
}

// Input that reaches the program while an operation waits: the main
// window (never iconified under the operation) and the desktop's requests.
// True once the user quit, which ends the operation first.
bool ServeMainInputDuringOperation(uint32_t signals) {
    // Whatever waits here is an operation, even one no caller marked: the
    // input served from here must not start another.
    const OperationScope operation;
    if (signals & SIG_WINDOW) HandleMainWindowInput(false);
    if (signals & SIG_APP) HandleAppMessages();
    return quitRequested;
}

// The engine's waits serve every window: the main window, the connect
// window ("Abort") and the transfer window ("Abort transfer").
bool ServeOperationInput(uint32_t signals) {
    bool end = ServeTransferInput(signals);
    if ((signals & SIG_WINDOW) && ConnectWindowInput()) end = true;
    return end;
}

void MainWindowBusy(bool on) {
    if (on) {
        BusyPointerOn();
    } else {
        BusyPointerOff();
    }
}

bool OpenConnectWindowOverMain(std::string_view site) { return OpenConnectWindow(site, MainWindowId()); }

// The windows of the lower layers name their help node.
void ShowNodeHelp(const char* node) { ShowHelpNode(node); }

std::optional<std::string> AskPasswordUnlessQuiet(std::string_view user) {
    if (quiet) return std::nullopt;
    return PasswordRequest(user);
}

// Quiet mode waits for nobody: the connect fails, and the log has the
// fingerprint for whoever wants to trust it in the settings file.
TrustAnswer AskTrustUnlessQuiet(const TlsPeer& peer, std::string_view host, std::string_view why) {
    if (quiet) return TrustAnswer::Cancel;
    return AskTrustRequester(peer, host, why);
}

// The transfers' questions and the main window's part in a batch.
void InstallTransferWindowHooks() {
    SetTransferWindowHooks({.mainWindow = &MainWindowId,
                            .serveMainWindow = &ServeMainInputDuringOperation,
                            .showHelp = &ShowNodeHelp});
    InstallTransferHooks({.mainWindowOpen = &MainWindowOpen,
                          .askChoice = [](std::string_view title, std::string_view body, std::string_view buttons,
                                          size_t defaultPosition) {
                              return ChoiceRequest(title, body, buttons, RequestImage::Warning, defaultPosition);
                          },
                          .showError = &ErrorRequestText,
                          .setMainWindowState = &SetMainWindowState,
                          .updateMainTitle = &UpdateMainTitle,
                          .displayBeep = &DisplayBeep,
                          .busyPointer = &MainWindowBusy,
                          .rememberViewedFile = &RememberTempFile,
                          .window = TransferWindowForBatches()});
}

}  // namespace

void InstallSessionHooks() {
    InstallLogSink();
    SetLostConnectionHandler(&EndLostSession);
    SetOperationStateHandler(&ShowOperationRunning);
    SetEngineHooks({.serveWait = &ServeOperationInput,
                    .askPassword = &AskPasswordUnlessQuiet,
                    .endSession = &Disconnect,
                    .showSession = &ShowSessionNames,
                    .reportError = &ErrorRequestText,
                    .askTrust = &AskTrustUnlessQuiet});
    SetSessionWindowHooks({.mainWindowOpen = &MainWindowOpen,
                           .showMainWindow = &ShowIconifiedMainWindow,
                           .hideMainWindow = &IconifyOpenMainWindow,
                           .refreshState = &RefreshMainWindowState,
                           .busyPointer = &MainWindowBusy,
                           .showHelp = &ShowNodeHelp,
                           .openConnectWindow = &OpenConnectWindowOverMain,
                           .closeConnectWindow = &CloseConnectWindow,
                           .setConnectStatus = &SetConnectStatus,
                           .disableConnectAbort = &DisableConnectAbort,
                           .connectFailed = &ShowConnectFailure});
    SetAminetHooks({.readIndex = &ReadAminetIndex, .showMotd = [] { ShowMotd(SessionTransferContext()); }});
    InstallTransferWindowHooks();
}

}  // namespace vorlix
