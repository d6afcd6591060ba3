#pragma once

// cMemAllocator: the allocation interface of a memory pool. Owns one contiguous range of
// address space (reserved from the system, or supplied by the caller) and the lock that
// serialises every operation while the allocator is in thread-safe mode. Without that
// mode one thread at a time may use it; the size queries may be read from any thread.

#include "cFoundation/system/cLock.h"

#include <atomic>
#include <cstdint>

class cMemBlockAllocation;

class cMemAllocator {
public:
    enum : unsigned int {
        kFlag_Quiet = 0x01,      // the budget checks log nothing
        kFlag_Video = 0x02,      // kept for the game's video pools; read by nothing here
        kFlag_ThreadSafe = 0x08, // every operation takes the lock
        kFlag_Supplied = 0x10,   // the range belongs to the caller and is never released
        kFlag_Disabled = 0x20,   // Contains answers false; usage logs leave the pool out
    };

    // The range is the budget times the size scale; a block's size field (27 bits of
    // 4-byte words) limits it to 512 MiB, so budgets above 256 MiB are refused.
    static constexpr uint64_t kMaxAllocatedSize = uint64_t(1) << 29; // bytes
    static constexpr unsigned int kSizeScale = 2;                     // range ÷ budget
    static constexpr unsigned int kMinSize = 256;                     // bytes; smaller budgets count as this
    static constexpr uintptr_t kSuppliedAlignment = 16;               // bytes

    virtual ~cMemAllocator();
    cMemAllocator(const cMemAllocator&) = delete;
    cMemAllocator& operator=(const cMemAllocator&) = delete;

    // Empties the allocator: every pointer handed out before becomes invalid.
    virtual void Reset() {}
    virtual void LogAllocations(bool) const {}
    virtual unsigned int GetUsedSize() const = 0; // bytes
    // Null for size 0 and when no memory is left. An alignment below 4 counts as 4.
    virtual void* Malloc(unsigned int size, int align, const char* file, int line) = 0;
    virtual void Free(void* p) = 0;
    virtual cMemBlockAllocation* BeginBlock(cMemBlockAllocation*) { return nullptr; }
    virtual void EndBlock(cMemBlockAllocation*, cMemBlockAllocation*) {}
    virtual void StopBlock(bool) {}

    // Gives the allocator a range of kSizeScale × max(size, kMinSize) bytes: the memory
    // passed in (which must be that large and 16-byte aligned), else fresh memory from
    // the system; then empties it. `size` is the budget the usage checks measure.
    // False, logged, when the range is too large or cannot be had: the allocator then
    // has no memory.
    bool AllocPoolMemory(unsigned int size, void* memory);
    // Gives the range back (to the system unless supplied) and empties the allocator.
    void FreePoolMemory();

    // Malloc of count × size bytes, zero-filled; null when the product passes 32 bits.
    void* Calloc(unsigned int count, unsigned int size, int align, const char* file, int line);
    bool Contains(const void* p) const;
    // Counts the changes to any allocator's range or enabled state and to the pools' ring
    // (which NoteRangeChange is told of), so that the pool found for an address may be kept
    // until the count moves.
    static uint64_t GetRangeChanges() { return s_rangeChanges.load(std::memory_order_acquire); }
    static void NoteRangeChange() { s_rangeChanges.fetch_add(1, std::memory_order_acq_rel); }

    void Enable(bool enable);
    bool IsEnabled() const { return (m_flags.load(std::memory_order_relaxed) & kFlag_Disabled) == 0; }
    void SetThreadSafe(bool threadSafe);
    bool IsThreadSafe() const { return (m_flags.load(std::memory_order_relaxed) & kFlag_ThreadSafe) != 0; }

    unsigned int GetSize() const { return m_size.load(std::memory_order_relaxed); }                   // budget, bytes
    unsigned int GetAllocatedSize() const { return m_allocatedSize.load(std::memory_order_relaxed); } // range, bytes
    void* GetStart() const { return m_pStart.load(std::memory_order_relaxed); }
    const char* GetName() const { return m_pName; }

    // A fresh zero-filled read-write range of `size` bytes, or null (also for size 0).
    static void* PlatformMalloc(unsigned int size, unsigned int);
    // Releases a range of PlatformMalloc; `size` must be the size it was made with.
    static void PlatformFree(void* p, unsigned int size);

protected:
    cMemAllocator(const char* name, unsigned int flags);

    unsigned int GetFlags() const { return m_flags.load(std::memory_order_relaxed); }
    const cLock& GetAllocatorLock() const { return m_lock; }
    uintptr_t GetStartAddress() const { return reinterpret_cast<uintptr_t>(GetStart()); }
    uintptr_t GetEndAddress() const { return GetStartAddress() + GetAllocatedSize(); }
    void SetEnabledFlag()
    {
        m_flags.fetch_and(~unsigned(kFlag_Disabled), std::memory_order_relaxed);
        NoteRangeChange();
    }
    // The error every allocator logs when a request finds no room.
    void LogOutOfMemory(unsigned int size) const;

private:
    virtual float GetSizeScale() const = 0;
    bool TakeRange(unsigned int size, void* memory);
    void ReleaseRange();

    std::atomic<unsigned int> m_size{0};          // budget, bytes
    std::atomic<unsigned int> m_allocatedSize{0}; // range, bytes
    std::atomic<void*> m_pStart{nullptr};
    std::atomic<unsigned int> m_flags;
    const char* m_pName; // not owned; a pool's allocator points at the pool's name buffer
    cLock m_lock;

    static std::atomic<uint64_t> s_rangeChanges; // starts at 1: 0 stands for never
};

// cMemThreadSafeScope: an allocator in thread-safe mode for the scope's life, and in the mode
// it had before once the scope ends; for work that shares a pool with another thread for a
// while (the background loader's). Made and ended on one thread.
class cMemThreadSafeScope {
public:
    explicit cMemThreadSafeScope(cMemAllocator& allocator) : m_allocator(allocator), m_bWasThreadSafe(allocator.IsThreadSafe())
    {
        m_allocator.SetThreadSafe(true);
    }
    ~cMemThreadSafeScope() { m_allocator.SetThreadSafe(m_bWasThreadSafe); }
    cMemThreadSafeScope(const cMemThreadSafeScope&) = delete;
    cMemThreadSafeScope& operator=(const cMemThreadSafeScope&) = delete;

private:
    cMemAllocator& m_allocator;
    const bool m_bWasThreadSafe;
};
