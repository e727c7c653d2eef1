#pragma once
// The variables GETATTR sets in the calling script: the program's state,
// the site list and the shown file list. Each function sets its variables
// in their fixed order and returns the error codes of those it could not
// set, combined with bitwise or (0 when all were set).
#include <string_view>

#include "arexx/ScriptContext.h"

namespace vorlix {

// VERSION, SCREEN, HOST, PORT, PROXYHOST, PROXYPORT, USEPROXY, ANONYMOUS,
// USERNAME, LOCALDIR, REMOTEDIR, CONNECTED (asked of the server with a
// NOOP when a connection is open) and QUIET, each as "<stem>.<name>".
int SetStateAttributes(ScriptContext& context, std::string_view stem);

// "<stem>.HOTLIST.<n>.<field>" for every row of the site list (sites,
// groups and bars alike), then "<stem>.HOTLIST.COUNT". Passwords are
// never handed out: every PASSWORD is empty.
int SetHotlistAttributes(ScriptContext& context, std::string_view stem);

// "<stem>.FILELIST.<n>.NAME", ".SIZE" and ".TYPE" (DIR, LINK or FILE) for
// every entry of the shown list, then "<stem>.FILELIST.COUNT" ("0" when no
// list is shown). They are the answer's last variables and are made while
// the answer is sent (ScriptVariableStream), from a copy of the list taken
// now.
int SetFileListAttributes(ScriptContext& context, std::string_view stem);

}  // namespace vorlix
