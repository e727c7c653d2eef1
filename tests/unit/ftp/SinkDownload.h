#pragma once
// The engine's download loop for tests: what a socket delivers goes into a
// new file through DataSink, each wait through TransferRun.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ftp/DataSink.h"
#include "ftp/Socket.h"
#include "ftp/TransferRun.h"

namespace vorlix::test {

// The step the loop ended on: End when the data came to its end, WriteFail
// also when the file at `path` could not be made.
inline SinkStep DownloadThroughSink(Socket& socket, const std::string& path) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) return SinkStep::WriteFail;
    std::vector<char> buffer(16384);
    TransferRun run(0, 0);
    SinkStep step = SinkStep::More;
    {
        DataSink sink(file, buffer);
        while (step == SinkStep::More && run.WaitFor(socket, false) == TransferRun::Outcome::Ready)
            step = sink.Receive(socket, 256 << 10, run);
    }
    close(file);
    return step;
}

}  // namespace vorlix::test
