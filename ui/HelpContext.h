#pragma once
// The help context table: the node names of the help document in their
// fixed order. A window asks for help by the index of its node (or by the
// node's name); each node is an anchor of the document
// PROGDIR:help/vorlix.html.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

inline constexpr std::array<std::string_view, 39> kHelpNodes = {
    "MAIN",              "MENUCONNECT",       "MENUDISCONNECT",   "MENURECONNECT",    "MENUFTPCOMMAND",
    "MENUADDTOSITELIST", "MENURESETADT",      "MENUICONIFY",      "MENUABOUT",        "MENUQUIT",
    "MENUTAGALL",        "MENUUNTAGALL",      "MENUPATTERNSELECT", "MENUTRANSFERMODE", "MENUCLEARCACHE",
    "MENUPARENT",        "MENUPUT",           "MENUGET",          "MENUVIEW",         "MENUVIEWREADME",
    "MENUCREATEDIR",     "MENUDELETE",        "MENURENAME",       "MENUSORT",         "MENUGLOBAL",
    "MENUSITELIST",      "MENULOGWINDOW",     "MENUSHOWDOTS",     "MENUSHOWRECENT",   "MENULOADSETTINGS",
    "MENUSAVESETTINGS",  "MENUHOTLIST",       "MAINWINDOW",       "GLOBALPREFERENCES", "SITELIST",
    "SITECONFIGURATION", "TRANSFERWINDOW",    "CONNECTWINDOW",    "MAIN",
};

// The index of the first entry named `node`; none for a name not in the
// table (compared exactly).
std::optional<int> HelpContextIndex(std::string_view node);

// The help document as a Linux path, found through PROGDIR:; none when the
// assign is unknown.
std::optional<std::string> HelpDocumentPath();

// The file URL of the page of context `index`: the document's path with
// every byte outside the URL path characters percent-encoded, and the node
// as its anchor ("file:///usr/share/vorlix/help/vorlix.html#MAINWINDOW").
// None for an index outside the table or when the document has no path.
// A relative path (an assign given relative) is taken from the current
// directory.
std::optional<std::string> HelpPageUrl(int index);

}  // namespace vorlix
