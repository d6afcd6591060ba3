#include "cFoundation/system/cThread.h"

#include "cFoundation/system/cLog.h"

#include <chrono>
#include <cstddef>
#include <thread>

#include <sched.h>
#include <unistd.h>

namespace {

constexpr uint32_t kRunningFlag = 0x1000;

// Below this, deep call chains overflow, and the sanitised builds need far more stack
// than the sizes the callers were tuned for.
constexpr size_t kMinStackBytes = 256 * 1024;

// The first caller of cThread::InPrimary; 0 (no thread has that id) until then.
std::atomic<uint32_t> g_inPrimaryThreadId {0};

uint32_t RecordPrimaryThread()
{
    cThread::InPrimary();
    return cThread::GetCurrentThreadId();
}

// Runs while the library loads, so the loading thread becomes the primary thread.
const uint32_t g_primaryThreadId = RecordPrimaryThread();

size_t StackBytesFor(unsigned requested)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t bytes = requested < kMinStackBytes ? kMinStackBytes : requested;
    return (bytes + page - 1) / page * page;
}

} // namespace

cThread::cThread(cThreadPriority priority, unsigned stackSize, void*, unsigned state)
    : m_state(state & ~kRunningFlag)
{
    // Ordinary Linux threads have no priority of their own: the argument is dropped here.
    static_cast<void>(priority);
    // The thread is created last, once every event exists; it waits for a start at once,
    // so it needs no suspended creation.
    m_hasThread = CreateOsThread(stackSize);
}

cThread::cThread() : cThread(cThreadPriority_Normal, 0, nullptr, 0) { }

cThread::~cThread()
{
    EndThread();
}

bool cThread::CreateOsThread(unsigned stackSize)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        cLogError_("cThread: thread attributes could not be made.");
        return false;
    }
    if (stackSize != 0 && pthread_attr_setstacksize(&attributes, StackBytesFor(stackSize)) != 0) {
        cLogWarn_("cThread: stack size %u refused, the default is used.", stackSize);
    }
    const int error = pthread_create(&m_handle, &attributes, &cThread::ThreadMain, this);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        cLogError_("cThread: thread could not be created (error %d).", error);
        return false;
    }
    return true;
}

void* cThread::ThreadMain(void* self)
{
    static_cast<cThread*>(self)->ServeStarts();
    return nullptr;
}

void cThread::ServeStarts()
{
    while (WaitForStartOrQuit()) {
        Run();
        m_state.fetch_and(~kRunningFlag);
        OnCompleted();
        SignalFinished();
    }
}

bool cThread::WaitForStartOrQuit()
{
    std::unique_lock<std::mutex> hold(m_eventMutex);
    m_eventChanged.wait(hold, [this] { return m_startSignalled || m_quitSignalled; });
    // When both are signalled the object is being destroyed: quit wins, so Run is never
    // called on a half-destroyed object.
    if (m_quitSignalled) {
        m_quitSignalled = false;
        return false;
    }
    m_startSignalled = false;
    return true;
}

void cThread::SignalFinished()
{
    const std::lock_guard<std::mutex> hold(m_eventMutex);
    m_finishedSignalled = true;
    m_eventChanged.notify_all();
}

void cThread::EndThread()
{
    if (!m_hasThread) {
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(m_eventMutex);
        m_quitSignalled = true;
        m_eventChanged.notify_all();
    }
    pthread_join(m_handle, nullptr);
    m_hasThread = false;
}

void cThread::Start()
{
    if (!m_hasThread) {
        cLogError_("cThread: Start on a thread that does not exist.");
        return;
    }
    m_state.fetch_or(kRunningFlag);
    const std::lock_guard<std::mutex> hold(m_eventMutex);
    m_finishedSignalled = false;
    m_startSignalled = true;
    m_eventChanged.notify_all();
}

void cThread::WaitForFinish()
{
    std::unique_lock<std::mutex> hold(m_eventMutex);
    m_eventChanged.wait(hold, [this] { return m_finishedSignalled; });
}

void cThread::OnCompleted() { }

bool cThread::IsRunning() const
{
    return (m_state.load() & kRunningFlag) != 0;
}

uint32_t cThread::GetCurrentThreadId()
{
    return static_cast<uint32_t>(gettid());
}

uint32_t cThread::GetPrimaryThreadId()
{
    return g_primaryThreadId;
}

bool cThread::InPrimary()
{
    const uint32_t current = GetCurrentThreadId();
    uint32_t first = 0;
    if (g_inPrimaryThreadId.compare_exchange_strong(first, current)) {
        return true;
    }
    return first == current;
}

void cThread::ThreadSleep(int milliseconds)
{
    if (milliseconds <= 0) {
        Yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void cThread::Yield()
{
    // Lowering the thread's priority around the yield has no Linux form.
    sched_yield();
}
