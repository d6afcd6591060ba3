#include "cFoundation/system/cLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

// Whether another thread can take the lock right now. A lock wrongly left held makes that
// thread wait for ever: the generous bound fails the test instead of hanging it, and the
// thread is then left behind, keeping the lock it waits on alive.
bool OtherThreadCanTake(const std::shared_ptr<const cLock>& lock)
{
    const auto taken = std::make_shared<std::promise<void>>();
    std::future<void> done = taken->get_future();
    std::thread other([lock, taken] {
        lock->Lock();
        lock->Unlock();
        taken->set_value();
    });
    if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        other.detach();
        return false;
    }
    other.join();
    return true;
}

TEST(cLockTest, IsRecursiveForItsHolder)
{
    const auto lock = std::make_shared<const cLock>();
    lock->Lock();
    lock->Lock();
    lock->Unlock();
    lock->Unlock();
    EXPECT_TRUE(OtherThreadCanTake(lock));
}

TEST(cLockTest, HoldersReleaseWhatTheyTook)
{
    const auto lock = std::make_shared<const cLock>();
    {
        const cAutoLock hold(*lock);
        const cLockRef again(*lock, true);
    }
    {
        const cLockRef notTaken(*lock, false);
        EXPECT_TRUE(OtherThreadCanTake(lock));
    }
    EXPECT_TRUE(OtherThreadCanTake(lock));
}

} // namespace
