#include "cFoundation/system/cLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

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

// Threads that take the lock (twice, the second time recursively) and update a counter
// with a read and a separate write: a lost update means two of them were inside at once.
// Far more rounds than spins, so waiters both spin and sleep.
TEST(cLockTest, KeepsOutEveryOtherThread)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    const auto shared = std::make_shared<const cLock>();
    const cLock& lock = *shared;
    volatile int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&lock, &counter] {
            for (int round = 0; round < kRounds; ++round) {
                const cAutoLock hold(lock);
                const cAutoLock again(lock);
                const int seen = counter;
                if (round % 64 == 0) {
                    std::this_thread::yield(); // lets a waiter run out of spins
                }
                counter = seen + 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, kThreads * kRounds);
    EXPECT_TRUE(OtherThreadCanTake(shared));
}

} // namespace
