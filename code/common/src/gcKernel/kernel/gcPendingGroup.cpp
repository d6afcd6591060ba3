/*
 * Makes the group for an owner's slot; an abstract group type, which cannot be instantiated, gets
 * a gcPendingGroup that remembers the group and managed types and streams cGroup's data inside a
 * versioned block.
 */
#include "gcKernel/kernel/gcPendingGroup.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/object/cType.h"
#include "cFoundation/system/cLog.h"

// The base gets false only when forceRefed is false and the managed type is external.
gcPendingGroup::gcPendingGroup(cBase* owner, const cType* groupType, const cType* managedType, bool forceRefed)
    : cGroup(owner, forceRefed || !managedType->IsExternal())
    , m_pGroupType(groupType)
    , m_pManagedType(managedType)
{
}

void gcPendingGroup::Write(cFile& file) const
{
    cWriteBlock block(file, kVersion);
    cGroup::Write(file);
}

bool gcPendingGroup::Read(cFile& file, cMemPool* pool)
{
    cReadBlock block(file, kVersion, false);
    // kVersion is both bounds, so no other version is accepted; the version test comes first, and
    // a refused block never reaches cGroup::Read.
    if (!cAcceptBlockVersion(block, m_pGroupType->GetName(), kVersion, kVersion) || !cGroup::Read(file, pool)) {
        block.Skip();
        return false;
    }
    return true;
}

cGroup* gcPendingGroup::Create(cMemPool* pool, cBase* owner, const gcSlot& slot, bool forceRefed)
{
    const cType* const groupType = slot.group();
    cGroup* group = nullptr;
    if (!groupType->IsAbstract()) {
        group = static_cast<cGroup*>(groupType->New(pool, owner));
        // Only true is passed on; otherwise the new group keeps the setting its own type gave it.
        if (group != nullptr && forceRefed) {
            group->SetForceRefed(true);
        }
    } else {
        group = new (pool, __FILE__, __LINE__) gcPendingGroup(owner, groupType, slot.managed(), forceRefed);
    }
    // A null group is logged but still returned, so callers must test the result.
    if (group == nullptr) {
        cLogError_("%s: no memory for group [%s].", owner->GetType()->GetName(), groupType->GetName());
    }
    return group;
}
