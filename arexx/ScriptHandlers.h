#pragma once
// The handlers of the scripting commands. Each sets RC 0 on success and 5
// on failure. The commands that need the server (DELETE, CD, FTPCOMMAND
// and the transfers) answer 5 at once when no connection is open, and
// refuse, sending nothing, a file, drawer or command argument holding a
// carriage return or line feed, which would end the command line early.
#include "arexx/ScriptContext.h"

namespace vorlix {

// Connection parameters and the session: ConnectionCommands.cpp.
void HandleConnectCommand(ScriptContext& context);
void HandleDisconnectCommand(ScriptContext& context);
void HandleSiteCommand(ScriptContext& context);
void HandleSetAttrCommand(ScriptContext& context);

// Commands sent to the server: ServerCommands.cpp.
void HandleCdCommand(ScriptContext& context);
void HandleDeleteCommand(ScriptContext& context);
void HandleFtpCommandCommand(ScriptContext& context);

// Downloads, uploads and viewing: TransferCommands.cpp.
void HandleGetCommand(ScriptContext& context);
void HandleMGetCommand(ScriptContext& context);
void HandlePutCommand(ScriptContext& context);
void HandleMPutCommand(ScriptContext& context);
void HandleViewCommand(ScriptContext& context);

// The program itself: ProgramCommands.cpp.
void HandleLcdCommand(ScriptContext& context);
void HandleGetAttrCommand(ScriptContext& context);
void HandleActivateCommand(ScriptContext& context);
void HandleDeactivateCommand(ScriptContext& context);
// QUIT: asks the main loop to end the program as the "Quit" menu does.
void HandleQuitCommand(ScriptContext& context);

}  // namespace vorlix
