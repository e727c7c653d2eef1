// Passwords are zeroed in place before their strings let go of them, and
// the process can be made non-dumpable.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <optional>
#include <string>

#include "platform/Secrets.h"

namespace vorlix {
namespace {

// Every byte of the buffer from `data` on, `length` long, is zero.
bool AllZero(const char* data, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (data[i] != '\0') return false;
    return true;
}

TEST(WipeSecret, ZeroesTheWholeBufferBeforeEmptying) {
    // Longer than the short-string buffer, so the bytes live on the heap;
    // clear() keeps that buffer, which is read back through the pointer.
    std::string secret = "correct horse battery staple, kept on the heap";
    const char* data = secret.data();
    const size_t capacity = secret.capacity();
    WipeSecret(secret);
    EXPECT_TRUE(secret.empty());
    ASSERT_EQ(secret.data(), data);
    EXPECT_TRUE(AllZero(data, capacity));
}

TEST(WipeSecret, ZeroesWhatAnOlderLongerValueLeftBehind) {
    std::string secret = "an older password that was much longer than the new one";
    secret = "short";  // assignment reuses the buffer; the old tail stays
    const char* data = secret.data();
    const size_t capacity = secret.capacity();
    ASSERT_GT(capacity, secret.size());
    WipeSecret(secret);
    ASSERT_EQ(secret.data(), data);
    EXPECT_TRUE(AllZero(data, capacity));
}

TEST(WipeSecret, ShortAndEmptyValuesAndOptionalOnes) {
    std::string shortOne = "pw";
    const char* data = shortOne.data();
    WipeSecret(shortOne);
    EXPECT_TRUE(shortOne.empty());
    EXPECT_TRUE(AllZero(data, 2));

    std::string empty;
    WipeSecret(empty);
    EXPECT_TRUE(empty.empty());

    std::optional<std::string> set = std::string("a password long enough for the heap");
    WipeSecret(set);
    EXPECT_FALSE(set.has_value());
    std::optional<std::string> unset;
    WipeSecret(unset);
    EXPECT_FALSE(unset.has_value());
}

TEST(WipeOnExit, WipesTheWatchedPasswordWhenTheScopeEnds) {
    std::optional<std::string> password = std::string("a password long enough for the heap");
    const auto login = [&](bool early) {
        const WipeOnExit wipe(password);
        if (early) return false;
        return password.has_value();  // still there inside the scope
    };
    EXPECT_TRUE(login(false));
    EXPECT_FALSE(password.has_value());
    password = std::string("another password long enough for the heap");
    EXPECT_FALSE(login(true));
    EXPECT_FALSE(password.has_value());
}

TEST(DisableCoreDumps, LeavesTheProcessNotDumpable) {
    ASSERT_EQ(prctl(PR_SET_DUMPABLE, 1, 0, 0, 0), 0);
    ASSERT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
    EXPECT_TRUE(DisableCoreDumps());
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    // Dumpable again, so that a failing test may still leave a core.
    prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
}

}  // namespace
}  // namespace vorlix
