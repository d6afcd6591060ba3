/*
 * Fills a hit record, either with a given normal or with one derived as the unit direction from
 * the contact point back to the position.
 */
#include "mAlgebra/mCollideHit.h"

void mCollideHit::Set(const mVec3& inPosition, const mVec3& inContact, const mVec3& inNormal, float inDistance,
                      bool inEmbedded)
{
    position = inPosition;
    contact = inContact;
    normal = inNormal;
    distance = inDistance;
    embedded = inEmbedded;
}

void mCollideHit::Set(const mVec3& inPosition, const mVec3& inContact, float inDistance, bool inEmbedded)
{
    mVec3 n;
    n.Sub(inPosition, inContact);
    n.Normalize();
    Set(inPosition, inContact, n, inDistance, inEmbedded);
}
