/*
 * Keeps a set of rooms, held in a tree, together with the portals they name, and moves both to and
 * from storage. The tree and the portal list are marked as not stored because WriteRooms and
 * ReadRooms carry them as one block, tree first. Reading fills local copies and replaces the
 * members only once both parts have succeeded, so a refused block leaves the set's rooms and
 * portals alone.
 */
#include "eRuntime/world/eRoomSet.h"

#include "eRuntime/world/ePortal.h"
#include "eRuntime/system/eReadHandles.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomEnvironment.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<eRoomSet, cObject>;
template class cReflected<eRoomSetGroup, cGroup>;

eRoomSet& eRoomSet::operator=(const eRoomSet& source)
{
    if (this != &source) {
        cObject::operator=(source);
        m_roomTree = source.m_roomTree;
        m_portals = source.m_portals;
        m_pNextSet = source.m_pNextSet;
        m_pPrevSet = source.m_pPrevSet;
        m_defaultEnvironment = source.m_defaultEnvironment;
    }
    return *this;
}

const cFields& eRoomSet::Fields()
{
    using T = eRoomSet;
    static const cFieldTable<3> s_fields("General", cObject::Properties(), {
        cField<&T::m_roomTree>().NotStored(),
        cField<&T::m_portals>().NotStored(),
        cStoredForm<&T::WriteRooms, &T::ReadRooms>(),
    });
    return s_fields;
}

void eRoomSet::WriteRooms(cWriteBlock& block) const
{
    m_roomTree.Write(block);
    m_portals.Write(block);
}

bool eRoomSet::ReadRooms(cReadBlock& block)
{
    eRoomAABBTree tree;
    cArray<cHandleT<ePortal>> portals;
    if (!tree.ReadHeldBy(block, this)) {
        return false;
    }
    // Blocks before version 2 have no portal list to read, so it is gathered from the rooms just
    // read.
    const bool portalsRead = block.GetVersion() >= 2 ? eReadHandles(block, this, "eRoomSet", &portals)
                                                     : RebuildPortals(tree, &portals);
    if (!portalsRead) {
        return false;
    }
    m_roomTree = tree;
    m_portals = portals;
    return true;
}

// Collects each distinct portal handle in the order first met: rooms naming A, B and then B, C
// give A, B, C. On failure the output array has not been touched.
bool eRoomSet::RebuildPortals(const eRoomAABBTree& tree, cArray<cHandleT<ePortal>>* out)
{
    cHandleT<ePortal> found[kMaxRebuiltPortals];
    int count = 0;
    for (int r = 0; r < tree.GetNumRooms(); ++r) {
        const eRoom* const room = tree.GetRoom(r).Get();
        for (int p = 0; room != nullptr && p < room->GetNumPortals(); ++p) {
            const cHandleT<ePortal>& portal = room->GetPortal(p);
            bool known = false;
            for (int i = 0; i < count && !known; ++i) {
                known = found[i] == portal;
            }
            if (known) {
                continue;
            }
            // Tested only for a handle not yet found, so a full table still accepts repeats of
            // portals it already holds.
            if (count == kMaxRebuiltPortals) {
                cLogError_("eRoomSet: the rooms name more than %d portals.", kMaxRebuiltPortals);
                return false;
            }
            found[count++] = portal;
        }
    }
    out->SetSize(count, cHandleT<ePortal>());
    for (int i = 0; i < out->GetSize(); ++i) {
        (*out)[i] = found[i];
    }
    return true;
}

eRoomEnvironment* eRoomSet::GetDefaultEnvironment() const { return m_defaultEnvironment.Get(); }
