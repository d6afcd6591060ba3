#include "cFoundation/system/cTaskPool.h"

#include "cFoundation/system/cClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Waits end when the awaited event happens; the limit only stops a test that hangs.
constexpr std::chrono::seconds kTaskHangLimit(30);

// A pool of the test's own, so that ids start at 1, with the protected parts in reach.
class TestPool : public cTaskPool {
public:
    using cTaskPool::RunNextTask;

    void SetNextId(uint32_t id)
    {
        const cAutoLock hold(m_taskLock);
        m_nextId = id;
    }
};

// The order in which tasks ran, by label, and the thread each ran on.
class Journal {
public:
    struct Entry {
        int label;
        uint32_t threadId;
    };

    void Record(int label)
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_entries.push_back({ label, cThread::GetCurrentThreadId() });
        m_changed.notify_all();
    }

    bool WaitFor(size_t atLeast)
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        return m_changed.wait_for(hold, kTaskHangLimit, [&] { return m_entries.size() >= atLeast; });
    }

    std::vector<Entry> Entries()
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_entries;
    }

    std::vector<int> Labels()
    {
        std::vector<int> labels;
        for (const Entry& entry : Entries()) {
            labels.push_back(entry.label);
        }
        return labels;
    }

    // Where label first appears; the size when it does not.
    size_t PositionOf(int label)
    {
        const std::vector<int> labels = Labels();
        return static_cast<size_t>(std::find(labels.begin(), labels.end(), label) - labels.begin());
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Entry> m_entries;
};

void* LabelArgument(int label)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(label));
}

void RecordLabel(cTaskPool*, cTaskHandle, void* journal, void* label)
{
    static_cast<Journal*>(journal)->Record(static_cast<int>(reinterpret_cast<intptr_t>(label)));
}

cTaskHandle AddRecording(cTaskPool& pool, Journal& journal, int label, int priority = 0,
    cTaskHandle dependsOn = cTaskHandle())
{
    return pool.Add(&RecordLabel, &journal, LabelArgument(label), priority, dependsOn);
}

// Keeps the pool's worker inside one task until the journal holds releaseAt entries, so
// that the tasks added meanwhile run only where the test runs them.
class WorkerHold {
public:
    static constexpr int kLabel = -1;

    WorkerHold(Journal& journal, size_t releaseAt) : m_journal(journal), m_releaseAt(releaseAt) { }

    // Adds the holding task and returns once the worker runs it.
    cTaskHandle Begin(cTaskPool& pool)
    {
        const cTaskHandle id = pool.Add(&Task, this, nullptr, 0, cTaskHandle());
        std::unique_lock<std::mutex> lock(m_mutex);
        EXPECT_TRUE(m_changed.wait_for(lock, kTaskHangLimit, [&] { return m_entered; }));
        return id;
    }

private:
    static void Task(cTaskPool*, cTaskHandle, void* self, void*)
    {
        WorkerHold& hold = *static_cast<WorkerHold*>(self);
        {
            const std::lock_guard<std::mutex> lock(hold.m_mutex);
            hold.m_entered = true;
            hold.m_changed.notify_all();
        }
        hold.m_journal.WaitFor(hold.m_releaseAt);
        hold.m_journal.Record(kLabel);
    }

    Journal& m_journal;
    const size_t m_releaseAt;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
};

void AddAnother(cTaskPool* pool, cTaskHandle, void* journal, void* label)
{
    static_cast<Journal*>(journal)->Record(static_cast<int>(reinterpret_cast<intptr_t>(label)));
    pool->Add(&RecordLabel, journal, LabelArgument(2), 0, cTaskHandle());
}

// Set by a task; the test waits on it without running tasks itself.
class Flag {
public:
    // The second argument is how many nanoseconds the task lingers after raising the
    // flag; it only moves the moment the worker runs dry.
    static void Raise(cTaskPool*, cTaskHandle, void* self, void* lingerNanoseconds)
    {
        Flag& flag = *static_cast<Flag*>(self);
        {
            const std::lock_guard<std::mutex> hold(flag.m_mutex);
            flag.m_raised = true;
            flag.m_changed.notify_all();
        }
        const double lingerSeconds = 1.0e-9 * static_cast<double>(reinterpret_cast<intptr_t>(lingerNanoseconds));
        const uint64_t until = cGetTimeTicks() + cSecondsToTicks(lingerSeconds);
        while (cGetTimeTicks() < until) { }
    }

    // Waits for the flag and lowers it again.
    bool WaitAndLower()
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        const bool raised = m_changed.wait_for(hold, kTaskHangLimit, [&] { return m_raised; });
        m_raised = false;
        return raised;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_raised = false;
};

class cTaskPoolTest : public testing::Test {
protected:
    void TearDown() override { m_pool->WaitForFinish(); }

    std::unique_ptr<TestPool> m_pool = std::make_unique<TestPool>();
    Journal m_journal;
};

} // namespace

TEST_F(cTaskPoolTest, IdsCountFromOneSkipZeroAndWrap)
{
    const cTaskHandle first = AddRecording(*m_pool, m_journal, 0);
    const cTaskHandle second = AddRecording(*m_pool, m_journal, 0);
    EXPECT_EQ(first.Id(), 1u);
    EXPECT_EQ(second.Id(), 2u);
    EXPECT_TRUE(first < second);
    EXPECT_TRUE(static_cast<bool>(first));
    EXPECT_FALSE(static_cast<bool>(cTaskHandle()));

    m_pool->WaitForFinish();
    m_pool->SetNextId(UINT32_MAX);
    EXPECT_EQ(AddRecording(*m_pool, m_journal, 0).Id(), UINT32_MAX);
    EXPECT_EQ(AddRecording(*m_pool, m_journal, 0).Id(), 1u);
    m_pool->WaitForFinish();
    EXPECT_EQ(m_journal.Entries().size(), 4u);
}

TEST_F(cTaskPoolTest, DependentRunsAfterTheTaskItWaitsFor)
{
    enum { kNoDependency = 1, kOnFinished, kWaits, kWaitsForWaiting };
    const cTaskHandle finished = AddRecording(*m_pool, m_journal, 0);
    m_pool->WaitForFinish();

    WorkerHold hold(m_journal, 3);
    const cTaskHandle held = hold.Begin(*m_pool);
    const cTaskHandle waits = AddRecording(*m_pool, m_journal, kWaits, 10, held);
    AddRecording(*m_pool, m_journal, kWaitsForWaiting, 10, waits);
    EXPECT_FALSE(m_pool->RunNextTask(true)); // both wait, whatever their priority

    AddRecording(*m_pool, m_journal, kNoDependency, 0, cTaskHandle());
    AddRecording(*m_pool, m_journal, kOnFinished, 0, finished);
    EXPECT_TRUE(m_pool->RunNextTask(true));
    EXPECT_TRUE(m_pool->RunNextTask(true));
    m_pool->WaitForFinish();

    EXPECT_EQ(m_journal.Entries().size(), 6u);
    EXPECT_LT(m_journal.PositionOf(kNoDependency), m_journal.PositionOf(WorkerHold::kLabel));
    EXPECT_LT(m_journal.PositionOf(kOnFinished), m_journal.PositionOf(WorkerHold::kLabel));
    EXPECT_LT(m_journal.PositionOf(WorkerHold::kLabel), m_journal.PositionOf(kWaits));
    EXPECT_LT(m_journal.PositionOf(kWaits), m_journal.PositionOf(kWaitsForWaiting));
}

TEST_F(cTaskPoolTest, WaitForFinishRunsHigherPrioritiesFirst)
{
    WorkerHold hold(m_journal, 3);
    hold.Begin(*m_pool);
    for (const int priority : { 1, 5, 3 }) {
        AddRecording(*m_pool, m_journal, priority, priority);
    }
    m_pool->WaitForFinish();
    EXPECT_EQ(m_journal.Labels(), (std::vector<int> { 5, 3, 1, WorkerHold::kLabel }));
}

TEST_F(cTaskPoolTest, ReadyQueueOrder)
{
    // Labels are the indices of the priorities. Ties keep the order the heap's moves
    // leave: a child moves up, and the right child is chosen, only when strictly higher.
    const struct {
        std::vector<int> priorities;
        bool highestPriority;
        std::vector<int> expected;
    } cases[] = {
        { { 1, 5, 3, 4, 2 }, true, { 1, 3, 2, 4, 0 } },
        { { 1, 1, 1 }, true, { 0, 2, 1 } },
        { { 9, 5, 5, 1 }, true, { 0, 1, 2, 3 } },
        { { 9, 1, 5, 0 }, true, { 0, 2, 1, 3 } },
        { { 1, 5, 3 }, false, { 2, 0, 1 } }, // the last array entry each time
    };
    for (const auto& c : cases) {
        Journal journal;
        WorkerHold hold(journal, c.priorities.size());
        hold.Begin(*m_pool);
        for (size_t label = 0; label < c.priorities.size(); ++label) {
            AddRecording(*m_pool, journal, static_cast<int>(label), c.priorities[label]);
        }
        while (m_pool->RunNextTask(c.highestPriority)) { }
        m_pool->WaitForFinish();
        std::vector<int> labels = journal.Labels();
        labels.pop_back(); // the hold's own entry
        EXPECT_EQ(labels, c.expected);
    }
}

TEST_F(cTaskPoolTest, AddWithEveryRecordInUseRunsATaskOnTheCallingThread)
{
    WorkerHold hold(m_journal, 1);
    hold.Begin(*m_pool);
    for (int label = 0; label < cTaskPool::kCapacity - 1; ++label) {
        AddRecording(*m_pool, m_journal, label);
    }
    EXPECT_TRUE(m_journal.Entries().empty());

    AddRecording(*m_pool, m_journal, cTaskPool::kCapacity);
    const std::vector<Journal::Entry> afterAdd = m_journal.Entries();
    ASSERT_FALSE(afterAdd.empty());
    EXPECT_EQ(afterAdd[0].threadId, cThread::GetCurrentThreadId());
    EXPECT_EQ(afterAdd[0].label, cTaskPool::kCapacity - 2); // any ready task: the last one queued

    m_pool->WaitForFinish();
    EXPECT_EQ(m_journal.Entries().size(), static_cast<size_t>(cTaskPool::kCapacity + 1));
}

TEST(cTaskPoolProcessTest, TheProcessPoolRunsTasksThatAddTasks)
{
    cTaskPool* const pool = cTaskPool::Get();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(cTaskPool::Get(), pool);

    Journal journal;
    pool->Add(&AddAnother, &journal, LabelArgument(1), 0, cTaskHandle());
    pool->WaitForFinish(); // waits for the task added by the task too
    EXPECT_EQ(journal.Labels(), (std::vector<int> { 1, 2 }));
}

TEST(cTaskPoolProcessTest, TaskAddedWhileTheWorkerGoesIdleStillRuns)
{
    // The second task is added as the worker finishes the first one and runs out of work.
    // The first task lingers a little longer each round, so that some round meets the
    // moment the worker goes idle. Only the worker runs tasks here.
    cTaskPool* const pool = cTaskPool::Get();
    Flag first;
    Flag second;
    for (int round = 0; round < 5000; ++round) {
        void* const lingerNanoseconds = reinterpret_cast<void*>(static_cast<intptr_t>(round % 500 * 100));
        pool->Add(&Flag::Raise, &first, lingerNanoseconds, 0, cTaskHandle());
        ASSERT_TRUE(first.WaitAndLower()) << "round " << round;
        pool->Add(&Flag::Raise, &second, nullptr, 0, cTaskHandle());
        ASSERT_TRUE(second.WaitAndLower()) << "round " << round;
    }
    pool->WaitForFinish();
}
