#pragma once

// cTaskPool: the process-wide prioritised job queue with dependencies. It owns 100 task
// records, the ordered set of the tasks in use, the ready queue and one worker thread,
// and allocates nothing after construction. Any thread may call Add and WaitForFinish;
// tasks run on the worker and on threads waiting in Add or WaitForFinish, several at once,
// always with no pool lock held (so a task may Add).

#include "cFoundation/system/cLock.h"
#include "cFoundation/system/cThread.h"

#include <cstdint>

// cTaskHandle: names one task of the pool by its id; 0 names no task.
class cTaskHandle {
public:
    cTaskHandle() = default;
    explicit cTaskHandle(uint32_t id) : m_id(id) { }

    explicit operator bool() const { return m_id != 0; }
    bool operator<(const cTaskHandle& other) const { return m_id < other.m_id; }
    uint32_t Id() const { return m_id; }

private:
    uint32_t m_id = 0;
};

class cTaskPool {
public:
    static constexpr int kCapacity = 100; // task records, set entries and ready-queue entries

    using cTaskFunction = void (*)(cTaskPool* pool, cTaskHandle id, void* first, void* second);

    // cTask: one job and its place in the dependency chains. Owned by the pool's store;
    // read and written under the pool's task lock, except by Run.
    struct cTask {
        void Run(cTaskPool* pool) { m_function(pool, m_id, m_first, m_second); }

        cTaskHandle m_id;
        cTaskFunction m_function;
        void* m_first; // passed through untouched
        void* m_second; // passed through untouched
        int m_priority; // a higher value runs earlier
        cTask* m_firstDependent; // the first of the tasks that wait for this one
        cTask* m_nextDependent; // the next task waiting for the same one; the free-list link while unused
    };

    // Each returns -1, 0 or 1.
    struct cTaskCompareById {
        static int Compare(const cTask& a, const cTask& b) { return Compare(a.m_id, b); }
        static int Compare(const cTaskHandle& id, const cTask& task)
        {
            return id < task.m_id ? -1 : (task.m_id < id ? 1 : 0);
        }
    };
    struct cTaskCompareByPriority {
        static int Compare(const cTask& a, const cTask& b)
        {
            return a.m_priority < b.m_priority ? -1 : (a.m_priority > b.m_priority ? 1 : 0);
        }
    };

    // cTaskThread: the pool's worker. Started whenever a task becomes ready while it is on
    // the pool's idle list; runs ready tasks until none is left and goes back on the list.
    class cTaskThread : public cThread {
    public:
        explicit cTaskThread(cTaskPool* pool) : cThread(cThreadPriority_Normal, 0, nullptr, 0), m_pool(pool) { }
        using cThread::EndThread;

    protected:
        void Run() override;
        void OnCompleted() override;

    private:
        friend class cTaskPool;

        cTaskPool* const m_pool;
        cTaskThread* m_nextIdle = nullptr; // guarded by the pool's thread-list lock
    };

    cTaskPool();
    ~cTaskPool();
    cTaskPool(const cTaskPool&) = delete;
    cTaskPool& operator=(const cTaskPool&) = delete;

    static cTaskPool* Get();

    // Queues function(pool, id, first, second). The task waits for dependsOn when that task
    // is still in the pool, else it is ready at once. While all 100 records are in use the
    // calling thread runs ready tasks until one is free.
    cTaskHandle Add(cTaskFunction function, void* first, void* second, int priority, cTaskHandle dependsOn);

    // Runs ready tasks on the calling thread and returns once no task is left.
    void WaitForFinish();

protected:
    // Runs one ready task on the calling thread: the highest-priority one, or any
    // (the cheapest to take) when highestPriority is false. False when none was ready.
    bool RunNextTask(bool highestPriority);
    void FreeThread(cTaskThread* thread);
    void StartAvailableThread();

    // The 100 task records: never-used records first, then returned ones, newest first.
    class cTaskStore {
    public:
        static constexpr const char* kName = "Task Pool"; // the store's own name
        cTask* Take(); // null when every record is in use
        void Return(cTask* task);

    private:
        cTask m_records[kCapacity];
        int m_everTaken = 0;
        cTask* m_freeList = nullptr;
        int m_inUse = 0;
    };

    // The tasks in use, ordered by id: a sorted array of fixed size, searched by halving.
    class cTaskSet {
    public:
        static constexpr const char* kName = "Task Set Pool"; // the store's own name
        void Insert(cTask* task);
        void Remove(const cTask* task);
        cTask* Find(cTaskHandle id) const;
        bool IsEmpty() const { return m_count == 0; }

    private:
        int LowerBound(cTaskHandle id) const; // the first index whose id is not below id

        cTask* m_tasks[kCapacity];
        int m_count = 0;
    };

    // The ready tasks: a max-heap by priority in an array. Ties run in no guaranteed order.
    class cReadyQueue {
    public:
        void Push(cTask* task);
        cTask* TakeTop(); // null when empty
        cTask* TakeLast(); // any ready task without reordering; null when empty
        bool IsEmpty() const { return m_count == 0; }

    private:
        // True when task's priority is strictly higher than other's.
        static bool Outranks(const cTask* task, const cTask* other);

        cTask* m_tasks[kCapacity];
        int m_count = 0;
    };

    cTaskStore m_store; // guarded by m_taskLock
    cTaskSet m_set; // guarded by m_taskLock
    cReadyQueue m_ready; // guarded by m_taskLock
    uint32_t m_nextId = 1; // guarded by m_taskLock; never 0
    cTaskThread m_thread;
    cTaskThread* m_idleThreads = nullptr; // guarded by m_threadListLock
    // Lock order: m_threadListLock is taken with m_taskLock held or with no lock held, never
    // the other way round.
    cLock m_threadListLock;
    cLock m_taskLock;

private:
    static cTaskPool* s_pTaskPool;

    cTaskHandle IssueId();
    // Fills the record and files it; true when it waits for another task.
    bool File(cTask* task, cTaskHandle id, cTaskFunction function, void* first, void* second, int priority,
        cTaskHandle dependsOn);
    void Finish(cTask* task);
    bool FreeThreadWhenNoneReady(cTaskThread* thread);
    bool HasTasks();
};
