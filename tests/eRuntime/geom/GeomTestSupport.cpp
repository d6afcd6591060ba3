#include "geom/GeomTestSupport.h"

#include "eRuntime/world/eWorld.h"

template class cReflected<tTestDynamicGeom, eDynamicGeom>;
template class cReflected<tOtherDynamicGeom, tTestDynamicGeom>;
template class cReflected<tTestDynamicGeomTemplate, eDynamicGeomTemplate>;

std::vector<const eGeom*>& PlacementUpdates()
{
    static std::vector<const eGeom*> s_updates;
    return s_updates;
}

void NotePlacementUpdate(const eGeom& geom)
{
    if ((geom.GetGeomFlags() & (eGeom::kGeomPlaced | eGeom::kGeomNeedsUpdate)) ==
            (eGeom::kGeomPlaced | eGeom::kGeomNeedsUpdate) &&
        geom.GetWorld() != nullptr) {
        PlacementUpdates().push_back(&geom);
    }
}

bool IsOutsideRooms(const eWorld& world, const eGeom& geom)
{
    const eGeom* const head = world.GetFirstGeom();
    // The list is a ring, so coming back to head ends the walk.
    for (const eGeom* g = head; g != nullptr; g = g->GetNext() == head ? nullptr : g->GetNext()) {
        if (g == &geom) {
            return true;
        }
    }
    return false;
}
