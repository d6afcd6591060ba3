// Our box–box, box–sphere and box–capsule contact sets against ODE's dCollide on seeded random
// cases, the whole pair turned at random: every ODE contact matches one of ours and every one
// of ours one of ODE's (normals within 1e-3 with ODE's sign turned, as its normals run from
// the second geometry to the first; depths within 1e-3; ODE's point within 1e-3 of the line
// between our two points). The boxes rest a face, an edge or a corner on the other box, or
// touch it at random, each moved until it just overlaps, so that both see the same touching
// features, and tilts keep well away from the tolerance within which a support counts as a
// face: a nearly level face has no well-defined contact set. Spheres touch at random, a
// little deeper. A capsule lying on a face touches along a segment, of which ODE gives one
// point where we give the two ends: there ODE's point must lie on our segment.

#include "CrossCheckCases.h"
#include "OdePlacement.h"

#include "eRuntime/collision/pair/eCollisionContactInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using CrossCheck::SolidKind;

constexpr float kAgreement = 1e-3f;
constexpr float kShallow = 2e-4f;
constexpr int kCases = 200;
constexpr int kTableBase = 30;

enum class Rest { Face, Edge, Corner, Random, Lying };

const char* Name(Rest rest)
{
    switch (rest) {
    case Rest::Face:
        return "resting on a face";
    case Rest::Edge:
        return "resting on an edge";
    case Rest::Corner:
        return "resting on a corner";
    case Rest::Random:
        return "touching at random";
    case Rest::Lying:
        return "lying on a face";
    }
    return "";
}

class OdeCrossCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dInitODE2(0); }
    static void TearDownTestSuite() { dCloseODE(); }
};

// The ODE geometry of one of our solids; ODE's capsule length leaves out the caps.
dGeomID MakeGeom(const CrossCheck::Solid& solid)
{
    switch (solid.GetKind()) {
    case SolidKind::Box: {
        const mVec3& h = solid.GetBox().GetHalfExtents();
        return dCreateBox(nullptr, 2.0 * h.x, 2.0 * h.y, 2.0 * h.z);
    }
    case SolidKind::Sphere:
        return dCreateSphere(nullptr, solid.GetSphere().GetRadius());
    case SolidKind::Capsule:
        return dCreateCapsule(nullptr, solid.GetCapsule().GetRadius(), 2.0 * solid.GetCapsule().GetHalfHeight());
    case SolidKind::Hull:
        break;
    }
    return nullptr;
}

bool OurContacts(const CrossCheck::PairCase& pair, eCollisionContactInfo* info)
{
    return pair.a.GetShape().Collide(&pair.b.GetShape(), 0, 0, pair.frameA, pair.frameB, info);
}

// How far B reaches below its origin along A's z: the lowest point of B's support.
float DepthBelowOrigin(const CrossCheck::PairCase& pair)
{
    mVec3 lowest;
    pair.b.GetShape().GetSupport(mVec3(0.0f, 0.0f, -1.0f), mOCS(mVec3::Zero(), pair.frameB.basis), &lowest);
    return -lowest.z;
}

// B's turn for a rest on A's top face: upright, tilted about one horizontal axis (an edge
// down) or two (a corner down) by 10 to 80 degrees, or lying (capsule axis horizontal);
// then turned about z.
mBasis RestingBasis(Rest rest, CrossCheck::CaseRandom& random)
{
    mBasis tilt = mBasis::Identity();
    if (rest == Rest::Edge || rest == Rest::Corner) {
        tilt.SetAxisAngle(mVec3::XAxis(), random.Uniform(10.0f, 80.0f));
    }
    if (rest == Rest::Corner) {
        mBasis second;
        second.SetAxisAngle(mVec3::YAxis(), random.Uniform(10.0f, 80.0f));
        tilt.Xform(mBasis(tilt), second);
    }
    if (rest == Rest::Lying) {
        tilt = mBasis(mVec3(0.0f, 0.0f, 1.0f), mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f));
    }
    mBasis turned;
    turned.Xform(tilt, random.TurnAboutZ());
    return turned;
}

// Places B on A's top face (A at the origin, unturned), its lowest point sunk by depth
// below the face and its centre shifted across the face by at most slack.
void PlaceResting(Rest rest, float depth, CrossCheck::PairCase* pair)
{
    const mVec3& half = pair->a.GetBox().GetHalfExtents();
    pair->frameA = mOCS::Identity();
    pair->frameB.basis = RestingBasis(rest, pair->random);
    const float slack = 0.3f;
    pair->frameB.origin = mVec3(pair->random.Uniform(-slack, slack) * half.x, pair->random.Uniform(-slack, slack) * half.y, 0.0f);
    pair->frameB.origin.z = half.z + DepthBelowOrigin(*pair) - depth;
}

// Moves B along the line from A's origin until the two only just overlap, by depth: by
// bisection on our own test between A's origin and far out.
void MakeShallow(float depth, CrossCheck::PairCase* pair)
{
    mVec3 dir;
    dir.Sub(pair->frameB.origin, pair->frameA.origin);
    if (dir.Normalize() == 0.0f) {
        dir = mVec3::ZAxis();
    }
    float inside = 0.0f;
    float outside = 2.0f * (pair->a.GetReach() + pair->b.GetReach());
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (inside + outside);
        pair->frameB.origin.AddScaled(pair->frameA.origin, dir, mid);
        eCollisionContactInfo info;
        (OurContacts(*pair, &info) ? inside : outside) = mid;
    }
    pair->frameB.origin.AddScaled(pair->frameA.origin, dir, inside - depth);
}

// The whole pair turned and moved at random, so that no axis of the world is special.
void TurnWhole(CrossCheck::PairCase* pair)
{
    const mOCS whole(pair->random.InBox(mVec3(2.0f)), pair->random.Turn());
    mOCS a;
    a.Xform(pair->frameA, whole);
    mOCS b;
    b.Xform(pair->frameB, whole);
    pair->frameA = a;
    pair->frameB = b;
}

float DistanceToSegment(const mVec3& point, const mVec3& a, const mVec3& b)
{
    mVec3 ab, ap;
    ab.Sub(b, a);
    ap.Sub(point, a);
    const float lengthSquared = ab.LengthSquared();
    const float t = lengthSquared > 0.0f ? std::clamp(ap.Dot(ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    mVec3 nearest;
    nearest.AddScaled(a, ab, t);
    return point.Distance(nearest);
}

struct OdeContact {
    mVec3 point;
    mVec3 normal; // ours: from A to B
    float depth;
};

bool Matches(const OdeContact& theirs, const eCollisionContact& ours, const mVec3& segmentEnd)
{
    return ours.normal.ApproxEqual(theirs.normal, kAgreement) && std::fabs(ours.depth - theirs.depth) <= kAgreement &&
           DistanceToSegment(theirs.point, ours.pointA, segmentEnd) <= kAgreement;
}

std::string Describe(const eCollisionContactInfo& ours, const std::vector<OdeContact>& theirs)
{
    std::string text = "ours:";
    for (int k = 0; k < ours.GetNumContacts(); ++k) {
        const eCollisionContact& c = *ours.GetContact(k);
        text += " [" + CrossCheck::Describe(c.pointA) + "-" + CrossCheck::Describe(c.pointB) + " normal " +
                CrossCheck::Describe(c.normal) + " depth " + std::to_string(c.depth) + "]";
    }
    text += "; ODE's:";
    for (const OdeContact& c : theirs) {
        text += " [" + CrossCheck::Describe(c.point) + " normal " + CrossCheck::Describe(c.normal) + " depth " +
                std::to_string(c.depth) + "]";
    }
    return text;
}

std::vector<OdeContact> TheirContacts(const CrossCheck::PairCase& pair)
{
    const dGeomID a = MakeGeom(pair.a);
    const dGeomID b = MakeGeom(pair.b);
    PlaceOdeGeom(pair.frameA, a);
    PlaceOdeGeom(pair.frameB, b);
    dContactGeom found[eCollisionContactInfo::kMaxContacts];
    const int count = dCollide(a, b, eCollisionContactInfo::kMaxContacts, found, sizeof(dContactGeom));
    dGeomDestroy(a);
    dGeomDestroy(b);
    std::vector<OdeContact> contacts;
    for (int i = 0; i < count; ++i) {
        const dContactGeom& c = found[i];
        contacts.push_back({mVec3(float(c.pos[0]), float(c.pos[1]), float(c.pos[2])),
                            mVec3(-float(c.normal[0]), -float(c.normal[1]), -float(c.normal[2])), float(c.depth)});
    }
    return contacts;
}

// The two contact sets as sets: each side's every contact matched by one of the other's.
// Lying, our two contacts are the ends of the segment ODE's one contact lies on.
void CompareContactSets(const CrossCheck::PairCase& pair, bool lying)
{
    eCollisionContactInfo ours;
    ASSERT_TRUE(OurContacts(pair, &ours)) << pair.Describe();
    const std::vector<OdeContact> theirs = TheirContacts(pair);
    SCOPED_TRACE(pair.Describe() + "; " + Describe(ours, theirs));
    ASSERT_FALSE(theirs.empty());
    if (lying) {
        ASSERT_EQ(ours.GetNumContacts(), 2);
        ASSERT_EQ(theirs.size(), 1u);
        EXPECT_TRUE(Matches(theirs[0], *ours.GetContact(0), ours.GetContact(1)->pointA));
        return;
    }
    for (const OdeContact& contact : theirs) {
        const bool matched = std::any_of(ours.contacts, ours.contacts + ours.GetNumContacts(),
            [&](const eCollisionContact& c) { return Matches(contact, c, c.pointB); });
        EXPECT_TRUE(matched) << "ODE's contact at " << CrossCheck::Describe(contact.point) << " has no match";
    }
    for (int k = 0; k < ours.GetNumContacts(); ++k) {
        const eCollisionContact& c = *ours.GetContact(k);
        const bool matched = std::any_of(theirs.begin(), theirs.end(),
            [&](const OdeContact& contact) { return Matches(contact, c, c.pointB); });
        EXPECT_TRUE(matched) << "our contact " << k << " has no match";
    }
}

struct Table {
    SolidKind b;
    Rest rest;
};

constexpr Table kTables[] = {
    {SolidKind::Box, Rest::Face},
    {SolidKind::Box, Rest::Edge},
    {SolidKind::Box, Rest::Corner},
    {SolidKind::Box, Rest::Random},
    {SolidKind::Sphere, Rest::Random},
    {SolidKind::Capsule, Rest::Corner},
    {SolidKind::Capsule, Rest::Random},
    {SolidKind::Capsule, Rest::Lying},
};

TEST_F(OdeCrossCheck, ContactSetsAgreeWithDCollide)
{
    for (size_t t = 0; t < std::size(kTables); ++t) {
        const Table table = kTables[t];
        for (int i = 0; i < kCases; ++i) {
            CrossCheck::PairCase pair(CrossCheck::SeedBase(kTableBase + int(t)) + uint32_t(i), SolidKind::Box, table.b);
            const float depth = table.b == SolidKind::Sphere
                ? pair.random.Uniform(1e-3f, 0.3f) * pair.b.GetSphere().GetRadius()
                : kShallow;
            if (table.rest == Rest::Random) {
                MakeShallow(depth, &pair);
            } else if (table.rest == Rest::Face || table.rest == Rest::Lying) {
                PlaceResting(table.rest, depth, &pair);
            } else {
                PlaceResting(table.rest, 0.0f, &pair);
                MakeShallow(depth, &pair);
            }
            TurnWhole(&pair);
            CompareContactSets(pair, table.rest == Rest::Lying);
        }
        CrossCheck::ReportChecked(std::string("ODE box-") + CrossCheck::Name(table.b) + " " + Name(table.rest), kCases);
    }
}

} // namespace
