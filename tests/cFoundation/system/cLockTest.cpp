#include "cFoundation/system/cLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

// Whether another thread can take the lock right now; a lock held here makes it wait
// until the holder lets go, which the long guard only catches when it never does.
bool OtherThreadCanTake(const cLock& lock)
{
    std::future<void> other = std::async(std::launch::async, [&lock] {
        lock.Lock();
        lock.Unlock();
    });
    return other.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

TEST(cLockTest, IsRecursiveForItsHolder)
{
    const cLock lock;
    lock.Lock();
    lock.Lock();
    lock.Unlock();
    lock.Unlock();
    EXPECT_TRUE(OtherThreadCanTake(lock));
}

TEST(cLockTest, HoldersReleaseWhatTheyTook)
{
    const cLock lock;
    {
        const cAutoLock hold(lock);
        const cLockRef again(lock, true);
    }
    {
        const cLockRef notTaken(lock, false);
        EXPECT_TRUE(OtherThreadCanTake(lock));
    }
    EXPECT_TRUE(OtherThreadCanTake(lock));
}

} // namespace
