// The one wait over descriptors, the timer, breaks and window input, bare
// (no toolkit) and with the headless backend.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <string>

#include "AdoptedChildCheck.h"
#include "platform/BreakSignals.h"
#include "ui/toolkit/Backend.h"
#include "platform/Wait.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::toolkit {
namespace {

using Clock = std::chrono::steady_clock;

long long MillisSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class WaitTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        InstallBreakHandlers();
        TakeBreaks(BREAK_C | BREAK_D | BREAK_TERM);
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair_), 0);
        if (GetParam()) {
            int argc = 0;
            ASSERT_TRUE(InitToolkit(argc, nullptr));
            ASSERT_TRUE(IsHeadless());
        }
    }
    void TearDown() override {
        SetTimerRunning(false);
        ShutdownToolkit();
        TakeBreaks(BREAK_C | BREAK_D | BREAK_TERM);
        close(pair_[0]);
        close(pair_[1]);
    }
    int pair_[2] = {-1, -1};
};

TEST_P(WaitTest, ReadableDescriptorEndsTheWait) {
    ASSERT_EQ(write(pair_[1], "x", 1), 1);
    WaitFd fd{.fd = pair_[0], .wantRead = true};
    const WaitResult r = Wait(SIG_BREAK_C, std::span(&fd, 1), 5000);
    EXPECT_TRUE(r.fdReady);
    EXPECT_TRUE(fd.readable);
    EXPECT_FALSE(fd.writable);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.signals, 0u);
}

TEST_P(WaitTest, QuietDescriptorTimesOut) {
    WaitFd fd{.fd = pair_[0], .wantRead = true};
    const auto start = Clock::now();
    const WaitResult r = Wait(SIG_BREAK_C, std::span(&fd, 1), 150);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.fdReady);
    EXPECT_FALSE(fd.readable);
    EXPECT_GE(MillisSince(start), 140);
    EXPECT_LT(MillisSince(start), 2000);
}

TEST_P(WaitTest, PeerHangUpCountsAsReadable) {
    close(pair_[1]);
    pair_[1] = -1;
    WaitFd fd{.fd = pair_[0], .wantRead = true};
    const WaitResult r = Wait(0, std::span(&fd, 1), 5000);
    EXPECT_TRUE(r.fdReady);
    EXPECT_TRUE(fd.readable);
}

TEST_P(WaitTest, BreakCEndsAWaitWithoutLimit) {
    RaiseBreaks(BREAK_C);
    const WaitResult r = Wait(SIG_BREAK_C | SIG_WINDOW);
    EXPECT_EQ(r.signals, SIG_BREAK_C);
    // Taken by the wait: the next one no longer sees it.
    EXPECT_EQ(PeekBreaks(BREAK_C), 0u);
    EXPECT_TRUE(Wait(SIG_BREAK_C, {}, 0).timedOut);
}

TEST_P(WaitTest, SignalsOutsideTheMaskStayPending) {
    RaiseBreaks(BREAK_C);
    const WaitResult r = Wait(SIG_BREAK_D, {}, 100);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.signals, 0u);
    EXPECT_EQ(PeekBreaks(BREAK_C), BREAK_C);
    EXPECT_EQ(Wait(SIG_BREAK_C, {}, 0).signals, SIG_BREAK_C);
}

// Each real signal and the bit it leaves pending.
TEST_P(WaitTest, RealSignalsRaiseTheirBreaks) {
    struct Case {
        int sig;
        uint32_t pending;
        uint32_t waitedFor;
    };
    // SIGTERM also answers for break C.
    for (const Case c : {Case{SIGINT, BREAK_C, SIG_BREAK_C}, Case{SIGQUIT, BREAK_D, SIG_BREAK_D},
                         Case{SIGTERM, BREAK_TERM | BREAK_C, SIG_TERM}}) {
        SCOPED_TRACE(c.sig);
        const auto start = Clock::now();
        ASSERT_EQ(raise(c.sig), 0);
        EXPECT_EQ(PeekBreaks(BREAK_C | BREAK_D | BREAK_TERM), c.pending);
        const WaitResult r = Wait(c.waitedFor, {}, 5000);
        EXPECT_EQ(r.signals, c.waitedFor);
        EXPECT_LT(MillisSince(start), 1000);
        TakeBreaks(BREAK_C | BREAK_D | BREAK_TERM);
    }
}

// SIGTERM answers every wait for break C, however many follow, so that no
// wait after the first can hold the end up; windows that do not watch
// break C watch SIG_TERM. Only taking it by name clears it.
TEST_P(WaitTest, TerminationStaysPendingAndCountsAsBreakC) {
    ASSERT_EQ(raise(SIGTERM), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Wait(SIG_BREAK_C | SIG_WINDOW, {}, 5000).signals, SIG_BREAK_C);
        EXPECT_EQ(Wait(SIG_TERM | SIG_WINDOW, {}, 5000).signals, SIG_TERM);
    }
    EXPECT_EQ(PeekBreaks(BREAK_C), BREAK_C);
    EXPECT_TRUE(Wait(SIG_WINDOW | SIG_BREAK_D, {}, 50).timedOut) << "neither break C nor SIG_TERM asked for";
    EXPECT_EQ(TakeBreaks(BREAK_C), BREAK_C);
    EXPECT_EQ(PeekBreaks(BREAK_TERM), BREAK_TERM) << "taking break C leaves the termination";
    EXPECT_EQ(TakeBreaks(BREAK_TERM), BREAK_TERM);
    EXPECT_TRUE(Wait(SIG_BREAK_C | SIG_TERM, {}, 0).timedOut);
    EXPECT_EQ(PeekBreaks(BREAK_C), 0u);
}

TEST_P(WaitTest, AnAdoptedChildIsReapedAtOnceAndEndsNoWait) {
    vorlix::test::ExpectAdoptedChildReapedInTheWait();
}

TEST_P(WaitTest, TimerTicksOnceASecond) {
    SetTimerRunning(true);
    const auto start = Clock::now();
    const WaitResult r = Wait(SIG_TIMER, {}, 3000);
    EXPECT_EQ(r.signals, SIG_TIMER);
    EXPECT_GE(MillisSince(start), 900);
    EXPECT_LT(MillisSince(start), 2000);
    // Without the timer in the mask a tick is not reported.
    EXPECT_TRUE(Wait(SIG_BREAK_C, {}, 1200).timedOut);
}

TEST_P(WaitTest, SignalSourceRaisesItsSignal) {
    AddSignalSource(pair_[0], SIG_SCRIPT);
    ASSERT_EQ(write(pair_[1], "x", 1), 1);
    const WaitResult r = Wait(SIG_SCRIPT | SIG_BREAK_C, {}, 5000);
    EXPECT_EQ(r.signals, SIG_SCRIPT);
    // Masked out, the readable source does not end a wait.
    EXPECT_TRUE(Wait(SIG_BREAK_C, {}, 50).timedOut);
    RemoveSignalSource(pair_[0]);
    EXPECT_TRUE(Wait(SIG_SCRIPT, {}, 50).timedOut);
}

TEST_P(WaitTest, SignalSourceWatchedForWritingRaisesItsSignal) {
    // A fresh socket has room to write, nothing to read.
    AddSignalSource(pair_[0], SIG_SCRIPT, SOURCE_READABLE);
    EXPECT_TRUE(Wait(SIG_SCRIPT, {}, 50).timedOut);
    WatchSignalSource(pair_[0], SOURCE_WRITABLE);
    EXPECT_EQ(Wait(SIG_SCRIPT, {}, 5000).signals, SIG_SCRIPT);

    // Full: no longer writable, so the wait sleeps until the peer reads.
    ASSERT_EQ(fcntl(pair_[0], F_SETFL, O_NONBLOCK), 0);
    const std::string chunk(4096, 'x');
    while (write(pair_[0], chunk.data(), chunk.size()) > 0) {
    }
    EXPECT_TRUE(Wait(SIG_SCRIPT, {}, 50).timedOut);

    // Watched for nothing, even a readable source stays quiet.
    ASSERT_EQ(write(pair_[1], "x", 1), 1);
    WatchSignalSource(pair_[0], 0);
    EXPECT_TRUE(Wait(SIG_SCRIPT, {}, 50).timedOut);
    WatchSignalSource(pair_[0], SOURCE_READABLE | SOURCE_WRITABLE);
    EXPECT_EQ(Wait(SIG_SCRIPT, {}, 5000).signals, SIG_SCRIPT);
    RemoveSignalSource(pair_[0]);
}

TEST_P(WaitTest, AlarmRaisesItsSignalOnceAtItsTime) {
    const auto start = Clock::now();
    SetSignalAlarm(SIG_SCRIPT, 200);
    // A wait without limit ends at the alarm.
    EXPECT_EQ(Wait(SIG_SCRIPT | SIG_BREAK_C).signals, SIG_SCRIPT);
    EXPECT_GE(MillisSince(start), 190);
    EXPECT_LT(MillisSince(start), 2000);
    EXPECT_TRUE(Wait(SIG_SCRIPT, {}, 300).timedOut);

    // A later alarm replaces the earlier one; outside the mask it stays
    // pending; a negative time cancels it.
    SetSignalAlarm(SIG_SCRIPT, 0);
    SetSignalAlarm(SIG_SCRIPT, 100);
    EXPECT_TRUE(Wait(SIG_BREAK_C, {}, 200).timedOut);
    EXPECT_EQ(Wait(SIG_SCRIPT, {}, 0).signals, SIG_SCRIPT);
    SetSignalAlarm(SIG_SCRIPT, 50);
    SetSignalAlarm(SIG_SCRIPT, -1);
    EXPECT_TRUE(Wait(SIG_SCRIPT, {}, 200).timedOut);
}

INSTANTIATE_TEST_SUITE_P(BareAndHeadless, WaitTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Headless" : "Bare"; });

TEST(WaitWindowTest, QueuedInputIsTheWindowSignal) {
    int argc = 0;
    ASSERT_TRUE(InitToolkit(argc, nullptr));
    WindowSpec spec;
    spec.title = "w";
    const WindowId w = OpenWindow(spec);
    ASSERT_NE(w, kNoWindow);
    EXPECT_TRUE(Wait(SIG_WINDOW, {}, 0).timedOut);
    headless::PressCloseGadget(w);
    EXPECT_EQ(Wait(SIG_WINDOW, {}, 5000).signals, SIG_WINDOW);
    // The signal stays while the event waits to be fetched.
    EXPECT_EQ(Wait(SIG_WINDOW | SIG_BREAK_C, {}, 0).signals, SIG_WINDOW);
    // A wait that does not take window input sleeps on while it waits.
    const std::clock_t cpuBefore = std::clock();
    EXPECT_TRUE(Wait(SIG_BREAK_C, {}, 200).timedOut);
    EXPECT_LT(std::clock() - cpuBefore, CLOCKS_PER_SEC / 10);
    InputEvent e;
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.cls, EventClass::Close);
    EXPECT_TRUE(Wait(SIG_WINDOW, {}, 0).timedOut);
    ShutdownToolkit();
}

}  // namespace
}  // namespace vorlix::toolkit
