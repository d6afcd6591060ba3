#pragma once

// A geometry for tests that queue or place it by hand: its cull adds nothing, and it belongs
// to no owner. Tests give it the Draw they observe.

#include "eRuntime/geom/eGeom.h"

class QueuedGeom : public eGeom {
public:
    QueuedGeom() : eGeom(nullptr) {}

    void Cull(unsigned int /*cullId*/, const eCamera& /*camera*/, const mFrustum& /*frustum*/, eCameraBins* /*bins*/,
              unsigned int /*clipFlags*/, int /*overrideCount*/, const cHandleT<eMaterial>* /*overrideMaterials*/,
              float /*opacity*/) const override
    {
    }
};
