#pragma once
// The parsed command-line arguments.
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

inline constexpr const char* kStartupTemplate =
    "SITE,PUBSCREEN/K,FONT/K,FILEFONT/K,ICONIFIED/S,PORTNAME/K,SETTINGS/K,DOCKY/S";
inline constexpr size_t kPubScreenMax = 255;
inline constexpr size_t kPortNameMax = 49;

struct StartupOptions {
    std::optional<std::string> site;
    std::optional<std::string> pubScreen;  // at most 255 characters
    std::optional<std::string> font;       // accepted; the fonts come from the settings
    std::optional<std::string> fileFont;   // accepted; likewise
    bool iconified = false;
    std::string portName;  // at most 49 characters (a longer one is refused); "VORLIX" when empty
    std::optional<std::string> settingsPath;
    bool docky = false;  // no dock service on this desktop; accepted
};

extern StartupOptions startupOptions;

enum class ArgsOutcome { Run, ShowHelp, ShowVersion, Error };

// Parses the arguments after the program name against the template.
// "--help"/"-h" and "--version" are answered before the template.
ArgsOutcome ParseStartupArgs(const std::vector<std::string>& args, StartupOptions& out,
                             std::string& error);

std::string StartupUsage();

}  // namespace vorlix
