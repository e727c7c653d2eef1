#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "ftp/AsciiConversion.h"
#include "ftp/DataReplies.h"
#include "ftp/DataSink.h"
#include "ftp/ControlConnection.h"
#include "ftp/GetReply.h"
#include "ftp/Socket.h"
#include "ftp/Transfer.h"
#include "ftp/TransferHooks.h"
#include "ftp/TransferRun.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"
#include "platform/UniqueFd.h"
#include "settings/Settings.h"

namespace vorlix {

namespace {

// One wake of the loop moves at most this much before the wait looks at
// the window, the timer and break C again.
constexpr int64_t kMaxPerWake = 8 << 20;
constexpr size_t kTextPiece = 1 << 20;

void ShowError(const std::string& text) {
    const TransferHooks& hooks = GetTransferHooks();
    if (hooks.showError != nullptr) hooks.showError(text.c_str());
}

// Kept from the first receive to the end of the program, BufferSize bytes
// (8192 when that much cannot be had).
std::vector<char>* ReceiveBuffer() {
    static std::unique_ptr<std::vector<char>> buffer;
    if (buffer) return buffer.get();
    for (size_t size : {static_cast<size_t>(settings.BufferSize), size_t{8192}}) {
        try {
            buffer = std::make_unique<std::vector<char>>(size < 8192 ? 8192 : size);
            return buffer.get();
        } catch (const std::bad_alloc&) {
        }
    }
    return nullptr;
}

// Never through a link: the caller has already decided where a link in the
// drawer may lead and passes the file it leads to, so a link that appears
// in its place meanwhile is refused rather than followed.
UniqueFd OpenLocal(const char* local, bool resume) {
    if (!resume) return UniqueFd(open(local, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
    // Positioned at the end rather than O_APPEND, which splice refuses.
    UniqueFd fd(open(local, O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Valid() && lseek(fd.Get(), 0, SEEK_END) < 0) return {};
    return fd;
}

// One wake: text moves through the buffer with its line ends converted.
SinkStep ReceiveText(Socket& data, int file, std::vector<char>& buffer, std::vector<char>& converted,
                     NetworkToLocalText& text, TransferRun& run, int& writeError) {
    for (int64_t moved = 0; moved < kMaxPerWake;) {
        const ssize_t n = data.Receive(buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return SinkStep::More;
        if (n < 0) return SinkStep::Fail;
        size_t out = n == 0 ? text.Finish(converted.data())
                            : text.Convert(buffer.data(), static_cast<size_t>(n), converted.data());
        if (!WriteAll(file, converted.data(), out)) {
            writeError = errno;
            return SinkStep::WriteFail;
        }
        if (n == 0) return SinkStep::End;
        run.Moved(n);
        moved += n;
    }
    return SinkStep::More;
}

void LogWriteError(const char* local, int error) {
    LogLine(FormatText(GetString(MSG_LOCAL_WRITE_FAILED), local, std::strerror(error)));
}

// Data the system still held for the file can fail to reach it only now
// (a full disk, an I/O error, a network file system), so a failed close
// is a failed download.
bool CloseLocal(UniqueFd& file, const char* local) {
    if (file.Close() == 0) return true;
    LogWriteError(local, errno);
    return false;
}

// The part that arrived stays where it is, for a later resume.
void LogIncomplete(const char* local) { LogLine(FormatText(GetString(MSG_DOWNLOAD_INCOMPLETE), local)); }

}  // namespace

TransferResult ReceiveFile(ControlConnection& c, const char* command, const char* local, const char* remote,
                           int64_t restart, int64_t total) {
    const int type = c.currentType;
    if (type != TYPE_ASCII && type != TYPE_IMAGE && type != TYPE_LOCAL_BYTE) {
        c.replyCode = -1;
        return TransferResult::NoConnection;
    }
    TransferRun run(restart, total);
    if (!c.InitDataConnection(DataFlow::FromServer)) {
        c.replyCode = -1;
        return TransferResult::NoConnection;
    }
    if (restart != 0) {
        static_cast<void>(c.Command("REST %lld", static_cast<long long>(restart)));
        if (c.replyCode != 350) {
            c.dataSocket.Close();
            ShowError(GetString(MSG_RESUME_FAILED));
            return TransferResult::Refused;
        }
    }
    const ReplyClass cls = remote != nullptr ? c.Command("%s %s", command, remote) : c.Command("%s", command);
    if (cls != ReplyClass::Preliminary) {
        c.dataSocket.Close();
        return TransferResult::NotStarted;
    }
    if (const int64_t announced = AnnouncedSize(c.replyText); announced != 0) {
        const TransferHooks& hooks = GetTransferHooks();
        if (hooks.setTotal != nullptr) hooks.setTotal(announced);
    }

    std::vector<char>* buffer = ReceiveBuffer();
    UniqueFd file;
    SinkStep step = SinkStep::Fail;
    int writeError = 0;
    if (buffer != nullptr && c.AcceptDataConnection()) {
        run.Start();
        file = OpenLocal(local, restart != 0);
        if (!file.Valid()) {
            ShowError(FormatText(GetString(MSG_ERROR_OPENING), local));
        } else if (type == TYPE_ASCII) {
            // Text is read in large pieces whatever the buffer setting: the
            // conversion touches every byte, the system calls need not.
            std::vector<char> received(std::max(buffer->size(), kTextPiece));
            std::vector<char> converted(received.size() + 1);
            NetworkToLocalText text;
            step = SinkStep::More;
            while (step == SinkStep::More && run.WaitFor(c.dataSocket, false) == TransferRun::Outcome::Ready)
                step = ReceiveText(c.dataSocket, file.Get(), received, converted, text, run, writeError);
        } else {
            DataSink sink(file.Get(), *buffer);
            step = SinkStep::More;
            while (step == SinkStep::More && run.WaitFor(c.dataSocket, false) == TransferRun::Outcome::Ready)
                step = sink.Receive(c.dataSocket, kMaxPerWake, run);
            writeError = sink.WriteError();
        }
    }

    if (step == SinkStep::End) {
        run.Finish();
        const bool closed = CloseLocal(file, local);
        c.dataSocket.Close();
        // Only a 2xx final reply says the server sent the whole file: a
        // 426 after the data ended means the data ended early.
        const bool complete = c.GetReply(false) == ReplyClass::Complete;
        if (closed && !complete) LogIncomplete(local);
        return closed && complete ? TransferResult::Done : TransferResult::Failed;
    }
    if (c.commandPending) c.AbortTransfer();
    c.replyCode = -1;
    c.dataSocket.Close();
    if (!file.Valid()) return TransferResult::Aborted;
    if (step == SinkStep::WriteFail) {
        file.Reset();
        LogWriteError(local, writeError);
        return TransferResult::Failed;
    }
    if (CloseLocal(file, local)) LogIncomplete(local);
    return TransferResult::Aborted;
}

}  // namespace vorlix
