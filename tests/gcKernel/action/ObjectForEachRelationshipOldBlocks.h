#pragma once

// tObjectForEachRelationshipOfVersion: an Object For Each Relationship whose block carries
// another version number; version 1 holds the relationship set as its enumeration's bare
// handle, as that version did, and no object.

#include "gcKernel/action/gcDoObjectForEachRelationship.h"

#include "cFoundation/object/cFieldTable.h"

class tObjectForEachRelationshipOfVersion : public gcDoObjectForEachRelationship {
public:
    tObjectForEachRelationshipOfVersion(cBase* owner, unsigned int version)
        : gcDoObjectForEachRelationship(owner), m_version(version)
    {
    }

    void Write(cFile& file) const override
    {
        if (m_version != 1) {
            WriteBlock(file, m_version, [&](cWriteBlock& block) { Fields().Write(*this, block); });
            return;
        }
        WriteBlock(file, m_version, [&](cWriteBlock& block) {
            const cBasePtrT<gcDesiredObject> none {nullptr};
            none.Write(block);
            m_setHandle.Write(block);
            m_body.Write(block);
        });
    }

    // The set version 1 writes; the body is the loop's.
    cHandleT<gcEnumeration> m_setHandle;
    const gcExpressionList& m_body = const_cast<tObjectForEachRelationshipOfVersion*>(this)->GetBody();

private:
    unsigned int m_version;
};
