/*
 * Turns the connection's last reply (replyText and replyCode) into texts for the log: the words
 * after a marker character, the reply's first line, and a failure message that adds a subject and
 * the server's wording. FailureWithReply builds on LastReplyLine.
 */
#include "ftp/ReplyTextAfter.h"

#include "ftp/ControlConnection.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"

namespace vorlix {

std::string ReplyTextAfter(const ControlConnection& connection, char c, std::string_view fallback) {
    const std::string_view text = connection.replyText;
    const size_t at = text.find(c);
    if (at == std::string_view::npos) return std::string(fallback);
    const std::string_view rest = text.substr(at + 1);
    return std::string(rest.substr(0, rest.find('\n')));
}

std::string LastReplyLine(const ControlConnection& connection) {
    std::string_view text = connection.replyText;
    // Cut at the first CR or LF; when there is neither, find_first_of gives npos and substr keeps
    // the whole text.
    text = text.substr(0, text.find_first_of("\r\n"));
    // A local failure or a lost connection leaves no reply of the server's.
    if (connection.replyCode <= 0) return std::string();
    return std::string(text);
}

std::string FailureWithReply(const ControlConnection& connection, std::string_view failure,
                             std::string_view subject) {
    std::string text(failure);
    const std::string reply = LastReplyLine(connection);
    const std::string said = reply.empty() ? std::string() : FormatText(GetString(MSG_SERVER_SAID), reply.c_str());
    const std::string about(subject);
    // With both a subject and a reply they are joined through MSG_FAILED_ON; with one, it is added
    // alone after a line feed; with neither, the failure text is returned unchanged.
    if (!about.empty() && !said.empty())
        text += "\n" + FormatText(GetString(MSG_FAILED_ON), about.c_str(), said.c_str());
    else if (!about.empty() || !said.empty())
        text += "\n" + (about.empty() ? said : about);
    return text;
}

}  // namespace vorlix
