#pragma once
// Shared by the waits of every backend: a child handed over to be reaped is
// reaped by the wait that sleeps when it ends, and that wait sleeps on (the
// end of a child is no break); a child not handed over keeps its status for
// whoever started it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ChildProcesses.h"
#include "platform/BreakSignals.h"
#include "platform/ChildReaper.h"
#include "platform/Wait.h"

namespace vorlix::test {

inline void ExpectAdoptedChildReapedInTheWait() {
    using namespace std::chrono_literals;
    InstallBreakHandlers();
    HeldChild adopted;
    HeldChild other;
    ASSERT_GT(adopted.pid(), 0);
    ASSERT_GT(other.pid(), 0);
    AdoptChild(adopted.pid());
    std::atomic<bool> reaped{false};
    std::atomic<bool> otherLeft{false};
    // Ends both children while the wait sleeps, and the wait once the
    // adopted one is gone and the other has ended.
    std::thread user([&] {
        adopted.Release();
        other.Release();
        reaped = Within(5000ms, [&] { return !ProcessState(adopted.pid()).has_value(); });
        otherLeft = Within(5000ms, [&] { return ProcessState(other.pid()) == 'Z'; });
        RaiseBreaks(BREAK_C);
    });
    const WaitResult r = Wait(SIG_BREAK_C | SIG_WINDOW | SIG_SCRIPT | SIG_APP, {}, 20000);
    user.join();
    EXPECT_TRUE(reaped) << "the adopted child was left a zombie";
    EXPECT_EQ(r.signals, SIG_BREAK_C) << "only the break ends the wait";
    EXPECT_TRUE(otherLeft) << "a child not adopted was reaped";
    int status = -1;
    EXPECT_EQ(waitpid(other.pid(), &status, 0), other.pid());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    TakeBreaks(BREAK_C);
}

}  // namespace vorlix::test
