#pragma once

// gcPendingGroup: the group of a factory slot whose group class the libraries do not build
// yet (dialogs, entity templates, fire data ...). It answers with the group class's own
// record and manages the record of its type (gcGameRecords.h), so a factory's stored group
// list keeps its ids and order; it holds nothing until the class comes. Used as cGroup is.

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cGroup.h"

class gcPendingGroup : public cGroup {
public:
    // One slot of a factory's group list: the group class's record and the type it manages.
    struct gcSlot {
        const cType* (*group)();
        const cType* (*managed)();
    };

    static constexpr unsigned int kVersion = 1; // of the group's own block, as every group's

    // The reference-forced flag is set, unless forceRefed is false and managedType is
    // external. Both records outlive the group.
    gcPendingGroup(cBase* owner, const cType* groupType, const cType* managedType, bool forceRefed);

    // The group of slot, owned by owner in pool: the group class's own where it is built (the
    // reference-forced flag set on it when forceRefed), else a pending group. Null, logged by
    // the owner's class name, when the pool has no room.
    static cGroup* Create(cMemPool* pool, cBase* owner, const gcSlot& slot, bool forceRefed);
    // The group of each slot in turn, in the pool that holds owner; each owns its objects
    // unless their type is external.
    template <int N>
    static void CreateAll(cBase* owner, const gcSlot (&slots)[N], cGroup* (&out)[N])
    {
        cMemPool* const pool = cMemPool::GetPoolFromPtr(owner);
        for (int i = 0; i < N; ++i) {
            out[i] = Create(pool, owner, slots[i], false);
        }
    }

    const cType* GetType() const override { return m_pGroupType; }
    const cType* GetManagedType() const override { return m_pManagedType; }
    const char* GetDataDirectory() const override { return m_pManagedType->GetDataDirectory(); }
    const char* GetFileExtension() const override { return m_pManagedType->GetFileExtension(); }
    bool IsManagedTypeExternal() const override { return m_pManagedType->IsExternal(); }

    void Write(cFile& file) const override;
    // Version 1 only; another is skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override;

private:
    const cType* m_pGroupType;
    const cType* m_pManagedType;
};
