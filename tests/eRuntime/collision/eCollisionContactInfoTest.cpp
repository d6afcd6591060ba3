/*
 * Covers the data that describes a collision result: packed feature ids, the bounded list of
 * contacts with its separation axis, and the support feature that holds a point, face, circle or
 * triangle. MakeContact supplies a contact with known values, which the tests add to an info and
 * then edit or transform as a group. The support is reused from one setter to the next, so what a
 * setter leaves behind is checked too.
 */
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/eContactFeature.h"

#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

namespace {

eCollisionContact MakeContact(float depth)
{
    eCollisionContact contact {};
    contact.normal.Set(0.0f, 0.0f, 1.0f);
    contact.pointA.Set(1.0f, 0.0f, 0.0f);
    // Point B lies the depth below point A along the normal, so the points, normal and depth
    // agree.
    contact.pointB.Set(1.0f, 0.0f, -depth);
    contact.depth = depth;
    contact.feature.Set(3, 1, 0, 0, 2, 0);
    return contact;
}

TEST(eContactFeature, PacksKindAndIndicesKeepingTheSpareBit)
{
    struct Case {
        int kind, first, second;
        uint16_t before, after;
    };
    // The kind takes bits 0 to 2, the first index bits 3 to 8 and the second bits 9 to 14. In the
    // fourth case 9 becomes 1, 66 becomes 2 and 129 becomes 1 after masking.
    const Case cases[] = {
        {0, 0, 0, 0x0000, 0x0000},
        {3, 5, 9, 0x0000, 3 | (5 << 3) | (9 << 9)},
        {7, 63, 63, 0x0000, 0x7FFF},
        // Indices and kinds are masked, never spilled into their neighbours or bit 15.
        {9, 64 + 2, 128 + 1, 0x0000, 1 | (2 << 3) | (1 << 9)},
        {1, 1, 1, 0x8000, 0x8000 | 1 | (1 << 3) | (1 << 9)},
        {1, 1, 1, 0xFFFF, 0x8000 | 1 | (1 << 3) | (1 << 9)},
    };
    for (const Case& c : cases) {
        eContactFeature feature {};
        feature.featureA = c.before;
        feature.featureB = c.before;
        // The sub-objects start non-zero to show that Set puts them back to 0, so they have to be
        // filled in after it.
        feature.subObjectA = 7;
        feature.subObjectB = 8;
        feature.Set(c.kind, c.first, c.second, c.kind, c.first, c.second);
        EXPECT_EQ(feature.featureA, c.after) << c.kind << " " << c.first << " " << c.second;
        EXPECT_EQ(feature.featureB, c.after);
        EXPECT_EQ(feature.subObjectA, 0);
        EXPECT_EQ(feature.subObjectB, 0);
    }
}

TEST(eContactFeature, ComparesWordsAndSubObjects)
{
    eContactFeature a {}, b {};
    a.Set(1, 2, 3, 4, 5, 6);
    b = a;
    EXPECT_EQ(a, b);
    b.subObjectB = 1;
    EXPECT_NE(a, b);
    b = a;
    // Bit 15 survives Set but still counts in the comparison.
    b.featureB ^= 0x8000;
    EXPECT_NE(a, b);
}

TEST(eCollisionContactInfo, HoldsAtMostThirtyTwoContacts)
{
    eCollisionContactInfo info;
    EXPECT_EQ(info.GetNumContacts(), 0);
    // Each depth equals its index. The 33rd contact, with depth 32, is dropped, so the last slot
    // still holds 31.
    for (int i = 0; i < 33; ++i) {
        info.AddContact(MakeContact(float(i)));
    }
    ASSERT_EQ(info.GetNumContacts(), 32);
    EXPECT_EQ(info.GetContact(31)->depth, 31.0f);

    const eCollisionContactInfo copy = info;
    EXPECT_EQ(copy.GetNumContacts(), 32);
    EXPECT_EQ(copy.GetContact(31)->feature, info.GetContact(31)->feature);
}

TEST(eCollisionContactInfo, SeparationAxis)
{
    eCollisionContactInfo info;
    mVec3 axis(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(info.GetSeperationAxis(&axis));
    // With no axis stored the output is left as the caller had it.
    EXPECT_EQ(axis, mVec3(9.0f, 9.0f, 9.0f));

    struct Case {
        mVec3 given, stored;
    };
    // The axis is stored at unit length: (0, -4, 3) has length 5 and becomes (0, -0.8, 0.6). A
    // zero axis stays zero, yet counts as set.
    const Case cases[] = {
        {{0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, -4.0f, 3.0f}, {0.0f, -0.8f, 0.6f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        info.SetSeperationAxis(c.given);
        ASSERT_TRUE(info.GetSeperationAxis(&axis));
        EXPECT_TRUE(axis.ApproxEqual(c.stored, 1e-6f)) << c.given.x << " " << c.given.y << " " << c.given.z;
    }
}

TEST(eCollisionContactInfo, EditsEveryHeldContact)
{
    eCollisionContactInfo info;
    info.NegateNormals();
    EXPECT_EQ(info.GetNumContacts(), 0);
    info.AddContact(MakeContact(0.5f));
    info.AddContact(MakeContact(0.25f));

    info.NegateNormals();
    // Only the low byte of the id is kept, so 0x103 is stored as 3.
    info.SetSubObjectFeature(0x103, 4);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(info.GetContact(i)->normal, mVec3(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(info.GetContact(i)->pointA, mVec3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(info.GetContact(i)->feature.subObjectA, 3);
        EXPECT_EQ(info.GetContact(i)->feature.subObjectB, 4);
    }
    EXPECT_EQ(info.GetContact(1)->depth, 0.25f);
    info.SetSubObjectFeatureA(9);
    EXPECT_EQ(info.GetContact(1)->feature.subObjectA, 9);
    EXPECT_EQ(info.GetContact(1)->feature.subObjectB, 4);

    info.SetNormalDepth(mVec3(1.0f, 0.0f, 0.0f), 2.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(info.GetContact(i)->normal, mVec3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(info.GetContact(i)->depth, 2.0f);
    }
}

TEST(eCollisionContactInfo, XformTurnsAxisAndNormalsAndPlacesPoints)
{
    // A quarter turn about z, then a shift along x.
    const mOCS frame(mVec3(10.0f, 0.0f, 0.0f),
                     mBasis(mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f)));
    eCollisionContactInfo info;
    info.seperationAxis.Set(1.0f, 0.0f, 0.0f); // turned though not marked valid
    eCollisionContact contact = MakeContact(1.0f);
    contact.normal.Set(1.0f, 0.0f, 0.0f);
    info.AddContact(contact);
    // Directions are only turned, while points are turned and then shifted: (1, 0, 0) turns to (0,
    // 1, 0) and as a point ends at (10, 1, 0).
    info.Xform(frame);
    EXPECT_TRUE(info.seperationAxis.ApproxEqual(mVec3(0.0f, 1.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(info.GetContact(0)->normal.ApproxEqual(mVec3(0.0f, 1.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(info.GetContact(0)->pointA.ApproxEqual(mVec3(10.0f, 1.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(info.GetContact(0)->pointB.ApproxEqual(mVec3(10.0f, 1.0f, -1.0f), 1e-6f));
}

TEST(eCollisionSupport, SettersAndPlacement)
{
    const mVec3 verts[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    eCollisionSupport support;
    EXPECT_EQ(support.kind, eCollisionSupport::kPoint);
    EXPECT_EQ(support.numFeatureIds, 0);
    EXPECT_EQ(support.edgeFlags, 0xFFFFFFFFu);

    const uint8_t ids[3] = {2, 0, 1};
    support.SetFace(3, verts, 3, ids, 5);
    EXPECT_EQ(support.kind, eCollisionSupport::kFace);
    EXPECT_EQ(support.faceId, 5);
    // Feature vertices are looked up through the ids: the first id is 2, so the third vertex comes
    // back.
    EXPECT_EQ(support.GetFeatureVertex(0), verts[2]);

    const mOCS shift(mVec3(0, 0, 5), mBasis::Identity());
    support.Xform(shift);
    EXPECT_EQ(support.vertices[2], mVec3(0, 0, 6));

    // A circle keeps its frame, whatever the vertices hold.
    support.SetCircle(mOCS(mVec3(1, 2, 3), mBasis::Identity()), 0.5f, 1);
    support.Xform(shift);
    EXPECT_EQ(support.circleFrame.origin, mVec3(1, 2, 3));
    // The vertices of the earlier face are still stored; a second shift would have put this one at
    // z = 11.
    EXPECT_EQ(support.vertices[2], mVec3(0, 0, 6));

    // The last argument is the edge flags, not a face id, so faceId ends at 0.
    support.SetTriangle(verts[0], verts[1], verts[2], 5);
    EXPECT_EQ(support.kind, eCollisionSupport::kTriangle);
    EXPECT_EQ(support.numVertices, 3);
    EXPECT_EQ(support.faceId, 0);
    EXPECT_EQ(support.edgeFlags, 5u);
}

} // namespace
