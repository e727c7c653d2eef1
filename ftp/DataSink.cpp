/*
 * Receives data-connection bytes into a local file descriptor. It prefers splice through a private
 * pipe and falls back to recv and write through a buffer the caller owns. Receive picks the path
 * on each call: Splice when the constructor got a pipe size and the socket allows kernel moves,
 * otherwise Copy. pipeSize_ is the shared switch: once a splice reports EINVAL it becomes zero,
 * and from then on DrainPipe and later Receive calls use the buffer. Both paths report moved bytes
 * through TransferRun::Moved and stop once limit is reached or the socket has nothing ready.
 */
#include "ftp/DataSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "ftp/Socket.h"
#include "ftp/TransferRun.h"

namespace vorlix {

namespace {

// Large pipes mean few system calls; the kernel may give less.
constexpr int kPipeSize = 1 << 20;

}  // namespace

bool WriteAll(int fd, const char* bytes, size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, bytes, n);
        if (w < 0 && errno == EINTR) continue;
        // A write that returns zero would loop forever, so it counts as a failure with EIO, and
        // callers always find errno set.
        if (w == 0) errno = EIO;  // no progress and no reason given
        if (w <= 0) return false;
        bytes += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

DataSink::DataSink(int file, std::vector<char>& buffer) : file_(file), buffer_(buffer) {
    int ends[2];
    // If pipe2 fails, pipeSize_ stays 0 and every Receive takes the Copy path.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    pipe_[0].Reset(ends[0]);
    pipe_[1].Reset(ends[1]);
    // The result of F_SETPIPE_SZ is ignored, and the real capacity is read back, so a splice never
    // asks for more than the pipe holds.
    fcntl(pipe_[1].Get(), F_SETPIPE_SZ, kPipeSize);
    const int size = fcntl(pipe_[1].Get(), F_GETPIPE_SZ);
    pipeSize_ = size > 0 ? static_cast<size_t>(size) : 0;
}

SinkStep DataSink::WriteFailed() {
    // An errno of 0 would make WriteError report success after WriteFail, so EIO is used instead.
    writeError_ = errno != 0 ? errno : EIO;
    return SinkStep::WriteFail;
}

SinkStep DataSink::Receive(Socket& socket, int64_t limit, TransferRun& run) {
    return pipeSize_ > 0 && socket.CanMoveBytesInKernel() ? Splice(socket, limit, run) : Copy(socket, limit, run);
}

// Moves `n` bytes from the pipe into the file. A file that splice cannot
// write to takes them through the buffer, and so does the rest of the
// transfer. False with errno set on failure.
bool DataSink::DrainPipe(size_t n) {
    while (n > 0) {
        if (pipeSize_ > 0) {
            const ssize_t w = splice(pipe_[0].Get(), nullptr, file_, nullptr, n, SPLICE_F_MOVE);
            if (w > 0) {
                n -= static_cast<size_t>(w);
                continue;
            }
            if (w < 0 && errno == EINTR) continue;
            if (w == 0) errno = EIO;
            // EINVAL means the file cannot be spliced into. Any other error, or no progress,
            // fails. After EINVAL the bytes still in the pipe are read out through the buffer, and
            // so is everything after them.
            if (w == 0 || errno != EINVAL) return false;
            pipeSize_ = 0;
        }
        // Reads at most one buffer's worth per round, so n = 200000 with a 65536-byte buffer takes
        // at least four rounds.
        const ssize_t r = read(pipe_[0].Get(), buffer_.data(), std::min(n, buffer_.size()));
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) errno = EIO;
        if (r <= 0 || !WriteAll(file_, buffer_.data(), static_cast<size_t>(r))) return false;
        n -= static_cast<size_t>(r);
    }
    return true;
}

SinkStep DataSink::Splice(Socket& socket, int64_t limit, TransferRun& run) {
    // limit is checked only between rounds, so one round can overshoot: a limit of 1000 with a 64
    // KiB pipe may move 64 KiB.
    for (int64_t moved = 0; moved < limit;) {
        // Asks for up to one pipe's worth. DrainPipe empties the pipe completely each round, so it
        // is empty again before the next splice.
        const ssize_t n = splice(socket.Fd(), nullptr, pipe_[1].Get(), nullptr, pipeSize_, SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return SinkStep::More;
        // EINVAL before any byte has moved means this socket cannot be spliced from. The switch to
        // Copy then holds for the rest of this sink's life.
        if (n < 0 && errno == EINVAL && moved == 0) {
            pipeSize_ = 0;
            return Copy(socket, limit, run);
        }
        if (n < 0) return SinkStep::Fail;
        if (n == 0) return SinkStep::End;
        if (!DrainPipe(static_cast<size_t>(n))) return WriteFailed();
        run.Moved(n);
        moved += n;
        // DrainPipe has turned splice off for the file, so return now and let the next Receive
        // take Copy.
        if (pipeSize_ == 0) return SinkStep::More;
    }
    return SinkStep::More;
}

SinkStep DataSink::Copy(Socket& socket, int64_t limit, TransferRun& run) {
    for (int64_t moved = 0; moved < limit;) {
        const ssize_t n = socket.Receive(buffer_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return SinkStep::More;
        if (n < 0) return SinkStep::Fail;
        if (n == 0) return SinkStep::End;
        if (!WriteAll(file_, buffer_.data(), static_cast<size_t>(n))) return WriteFailed();
        run.Moved(n);
        moved += n;
    }
    return SinkStep::More;
}

}  // namespace vorlix
