/*
 * Applies a table of field entries to an object: blocks are written and read in the stored order,
 * visits follow the table's order.
 */
#include "gcKernel/script/gcFields.h"

void gcFields::Write(const cBase& object, cWriteBlock& block) const
{
    for (int i = 0; i < m_storedCount; ++i) {
        m_pEntries[m_pStoredOrder[i]].m_write(object, block);
    }
}

bool gcFields::Read(cBase& object, cReadBlock& block) const
{
    for (int i = 0; i < m_storedCount; ++i) {
        const gcFieldEntry& entry = m_pEntries[m_pStoredOrder[i]];
        // A field added in version 3 is skipped in a version 2 block and keeps its present value.
        if (block.GetVersion() >= entry.m_since && !entry.m_read(object, block)) {
            return false;
        }
    }
    return true;
}

void gcFields::Visit(cBase& object, const gcVisit& visit) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_pEntries[i].m_visit != nullptr) {
            m_pEntries[i].m_visit(object, visit);
        }
    }
}
