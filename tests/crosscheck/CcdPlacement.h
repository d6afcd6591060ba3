#pragma once

// One of our shapes placed by a frame as a libccd object: libccd asks the shape itself for
// its support points and takes the frame's origin as its centre, so that both libraries
// look at exactly the same solid.

#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mOCS.h"

#include <ccd/ccd.h>

struct CcdObject {
    const eShape* shape;
    mOCS frame;
};

inline void CcdSupport(const void* object, const ccd_vec3_t* direction, ccd_vec3_t* out)
{
    const auto* const placed = static_cast<const CcdObject*>(object);
    mVec3 d(float(direction->v[0]), float(direction->v[1]), float(direction->v[2]));
    d.Normalize();
    mVec3 p;
    placed->shape->GetSupport(d, placed->frame, &p);
    ccdVec3Set(out, p.x, p.y, p.z);
}

inline void CcdCentre(const void* object, ccd_vec3_t* out)
{
    const mVec3& origin = static_cast<const CcdObject*>(object)->frame.origin;
    ccdVec3Set(out, origin.x, origin.y, origin.z);
}

// libccd's settings with our shapes' supports and centres.
inline ccd_t CcdSettings()
{
    ccd_t ccd;
    CCD_INIT(&ccd);
    ccd.support1 = CcdSupport;
    ccd.support2 = CcdSupport;
    ccd.center1 = CcdCentre;
    ccd.center2 = CcdCentre;
    return ccd;
}
