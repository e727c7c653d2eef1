/*
 * Script commands that act on the server: change the remote directory, delete files, and send a
 * raw command line. Each first hands its arguments to RefusedBeforeSending, which sets RC 5 and
 * stops before anything is sent when no connection is open or an argument holds a line break.
 * Otherwise the command goes over the session's connection, and RC is 0 on success or 5 on
 * failure.
 */
#include <string>
#include <vector>

#include "arexx/ScriptHandlers.h"
#include "arexx/ServerRefusal.h"
#include "core/RemoteListing.h"
#include "core/SessionQuery.h"
#include "core/SessionWindowHooks.h"
#include "ftp/RemoteCommands.h"
#include "ftp/RemoteDir.h"

namespace vorlix {

// PARENT wins over DIR and goes up with "..". An empty DIR gets RC 5 without sending. After a
// failed change, RC2 carries the server's last reply code, and the window is refreshed either way.
// NOSCAN skips showing the new listing.
void HandleCdCommand(ScriptContext& context) {
    const ReadArgsResult& args = context.args;
    const std::string dir = args.Switch("PARENT") ? std::string("..") : args.Text("DIR").value_or(std::string());
    if (RefusedBeforeSending(context, {dir})) return;
    if (dir.empty()) {
        context.SetRc(5);
        return;
    }
    if (ChangeRemoteDir(SessionConnection(), dir) != ChangeDirResult::Done) {
        context.SetRc(5);
        context.SetRc2(std::to_string(LastReplyCode()));
        RefreshSessionWindow();
        return;
    }
    if (!args.Switch("NOSCAN")) ShowCurrentRemoteDir();
    context.SetRc(0);
    RefreshSessionWindow();
}

// Files are deleted in order, and the first one RemoteDelete returns 0 for stops the loop with RC
// 5; earlier files stay deleted. An empty FILE list gives RC 0.
void HandleDeleteCommand(ScriptContext& context) {
    const std::vector<std::string> files = context.args.Multi("FILE");
    if (RefusedBeforeSending(context, files)) return;
    for (const std::string& file : files) {
        if (RemoteDelete(SessionConnection(), file, "DELE") == 0) {
            context.SetRc(5);
            return;
        }
    }
    context.SetRc(0);
}

void HandleFtpCommandCommand(ScriptContext& context) {
    const std::string command = context.args.Text("COMMAND").value_or(std::string());
    if (RefusedBeforeSending(context, {command})) return;
    // The script reads the outcome from the reply code in RC2.
    static_cast<void>(SendRawCommand(SessionConnection(), command));
    context.SetRc(0);
    context.SetRc2(std::to_string(LastReplyCode()));
}

}  // namespace vorlix
