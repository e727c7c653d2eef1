// Start-up makes the process non-dumpable before anything else, so that no
// password it reads later can end up in a core file.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include "app/Program.h"

namespace vorlix {
namespace {

TEST(ProgramStart, TurnsOffCoreDumpsBeforeTheArguments) {
    ASSERT_EQ(prctl(PR_SET_DUMPABLE, 1, 0, 0, 0), 0);
    // --version returns before the windows or the settings are opened.
    static char name[] = "vorlix";
    static char version[] = "--version";
    char* argv[] = {name, version, nullptr};
    testing::internal::CaptureStdout();
    const int status = RunVorlix(2, argv);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(printed.empty());
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
}

}  // namespace
}  // namespace vorlix
