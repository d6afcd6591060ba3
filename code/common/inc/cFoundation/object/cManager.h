#pragma once

// cManager: the object table, static only. 8,192 slots give every live cObject its handle
// ((odd random tag << 16) | slot), and 256 bins, rings through the objects keyed by the low
// byte of their cObjectKey, find live objects by key. Add, Remove and Find take the table's
// lock (the loader thread adds and removes objects too); handle resolution and
// GetFirst/GetNext read the slots without it.

#include "cFoundation/object/cObjectKey.h"

#include <atomic>
#include <cstdint>

class cLock;
class cObject;

class cManager {
public:
    static constexpr int kMaxObjects = 8192; // slots
    static constexpr int kNumBins = 256;

    cManager() = delete;

    // Gives object a free slot and a new handle and files it under its key; false, with
    // nothing changed, when every slot is taken. The object's GUID must not change while
    // it is in the table.
    static bool Add(cObject* object);
    // Frees the object's slot and takes it out of its bin; its handle stays as it was.
    // Nothing for an object that is not in the table.
    static void Remove(cObject* object);
    // The first live object, in bin order, whose key is key; null for key 0 or none.
    static cObject* Find(const cObjectKey& key);
    // How many objects have left the table so far: while it stands still, a handle that
    // resolved to an object still does, so a resolution may be kept beside the handle.
    static uint64_t GetRemoveCount() { return s_nRemoves.load(std::memory_order_acquire); }

    // The objects in slot order: the lowest occupied slot, and the next occupied slot after
    // object's; null at the end.
    static cObject* GetFirst();
    static cObject* GetNext(const cObject* object);

    // Guards Add, Remove and Find; callers hold it to keep the table still while walking.
    static cLock* GetLock();

private:
    friend class cHandle;

    // The object in slot, null when empty or slot is outside the table.
    static cObject* GetSlot(int slot);
    // A free slot, searched from s_nNextAvailable to the end and then from the start, so a
    // freed slot is reused as late as possible; -1 when full. Under the lock.
    static int FindEmptyIndex();
    static void LinkIntoBin(cObject* object);
    static void UnlinkFromBin(cObject* object);
    static int BinOf(const cObject* object);
    // With EMBERLAKE_VALIDATE, around every Add and Remove: asserts that the ring member
    // is filed in is consistent. Under the lock.
    static void Validate(const cObject* member);
    // The ring through member is closed and doubly linked, holds the head of member's bin
    // and only objects filed under that bin that sit in their own slots. Logs the first
    // contradiction. Walks one ring, so a validating build stays linear in the table's use.
    static bool IsRingConsistent(const cObject* member);

    // Published with release stores under the lock, read with acquire loads anywhere: a
    // reader that sees an object also sees the handle Add gave it.
    static std::atomic<cObject*> s_pInstances[kMaxObjects];
    static int s_nNextAvailable; // 0 to kMaxObjects
    static std::atomic<uint64_t> s_nRemoves; // advanced under the lock, after a slot empties
    static cObject* s_bins[kNumBins]; // ring heads, null when empty
};
