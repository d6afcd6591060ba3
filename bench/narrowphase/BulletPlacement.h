#pragma once

// Our frames as Bullet transforms: the frame's rows are the columns of Bullet's basis.

#include "mAlgebra/mOCS.h"

#include <LinearMath/btTransform.h>

inline btTransform ToBullet(const mOCS& frame)
{
    const btMatrix3x3 rotation(frame.basis[0].x, frame.basis[1].x, frame.basis[2].x, frame.basis[0].y,
                               frame.basis[1].y, frame.basis[2].y, frame.basis[0].z, frame.basis[1].z,
                               frame.basis[2].z);
    return btTransform(rotation, btVector3(frame.origin.x, frame.origin.y, frame.origin.z));
}
