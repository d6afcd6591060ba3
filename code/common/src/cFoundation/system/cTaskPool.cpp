#include "cFoundation/system/cTaskPool.h"

#include <cstring>

namespace {

// Built while the library loads; at process end its destructor stops the worker first.
cTaskPool g_processTaskPool;

} // namespace

cTaskPool* cTaskPool::s_pTaskPool = &g_processTaskPool;

cTaskPool* cTaskPool::Get()
{
    return s_pTaskPool;
}

cTaskPool::cTaskPool() : m_thread(this)
{
    FreeThread(&m_thread);
}

cTaskPool::~cTaskPool()
{
    // The locks are members declared after the worker, so they go first: the worker
    // must be gone before then.
    m_thread.EndThread();
}

cTaskHandle cTaskPool::Add(cTaskFunction function, void* first, void* second, int priority, cTaskHandle dependsOn)
{
    const cTaskHandle id = IssueId();
    bool waits = false;
    for (;;) {
        {
            const cAutoLock hold(m_taskLock);
            if (cTask* const task = m_store.Take()) {
                waits = File(task, id, function, first, second, priority, dependsOn);
                break;
            }
        }
        // Every record is in use: help until one is returned.
        if (!RunNextTask(false)) {
            cThread::Yield();
        }
    }
    if (!waits) {
        StartAvailableThread();
    }
    return id;
}

cTaskHandle cTaskPool::IssueId()
{
    const cAutoLock hold(m_taskLock);
    const cTaskHandle id(m_nextId);
    m_nextId = m_nextId == UINT32_MAX ? 1 : m_nextId + 1;
    return id;
}

bool cTaskPool::File(cTask* task, cTaskHandle id, cTaskFunction function, void* first, void* second, int priority,
    cTaskHandle dependsOn)
{
    *task = cTask { id, function, first, second, priority, nullptr, nullptr };
    cTask* const awaited = dependsOn ? m_set.Find(dependsOn) : nullptr;
    m_set.Insert(task);
    if (awaited != nullptr) {
        task->m_nextDependent = awaited->m_firstDependent;
        awaited->m_firstDependent = task;
        return true;
    }
    m_ready.Push(task);
    return false;
}

void cTaskPool::WaitForFinish()
{
    while (HasTasks()) {
        if (!RunNextTask(true)) {
            cThread::Yield();
        }
    }
}

bool cTaskPool::HasTasks()
{
    const cAutoLock hold(m_taskLock);
    return !m_set.IsEmpty();
}

bool cTaskPool::RunNextTask(bool highestPriority)
{
    cTask* task = nullptr;
    {
        const cAutoLock hold(m_taskLock);
        task = highestPriority ? m_ready.TakeTop() : m_ready.TakeLast();
    }
    if (task == nullptr) {
        return false;
    }
    task->Run(this);
    Finish(task);
    return true;
}

void cTaskPool::Finish(cTask* task)
{
    const cAutoLock hold(m_taskLock);
    cTask* dependent = task->m_firstDependent;
    while (dependent != nullptr) {
        cTask* const next = dependent->m_nextDependent;
        dependent->m_nextDependent = nullptr;
        m_ready.Push(dependent);
        StartAvailableThread();
        dependent = next;
    }
    m_set.Remove(task);
    m_store.Return(task);
}

void cTaskPool::FreeThread(cTaskThread* thread)
{
    const cAutoLock hold(m_threadListLock);
    thread->m_nextIdle = m_idleThreads;
    m_idleThreads = thread;
}

void cTaskPool::StartAvailableThread()
{
    const cAutoLock hold(m_threadListLock);
    cTaskThread* const thread = m_idleThreads;
    if (thread == nullptr) {
        return;
    }
    m_idleThreads = thread->m_nextIdle;
    thread->m_nextIdle = nullptr;
    thread->Start();
}

bool cTaskPool::FreeThreadWhenNoneReady(cTaskThread* thread)
{
    // Under the task lock, which Add holds while it queues a task: a task queued after
    // this look finds the thread on the idle list and starts it.
    const cAutoLock hold(m_taskLock);
    if (!m_ready.IsEmpty()) {
        return false;
    }
    FreeThread(thread);
    return true;
}

void cTaskPool::cTaskThread::Run()
{
    while (m_pool->RunNextTask(true)) { }
}

void cTaskPool::cTaskThread::OnCompleted()
{
    // Add starts only a thread that is on the idle list. A task queued after Run found
    // the queue empty but before this thread is back on the list would otherwise wait
    // for the next Add.
    while (!m_pool->FreeThreadWhenNoneReady(this)) {
        Run();
    }
}

cTaskPool::cTask* cTaskPool::cTaskStore::Take()
{
    if (m_inUse == kCapacity) {
        return nullptr;
    }
    ++m_inUse;
    if (m_everTaken < kCapacity) {
        return &m_records[m_everTaken++];
    }
    cTask* const task = m_freeList;
    m_freeList = task->m_nextDependent;
    return task;
}

void cTaskPool::cTaskStore::Return(cTask* task)
{
    task->m_nextDependent = m_freeList;
    m_freeList = task;
    --m_inUse;
}

int cTaskPool::cTaskSet::LowerBound(cTaskHandle id) const
{
    int low = 0;
    int high = m_count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (cTaskCompareById::Compare(id, *m_tasks[middle]) > 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

void cTaskPool::cTaskSet::Insert(cTask* task)
{
    // Never full: the set holds only records of the store, which has as many.
    const int index = LowerBound(task->m_id);
    std::memmove(&m_tasks[index + 1], &m_tasks[index], sizeof(m_tasks[0]) * static_cast<size_t>(m_count - index));
    m_tasks[index] = task;
    ++m_count;
}

void cTaskPool::cTaskSet::Remove(const cTask* task)
{
    // Ids wrap, so a long-lived task may share its id with a newer one.
    int index = LowerBound(task->m_id);
    while (index < m_count && m_tasks[index] != task && cTaskCompareById::Compare(*task, *m_tasks[index]) == 0) {
        ++index;
    }
    if (index == m_count || m_tasks[index] != task) {
        return;
    }
    --m_count;
    std::memmove(&m_tasks[index], &m_tasks[index + 1], sizeof(m_tasks[0]) * static_cast<size_t>(m_count - index));
}

cTaskPool::cTask* cTaskPool::cTaskSet::Find(cTaskHandle id) const
{
    const int index = LowerBound(id);
    if (index == m_count || cTaskCompareById::Compare(id, *m_tasks[index]) != 0) {
        return nullptr;
    }
    return m_tasks[index];
}

bool cTaskPool::cReadyQueue::Outranks(const cTask* task, const cTask* other)
{
    return cTaskCompareByPriority::Compare(*task, *other) > 0;
}

void cTaskPool::cReadyQueue::Push(cTask* task)
{
    // Never full, for the same reason as the set.
    int index = m_count++;
    while (index > 0) {
        const int parent = (index - 1) / 2;
        if (!Outranks(task, m_tasks[parent])) {
            break;
        }
        m_tasks[index] = m_tasks[parent];
        index = parent;
    }
    m_tasks[index] = task;
}

cTaskPool::cTask* cTaskPool::cReadyQueue::TakeTop()
{
    if (m_count == 0) {
        return nullptr;
    }
    cTask* const top = m_tasks[0];
    cTask* const moving = m_tasks[--m_count];
    int index = 0;
    for (;;) {
        const int left = 2 * index + 1;
        if (left >= m_count) {
            break;
        }
        const int right = left + 1;
        const int child = right < m_count && Outranks(m_tasks[right], m_tasks[left]) ? right : left;
        if (!Outranks(m_tasks[child], moving)) {
            break;
        }
        m_tasks[index] = m_tasks[child];
        index = child;
    }
    m_tasks[index] = moving;
    return top;
}

cTaskPool::cTask* cTaskPool::cReadyQueue::TakeLast()
{
    return m_count == 0 ? nullptr : m_tasks[--m_count];
}
