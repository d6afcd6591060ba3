#include "cFoundation/system/cLock.h"

#include <gtest/gtest.h>

#include <atomic>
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

// Waiters that find the lock held for milliseconds run out of spins and sleep; each one let
// in holds it as long again, so the others sleep once more after every wake-up. A wake-up
// lost on the way (a woken thread taking the lock without marking that others still sleep)
// leaves a waiter asleep for ever: the generous bound fails the test instead of hanging it.
constexpr auto kSleeperHold = std::chrono::milliseconds(10);

TEST(cLockTest, WakesEverySleeperInTurn)
{
    constexpr int kWaiters = 3;
    const auto lock = std::make_shared<const cLock>();
    const auto inside = std::make_shared<std::atomic<int>>(0);
    lock->Lock();
    std::vector<std::future<void>> done;
    std::vector<std::thread> waiters;
    for (int w = 0; w < kWaiters; ++w) {
        const auto taken = std::make_shared<std::promise<void>>();
        done.push_back(taken->get_future());
        waiters.emplace_back([lock, inside, taken] {
            const cAutoLock hold(*lock);
            EXPECT_EQ(inside->fetch_add(1), 0) << "two threads inside at once";
            std::this_thread::sleep_for(kSleeperHold);
            inside->fetch_sub(1);
            taken->set_value();
        });
    }
    std::this_thread::sleep_for(kSleeperHold);
    lock->Unlock();
    bool allIn = true;
    for (std::future<void>& waiter : done) {
        allIn = allIn && waiter.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    }
    for (std::thread& waiter : waiters) {
        if (allIn) {
            waiter.join();
        } else {
            waiter.detach();
        }
    }
    EXPECT_TRUE(allIn) << "a waiter was never woken";
}

} // namespace
