/*
 * Stores, loads and visits an object's fields through tables of function pointers. Write and Read
 * walk the stored rows in the same order, which keeps the block in step.
 */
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
    for (const cStoredRow* row = m_pStored; row != m_pStored + m_storedCount; ++row) {
        row->write(object, block);
    }
}

bool cFields::Read(cBase& object, cReadBlock& block) const
{
    const unsigned int version = block.GetVersion();
    for (const cStoredRow* row = m_pStored; row != m_pStored + m_storedCount; ++row) {
        // A row newer than the block is skipped and its field keeps its value: since 3 is not read
        // from a version 2 block.
        if (version >= row->since && !row->read(object, block)) {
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
