#pragma once
// The names and argument templates of the scripting commands, in the order
// of their ids. Header only, so that vorlixctl lists them in its help
// without linking the program.
#include <array>
#include <string_view>

namespace vorlix {

struct ScriptCommandTemplate {
    std::string_view name;
    std::string_view argTemplate;  // empty: the command takes no arguments
};

inline constexpr std::array<ScriptCommandTemplate, 17> kScriptCommandTemplates{{
    {"GET", "ASCII/S,BIN/S,FILE/A,LOCAL"},
    {"MGET", "ASCII/S,BIN/S,FILE/M"},
    {"PUT", "ASCII/S,BIN/S,FILE/A,REMOTE"},
    {"MPUT", "ASCII/S,BIN/S,FILE/M"},
    {"DELETE", "FILE/M"},
    {"CONNECT", "NOSCAN/S"},
    {"DISCONNECT", ""},
    {"LCD", "PARENT/S,DIR"},
    {"CD", "NOSCAN/S,PARENT/S,DIR"},
    {"SITE", "SITE/A/F"},
    {"QUIT", ""},
    {"GETATTR", "STEM/A,HOTLIST/S,FILELIST/S"},
    {"SETATTR",
     "HOST/K,PORT/K,PROXYHOST/K,PROXYPORT/K,USEPROXY/S,REMOTEDIR/K,LOCALDIR/K,USERNAME/K,PASSWORD/K,ANONYMOUS/S,"
     "QUIET/K,ENCRYPTION/K"},
    {"ACTIVATE", ""},
    {"DEACTIVATE", ""},
    {"VIEW", "ASCII/S,BIN/S,FILE/A"},
    {"FTPCOMMAND", "COMMAND/F"},
}};

}  // namespace vorlix
