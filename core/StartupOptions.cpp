/*
 * Parses the command line into StartupOptions. Help and version requests are answered first, then
 * the arguments are matched against kStartupTemplate. The options are written out only when every
 * argument passed, and StartupUsage prints the same template that the parser uses.
 */
#include "core/StartupOptions.h"

#include "platform/ReadArgs.h"

namespace vorlix {

StartupOptions startupOptions;

ArgsOutcome ParseStartupArgs(const std::vector<std::string>& args, StartupOptions& out,
                             std::string& error) {
    // Any position counts, so a help switch placed after a site name still shows help before the
    // template could reject anything.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") return ArgsOutcome::ShowHelp;
        if (a == "--version") return ArgsOutcome::ShowVersion;
    }
    // On failure the parser's error text is handed back as it is.
    ReadArgsResult parsed = ReadArgsArgv(kStartupTemplate, args);
    if (!parsed.ok) {
        error = parsed.error;
        return ArgsOutcome::Error;
    }
    // Filled in a local copy so that `out` stays unchanged when an error returns early.
    StartupOptions o;
    o.site = parsed.Text("SITE");
    // An over-long screen name is cut to kPubScreenMax characters; an over-long PORTNAME is
    // refused instead.
    if (auto v = parsed.Text("PUBSCREEN")) o.pubScreen = v->substr(0, kPubScreenMax);
    o.font = parsed.Text("FONT");
    o.fileFont = parsed.Text("FILEFONT");
    o.iconified = parsed.Switch("ICONIFIED");
    if (auto v = parsed.Text("PORTNAME")) {
        // A cut name would open a port other than the one scripts were told.
        if (v->size() > kPortNameMax) {
            error = "PORTNAME is longer than " + std::to_string(kPortNameMax) + " characters";
            return ArgsOutcome::Error;
        }
        o.portName = std::move(*v);
    }
    o.settingsPath = parsed.Text("SETTINGS");
    o.docky = parsed.Switch("DOCKY");
    out = std::move(o);
    return ArgsOutcome::Run;
}

// Built around kStartupTemplate so that the printed template always matches the one that is
// parsed.
std::string StartupUsage() {
    return std::string("Usage: vorlix [SITE] [PUBSCREEN=screen] [FONT=font] [FILEFONT=font]\n"
                       "              [ICONIFIED] [PORTNAME=name] [SETTINGS=file] [DOCKY]\n"
                       "       vorlix --help | --version\n\n"
                       "Template: ") +
           kStartupTemplate +
           "\n\n"
           "  SITE       a site-list name (letter case ignored) or an address\n"
           "             [ftp://][user@]host[:port][/path] to connect to at start;\n"
           "             ftpes:// requires TLS (AUTH TLS), ftps:// is implicit TLS\n"
           "             (port 990 unless given), ftp:// uses TLS when offered\n"
           "  PUBSCREEN  the screen (monitor) to open on\n"
           "  ICONIFIED  start iconified\n"
           "  PORTNAME   name of the scripting port (default VORLIX)\n"
           "  SETTINGS   settings file to use instead of the usual search\n"
           "\nKeywords take KEY=value or KEY value; switches are given by name.\n"
           "Set VORLIX_UI=headless to run without windows (scripts, cron).\n";
}

}  // namespace vorlix
