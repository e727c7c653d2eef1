#include "app/Program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/MainLoop.h"
#include "app/SessionHooks.h"
#include "app/Shutdown.h"
#include "arexx/ScriptPort.h"
#include "core/AnonymousPassword.h"
#include "core/ServicePort.h"
#include "core/StartupOptions.h"
#include "core/StartupSettings.h"
#include "core/Version.h"
#include "core/SessionState.h"
#include "ftp/ControlConnection.h"
#include "platform/BreakSignals.h"
#include "platform/Catalog.h"
#include "platform/Secrets.h"
#include "settings/Settings.h"
#include "ui/MenuTemplate.h"
#include "ui/Toolbar.h"
#include "ui/toolkit/AppPort.h"
#include "ui/toolkit/Backend.h"

namespace vorlix {

static_assert(kExitNoDisplay == toolkit::kNoDisplayExitStatus, "one status for no display, however it is found");

namespace {

// Releases what start-up acquired; safe after a partial start.
void CloseResources() {
    CloseScriptPort();
    toolkit::ShutdownToolkit();
    CloseCatalog();
}

bool OpenResources(int& argc, char** argv) {
    InstallSessionHooks();
    OpenCatalog();
    LocalizeMenus();
    if (!toolkit::InitToolkit(argc, argv)) {
        toolkit::ReportNoDisplay();
        CloseResources();
        return false;
    }
    return true;
}

}  // namespace

int RunVorlix(int argc, char** argv) {
    // Before anything can hold a password (an ftp:// address, the keyring,
    // a script's SETATTR): a crash must not write one into a core file, nor
    // may another process of the user read it from our memory. Should the
    // kernel refuse, the program still runs.
    DisableCoreDumps();
    // First of all: a break that arrives during start-up is a break, not
    // death by the default action.
    InstallBreakHandlers();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    StartupOptions parsed;
    switch (ParseStartupArgs(args, parsed, error)) {
        case ArgsOutcome::ShowHelp:
            std::fputs(StartupUsage().c_str(), stdout);
            return kExitOk;
        case ArgsOutcome::ShowVersion:
            std::printf("%s\n", VersionLine().c_str());
            return kExitOk;
        case ArgsOutcome::Error:
            std::fprintf(stderr, "%s\n", error.c_str());
            return kExitBadArguments;
        case ArgsOutcome::Run:
            break;
    }
    startupOptions = std::move(parsed);

    if (!OpenResources(argc, argv)) return kExitNoDisplay;
    CheckToolbarImages();

    if (startupOptions.portName.empty()) startupOptions.portName = "VORLIX";
    if (!CreateScriptPort(startupOptions.portName)) {
        CloseResources();
        return kExitNoPort;
    }
    // The first instance answers the desktop; later ones run without it.
    toolkit::OpenAppPort(toolkit::kApplicationId);

    ftpConnection.Reset();
    LookUpStartupValues();

    if (TakeBreaks(BREAK_C)) {
        CloseResources();
        return kExitBadArguments;
    }

    anonymousDefault = MakeDefaultAnonymousPassword();
    LoadStartupSettings(startupOptions.settingsPath, toolbarImagesPresent);
    ApplyStartupFixups(startupOptions.pubScreen);

    MainLoop();

    ShutDown();
    CloseResources();
    return kExitOk;
}

}  // namespace vorlix
