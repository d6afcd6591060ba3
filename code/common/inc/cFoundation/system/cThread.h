#pragma once

// cThread: a persistent worker thread. It sleeps until Start, runs the subclass's Run
// once per start and then signals that it has finished. The object owns its operating-
// system thread and ends it in the destructor. Start, WaitForFinish and IsRunning may be
// called from any thread; Run and OnCompleted run on the thread itself.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include <pthread.h>

enum cThreadPriority : int {
    cThreadPriority_BelowNormal = 0,
    cThreadPriority_Normal = 1,
    cThreadPriority_AboveNormal = 2,
};

// The virtual operations are declared in their slot order: WaitForFinish, Run,
// OnCompleted, the destructor.
class cThread {
public:
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    // Blocks until no run started by Start is in progress; returns at once before the first Start.
    virtual void WaitForFinish();

protected:
    // The work of one start.
    virtual void Run() = 0;
    // Called on the thread after Run, once the running flag is clear and before
    // WaitForFinish returns.
    virtual void OnCompleted();

public:
    // Signals the thread to quit and waits for it to end.
    virtual ~cThread();

    // Marks the thread running and wakes it to run once. A Start while Run is executing
    // is remembered (once, however often it is called), and Run executes once more.
    void Start();

    // True from Start until Run has returned.
    bool IsRunning() const;

    // The operating system's id of the calling thread.
    static uint32_t GetCurrentThreadId();
    // The id of the thread that loaded the library.
    static uint32_t GetPrimaryThreadId();
    // True on the thread that first called InPrimary, which is the thread that loaded the library.
    static bool InPrimary();
    static void ThreadSleep(int milliseconds);
    // Gives up the rest of the calling thread's time slice.
    static void Yield();

protected:
    // stackSize in bytes: 0 gives the system default, anything smaller than 256 KiB is raised to it.
    // unused is kept for the callers' sake; state holds flags that nothing reads.
    cThread(cThreadPriority priority, unsigned stackSize, void* unused, unsigned state);
    cThread();

    // Signals quit and waits for the operating-system thread to end; later calls do nothing.
    // A subclass whose Run uses its own members calls this from its destructor, so that
    // Run never outlives them.
    void EndThread();

private:
    static void* ThreadMain(void* self);
    bool CreateOsThread(unsigned stackSize);
    void ServeStarts();
    bool WaitForStartOrQuit();
    void SignalFinished();

    pthread_t m_handle {};
    bool m_hasThread = false; // written only by the constructor and EndThread
    std::atomic<uint32_t> m_state; // kRunningFlag and the constructor's state bits

    // The three events: start and quit reset themselves when the thread takes them;
    // finished stays signalled until the next Start.
    std::mutex m_eventMutex;
    std::condition_variable m_eventChanged;
    bool m_startSignalled = false;
    bool m_quitSignalled = false;
    bool m_finishedSignalled = true;
};
