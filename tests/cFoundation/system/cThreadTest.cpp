/*
 * Checks how cThread starts, runs, completes and ends, by means of a subclass that notes what it
 * sees from inside its own thread. The notes go into an Observations owned by the test, which must
 * be declared before the thread so that it outlives it. Counters carry signals both ways: the
 * thread counts its runs and completions, and the test counts releases that let a held run return.
 * The plain fields have no lock of their own, so the test reads them only after WaitForFinish.
 */
#include "cFoundation/system/cThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

namespace {

// Waits end when the awaited event happens; the limit only stops a test that hangs.
constexpr std::chrono::seconds kHangLimit(30);

// A count that one thread raises and another waits for. It never goes down, so a waiter asks for a
// total and not for a change.
class Counter {
public:
    void Increment()
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        ++m_value;
        m_changed.notify_all();
    }

    bool WaitFor(int atLeast)
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        // The predicate is tested before blocking, so an increment that came before the wait is
        // not missed. The result is false only when the limit passes with the count still too low.
        return m_changed.wait_for(hold, kHangLimit, [&] { return m_value >= atLeast; });
    }

    int Value()
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_value;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_value = 0;
};

// What a ProbeThread saw; outlives the thread.
struct Observations {
    bool holdRuns = false; // each Run waits for release
    Counter release;
    Counter runs;
    Counter completions;
    // Written on the thread before runs/completions are counted, read after.
    bool runningInRun = false;
    // This and inPrimary start at the opposite of what the tests expect, so a hook that never ran
    // cannot pass for a correct result.
    bool runningInOnCompleted = true;
    uint32_t threadId = 0;
    bool inPrimary = true;
    size_t stackBytes = 0;
};

class ProbeThread : public cThread {
public:
    explicit ProbeThread(Observations& seen, unsigned stackSize = 0)
        : cThread(cThreadPriority_BelowNormal, stackSize, nullptr, 0), m_seen(seen)
    {
    }
    // The thread has to end here, while m_seen and the overrides still exist. In the base
    // destructor the object is no longer a ProbeThread, and virtual calls would not reach Run or
    // OnCompleted.
    ~ProbeThread() override { EndThread(); }

protected:
    void Run() override
    {
        m_seen.runningInRun = IsRunning();
        m_seen.threadId = GetCurrentThreadId();
        m_seen.inPrimary = InPrimary();
        m_seen.stackBytes = OwnStackBytes();
        // Only this thread raises runs, so reading the value and then adding one gives this run's
        // number. Run 2 therefore waits for two releases in total, the one used by run 1 included.
        const int run = m_seen.runs.Value() + 1;
        m_seen.runs.Increment();
        if (m_seen.holdRuns) {
            m_seen.release.WaitFor(run);
        }
    }

    void OnCompleted() override
    {
        m_seen.runningInOnCompleted = IsRunning();
        m_seen.completions.Increment();
    }

private:
    static size_t OwnStackBytes()
    {
        pthread_attr_t attributes;
        size_t bytes = 0;
        // Asks for the attributes of the running thread, so the size is the one really in effect
        // and not the one requested. On failure the result stays 0.
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstacksize(&attributes, &bytes);
            pthread_attr_destroy(&attributes);
        }
        return bytes;
    }

    Observations& m_seen;
};

size_t DefaultStackBytes()
{
    pthread_attr_t attributes;
    size_t bytes = 0;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &bytes);
        pthread_attr_destroy(&attributes);
    }
    return bytes;
}

} // namespace

TEST(cThreadTest, RunsOncePerStartAndIsNoLongerRunningBeforeFinished)
{
    Observations seen;
    seen.holdRuns = true;
    ProbeThread thread(seen);
    thread.WaitForFinish(); // finished is signalled before the first start
    EXPECT_FALSE(thread.IsRunning());

    thread.Start();
    EXPECT_TRUE(thread.IsRunning());
    ASSERT_TRUE(seen.runs.WaitFor(1));
    EXPECT_TRUE(thread.IsRunning());
    seen.release.Increment();
    thread.WaitForFinish();

    EXPECT_EQ(seen.completions.Value(), 1); // OnCompleted ran before the finished signal
    EXPECT_TRUE(seen.runningInRun);
    EXPECT_FALSE(seen.runningInOnCompleted);
    EXPECT_FALSE(thread.IsRunning());

    thread.Start();
    // The second release in total, which is what run 2 waits for. It may come before that run
    // begins, since the counter keeps it.
    seen.release.Increment();
    thread.WaitForFinish();
    EXPECT_EQ(seen.runs.Value(), 2);
}

TEST(cThreadTest, StartsDuringRunAddUpToOneMoreRun)
{
    Observations seen;
    seen.holdRuns = true;
    auto thread = std::make_unique<ProbeThread>(seen);
    thread->Start();
    ASSERT_TRUE(seen.runs.WaitFor(1));
    // Run 1 is still held, so both of these starts fall within it and together lead to one more
    // run.
    thread->Start();
    thread->Start();
    seen.release.Increment();
    seen.release.Increment();
    ASSERT_TRUE(seen.completions.WaitFor(2));
    thread.reset(); // ends the thread, so the count below is final
    EXPECT_EQ(seen.runs.Value(), 2);
}

TEST(cThreadTest, DestroyingAThreadThatNeverStartedEndsIt)
{
    Observations seen;
    { const ProbeThread thread(seen); }
    EXPECT_EQ(seen.runs.Value(), 0);
}

TEST(cThreadTest, StackIsAtLeast256KiBUnlessTheDefaultIsAsked)
{
    constexpr size_t kMinimum = 256 * 1024;
    const struct {
        unsigned requested;
        size_t expectedAtLeast;
    } cases[] = {
        { 65536, kMinimum }, // the sound manager's request
        { 112640, kMinimum }, // the background loader's request
        { 1, kMinimum },
        { 1024 * 1024, 1024 * 1024 },
    };
    for (const auto& c : cases) {
        Observations seen;
        ProbeThread thread(seen, c.requested);
        thread.Start();
        thread.WaitForFinish();
        EXPECT_GE(seen.stackBytes, c.expectedAtLeast) << "requested " << c.requested;
    }

    Observations seen;
    ProbeThread thread(seen, 0);
    thread.Start();
    thread.WaitForFinish();
    EXPECT_EQ(seen.stackBytes, DefaultStackBytes());
}

// On Linux the main thread's id equals the process id, which gives a value to compare with that
// does not come from cThread.
TEST(cThreadTest, ThreadIdsAndThePrimaryThread)
{
    // The test program's main thread loaded the library.
    EXPECT_EQ(cThread::GetCurrentThreadId(), static_cast<uint32_t>(getpid()));
    EXPECT_EQ(cThread::GetPrimaryThreadId(), cThread::GetCurrentThreadId());
    EXPECT_TRUE(cThread::InPrimary());
    EXPECT_TRUE(cThread::InPrimary());

    Observations seen;
    ProbeThread thread(seen);
    thread.Start();
    thread.WaitForFinish();
    EXPECT_NE(seen.threadId, 0u);
    EXPECT_NE(seen.threadId, cThread::GetCurrentThreadId());
    EXPECT_FALSE(seen.inPrimary);
}
