#pragma once

// Places an ODE geometry at one of our frames, for the cross-check with ODE and the
// narrow-phase benchmark.

#include "mAlgebra/mOCS.h"

#include <ode/ode.h>

inline void PlaceOdeGeom(const mOCS& frame, dGeomID geom)
{
    dGeomSetPosition(geom, frame.origin.x, frame.origin.y, frame.origin.z);
    // ODE's matrix takes body coordinates to world ones by columns; our rows are the axes.
    dMatrix3 rotation;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rotation[i * 4 + j] = frame.basis[j][i];
        }
        rotation[i * 4 + 3] = 0.0;
    }
    dGeomSetRotation(geom, rotation);
}
