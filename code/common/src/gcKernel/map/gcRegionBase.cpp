#include "gcKernel/map/gcRegionBase.h"

#include "cFoundation/memory/cMemPool.h"

template class cReflected<gcRegionBase, cFactory>;

gcRegionBase::gcRegionBase(cBase* owner)
    : cReflected(owner)
{
    if (cMemPool* const pool = cMemPool::GetPoolFromPtr(this)) {
        pool->SetFactory(this);
    }
}

void gcRegionBase::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        WriteGroups(block);
        m_roomSet.Write(block);
        m_defaultEnvironment.Write(block);
        m_streamedCinematicGroups.Write(block);
    });
}

bool gcRegionBase::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        return ReadGroups(block, pool) && m_roomSet.ReadHeldBy(block, this) && m_defaultEnvironment.ReadHeldBy(block, this)
            && m_streamedCinematicGroups.Read(block, gcStreamedCinematicConfigGroupRecord::Type());
    });
}

void gcRegionBase::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                   unsigned int flags)
{
    cFactory::VisitReferences(mask, referrer, visit, context, flags);
    for (int i = 0; i < m_streamedCinematicGroups.GetSize(); ++i) {
        cObject::VisitReferenced(m_streamedCinematicGroups.Get(i), mask, this, visit, context, flags);
    }
    cObject::VisitReferenced(m_roomSet.Get(), mask, this, visit, context, flags);
    cObject::VisitReferenced(m_defaultEnvironment.Get(), mask, this, visit, context, flags);
}
