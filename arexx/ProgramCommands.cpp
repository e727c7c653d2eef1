/*
 * Handlers for the script commands that act on the program rather than the server: the local
 * drawer, the variables of GETATTR, showing or hiding the main window, and quitting. Only LCD and
 * GETATTR can answer 5; the others always set RC 0.
 */
#include <string>

#include "arexx/ScriptAttributes.h"
#include "arexx/ScriptHandlers.h"
#include "arexx/ScriptParameters.h"
#include "arexx/ScriptPort.h"
#include "core/SessionWindowHooks.h"
#include "core/SessionState.h"
#include "ftp/EngineHooks.h"
#include "platform/AmigaPath.h"
#include "platform/AsciiText.h"

namespace vorlix {

void HandleLcdCommand(ScriptContext& context) {
    // PARENT goes up one drawer, as CD PARENT does remotely; a volume or
    // the root has no parent and stays.
    if (context.args.Switch("PARENT")) {
        const std::string parent(PathPart(sessionState.localDir));
        if (!parent.empty()) {
            SetScriptLocalDir(parent);
            ShowSession();
        }
    } else if (const auto dir = context.args.Text("DIR")) {
        // A line break in the drawer is refused with RC 5, and the local drawer stays as it was.
        if (HoldsLineBreak(*dir)) {
            context.SetRc(5);
            return;
        }
        // A longer name is cut to kScriptLcdDirMax characters before it is set.
        SetScriptLocalDir(CutTo(*dir, kScriptLcdDirMax));
        ShowSession();
    }
    context.SetRc(0);
}

void HandleGetAttrCommand(ScriptContext& context) {
    // The stem is upper-cased, so "res" and "RES" set the same variables.
    const std::string stem = UpperAscii(context.args.Text("STEM").value_or(std::string()));
    // The groups' error codes are or-ed together, so RC2 holds their union; an invalid stem in all
    // three gives 40 | 40 | 40, which is "40".
    int errors = SetStateAttributes(context, stem);
    if (context.args.Switch("HOTLIST")) errors |= SetHotlistAttributes(context, stem);
    if (context.args.Switch("FILELIST")) errors |= SetFileListAttributes(context, stem);
    context.SetRc(errors == 0 ? 0 : 5);
    if (errors != 0) context.SetRc2(std::to_string(errors));
}

void HandleActivateCommand(ScriptContext& context) {
    SessionShowMainWindow();
    context.SetRc(0);
}

void HandleDeactivateCommand(ScriptContext& context) {
    SessionHideMainWindow();
    context.SetRc(0);
}

void HandleQuitCommand(ScriptContext& context) {
    RequestScriptQuit();
    context.SetRc(0);
}

}  // namespace vorlix
