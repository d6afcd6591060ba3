/*
 * Registers objects in a fixed table of slots and also files them by key in bins, each bin being a
 * ring linked through the objects themselves. Add gives an object its handle and enters it in both
 * places, and Remove takes it out of both; these two and Find hold the lock. GetFirst and GetNext
 * walk the slots through atomic loads without taking it. In validating builds, Add and Remove also
 * check that table and rings agree.
 */
#include "cFoundation/object/cManager.h"

#include "cFoundation/system/cLock.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cRandom.h"

#include <cassert>

// A null slot is free. Slot stores use release and the walking reads use acquire, so a reader that
// sees an object also sees the handle written before it.
std::atomic<cObject*> cManager::s_pInstances[kMaxObjects];
int cManager::s_nNextAvailable = 0;
std::atomic<uint64_t> cManager::s_nRemoves {0};
cObject* cManager::s_bins[kNumBins];

bool cManager::Add(cObject* object)
{
    cAutoLock lock(*GetLock());
    const int slot = FindEmptyIndex();
    if (slot < 0) {
        return false;
    }
    // The low bit is forced on, so the tag is never zero and even slot 0 yields a non-zero handle.
    // A random 0x1234 becomes 0x1235, and slot 7 then gives 0x12350007. Slot numbers must fit in
    // 16 bits or they would run into the tag.
    const uint32_t tag = (cIRand() | 1u) & 0xFFFFu;
    object->m_handle = cHandle((tag << 16) | static_cast<uint32_t>(slot));
    s_pInstances[slot].store(object, std::memory_order_release);
    LinkIntoBin(object);
    Validate(object);
    return true;
}

void cManager::Remove(cObject* object)
{
    cAutoLock lock(*GetLock());
    const int slot = object->m_handle.GetIndex();
    // An object whose slot holds something else, or nothing, is left alone, so a second Remove
    // does no harm to the bins.
    if (GetSlot(slot) != object) {
        return;
    }
    // A key changed while the object was filed would unlink it from the wrong ring.
    Validate(object);
    // Taken before the unlinking, while the object's own link still leads into the ring. An object
    // alone in its bin links to itself and leaves no neighbour to check.
    const cObject* const neighbour = object->m_pBinNext != object ? object->m_pBinNext : nullptr;
    s_pInstances[slot].store(nullptr, std::memory_order_release);
    s_nRemoves.fetch_add(1, std::memory_order_release);
    UnlinkFromBin(object);
    if (neighbour != nullptr) {
        Validate(neighbour);
    }
}

cObject* cManager::Find(const cObjectKey& key)
{
    if (key == cObjectKey()) {
        return nullptr;
    }
    cAutoLock lock(*GetLock());
    // The same mask as in BinOf, so a key is sought where it was filed. It reaches all bins only
    // if kNumBins is a power of two; with 64 bins, key 130 would fall in bin 2.
    cObject* const head = s_bins[static_cast<unsigned int>(key) & (kNumBins - 1)];
    if (head == nullptr) {
        return nullptr;
    }
    cObject* object = head;
    do {
        if (cObjectKey(object) == key) {
            return object;
        }
        object = object->m_pBinNext;
    } while (object != head);
    return nullptr;
}

cObject* cManager::GetFirst()
{
    for (const std::atomic<cObject*>& slot : s_pInstances) {
        if (cObject* const object = slot.load(std::memory_order_acquire)) {
            return object;
        }
    }
    return nullptr;
}

cObject* cManager::GetNext(const cObject* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    // The walk follows slot order, not the order of adding, so an object added to a lower slot
    // meanwhile is not met. The handle is read from the object, which must therefore still exist.
    for (int slot = object->m_handle.GetIndex() + 1; slot < kMaxObjects; ++slot) {
        if (cObject* const next = s_pInstances[slot].load(std::memory_order_acquire)) {
            return next;
        }
    }
    return nullptr;
}

cLock* cManager::GetLock()
{
    // Never destroyed: objects may leave the table from other static destructors.
    static cLock* const s_pLock = new cLock;
    return s_pLock;
}

cObject* cManager::GetSlot(int slot)
{
    if (slot < 0 || slot >= kMaxObjects) {
        return nullptr;
    }
    return s_pInstances[slot].load(std::memory_order_acquire);
}

int cManager::FindEmptyIndex()
{
    // Searches from the last hit to the end, then from 0 up to the start, so a freed slot behind
    // the start is reused only after wrapping round. The relaxed load is enough because Add holds
    // the lock.
    const int start = s_nNextAvailable;
    for (int pass = 0; pass < 2; ++pass) {
        const int begin = pass == 0 ? start : 0;
        const int end = pass == 0 ? kMaxObjects : start;
        for (int slot = begin; slot < end; ++slot) {
            if (s_pInstances[slot].load(std::memory_order_relaxed) == nullptr) {
                s_nNextAvailable = slot + 1;
                return slot;
            }
        }
    }
    return -1;
}

int cManager::BinOf(const cObject* object)
{
    return static_cast<int>(static_cast<unsigned int>(cObjectKey(object)) & (kNumBins - 1));
}

void cManager::LinkIntoBin(cObject* object)
{
    cObject::BinRing::Append(s_bins[BinOf(object)], object);
}

void cManager::UnlinkFromBin(cObject* object)
{
    cObject::BinRing::Remove(s_bins[BinOf(object)], object);
}

void cManager::Validate([[maybe_unused]] const cObject* member)
{
#if EMBERLAKE_VALIDATE
    // The check is a separate statement, so with asserts compiled out it still runs and logs.
    const bool consistent = IsRingConsistent(member);
    assert(consistent && "cManager: the object table contradicts its bins");
    (void)consistent;
#endif
}

bool cManager::IsRingConsistent(const cObject* member)
{
    // Equal to kMaxObjects is valid: FindEmptyIndex stores slot + 1 after handing out the last
    // slot.
    if (s_nNextAvailable < 0 || s_nNextAvailable > kMaxObjects) {
        cLogError_("cManager: the next free slot search starts at %d, outside the table.", s_nNextAvailable);
        return false;
    }
    const int bin = BinOf(member);
    bool headSeen = false;
    const cObject* object = member;
    for (int members = 1;; ++members) {
        // More members than the table has slots: the ring never closes.
        if (members > kMaxObjects) {
            cLogError_("cManager: the ring of bin %d does not close.", bin);
            return false;
        }
        if (BinOf(object) != bin) {
            cLogError_("cManager: bin %d holds an object whose key files it under bin %d.", bin, BinOf(object));
            return false;
        }
        if (GetSlot(object->m_handle.GetIndex()) != object) {
            cLogError_("cManager: bin %d holds an object that is not in its slot %d.", bin, object->m_handle.GetIndex());
            return false;
        }
        const cObject* const next = object->m_pBinNext;
        if (next == nullptr || next->m_pBinPrev != object) {
            cLogError_("cManager: the ring of bin %d is broken after slot %d.", bin, object->m_handle.GetIndex());
            return false;
        }
        // The walk starts at the member, not at the head, so a closed ring that the bin no longer
        // points to would otherwise pass.
        headSeen = headSeen || object == s_bins[bin];
        object = next;
        if (object == member) {
            break;
        }
    }
    if (!headSeen) {
        cLogError_("cManager: the ring of bin %d does not hold the bin's head.", bin);
        return false;
    }
    return true;
}
