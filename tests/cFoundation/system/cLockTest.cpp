#include "cFoundation/system/cLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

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

// Threads that take the lock (twice, the second time recursively) and update a counter
// with a read and a separate write: a lost update means two of them were inside at once.
// Far more rounds than spins, so waiters both spin and sleep.
TEST(cLockTest, KeepsOutEveryOtherThread)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    const cLock lock;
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
    EXPECT_TRUE(OtherThreadCanTake(lock));
}

} // namespace
