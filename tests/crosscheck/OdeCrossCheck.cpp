// Our box–box, box–sphere and box–capsule contact sets against ODE's dCollide on seeded random
// cases, the whole pair turned at random: every ODE contact matches one of ours and every one
// of ours one of ODE's (normals within 1e-3 with ODE's sign turned, as its normals run from
// the second geometry to the first; depths within 1e-3; ODE's point within 1e-3 of the line
// between our two points). B rests a face, an edge or a corner on A's top face, or touches
// A at random, moved until our test says it only just overlaps, so that both see the same
// touching features and ODE must find the overlap too; spheres sink a little deeper. A
// capsule lying on a face touches along a segment, of which ODE gives one point where we
// give the two ends: there ODE's point must lie on our segment. Left out, and counted, where
// the contact set is ill-defined: a feature within 1 degree of level with the normal (not
// level by construction), and boxes whose shallowest face and edge axes lie within ODE's 5%
// preference for faces.

#include "CrossCheckCases.h"
#include "OdePlacement.h"

#include "eRuntime/collision/eCollisionContactInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using CrossCheck::SolidKind;

constexpr float kOdeAgreement = 1e-3f;
constexpr float kShallow = 2e-4f;
constexpr int kOdeCases = 200;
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

// A feature within this angle of lying level with the contact normal (a row of a box, or
// a capsule's axis, nearly square or nearly parallel to the normal) touches along a point,
// a line or a face depending on each library's tolerance for calling it level: the contact
// set is ill-defined there. Below kExactlyLevel it is level by construction.
const float kNearlyLevel = std::sin(1.0f * 3.14159265f / 180.0f);
const float kExactlyLevel = std::sin(0.001f * 3.14159265f / 180.0f);
// ODE's box–box keeps a face axis over an edge axis up to this much shallower (its fudge
// factor); ours keeps the shallowest. Where the two are that close, which axis wins is a
// matter of convention, and the contact sets differ with it.
constexpr double kOdeFacePreference = 1.05;

bool NearlyLevel(const mVec3& row, const mVec3& normal)
{
    mVec3 cross;
    cross.Cross(row, normal);
    const float square = std::fabs(row.Dot(normal));
    const float parallel = cross.Length();
    return (square > kExactlyLevel && square < kNearlyLevel) || (parallel > kExactlyLevel && parallel < kNearlyLevel);
}

bool HasNearlyLevelFeature(const CrossCheck::PairCase& pair, const mVec3& normal)
{
    for (int i = 0; i < 3; ++i) {
        if (NearlyLevel(pair.frameA.basis[i], normal)) {
            return true;
        }
    }
    switch (pair.b.GetKind()) {
    case SolidKind::Box:
        return NearlyLevel(pair.frameB.basis[0], normal) || NearlyLevel(pair.frameB.basis[1], normal) ||
               NearlyLevel(pair.frameB.basis[2], normal);
    case SolidKind::Capsule:
        return NearlyLevel(pair.frameB.basis[2], normal);
    case SolidKind::Sphere:
    case SolidKind::Hull:
        break;
    }
    return false;
}

// The overlap of two boxes along a unit axis, in double.
double BoxOverlap(const CrossCheck::PairCase& pair, const double* axis)
{
    const auto dot = [&](const mVec3& v) { return v.x * axis[0] + v.y * axis[1] + v.z * axis[2]; };
    double reach = 0.0;
    for (int k = 0; k < 3; ++k) {
        reach += pair.a.GetBox().GetHalfExtents()[k] * std::fabs(dot(pair.frameA.basis[k])) +
                 pair.b.GetBox().GetHalfExtents()[k] * std::fabs(dot(pair.frameB.basis[k]));
    }
    mVec3 offset;
    offset.Sub(pair.frameB.origin, pair.frameA.origin);
    return reach - std::fabs(dot(offset));
}

// Whether the shallowest face axis and the shallowest edge axis of two boxes (one not
// along a face axis) lie within ODE's preference for faces of each other.
bool HasFaceEdgeTie(const CrossCheck::PairCase& pair)
{
    double face = 1e30;
    double edge = 1e30;
    const mBasis* const bases[2] = {&pair.frameA.basis, &pair.frameB.basis};
    for (const mBasis* basis : bases) {
        for (int k = 0; k < 3; ++k) {
            const double axis[3] = {(*basis)[k].x, (*basis)[k].y, (*basis)[k].z};
            face = std::min(face, BoxOverlap(pair, axis));
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const mVec3& u = pair.frameA.basis[i];
            const mVec3& v = pair.frameB.basis[j];
            double axis[3] = {double(u.y) * v.z - double(u.z) * v.y, double(u.z) * v.x - double(u.x) * v.z,
                              double(u.x) * v.y - double(u.y) * v.x};
            const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
            if (length < 1e-5) {
                continue;
            }
            for (double& a : axis) {
                a /= length;
            }
            // An edge axis along a face axis is that face axis again.
            const mVec3 direction {float(axis[0]), float(axis[1]), float(axis[2])};
            bool alongFace = false;
            for (const mBasis* basis : bases) {
                for (int k = 0; k < 3; ++k) {
                    mVec3 cross;
                    cross.Cross((*basis)[k], direction);
                    alongFace = alongFace || cross.Length() < kNearlyLevel;
                }
            }
            if (!alongFace) {
                edge = std::min(edge, BoxOverlap(pair, axis));
            }
        }
    }
    return std::max(face, edge) <= kOdeFacePreference * std::min(face, edge);
}

struct OdeContact {
    mVec3 point;
    mVec3 normal; // ours: from A to B
    float depth;
};

bool Matches(const OdeContact& theirs, const eCollisionContact& ours, const mVec3& segmentEnd)
{
    return ours.normal.ApproxEqual(theirs.normal, kOdeAgreement) &&
           std::fabs(ours.depth - theirs.depth) <= kOdeAgreement &&
           DistanceToSegment(theirs.point, ours.pointA, segmentEnd) <= kOdeAgreement;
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

// The cases compared and those left out, by reason.
struct Tally {
    int checked = 0;
    int nearlyLevel = 0;
    int faceEdgeTies = 0;
};

// The two contact sets as sets: each side's every contact matched by one of the other's.
// Lying, our two contacts are the ends of the segment ODE's one contact lies on.
void CompareContactSets(const CrossCheck::PairCase& pair, bool lying, Tally* tally)
{
    eCollisionContactInfo ours;
    ASSERT_TRUE(OurContacts(pair, &ours)) << pair.Describe();
    if (HasNearlyLevelFeature(pair, ours.GetContact(0)->normal)) {
        ++tally->nearlyLevel;
        return;
    }
    if (pair.b.GetKind() == SolidKind::Box && HasFaceEdgeTie(pair)) {
        ++tally->faceEdgeTies;
        return;
    }
    ++tally->checked;
    const std::vector<OdeContact> theirs = TheirContacts(pair);
    SCOPED_TRACE(pair.Describe() + "; " + Describe(ours, theirs));
    ASSERT_FALSE(theirs.empty()) << "ODE finds the pair apart where ours touches";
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
        Tally tally;
        for (int i = 0; i < kOdeCases; ++i) {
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
            CompareContactSets(pair, table.rest == Rest::Lying, &tally);
        }
        CrossCheck::ReportChecked(std::string("ODE box-") + CrossCheck::Name(table.b) + " " + Name(table.rest),
            tally.checked,
            "left out " + std::to_string(tally.nearlyLevel) + " with a feature within 1 degree of level, " +
                std::to_string(tally.faceEdgeTies) + " with face and edge axes within 5%");
    }
}

} // namespace
