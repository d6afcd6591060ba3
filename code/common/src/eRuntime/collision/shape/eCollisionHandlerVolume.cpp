#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"

void eCollisionHandlerVolume::SetSphere(const mVec3& centre, float radius)
{
    segment = mCapsule(centre, centre, radius);
    sphereCount = 1;
    spheres[0] = mSphere(centre, radius);
}

// The shape's rotation is not used: the segment always stands along world z.
void eCollisionHandlerVolume::SetCapsule(const mVec3& position, float radius, float halfHeight)
{
    mVec3 low;
    mVec3 high;
    low.AddScaled(position, mVec3::ZAxis(), -halfHeight);
    high.AddScaled(position, mVec3::ZAxis(), halfHeight);
    segment = mCapsule(low, high, radius);
    MakeSphereRow(low, high, radius, kMaxSpheres, &sphereCount, spheres);
}

// The count is decided in floating point before it becomes an integer, so a zero or
// unreadable radius gives the nearest bound instead of an undefined conversion.
void eCollisionHandlerVolume::MakeSphereRow(const mVec3& a, const mVec3& b, float radius, int maxCount, int* outCount,
                                            mSphere* outSpheres)
{
    mVec3 direction;
    direction.Sub(b, a);
    const float length = direction.Normalize();
    const float fit = (2.0f * radius + length) / (2.0f * radius * 0.6f);
    int count = 2;
    if (fit >= static_cast<float>(maxCount)) {
        count = maxCount;
    } else if (fit > 2.0f) {
        count = static_cast<int>(fit);
    }
    for (int k = 0; k < count; ++k) {
        mVec3 centre;
        centre.AddScaled(a, direction, static_cast<float>(k) * length / static_cast<float>(count - 1));
        outSpheres[k] = mSphere(centre, radius);
    }
    *outCount = count;
}
