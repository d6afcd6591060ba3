#pragma once

// cLock: the recursive lock of the foundation. The thread that holds it may take it
// again and must release it as often. A thread that finds it taken spins briefly before
// it sleeps, since the locks guard short sections (an allocator's Malloc or Free) that
// the holder often leaves sooner than a sleep and a wake-up would take. cAutoLock and
// cLockRef hold one for a scope. Lock and Unlock are const so that const objects can
// guard their own state.

#include <atomic>
#include <cstdint>

class cLock {
public:
    cLock() = default;
    cLock(const cLock&) = delete;
    cLock& operator=(const cLock&) = delete;

    void Lock() const;
    void Unlock() const;

private:
    enum : uint32_t { kFree = 0, kTaken = 1, kTakenWithSleepers = 2 };

    void WaitAndTake() const;

    mutable std::atomic<uint32_t> m_state{kFree};
    mutable std::atomic<uintptr_t> m_owner{0}; // the holder's thread, 0 while free
    mutable unsigned int m_depth = 0;          // times the holder took it; the holder's alone
};

// Takes the lock for the lifetime of the holder.
class cAutoLock {
public:
    explicit cAutoLock(const cLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~cAutoLock() { m_lock.Unlock(); }
    cAutoLock(const cAutoLock&) = delete;
    cAutoLock& operator=(const cAutoLock&) = delete;

private:
    const cLock& m_lock;
};

// Takes the lock for the lifetime of the holder only when asked to, so one code path
// serves both the locked (thread-safe) and the unlocked case.
class cLockRef {
public:
    cLockRef(const cLock& lock, bool take) : m_lock(lock), m_taken(take)
    {
        if (m_taken) {
            m_lock.Lock();
        }
    }
    ~cLockRef()
    {
        if (m_taken) {
            m_lock.Unlock();
        }
    }
    cLockRef(const cLockRef&) = delete;
    cLockRef& operator=(const cLockRef&) = delete;

private:
    const cLock& m_lock;
    const bool m_taken;
};
