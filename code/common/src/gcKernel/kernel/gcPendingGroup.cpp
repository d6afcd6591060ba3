#include "gcKernel/kernel/gcPendingGroup.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/object/cType.h"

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
    if (!cAcceptBlockVersion(block, m_pGroupType->GetName(), kVersion, kVersion) || !cGroup::Read(file, pool)) {
        block.Skip();
        return false;
    }
    return true;
}
