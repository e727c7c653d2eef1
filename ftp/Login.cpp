#include "ftp/Login.h"

#include "ftp/EngineHooks.h"
#include "ftp/ControlConnection.h"
#include "ftp/GetReply.h"
#include "ftp/ReplyTextAfter.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"
#include "platform/Secrets.h"
#include "settings/SettingsFile.h"
#include "settings/SiteNode.h"

namespace vorlix {

namespace {

// The reply text after its code ("421 " and the rest).
std::string TextAfterCode(const ControlConnection& c) {
    const std::string& text = c.replyText;
    return text.size() > 4 ? text.substr(4) : std::string();
}

std::optional<std::string> FindPassword(std::string_view user, SiteNode* keyringSite) {
    if (keyringSite != nullptr) {
        std::string why;
        if (LookupSitePassword(*keyringSite, &why) == PasswordLookupStatus::Failed)
            LogLine(why);
        else if (keyringSite->Password)
            return keyringSite->Password;
    }
    return AskPassword(user);
}

// An FTP proxy that will not relay to this host.
bool ProxyRefused(const ControlConnection& c) { return c.replyText.starts_with("Sorry"); }

// USER and the replies up to its real answer; the class of the last one.
ReplyClass SendUser(ControlConnection& c, std::string_view user) {
    LogLine(GetString(MSG_SENDING_LOGIN));
    const std::string name(user);
    ReplyClass replyClass = c.Command("USER %s", name.c_str());
    // What follows up to the real answer is one reply as far as its bounds
    // go: endless lines without a code must not hold the login for ever.
    ReplyBudget budget;
    if (c.replyCode == 220) {
        // The greeting came late: the answer to USER follows it.
        replyClass = c.GetReply(false, budget);
    } else {
        // Lines without a code come before the answer; a proxy's "Sorry" is
        // the answer itself and nothing follows it.
        while ((c.replyCode == 0 || c.replyCode == 220) && !ProxyRefused(c))
            replyClass = c.GetReply(false, budget);
    }
    return replyClass;
}

bool UserRefused(ControlConnection& c) {
    switch (c.replyCode) {
        case 500:
            c.ConnectFailed(ReplyTextAfter(c, ' ', GetString(MSG_CONNECT_FAILED)), LastReplyLine(c));
            return true;
        case 530:
            c.ConnectFailed(ReplyTextAfter(c, ' ', GetString(MSG_CONNECT_FAILED_LOGIN_UNKNOWN)), LastReplyLine(c));
            return true;
        case 421:
            c.ConnectFailed(GetString(MSG_SERVICE_NOT_AVAILABLE), LastReplyLine(c));
            return true;
        default:
            return false;
    }
}

}  // namespace

int Login(ControlConnection& c, std::string_view user, std::optional<std::string> password,
          const std::optional<std::string>& account, SiteNode* keyringSite) {
    // This copy of the password goes with the login, however it ends.
    const WipeOnExit wipePassword(password);
    ReplyClass replyClass = SendUser(c, user);
    if (UserRefused(c)) {
        EndSession(c);
        return 0;
    }
    if (ProxyRefused(c)) {
        c.ConnectFailed(GetString(MSG_PROXY_REFUSED), LastReplyLine(c));
        EndSession(c);
        return 0;
    }

    bool accountSent = false;
    if (replyClass == ReplyClass::Intermediate) {
        c.replyCode = 0;
        if (!password) password = FindPassword(user, keyringSite);
        LogLine(GetString(MSG_SENDING_PASSWORD));
        replyClass = c.Command("PASS %s", password.value_or("").c_str());
        if (replyClass == ReplyClass::Permanent || c.replyCode == 421) {
            c.ConnectFailed(c.replyCode == 421 ? TextAfterCode(c) : ReplyTextAfter(c, ' ', GetString(MSG_CONNECT_FAILED)),
                          LastReplyLine(c));
            EndSession(c);
            return 0;
        }
        if (replyClass == ReplyClass::Intermediate) {
            replyClass = c.Command("ACCT %s", account.value_or("anonymous").c_str());
            accountSent = true;
        }
    }
    if (replyClass != ReplyClass::Complete) {
        // Whatever the refusal, the connection goes with it: a failed login
        // that kept its socket would be left open by the next connect.
        if (c.controlSocket.IsOpen()) c.ConnectFailed(ReplyTextAfter(c, ' ', GetString(MSG_CONNECT_FAILED)), LastReplyLine(c));
        EndSession(c);
        return 0;
    }
    if (!accountSent && account && !account->empty()) static_cast<void>(c.Command("ACCT %s", account->c_str()));
    return 1;
}

}  // namespace vorlix
