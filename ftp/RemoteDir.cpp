/*
 * Changes and reads the server's working directory over the control connection. ChangeRemoteDir
 * checks the connection, moves up through ChangeToParent or into a named directory through
 * ChangeToNamed, then asks where it now is with PWD and shows the session. The parent command that
 * worked is kept in c.remote.cdupMethod, so later moves up try it first.
 */
#include "ftp/RemoteDir.h"

#include <array>
#include <string>

#include "ftp/EngineHooks.h"
#include "ftp/ControlConnection.h"
#include "ftp/RemoteSession.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"

namespace vorlix {

namespace {

// Tried in this order; the index of the one that worked is what cdupMethod stores.
constexpr std::array<const char*, 3> kParentCommands = {"CDUP", "XCUP", "CWD .."};

// A server that does not know the command answers 500 to 504 (or some 5xx).
bool Unsupported(const ControlConnection& c, ReplyClass replyClass) {
    return replyClass == ReplyClass::Permanent && c.replyCode >= 500;
}

// False when no method leads up.
bool ChangeToParent(ControlConnection& c) {
    int& method = c.remote.cdupMethod;
    // A remembered method is tried first; any value outside 0 to 2 goes straight to the search.
    if (method >= 0 && method < static_cast<int>(kParentCommands.size())) {
        if (!Unsupported(c, c.Command("%s", kParentCommands[static_cast<size_t>(method)]))) return true;
    }
    // Each index is stored before its command is tried, so the first one not refused as
    // unsupported stays remembered.
    for (size_t i = 0; i < kParentCommands.size(); ++i) {
        method = static_cast<int>(i);
        if (!Unsupported(c, c.Command("%s", kParentCommands[i]))) return true;
    }
    method = CDUP_UNKNOWN;
    return false;
}

ChangeDirResult ChangeToNamed(ControlConnection& c, std::string_view dir) {
    const std::string name(dir);
    // Reset first, so the 550 check below reads only this command's reply.
    c.replyCode = -1;
    static_cast<void>(c.Command("CWD %s", name.c_str()));
    if (c.replyCode != 550) return ChangeDirResult::Done;
    const std::string& text = c.replyText;
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return ChangeDirResult::Failed;
    // "550 file.txt: Not a directory." gives NotADirectory without a retry; any other 550 with a
    // colon sends the CWD once more.
    if (text.compare(colon, 18, ": Not a directory.") == 0) return ChangeDirResult::NotADirectory;
    static_cast<void>(c.Command("CWD %s", name.c_str()));
    return c.replyCode == 550 ? ChangeDirResult::Failed : ChangeDirResult::Done;
}

// The directory named between the first two double quotes of a 257 (or
// 251) reply.
std::string QuotedDirectory(const ControlConnection& c) {
    const std::string& text = c.replyText;
    const size_t open = text.find('"');
    if (open == std::string::npos) return {};
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) return {};
    return text.substr(open + 1, close - open - 1);
}

bool RefusedWith500(const ControlConnection& c, ReplyClass replyClass) {
    return replyClass == ReplyClass::Permanent && c.replyCode == 500;
}

}  // namespace

std::string ReportedRemoteDir(ControlConnection& c) {
    // Older servers know only the X form.
    if (RefusedWith500(c, c.Command("PWD")) && RefusedWith500(c, c.Command("XPWD"))) return {};
    const std::string& text = c.replyText;
    if (text.starts_with("257") || text.starts_with("251")) return QuotedDirectory(c);
    LogLine(GetString(MSG_PWD_BAD_RESPONSE));
    return {};
}

ChangeDirResult ChangeRemoteDir(ControlConnection& c, std::string_view dir) {
    if (!c.CheckAlive()) return ChangeDirResult::Failed;
    if (dir == "..") {
        // When no parent command is understood, the directory stays as it is and the call still
        // counts as done.
        if (!ChangeToParent(c)) return ChangeDirResult::Done;
    } else if (dir != ".") {
        if (const ChangeDirResult result = ChangeToNamed(c, dir); result != ChangeDirResult::Done) return result;
    }
    c.remote.remoteDir = ReportedRemoteDir(c).substr(0, kRemoteDirMax);
    ShowSession();
    return c.timedOut != 0 ? ChangeDirResult::Failed : ChangeDirResult::Done;
}

}  // namespace vorlix
