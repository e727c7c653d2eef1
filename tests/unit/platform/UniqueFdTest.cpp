// The owner of a descriptor closes it exactly once: when it lets go, when it
// takes another, when it is moved over; never when it hands it on or is
// moved from. Close reports what close() said.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include "platform/UniqueFd.h"

namespace vorlix {
namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Both ends of a fresh pipe, each still unowned.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
};

TEST(UniqueFd, ClosesWhenItLetsGo) {
    Pipe p;
    ASSERT_GE(p.read, 0);
    {
        const UniqueFd owner(p.read);
        EXPECT_TRUE(owner.Valid());
        EXPECT_EQ(owner.Get(), p.read);
        EXPECT_TRUE(IsOpen(p.read));
    }
    EXPECT_FALSE(IsOpen(p.read));
    UniqueFd writer(p.write);
    writer.Reset();
    EXPECT_FALSE(writer.Valid());
    EXPECT_FALSE(IsOpen(p.write));
}

TEST(UniqueFd, ResetClosesTheOldOneAndKeepsTheNew) {
    Pipe p;
    ASSERT_GE(p.read, 0);
    UniqueFd owner(p.read);
    owner.Reset(p.write);
    EXPECT_FALSE(IsOpen(p.read));
    EXPECT_TRUE(IsOpen(p.write));
    // Taking the descriptor it already holds must not close it.
    owner.Reset(p.write);
    EXPECT_TRUE(IsOpen(p.write));
    EXPECT_EQ(owner.Get(), p.write);
}

TEST(UniqueFd, MovingHandsOwnershipOver) {
    Pipe p;
    ASSERT_GE(p.read, 0);
    UniqueFd first(p.read);
    UniqueFd second(std::move(first));
    EXPECT_FALSE(first.Valid());
    EXPECT_EQ(second.Get(), p.read);
    EXPECT_TRUE(IsOpen(p.read));

    // Assigning over an owner closes what it held.
    UniqueFd target(p.write);
    target = std::move(second);
    EXPECT_FALSE(IsOpen(p.write));
    EXPECT_EQ(target.Get(), p.read);
    EXPECT_TRUE(IsOpen(p.read));
}

TEST(UniqueFd, ReleaseHandsTheDescriptorOnOpen) {
    Pipe p;
    ASSERT_GE(p.read, 0);
    int released = -1;
    {
        UniqueFd owner(p.read);
        released = owner.Release();
        EXPECT_FALSE(owner.Valid());
    }
    EXPECT_EQ(released, p.read);
    EXPECT_TRUE(IsOpen(p.read));
    close(p.read);
    close(p.write);
}

TEST(UniqueFd, CloseReportsWhatCloseSaid) {
    Pipe p;
    ASSERT_GE(p.read, 0);

    UniqueFd good(p.read);
    EXPECT_EQ(good.Close(), 0);
    EXPECT_FALSE(good.Valid());
    EXPECT_FALSE(IsOpen(p.read));

    // Closed behind its back: the failure reaches the caller, and the owner
    // is empty afterwards, so nothing closes the number again later.
    UniqueFd stale(p.write);
    ASSERT_EQ(close(p.write), 0);
    errno = 0;
    EXPECT_EQ(stale.Close(), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(stale.Valid());

    UniqueFd empty;
    errno = 0;
    EXPECT_EQ(empty.Close(), -1);
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace vorlix
