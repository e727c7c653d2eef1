#include "ftp/ReplyTextAfter.h"

#include "ftp/FtpConnection.h"

namespace vorlix {

std::string ReplyTextAfter(char c, std::string_view fallback) {
    const std::string_view text = ftpConnection.replyText;
    const size_t at = text.find(c);
    if (at == std::string_view::npos) return std::string(fallback);
    const std::string_view rest = text.substr(at + 1);
    return std::string(rest.substr(0, rest.find('\n')));
}

}  // namespace vorlix
