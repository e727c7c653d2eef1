#pragma once
// Binary data from the data connection into the local file with as few
// copies as Linux allows: splice through a pipe (socket pages move into the
// pipe, then once into the file), or receive and write through the buffer
// where splice is not possible. A socket with a layer always takes the
// buffer: the bytes on its descriptor are the layer's, not the file's.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/UniqueFd.h"

namespace vorlix {

class Socket;
class TransferRun;

// Writes all `n` bytes, continuing after partial writes. False on error,
// with errno set.
bool WriteAll(int fd, const char* bytes, size_t n);

// Fail: the data connection failed; WriteFail: the local file did.
enum class SinkStep { More, End, Fail, WriteFail };

class DataSink {
public:
    DataSink(int file, std::vector<char>& buffer);
    DataSink(const DataSink&) = delete;
    DataSink& operator=(const DataSink&) = delete;

    // Moves what `socket` has (at most about `limit` bytes) into the file:
    // More when the socket has nothing more for now, End at the end of the
    // data, Fail on a receive error, WriteFail on a write error.
    SinkStep Receive(Socket& socket, int64_t limit, TransferRun& run);
    // The errno of the failed write after WriteFail.
    int WriteError() const { return writeError_; }

private:
    SinkStep Splice(Socket& socket, int64_t limit, TransferRun& run);
    SinkStep Copy(Socket& socket, int64_t limit, TransferRun& run);
    bool DrainPipe(size_t n);
    SinkStep WriteFailed();

    int file_;
    int writeError_ = 0;
    std::vector<char>& buffer_;
    UniqueFd pipe_[2];
    size_t pipeSize_ = 0;
};

}  // namespace vorlix
