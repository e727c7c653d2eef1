// The settings file loader on arbitrary bytes. Whatever loads must save to
// a document that loads again to the same state (the writer never produces
// what the reader refuses or reads differently).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "settings/Credentials.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Never a real keyring: lookups go to an in-memory store.
    vorlix::SetSiteCredentials(std::make_unique<vorlix::RunOnlyCredentialStore>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!vorlix::LoadSettingsFromMemory(input)) return 0;
    const std::string saved = vorlix::SettingsDocument();
    if (!vorlix::LoadSettingsFromMemory(saved)) std::abort();
    if (vorlix::SettingsDocument() != saved) std::abort();
    return 0;
}
