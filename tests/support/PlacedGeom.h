#pragma once

// A geometry for the physics tests, placed by hand in a world: its primary room is the one
// that holds its position, so that the step moves the bodies on it. Remove takes it out again.

#include "support/QueuedGeom.h"

#include "eRuntime/world/eWorld.h"

class PlacedGeom : public QueuedGeom {
public:
    void Draw(const eDrawInfo& /*drawInfo*/) const override {}
    void Place(eWorld* world, const mVec3& position)
    {
        SetVolume(1.0f);
        AddToWorld(world);
        SetLocalToWorld(mOCS(position, mBasis::Identity()));
        SetGeomFlagsOnOff(kGeomPlaced, 0);
    }
    void Remove()
    {
        SetGeomFlagsOnOff(0, kGeomPlaced);
        RemoveFromWorld();
    }
};
