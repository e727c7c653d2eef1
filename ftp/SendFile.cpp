#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "ftp/AsciiConversion.h"
#include "ftp/DataConnection.h"
#include "ftp/FtpCommand.h"
#include "ftp/FtpConnection.h"
#include "ftp/GetReply.h"
#include "ftp/SocketReader.h"
#include "ftp/Transfer.h"
#include "ftp/TransferHooks.h"
#include "ftp/TransferRun.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "settings/Settings.h"

namespace vorlix {

namespace {

constexpr size_t kSendfileChunk = 8 << 20;

enum class Step { More, End, SendFailed };

// Text: a buffer of the file at a time, LF sent as CR LF.
class TextSource {
public:
    explicit TextSource(int file) : file_(file), in_(std::max<size_t>(settings.BufferSize, 8192)), out_(2 * in_.size()) {}

    Step Send(int socket, TransferRun& run) {
        for (;;) {
            if (next_ == end_) {
                const ssize_t r = read(file_, in_.data(), in_.size());
                if (r < 0 && errno == EINTR) continue;
                if (r <= 0) return Step::End;
                run.Moved(r);
                next_ = 0;
                end_ = LocalToNetworkText(in_.data(), static_cast<size_t>(r), out_.data());
            }
            const ssize_t n = send(socket, out_.data() + next_, end_ - next_, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Step::More;
            if (n <= 0) return Step::SendFailed;
            next_ += static_cast<size_t>(n);
        }
    }

private:
    int file_;
    std::vector<char> in_, out_;
    size_t next_ = 0, end_ = 0;
};

// Binary: the file's pages go to the socket without passing through us.
Step SendBinary(int socket, int file, TransferRun& run) {
    for (;;) {
        const ssize_t n = sendfile(socket, file, nullptr, kSendfileChunk);
        if (n > 0) {
            run.Moved(n);
            continue;
        }
        if (n == 0) return Step::End;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return Step::More;
        return Step::SendFailed;
    }
}

bool WindowOpen() {
    const TransferHooks& hooks = GetTransferHooks();
    return hooks.windowOpen != nullptr && hooks.windowOpen();
}

void ShowError(const std::string& text) {
    const TransferHooks& hooks = GetTransferHooks();
    if (hooks.showError != nullptr) hooks.showError(text.c_str());
}

}  // namespace

int SendFile(const char* command, const char* local, const char* remote, int64_t total) {
    FtpConnection& c = ftpConnection;
    const int type = c.currentType;
    struct stat info {};
    // A name that cannot be examined fails like one that cannot be opened.
    if (stat(local, &info) != 0 || S_ISDIR(info.st_mode)) {
        c.replyCode = -1;
        return TRANSFER_NOT_STARTED;
    }
    if (type != TYPE_ASCII && type != TYPE_IMAGE && type != TYPE_LOCAL_BYTE) {
        c.replyCode = -1;
        return TRANSFER_NO_CONNECTION;
    }
    if (InitDataConnection() != 0) {
        c.replyCode = -1;
        return TRANSFER_NO_CONNECTION;
    }
    if (FtpCommand("%s %s", command, remote) != 1) {
        CloseSocket(c.dataSocket);
        return TRANSFER_NOT_STARTED;
    }
    int result = TRANSFER_ABORTED;
    TransferRun run(0, total);
    if (AcceptDataConnection() >= 0) {
        run.Start();
        const int file = open(local, O_RDONLY | O_CLOEXEC);
        if (file < 0) {
            ShowError(FormatText(GetString(MSG_ERROR_OPENING), local));
            CloseSocket(c.dataSocket);
            GetReply(false);
            c.replyCode = -1;
            return TRANSFER_NOT_STARTED;
        }
        TextSource text(file);
        Step step = Step::More;
        while (step == Step::More && run.WaitFor(c.dataSocket, true) == TransferRun::Outcome::Ready)
            step = type == TYPE_ASCII ? text.Send(c.dataSocket, run) : SendBinary(c.dataSocket, file, run);
        close(file);
        if (step == Step::End) {
            run.Finish();
            CloseSocket(c.dataSocket);
            GetReply(false);
            return TRANSFER_DONE;
        }
        if (step == Step::SendFailed) {
            result = TRANSFER_REFUSED;
            if (WindowOpen()) ShowError(GetString(MSG_WRITE_FAILED));
        }
    }
    // No ABOR for uploads: closing the data connection ends the file.
    if (c.commandPending) {
        CloseSocket(c.dataSocket);
        GetReply(false);
    }
    CloseSocket(c.dataSocket);
    c.replyCode = -1;
    return result;
}

}  // namespace vorlix
