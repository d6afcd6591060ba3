/*
 * Keeps one swept path in two redundant forms, start and end as well as direction and length, so
 * both setters fill in whichever form was not given.
 */
#include "mAlgebra/mCollideInfo.h"

#include "mAlgebra/mOCS.h"

void mCollideInfo::Set(const mVec3& inStart, const mVec3& inEnd)
{
    start = inStart;
    end = inEnd;
    direction.Sub(inEnd, inStart);
    length = direction.Normalize();
}

void mCollideInfo::Set(const mVec3& inStart, const mVec3& inDirection, float inLength)
{
    start = inStart;
    direction = inDirection;
    length = inLength;
    end.AddScaled(inStart, inDirection, inLength);
}

void mCollideInfo::Xform(const mCollideInfo& info, const mOCS& f)
{
    start.Xform(info.start, f);
    end.Xform(info.end, f);
    direction.XformVec(info.direction, f);
    // Copied rather than measured again, so it matches the moved end points only while f's basis
    // preserves lengths.
    length = info.length;
}

void mCollideInfo::XformInv(const mCollideInfo& info, const mOCS& f)
{
    start.XformInv(info.start, f);
    end.XformInv(info.end, f);
    direction.XformVecInv(info.direction, f);
    length = info.length;
}
