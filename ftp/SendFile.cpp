#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <vector>

#include "ftp/AsciiConversion.h"
#include "ftp/ControlConnection.h"
#include "ftp/GetReply.h"
#include "ftp/Socket.h"
#include "ftp/Transfer.h"
#include "ftp/TransferHooks.h"
#include "ftp/TransferRun.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/UniqueFd.h"
#include "settings/Settings.h"

namespace vorlix {

namespace {

// Copies of at least this size. Uploading 1 GiB to vsftpd on loopback,
// 32 KiB copies took about 0.87 of curl's time, 64 KiB copies 1.08 and
// sendfile() 1.28: copied data reaches the receiver warm in the cache.
constexpr size_t kMinSendBuffer = 32 << 10;

enum class Step { More, End, SendFailed, ReadFailed };

// A buffer of the file at a time; text has its LF sent as CR LF.
class FileSource {
public:
    FileSource(int file, bool text)
        : file_(file),
          text_(text),
          in_(std::max<size_t>(settings.BufferSize, kMinSendBuffer)),
          out_(text ? 2 * in_.size() : 0) {}

    Step Send(Socket& socket, TransferRun& run) {
        for (;;) {
            if (next_ == end_) {
                const ssize_t r = read(file_, in_.data(), in_.size());
                if (r < 0 && errno == EINTR) continue;
                // A file that cannot be read to its end is no finished upload.
                if (r < 0) return Step::ReadFailed;
                if (r == 0) return Step::End;
                run.Moved(r);
                next_ = 0;
                end_ = text_ ? LocalToNetworkText(in_.data(), static_cast<size_t>(r), out_.data())
                             : static_cast<size_t>(r);
            }
            const char* data = text_ ? out_.data() : in_.data();
            const ssize_t n = socket.Send(std::span(data + next_, end_ - next_));
            if (n < 0 && errno == EINTR) continue;
            // next_ stays: the next call offers the same bytes again, as a
            // layer (TLS) requires after EAGAIN.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Step::More;
            if (n <= 0) return Step::SendFailed;
            next_ += static_cast<size_t>(n);
        }
    }

private:
    int file_;
    bool text_;
    std::vector<char> in_, out_;
    size_t next_ = 0, end_ = 0;
};

// A protected upload ends with our close_notify and a half-close, and the
// connection stays until the server has ended its side: closed with the
// server's bytes unread (a TLS 1.3 ticket), it would be reset, and the
// server would take the file for cut off ("426 Failure reading network
// stream" from vsftpd).
void EndProtectedUpload(Socket& data, TransferRun& run) {
    StreamLayer* layer = data.Layer();
    if (layer == nullptr) return;
    layer->EndStream();
    shutdown(data.Fd(), SHUT_WR);
    char discard[4096];
    for (;;) {
        const ssize_t n = data.Receive(discard);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return;
        if (run.WaitFor(data, data.WantsWrite(true)) != TransferRun::Outcome::Ready) return;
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

TransferResult SendFile(ControlConnection& c, const char* command, const char* local, const char* remote,
                        int64_t total) {
    const int type = c.currentType;
    struct stat info {};
    // A name that cannot be examined fails like one that cannot be opened.
    if (stat(local, &info) != 0 || S_ISDIR(info.st_mode)) {
        c.replyCode = -1;
        return TransferResult::NotStarted;
    }
    if (type != TYPE_ASCII && type != TYPE_IMAGE && type != TYPE_LOCAL_BYTE) {
        c.replyCode = -1;
        return TransferResult::NoConnection;
    }
    if (!c.InitDataConnection(DataFlow::ToServer)) {
        c.replyCode = -1;
        return TransferResult::NoConnection;
    }
    if (c.Command("%s %s", command, remote) != ReplyClass::Preliminary) {
        c.dataSocket.Close();
        return TransferResult::NotStarted;
    }
    TransferResult result = TransferResult::Aborted;
    TransferRun run(0, total);
    if (c.AcceptDataConnection()) {
        run.Start();
        UniqueFd file(open(local, O_RDONLY | O_CLOEXEC));
        if (!file.Valid()) {
            ShowError(FormatText(GetString(MSG_ERROR_OPENING), local));
            c.dataSocket.Close();
            static_cast<void>(c.GetReply(false));
            c.replyCode = -1;
            return TransferResult::NotStarted;
        }
        FileSource source(file.Get(), type == TYPE_ASCII);
        Step step = Step::More;
        while (step == Step::More && run.WaitFor(c.dataSocket, true) == TransferRun::Outcome::Ready)
            step = source.Send(c.dataSocket, run);
        file.Reset();
        if (step == Step::End) {
            run.Finish();
            EndProtectedUpload(c.dataSocket, run);
            c.dataSocket.Close();
            // The server may still refuse what it received (552: no room).
            return c.GetReply(false) == ReplyClass::Complete ? TransferResult::Done : TransferResult::Failed;
        }
        if (step == Step::SendFailed) {
            result = TransferResult::Refused;
            if (WindowOpen()) ShowError(GetString(MSG_WRITE_FAILED));
        }
    }
    // No ABOR for uploads: closing the data connection ends the file.
    if (c.commandPending) {
        c.dataSocket.Close();
        static_cast<void>(c.GetReply(false));
    }
    c.dataSocket.Close();
    c.replyCode = -1;
    return result;
}

}  // namespace vorlix
