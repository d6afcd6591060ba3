#include "cFoundation/system/cLock.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cassert>

namespace {

// A waiter reads the taken lock word ever more rarely, then sleeps. Each read takes the
// word's cache line from the holder, whose next Lock or Unlock must fetch it back, and each
// sleep costs the holder a wake-up call when it lets go: two threads sharing one allocator
// ran fastest when the waiter read the word seldom (pauses doubling up to 256 between reads,
// some 7 µs on a pause of 26 ns) and slept only after some 3,300 pauses, when the holder
// plainly keeps the lock a while. A waiter reading it after every pause, for 1,000 pauses, gave
// the two threads 60% of that speed.
constexpr int kSpinReads = 20;       // reads of the lock word before the waiter sleeps
constexpr int kMaxPausesPerRead = 256;

uintptr_t CurrentThread()
{
    return uintptr_t(pthread_self());
}

void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Sleeps while the word still holds `expected`; returns at once when it changed before.
void FutexWait(std::atomic<uint32_t>& word, uint32_t expected)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void FutexWakeOne(std::atomic<uint32_t>& word)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

} // namespace

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "the lock word is the futex word");

// Only the holder ever writes its own id into m_owner, and clears it before it lets go,
// so a thread that reads its own id there holds the lock, whatever else it may read.
void cLock::Lock() const
{
    const uintptr_t self = CurrentThread();
    if (m_owner.load(std::memory_order_relaxed) == self) {
        ++m_depth;
        return;
    }
    uint32_t expected = kFree;
    if (!m_state.compare_exchange_strong(expected, kTaken, std::memory_order_acquire, std::memory_order_relaxed)) {
        WaitAndTake();
    }
    m_owner.store(self, std::memory_order_relaxed);
    m_depth = 1;
}

void cLock::Unlock() const
{
    assert(m_owner.load(std::memory_order_relaxed) == CurrentThread() && "unlocked by a thread that does not hold it");
    if (--m_depth != 0) {
        return;
    }
    m_owner.store(0, std::memory_order_relaxed);
    if (m_state.exchange(kFree, std::memory_order_release) == kTakenWithSleepers) {
        FutexWakeOne(m_state);
    }
}

// Spins on plain reads, so waiters do not take the cache line from the holder, then
// sleeps, and spins again once woken. A thread that slept takes the lock marked as having
// sleepers, since it cannot know whether others still sleep; the last of them costs one
// needless wake-up. A woken thread may take the lock unmarked only before it marks it
// again itself, and it does either before it sleeps again, so no sleeper is forgotten.
void cLock::WaitAndTake() const
{
    uint32_t taken = kTaken;
    for (;;) {
        int pauses = 1;
        for (int read = 0; read < kSpinReads; ++read) {
            for (int pause = 0; pause < pauses; ++pause) {
                CpuRelax();
            }
            pauses = pauses < kMaxPausesPerRead ? 2 * pauses : kMaxPausesPerRead;
            uint32_t expected = kFree;
            if (m_state.load(std::memory_order_relaxed) == kFree &&
                m_state.compare_exchange_weak(expected, taken, std::memory_order_acquire, std::memory_order_relaxed)) {
                return;
            }
        }
        if (m_state.exchange(kTakenWithSleepers, std::memory_order_acquire) == kFree) {
            return;
        }
        FutexWait(m_state, kTakenWithSleepers);
        taken = kTakenWithSleepers;
    }
}
