/*
 * Holds the single running backend, made by a factory registered under a name. InitToolkit picks
 * "headless" when VORLIX_UI asks for it and "qt" otherwise, then lends the backend's input check
 * and sleep to the wait layer. ShutdownToolkit withdraws those hooks before it destroys the
 * backend.
 */
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "ui/toolkit/Backend.h"
#include "platform/Wait.h"

namespace vorlix::toolkit {

namespace {

std::unique_ptr<Backend> running;

std::map<std::string, BackendFactory, std::less<>>& Factories() {
    // Being function-local, the map is built on first use, so factories can register from static
    // initializers in any order.
    static std::map<std::string, BackendFactory, std::less<>> factories;
    return factories;
}

bool HeadlessRequested() {
    const char* ui = std::getenv("VORLIX_UI");
    return ui != nullptr && std::string_view(ui) == "headless";
}

}  // namespace

void ReportNoDisplay() {
    std::fputs("Could not open required libraries!\n", stderr);
    std::fputs("(No window system answered; set VORLIX_UI=headless to run without windows.)\n", stderr);
}

void RegisterBackendFactory(std::string_view name, BackendFactory factory) {
    // Registering a name again replaces its earlier factory.
    Factories()[std::string(name)] = factory;
}

bool InitToolkit(int& argc, char** argv) {
    // A second call keeps the backend that is already running, and the arguments are not looked at
    // again.
    if (running) return true;
    const auto found = Factories().find(HeadlessRequested() ? "headless" : "qt");
    if (found == Factories().end()) return false;
    running = found->second(argc, argv);
    // A factory that returns null leaves the toolkit not running, so ToolkitRunning stays false.
    if (!running) return false;
    // The wait lives below the toolkit; lend it the backend's sleep.
    SetWaitHooks({.hasPendingInput = [] { return running->HasPendingInput(); },
                  .sleep = [](std::span<pollfd> fds, int timeoutMs) { running->Sleep(fds, timeoutMs); }});
    return true;
}

void ShutdownToolkit() {
    // Hooks are cleared first, so the wait layer stops calling into the backend before it is
    // destroyed.
    SetWaitHooks({});
    running.reset();
}

// Requires a running toolkit, because the pointer is dereferenced without a check.
Backend& CurrentBackend() { return *running; }

bool ToolkitRunning() { return running != nullptr; }

bool IsHeadless() { return running && std::string_view(running->Name()) == "headless"; }

}  // namespace vorlix::toolkit
