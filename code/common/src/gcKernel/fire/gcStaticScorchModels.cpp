/*
 * Lists the static models of a world that can take scorch, without duplicates and up to a fixed
 * limit. Each room's linked geometry and own model come first, then the geometry of the world
 * itself. Exporter and manager both use positions in this list as model numbers, so a change of
 * order or filter makes existing scorch files point at other models.
 */
#include "gcKernel/fire/gcStaticScorchModels.h"

#include "cFoundation/system/cLog.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomLink.h"
#include "eRuntime/world/eWorld.h"

#include <algorithm>

gcStaticScorchModels::gcStaticScorchModels(const eWorld* world)
{
    if (world == nullptr) {
        return;
    }
    const eRoom* const firstRoom = world->GetFirstRoom();
    // Ends at null or on coming back to the first room, so both open and circular lists work.
    for (const eRoom* room = firstRoom; room != nullptr;
         room = room->GetNextRoom() == firstRoom ? nullptr : room->GetNextRoom()) {
        const eRoomGeomLink* const firstLink = room->GetGeomList();
        for (const eRoomGeomLink* link = firstLink; link != nullptr;
             link = link->m_pRoomNext == firstLink ? nullptr : link->m_pRoomNext) {
            Visit(link->m_pItem);
        }
        Visit(room->GetStaticModel());
    }
    const eGeom* const firstGeom = world->GetFirstGeom();
    for (const eGeom* geom = firstGeom; geom != nullptr;
         geom = geom->GetNext() == firstGeom ? nullptr : geom->GetNext()) {
        Visit(geom);
    }
}

void gcStaticScorchModels::Visit(const eGeom* geom)
{
    if (geom == nullptr || !geom->IsExactlyA(eStaticModel::Type()) ||
        (geom->GetGeomFlags() & eGeom::kGeomCollidable) != 0) {
        return;
    }
    eStaticModel* const model = const_cast<eStaticModel*>(static_cast<const eStaticModel*>(geom));
    // One model may be reached by several routes; it keeps the position of its first visit.
    if (std::find(m_pModels, m_pModels + m_nCount, model) != m_pModels + m_nCount) {
        return;
    }
    if (m_nCount == kMaxModels) {
        if (!m_bFull) {
            cLogWarn_("gcStaticScorchModels: only the first [%i] static models take scorch.", kMaxModels);
            m_bFull = true;
        }
        return;
    }
    m_pModels[m_nCount++] = model;
}
