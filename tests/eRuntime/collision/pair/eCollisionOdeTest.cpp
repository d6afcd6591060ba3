// Our box–box, box–sphere and box–capsule contacts against ODE's dCollide on the same
// seeded poses, all shallow so that both libraries see the same touching features: the same
// number of contacts, normals equal with ODE's sign turned (its normals run from the second
// geometry to the first), the same depth, and each ODE point on the line between our two
// points of a contact. Box poses rest a face, an edge or a corner on the other box well away
// from the tolerance within which a support counts as a face; ODE gives a capsule lying on a
// face one contact somewhere along it where we give its two ends. Capsules stand tilted on
// a face: where a segment passes a box corner, ODE finds the corner's shallower way out,
// which our axes (box rows across the capsule's axis, and the two ends) do not test.

#ifdef EM_HAVE_ODE

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/pair/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"

#include "collision/pair/OdePlacement.h"
#include "collision/pair/PairPoses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kAgreement = 1e-3f;
constexpr int kPoses = 40;
const mVec3 kBoxHalf(0.7f, 0.6f, 0.5f);

class eCollisionOde : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dInitODE2(0); }
    static void TearDownTestSuite() { dCloseODE(); }
};

double DistanceToSegment(const dVector3 p, const mVec3& a, const mVec3& b)
{
    const mVec3 point {float(p[0]), float(p[1]), float(p[2])};
    mVec3 ab, ap;
    ab.Sub(b, a);
    ap.Sub(point, a);
    const float lengthSquared = ab.LengthSquared();
    const float t = lengthSquared > 0.0f ? std::clamp(ap.Dot(ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    mVec3 nearest;
    nearest.AddScaled(a, ab, t);
    return point.Distance(nearest);
}

// B above the middle of A's top face, tilted by 10 to 80 degrees: about one horizontal axis
// only, so that it rests on an edge, or about two, so that it rests on a corner.
std::vector<PairPoses::Pose> Tilted(uint32_t seed, int count, bool onEdge)
{
    cSetRandomSeed(seed, 0);
    std::vector<PairPoses::Pose> poses;
    for (int i = 0; i < count; ++i) {
        mBasis tilt;
        tilt.SetAxisAngle(mVec3::XAxis(), PairPoses::Uniform(10.0f, 80.0f));
        if (!onEdge) {
            mBasis second;
            second.SetAxisAngle(mVec3::YAxis(), PairPoses::Uniform(10.0f, 80.0f));
            tilt.Xform(mBasis(tilt), second);
        }
        mBasis turned;
        turned.Xform(tilt, PairPoses::TurnedAboutZ(PairPoses::Uniform(0.0f, 360.0f)));
        const mVec3 centre(PairPoses::Uniform(-0.1f, 0.1f), PairPoses::Uniform(-0.1f, 0.1f), 1.5f);
        poses.push_back({mOCS::Identity(), mOCS(centre, turned)});
    }
    return poses;
}

using OurTest = std::function<bool(const mOCS&, const mOCS&, eCollisionContactInfo*)>;

// Moves B along the line from A's origin until the two only just overlap: by bisection on
// our own test between touching at the given pose and apart far out, then back in by depth.
PairPoses::Pose MakeShallow(const PairPoses::Pose& pose, const OurTest& test, float depth)
{
    mVec3 dir;
    dir.Sub(pose.b.origin, pose.a.origin);
    if (dir.Normalize() == 0.0f) {
        dir = mVec3::ZAxis();
    }
    float inside = 0.0f;
    float outside = 10.0f;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (inside + outside);
        PairPoses::Pose moved = pose;
        moved.b.origin.AddScaled(pose.a.origin, dir, mid);
        eCollisionContactInfo info;
        (test(moved.a, moved.b, &info) ? inside : outside) = mid;
    }
    PairPoses::Pose shallow = pose;
    shallow.b.origin.AddScaled(pose.a.origin, dir, inside - depth);
    return shallow;
}

void Compare(const char* pair, const std::vector<PairPoses::Pose>& poses, const OurTest& test, dGeomID odeA,
             dGeomID odeB, bool lying = false)
{
    for (size_t n = 0; n < poses.size(); ++n) {
        SCOPED_TRACE(std::string(pair) + " pose " + std::to_string(n));
        const PairPoses::Pose& pose = poses[n];
        eCollisionContactInfo info;
        ASSERT_TRUE(test(pose.a, pose.b, &info));
        PlaceOdeGeom(pose.a, odeA);
        PlaceOdeGeom(pose.b, odeB);
        dContactGeom found[eCollisionContactInfo::kMaxContacts];
        const int count = dCollide(odeA, odeB, eCollisionContactInfo::kMaxContacts, found, sizeof(dContactGeom));
        if (lying) {
            // Our two contacts span the capsule's lowest line; ODE's one lies on it.
            ASSERT_EQ(info.GetNumContacts(), 2);
            ASSERT_EQ(count, 1);
            const eCollisionContact& ours = *info.GetContact(0);
            const mVec3 normal(-float(found[0].normal[0]), -float(found[0].normal[1]), -float(found[0].normal[2]));
            EXPECT_TRUE(ours.normal.ApproxEqual(normal, kAgreement));
            EXPECT_NEAR(ours.depth, float(found[0].depth), kAgreement);
            EXPECT_LE(DistanceToSegment(found[0].pos, ours.pointA, info.GetContact(1)->pointA), kAgreement);
            continue;
        }
        ASSERT_EQ(info.GetNumContacts(), count);
        for (int i = 0; i < count; ++i) {
            const dContactGeom& theirs = found[i];
            const mVec3 normal(-float(theirs.normal[0]), -float(theirs.normal[1]), -float(theirs.normal[2]));
            bool matched = false;
            for (int k = 0; k < info.GetNumContacts() && !matched; ++k) {
                const eCollisionContact& ours = *info.GetContact(k);
                matched = ours.normal.ApproxEqual(normal, kAgreement) &&
                          std::fabs(ours.depth - float(theirs.depth)) <= kAgreement &&
                          DistanceToSegment(theirs.pos, ours.pointA, ours.pointB) <= kAgreement;
            }
            EXPECT_TRUE(matched) << "ODE contact " << i << " at " << theirs.pos[0] << ", " << theirs.pos[1] << ", "
                                 << theirs.pos[2] << " normal " << normal.x << ", " << normal.y << ", " << normal.z
                                 << " depth " << theirs.depth << "; ours normal " << info.GetContact(0)->normal.x
                                 << ", " << info.GetContact(0)->normal.y << ", " << info.GetContact(0)->normal.z
                                 << " depth " << info.GetContact(0)->depth;
        }
    }
}

TEST_F(eCollisionOde, BoxBoxAgrees)
{
    eBoxShape box(nullptr), small(nullptr);
    box.SetHalfExtents(kBoxHalf);
    small.SetHalfExtents(mVec3(0.3f, 0.25f, 0.2f));
    const OurTest test = [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::BoxBox(box, small, a, b, i); };
    dGeomID odeA = dCreateBox(nullptr, 1.4, 1.2, 1.0);
    dGeomID odeB = dCreateBox(nullptr, 0.6, 0.5, 0.4);

    std::vector<PairPoses::Pose> poses = PairPoses::FaceOn(21, kPoses, kBoxHalf.z, 0.2f, 0.3f, 2e-4f);
    for (const PairPoses::Pose& pose : Tilted(22, kPoses, true)) {
        poses.push_back(MakeShallow(pose, test, 2e-4f));
    }
    for (const PairPoses::Pose& pose : Tilted(23, kPoses, false)) {
        poses.push_back(MakeShallow(pose, test, 2e-4f));
    }
    Compare("BoxBox", poses, test, odeA, odeB);
    dGeomDestroy(odeA);
    dGeomDestroy(odeB);
}

TEST_F(eCollisionOde, BoxSphereAgrees)
{
    eBoxShape box(nullptr);
    box.SetHalfExtents(kBoxHalf);
    eSphereShape sphere(nullptr);
    sphere.SetRadius(0.4f);
    const OurTest test = [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::BoxSphere(box, sphere, a, b, i); };
    dGeomID odeA = dCreateBox(nullptr, 1.4, 1.2, 1.0);
    dGeomID odeB = dCreateSphere(nullptr, 0.4);

    std::vector<PairPoses::Pose> poses;
    for (const PairPoses::Pose& pose : PairPoses::Scattered(23, kPoses, 1.0f)) {
        poses.push_back(MakeShallow(pose, test, 0.05f));
    }
    Compare("BoxSphere", poses, test, odeA, odeB);
    dGeomDestroy(odeA);
    dGeomDestroy(odeB);
}

TEST_F(eCollisionOde, BoxCapsuleAgrees)
{
    eBoxShape box(nullptr);
    box.SetHalfExtents(kBoxHalf);
    eCapsuleShape capsule(nullptr);
    capsule.SetSize(0.25f, 0.4f);
    const OurTest test = [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::BoxCapsule(box, capsule, a, b, i); };
    dGeomID odeA = dCreateBox(nullptr, 1.4, 1.2, 1.0);
    dGeomID odeB = dCreateCapsule(nullptr, 0.25, 0.8);

    std::vector<PairPoses::Pose> poses;
    for (const PairPoses::Pose& pose : Tilted(25, kPoses, false)) {
        poses.push_back(MakeShallow(pose, test, 2e-4f));
    }
    Compare("BoxCapsule lying", PairPoses::LyingOn(24, kPoses, kBoxHalf.z, 0.25f, 0.15f, 2e-4f), test, odeA, odeB,
            true);
    Compare("BoxCapsule", poses, test, odeA, odeB);
    dGeomDestroy(odeA);
    dGeomDestroy(odeB);
}

} // namespace

#endif
