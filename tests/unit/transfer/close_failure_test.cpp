// A downloaded file whose close() fails, as a network or full file system
// reports data it could not store only then. The program is linked with
// close() wrapped (-Wl,--wrap=close): the wrapper really closes every
// descriptor and then, for the one file named, reports EIO.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "BatchFixture.h"
#include "ftp/ControlConnection.h"
#include "transfer/Downloads.h"

namespace {

// The path whose close fails; empty for none.
std::string failingPath;

std::string PathOf(int fd) {
    char target[PATH_MAX];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

}  // namespace

extern "C" int __real_close(int fd);

extern "C" int __wrap_close(int fd) {
    const bool fail = !failingPath.empty() && PathOf(fd) == failingPath;
    const int result = __real_close(fd);
    if (!fail || result != 0) return result;
    errno = EIO;
    return -1;
}

namespace vorlix {
namespace {

using test::ReadFile;
using test::TaggedList;

class CloseFailureTest : public test::BatchFixture {
protected:
    void TearDown() override {
        failingPath.clear();
        BatchFixture::TearDown();
    }
};

TEST_F(CloseFailureTest, ADownloadWhoseCloseFailsIsAFailedFileWithTheReasonInTheLog) {
    RemoteFile("f", "all of f");
    RemoteFile("g", "g");
    Serve();
    failingPath = std::filesystem::weakly_canonical(Drawer() + "/f");
    mainWindowOpen = true;
    context.quiet = true;
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "binary" : "ASCII");
        log.Clear();
        failureWaits = 0;
        auto list = TaggedList({{"f", MODE_FILE, 8}, {"g", MODE_FILE, 1}});
        EXPECT_EQ(DownloadEntries(*list, nullptr, mode, context), BATCH_FAILED);
        EXPECT_EQ(failureWaits, 1);
        EXPECT_TRUE(list->rows[0].tagged) << "the failed file keeps its tag";
        EXPECT_EQ(ReadFile(Drawer() + "/g"), "g");
        const std::vector<std::string>& lines = log.Lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Error writing " + Drawer() + "/f: Input/output error."),
                  lines.end())
            << testing::PrintToString(lines);
        EXPECT_EQ(ClassDigit(connection.Command("NOOP")), 2) << "the server's final reply was read";
    }
}

}  // namespace
}  // namespace vorlix
