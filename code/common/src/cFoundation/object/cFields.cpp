#include "cFoundation/object/cFields.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cObject.h"

void cVisit::Referenced(cBase* object, cBase* referrer) const
{
    cObject::VisitReferenced(object, mask, referrer, visit, context, flags);
}

void cFields::Write(const cBase& object, cWriteBlock& block) const
{
    for (int i = 0; i < m_storedCount; ++i) {
        m_pEntries[m_pStoredOrder[i]].m_write(object, block);
    }
}

bool cFields::Read(cBase& object, cReadBlock& block) const
{
    for (int i = 0; i < m_storedCount; ++i) {
        const cFieldEntry& entry = m_pEntries[m_pStoredOrder[i]];
        if (block.GetVersion() >= entry.m_since && !entry.m_read(object, block)) {
            return false;
        }
    }
    return true;
}

void cFields::Visit(cBase& object, const cVisit& visit) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_pEntries[i].m_visit != nullptr) {
            m_pEntries[i].m_visit(object, visit);
        }
    }
}
