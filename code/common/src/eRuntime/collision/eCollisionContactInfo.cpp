/*
 * Edits the contacts of a collision result in place and keeps an optional separation axis beside
 * them. The batch edits reach only the first numContacts entries, so they have to run after the
 * contacts are filled in.
 */
#include "eRuntime/collision/eCollisionContactInfo.h"

#include "mAlgebra/mOCS.h"

void eCollisionContactInfo::SetSeperationAxis(const mVec3& axis)
{
    seperationAxis = axis;
    // The flag makes the axis readable through GetSeperationAxis, which hands it out at unit
    // length.
    hasSeperationAxis = true;
    seperationAxis.Normalize();
}

bool eCollisionContactInfo::GetSeperationAxis(mVec3* outAxis) const
{
    // Without an axis outAxis is left as it was, so the caller must test the result.
    if (!hasSeperationAxis) {
        return false;
    }
    *outAxis = seperationAxis;
    return true;
}

void eCollisionContactInfo::SetNormalDepth(const mVec3& normal, float depth)
{
    for (int i = 0; i < numContacts; ++i) {
        contacts[i].normal = normal;
        contacts[i].depth = depth;
    }
}

void eCollisionContactInfo::NegateNormals()
{
    for (int i = 0; i < numContacts; ++i) {
        contacts[i].normal.Negate();
    }
}

void eCollisionContactInfo::SetSubObjectFeature(unsigned a, unsigned b)
{
    for (int i = 0; i < numContacts; ++i) {
        // Only the low 8 bits are kept: index 256 would be stored as 0.
        contacts[i].feature.subObjectA = static_cast<uint8_t>(a);
        contacts[i].feature.subObjectB = static_cast<uint8_t>(b);
    }
}

void eCollisionContactInfo::SetSubObjectFeatureA(unsigned a)
{
    for (int i = 0; i < numContacts; ++i) {
        contacts[i].feature.subObjectA = static_cast<uint8_t>(a);
    }
}

void eCollisionContactInfo::Xform(const mOCS& frame)
{
    // The axis and the normals are directions and take no translation, while the contact points
    // take the whole frame.
    seperationAxis.XformVec(seperationAxis, frame);
    for (int i = 0; i < numContacts; ++i) {
        eCollisionContact& contact = contacts[i];
        contact.normal.XformVec(contact.normal, frame);
        contact.pointA.Xform(contact.pointA, frame);
        contact.pointB.Xform(contact.pointB, frame);
    }
}
