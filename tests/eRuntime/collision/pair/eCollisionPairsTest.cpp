/*
 * Checks the sphere, capsule and box pair tests of eCollision in four ways. Hand-worked cases run
 * through Check, which compares a fresh contact record with expected normals, depths and points,
 * or with the stored axis on a miss. Further tests compare each statistic's count before and after
 * two calls, hash the results of seeded poses twice, and look for unit vectors and finite points.
 * The last part feeds a pair test's own normal and depth to eCollision::GenerateContacts and
 * demands the same contacts in the same order. In the hand-worked cases a contact normal runs from
 * the first shape to the second, while the sign of a stored axis depends on the pair.
 */
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"

#include "cFoundation/io/cCRC.h"
#include "collision/pair/PairPoses.h"
#include "collision/shape/PrimitiveShapes.h"
#include "support/PoseTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Bounds the difference from hand-worked values, some of which are typed with few digits, such as
// 0.57735 for 1/√3. Comparisons between two computed results further down use tighter bounds.
constexpr float kPairTolerance = 1e-4f;

// Takes the angle in degrees. The basis only turns the shape and the origin then places it, so a
// turned shape keeps its centre at the given point.
mOCS Turned(const mVec3& origin, const mVec3& axis, float degrees)
{
    mBasis basis;
    basis.SetAxisAngle(axis, degrees);
    return mOCS(origin, basis);
}

using PairTest = std::function<bool(const mOCS&, const mOCS&, eCollisionContactInfo*)>;

// One hand-worked case: the frames of the two shapes and what the test must report.
struct Case {
    const char* name;
    mOCS a, b;
    bool overlap;
    mVec3 normal; // the contact normal, or the stored axis on a miss
    // Read only when overlap is true; the misses carry 0 here as a filler.
    float depth;
    // On a hit its size is also the exact number of contacts expected, so a missing or extra entry
    // fails the case. A miss leaves it empty.
    std::vector<std::pair<mVec3, mVec3>> points; // pointA, pointB of each contact
};

// Runs each case through the pair test and branches on the expected outcome. An ASSERT here
// returns from Check only: the remaining cases are skipped, but the calling test goes on with its
// next statement.
void Check(const PairTest& test, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is new for each case, because the checks below on the contact count and the
        // axis flag would also see whatever an earlier case had left.
        eCollisionContactInfo info;
        // This has to be fatal: what follows reads the record as a hit or a miss according to
        // c.overlap, which means nothing if the test decided otherwise.
        ASSERT_EQ(test(c.a, c.b, &info), c.overlap);
        if (!c.overlap) {
            mVec3 axis;
            ASSERT_TRUE(info.GetSeperationAxis(&axis));
            // Compared with its sign, not as a bare line, so turning a stored axis round fails
            // even though it would separate the shapes just as well.
            EXPECT_TRUE(axis.ApproxEqual(c.normal, kPairTolerance)) << axis.x << ", " << axis.y << ", " << axis.z;
            EXPECT_EQ(info.GetNumContacts(), 0);
            continue;
        }
        EXPECT_FALSE(info.hasSeperationAxis);
        // Equal counts together with the search below make a one-to-one match, as the expected
        // points of a case are distinct: four expected corners found among exactly four contacts
        // leave no room for a stray one.
        ASSERT_EQ(info.GetNumContacts(), int(c.points.size()));
        for (int i = 0; i < info.GetNumContacts(); ++i) {
            const eCollisionContact& contact = *info.GetContact(i);
            // One normal and one depth stand for the whole case, so each contact of a multi-point
            // hit must carry the same pair of values.
            EXPECT_TRUE(contact.normal.ApproxEqual(c.normal, kPairTolerance))
                << contact.normal.x << ", " << contact.normal.y << ", " << contact.normal.z;
            EXPECT_NEAR(contact.depth, c.depth, kPairTolerance);
        }
        // The order of the contacts follows the features' vertex order, which is not ours to fix.
        for (const auto& [pointA, pointB] : c.points) {
            bool found = false;
            for (int i = 0; i < info.GetNumContacts() && !found; ++i) {
                // Both points must match within the same contact; pointA from one and pointB from
                // another do not count.
                found = info.GetContact(i)->pointA.ApproxEqual(pointA, kPairTolerance) &&
                        info.GetContact(i)->pointB.ApproxEqual(pointB, kPairTolerance);
            }
            EXPECT_TRUE(found) << "(" << pointA.x << ", " << pointA.y << ", " << pointA.z << ") and (" << pointB.x
                               << ", " << pointB.y << ", " << pointB.z << ")";
        }
    }
}

// With the first shape in this frame its local coordinates are world coordinates, so expected
// points can be read straight off its sizes.
const mOCS kOrigin = mOCS::Identity();

// Depth is the radius sum less the centre distance: 1 + 0.5 - 1.25 = 0.25, with pointA at x = 1
// and pointB at 1.25 - 0.5 = 0.75. At a distance of exactly 1.5 the pair still counts as a hit of
// depth 0. Coincident centres give the full sum, 1.5.
TEST(eCollisionPairs, SphereSphere)
{
    const Sphere a(1.0f);
    const Sphere b(0.5f);
    Check([&](const mOCS& fa, const mOCS& fb, eCollisionContactInfo* info) { return eCollision::SphereSphere(a, b, fa, fb, info); },
          {
              {"overlapping", kOrigin, AtPoint(1.25f, 0, 0), true, {1, 0, 0}, 0.25f, {{{1, 0, 0}, {0.75f, 0, 0}}}},
              {"touching", kOrigin, AtPoint(0, 1.5f, 0), true, {0, 1, 0}, 0.0f, {{{0, 1, 0}, {0, 1, 0}}}},
              {"apart", kOrigin, AtPoint(0, 0, -3), false, {0, 0, -1}, 0.0f, {}},
              // No direction joins coincident centres; the fixed z axis still pushes them apart.
              {"coincident", kOrigin, kOrigin, true, {0, 0, -1}, 1.5f, {{{0, 0, -1}, {0, 0, 0.5f}}}},
          });
}

// The capsule's second size is half the length of its segment, so the ends here lie at z = 1 and z
// = -1. Above the upper end the distance is 1.8 - 1 = 0.8 and the depth 0.5 + 0.5 - 0.8 = 0.2;
// beside the segment the nearest point is (0, 0, 0.3), again 0.8 away.
TEST(eCollisionPairs, SphereCapsule)
{
    const Sphere a(0.5f);
    const Capsule b(0.5f, 1.0f);
    Check([&](const mOCS& fa, const mOCS& fb, eCollisionContactInfo* info) { return eCollision::SphereCapsule(a, b, fa, fb, info); },
          {
              {"beside the segment", AtPoint(0.8f, 0, 0.3f), kOrigin, true, {-1, 0, 0}, 0.2f,
               {{{0.3f, 0, 0.3f}, {0.5f, 0, 0.3f}}}},
              {"above the upper end", AtPoint(0, 0, 1.8f), kOrigin, true, {0, 0, -1}, 0.2f,
               {{{0, 0, 1.3f}, {0, 0, 1.5f}}}},
              {"apart", AtPoint(2, 0, 0), kOrigin, false, {-1, 0, 0}, 0.0f, {}},
              // A centre on the segment has no direction to it; the capsule's x row takes over.
              {"centre on the segment", AtPoint(0, 0, 0.5f), kOrigin, true, {-1, 0, 0}, 1.0f,
               {{{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}}}},
          });
}

// A segment of length 0 shrinks to its centre, so both tests must see the same distance, √0.41 ≈
// 0.640, and the same depth, 1.25 - 0.640 ≈ 0.610. This guards the nearest-point step against a
// division by the zero length.
TEST(eCollisionPairs, SphereCapsuleOfNoHeightMatchesSphereSphere)
{
    const Sphere sphere(0.5f);
    const Sphere ball(0.75f);
    const Capsule flat(0.75f, 0.0f);
    const mOCS centre = AtPoint(0.6f, 0.2f, -0.1f);
    eCollisionContactInfo asSphere, asCapsule;
    ASSERT_TRUE(eCollision::SphereSphere(sphere, ball, centre, kOrigin, &asSphere));
    ASSERT_TRUE(eCollision::SphereCapsule(sphere, flat, centre, kOrigin, &asCapsule));
    EXPECT_TRUE(asCapsule.GetContact(0)->normal.ApproxEqual(asSphere.GetContact(0)->normal, 1e-6f));
    EXPECT_NEAR(asCapsule.GetContact(0)->depth, asSphere.GetContact(0)->depth, 1e-6f);
}

// Side by side, the segments span z from -1 to 1 and from -0.5 to 1.5; the two contacts sit at the
// ends of the shared stretch, -0.5 and 1, with depth 1 - 0.9 = 0.1. The parallel miss stores -x
// although the second capsule lies toward +x, so its axis does not follow the direction of the
// contact normals.
TEST(eCollisionPairs, CapsuleCapsule)
{
    const Capsule a(0.5f, 1.0f);
    const Capsule b(0.5f, 1.0f);
    Check([&](const mOCS& fa, const mOCS& fb, eCollisionContactInfo* info) { return eCollision::CapsuleCapsule(a, b, fa, fb, info); },
          {
              {"crossing", kOrigin, AlongX(0, 0.8f, 0), true, {0, 1, 0}, 0.2f, {{{0, 0.5f, 0}, {0, 0.3f, 0}}}},
              // Parallel capsules skip the cross axis; the end-point vectors decide.
              {"parallel, side by side", kOrigin, AtPoint(0.9f, 0, 0.5f), true, {1, 0, 0}, 0.1f,
               {{{0.5f, 0, 1}, {0.4f, 0, 1}}, {{0.5f, 0, -0.5f}, {0.4f, 0, -0.5f}}}},
              {"parallel, apart", kOrigin, AtPoint(2, 0, 0), false, {-1, 0, 0}, 0.0f, {}},
              {"segments crossing at a point", kOrigin, AlongX(0, 0, 0), true, {0, -1, 0}, 1.0f,
               {{{0, -0.5f, 0}, {0, 0.5f, 0}}}},
          });
}

TEST(eCollisionPairs, BoxSphere)
{
    const Box a(mVec3(1, 1, 1));
    const Sphere b(0.5f);
    // The centre (1.2, 0, 1.2) is 0.2 past the edge in both x and z, so it is 0.2·√2 ≈ 0.283 away
    // and the depth is about 0.217.
    const float d = 0.5f - 0.2f * std::sqrt(2.0f);
    const float s = std::sqrt(0.5f);
    // Here the centre is 0.2 past the corner along three axes: 0.2·√3 ≈ 0.346 away, leaving a
    // depth of about 0.154.
    const float corner = 0.5f - 0.2f * std::sqrt(3.0f);
    // Each coordinate of the sphere's point nearest the box's centre: 0.5 back from 1.2 along the
    // diagonal, about 0.911.
    const float k = 1.2f - 0.5f / std::sqrt(3.0f);
    Check([&](const mOCS& fa, const mOCS& fb, eCollisionContactInfo* info) { return eCollision::BoxSphere(a, b, fa, fb, info); },
          {
              {"face region", kOrigin, AtPoint(0, 0, 1.3f), true, {0, 0, 1}, 0.2f, {{{0, 0, 0.8f}, {0, 0, 1}}}},
              // On the bound of the x band the centre counts as inside it.
              {"on a half extent", kOrigin, AtPoint(1, 0, 1.3f), true, {0, 0, 1}, 0.2f, {{{1, 0, 0.8f}, {1, 0, 1}}}},
              {"edge region", kOrigin, AtPoint(1.2f, 0, 1.2f), true, {s, 0, s}, d,
               {{{1.2f - 0.5f * s, 0, 1.2f - 0.5f * s}, {1, 0, 1}}}},
              {"corner region", kOrigin, AtPoint(1.2f, 1.2f, 1.2f), true, {0.57735f, 0.57735f, 0.57735f}, corner,
               {{{1, 1, 1}, {k, k, k}}}},
              // Inside, the centre leaves through the nearest face (+x here), not through z.
              {"inside, near the x face", kOrigin, AtPoint(0.9f, 0.1f, 0.2f), true, {1, 0, 0}, 0.6f,
               {{{0.4f, 0.1f, 0.2f}, {1, 0.1f, 0.2f}}}},
              {"inside, near the -y face", kOrigin, AtPoint(0.3f, -0.7f, 0.1f), true, {0, -1, 0}, 0.8f,
               {{{0.3f, -0.2f, 0.1f}, {0.3f, -1, 0.1f}}}},
              // Midway every face is as near; z keeps it, the tie going to -z.
              {"inside, at the centre", kOrigin, kOrigin, true, {0, 0, -1}, 1.5f, {{{0, 0, 0.5f}, {0, 0, -1}}}},
              {"apart", kOrigin, AtPoint(3, 0, 0), false, {1, 0, 0}, 0.0f, {}},
              {"turned box", Turned(mVec3(5, 0, 0), mVec3::ZAxis(), 90.0f), AtPoint(5, 1.3f, 0), true, {0, 1, 0}, 0.2f,
               {{{5, 0.8f, 0}, {5, 1, 0}}}},
          });
}

// Lying, the capsule's lowest line is at 1.4 - 0.5 = 0.9, giving depth 0.1 and one contact under
// each segment end at x = 0.8 and -0.8. Standing, its lower tip is at 2.2 - 0.8 - 0.5 = 0.9 and
// touches once. Beside the box it begins at x = 1.2, clear of the face at 1.
TEST(eCollisionPairs, BoxCapsule)
{
    const Box box(mVec3(1, 1, 1));
    const Capsule lying(0.5f, 0.8f);
    Check([&](const mOCS& fa, const mOCS& fb, eCollisionContactInfo* info) { return eCollision::BoxCapsule(box, lying, fa, fb, info); },
          {
              {"lying on the top face", kOrigin, AlongX(0, 0, 1.4f), true, {0, 0, 1}, 0.1f,
               {{{0.8f, 0, 0.9f}, {0.8f, 0, 1}}, {{-0.8f, 0, 0.9f}, {-0.8f, 0, 1}}}},
              {"standing on the top face", kOrigin, AtPoint(0.2f, 0.3f, 2.2f), true, {0, 0, 1}, 0.1f,
               {{{0.2f, 0.3f, 0.9f}, {0.2f, 0.3f, 1}}}},
              {"beside the box", kOrigin, AtPoint(1.7f, 0, 0), false, {1, 0, 0}, 0.0f, {}},
          });
    // Passing the corner (1, 1, 1) square to its diagonal, 0.2 out along it: only the
    // perpendicular from the segment to the corner parts them.
    const float r3 = 1.0f / std::sqrt(3.0f);
    const float r6 = 1.0f / std::sqrt(6.0f);
    const float r2 = 1.0f / std::sqrt(2.0f);
    const mVec3 diagonal(r3, r3, r3);
    // Moving 0.2 along the unit diagonal adds 0.2·r3 to each coordinate, so the centre sits near
    // (1.115, 1.115, 1.115).
    const float out = 1.0f + 0.2f * r3;
    // The third vector, (r2, -r2, 0), is the direction of the capsule's segment. It is
    // perpendicular to the diagonal, which makes the segment's centre its nearest point to the
    // corner.
    const mOCS passing(mVec3(out, out, out), mBasis(diagonal, mVec3(-r6, -r6, 2.0f * r6), mVec3(r2, -r2, 0)));
    // The radius must stay below the 0.2 between segment and corner for this to be a miss; 0.18
    // leaves a gap of only 0.02, which an axis at a slant to the diagonal can fail to show.
    const Capsule thin(0.18f, 2.0f);
    Check([&](const mOCS& fa, const mOCS& fb, eCollisionContactInfo* info) { return eCollision::BoxCapsule(box, thin, fa, fb, info); },
          {{"passing a corner", kOrigin, passing, false, diagonal, 0.0f, {}}});
}

// The small box's bottom lies at 1.4 - 0.5 = 0.9, which is 0.1 under the big box's top, and its
// four bottom corners all fall within the top face, so none is clipped. Here pointA is on the big
// box and pointB on the small one.
TEST(eCollisionPairs, BoxBox)
{
    const Box big(mVec3(1, 1, 1));
    const Box small(mVec3(0.5f, 0.5f, 0.5f));
    // Half the diagonal of the small box's square face, 0.5·√2 ≈ 0.707: turned by 45 degrees its
    // corners land on the x and y axes at this distance.
    const float h = std::sqrt(0.5f);
    Check([&](const mOCS& fa, const mOCS& fb, eCollisionContactInfo* info) { return eCollision::BoxBox(big, small, fa, fb, info); },
          {
              {"face on face", kOrigin, AtPoint(0, 0, 1.4f), true, {0, 0, 1}, 0.1f,
               {{{-0.5f, -0.5f, 1}, {-0.5f, -0.5f, 0.9f}},
                {{0.5f, -0.5f, 1}, {0.5f, -0.5f, 0.9f}},
                {{0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.9f}},
                {{-0.5f, 0.5f, 1}, {-0.5f, 0.5f, 0.9f}}}},
              {"face on face, turned", kOrigin, Turned(mVec3(0, 0, 1.4f), mVec3::ZAxis(), 45.0f), true, {0, 0, 1},
               0.1f,
               {{{0, -h, 1}, {0, -h, 0.9f}},
                {{h, 0, 1}, {h, 0, 0.9f}},
                {{0, h, 1}, {0, h, 0.9f}},
                {{-h, 0, 1}, {-h, 0, 0.9f}}}},
              // The stored axis is the one tested, here pointing from B toward A.
              {"apart", kOrigin, AtPoint(0, -2, 0), false, {0, 1, 0}, 0.0f, {}},
          });

    // The top edge of a box turned about x crosses the bottom edge of one turned about y.
    const float r2 = std::sqrt(2.0f);
    // Turned by 45 degrees, a box of half extent 1 reaches √2 up or down to its edge. The second
    // centre at 2·√2 - 0.1 puts its lower edge at √2 - 0.1, so the edges overlap by 0.1 and meet
    // in one point above the origin.
    Check([&](const mOCS& fa, const mOCS& fb, eCollisionContactInfo* info) { return eCollision::BoxBox(big, big, fa, fb, info); },
          {
              {"edge across edge", Turned(mVec3::Zero(), mVec3::XAxis(), 45.0f),
               Turned(mVec3(0, 0, 2 * r2 - 0.1f), mVec3::YAxis(), 45.0f), true, {0, 0, 1}, 0.1f,
               {{{0, 0, r2}, {0, 0, r2 - 0.1f}}}},
          });
}

TEST(eCollisionPairs, EachTestCountsItsStatistic)
{
    const Sphere sphere(0.5f);
    const Capsule capsule(0.5f, 1.0f);
    const Box box(mVec3(1, 1, 1));
    const mOCS apart = AtPoint(10, 0, 0);
    // Only the second shape's frame is a parameter; the first shape stays at kOrigin. The
    // functions hold references to the shapes above and so must not outlive this test body.
    struct Counted {
        const char* name;
        std::function<bool(const mOCS&, eCollisionContactInfo*)> test;
    };
    const Counted tests[] = {
        {"NP_SphereSphere", [&](const mOCS& f, eCollisionContactInfo* i) { return eCollision::SphereSphere(sphere, sphere, kOrigin, f, i); }},
        {"NP_SphereCapsule", [&](const mOCS& f, eCollisionContactInfo* i) { return eCollision::SphereCapsule(sphere, capsule, kOrigin, f, i); }},
        {"NP_CapsuleCapsule", [&](const mOCS& f, eCollisionContactInfo* i) { return eCollision::CapsuleCapsule(capsule, capsule, kOrigin, f, i); }},
        {"NP_BoxSphere", [&](const mOCS& f, eCollisionContactInfo* i) { return eCollision::BoxSphere(box, sphere, kOrigin, f, i); }},
        {"NP_BoxCapsule", [&](const mOCS& f, eCollisionContactInfo* i) { return eCollision::BoxCapsule(box, capsule, kOrigin, f, i); }},
        {"NP_BoxBox", [&](const mOCS& f, eCollisionContactInfo* i) { return eCollision::BoxBox(box, box, kOrigin, f, i); }},
    };
    for (const Counted& counted : tests) {
        // The counters live in eCollision and outlast a single call, so the check is on the
        // increase and not on an absolute value.
        const int before = eCollision::GetStat(counted.name);
        eCollisionContactInfo info;
        EXPECT_FALSE(counted.test(apart, &info));
        EXPECT_TRUE(counted.test(kOrigin, &info));
        // One miss and one hit must add exactly 2: a test that counts only its hits, or counts a
        // call twice, fails here.
        EXPECT_EQ(eCollision::GetStat(counted.name), before + 2) << counted.name;
    }
}

// Every seeded pose of every pair, run through its test; the record of each call goes
// into one running hash.
unsigned int HashSeededTable()
{
    const Sphere sphere(0.6f);
    const Capsule capsule(0.4f, 0.9f);
    const Box box(mVec3(0.8f, 0.5f, 1.1f));
    const std::vector<PairTest> tests = {
        [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::SphereSphere(sphere, sphere, a, b, i); },
        [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::SphereCapsule(sphere, capsule, a, b, i); },
        [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::CapsuleCapsule(capsule, capsule, a, b, i); },
        [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::BoxSphere(box, sphere, a, b, i); },
        [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::BoxCapsule(box, capsule, a, b, i); },
        [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::BoxBox(box, box, a, b, i); },
    };
    // The running value is passed back into each Calc call, so the result depends on the order of
    // the add calls as well as on their bytes.
    unsigned int hash = 0xFFFFFFFFu;
    const auto add = [&hash](const void* data, int size) { hash = cCRC::Calc(data, size, hash); };
    for (size_t t = 0; t < tests.size(); ++t) {
        // Each pair draws from its own seed, 100 to 105, so its poses do not depend on how many
        // numbers an earlier pair used up.
        for (const PairPoses::Pose& pose : PairPoses::Scattered(uint32_t(100 + t), 200, 2.5f)) {
            eCollisionContactInfo info;
            const bool overlap = tests[t](pose.a, pose.b, &info);
            add(&overlap, 1);
            add(&info.hasSeperationAxis, 1);
            // Added on hits too, when no axis is reported, so these 12 bytes have to be the same
            // from run to run whether or not the test wrote them.
            add(&info.seperationAxis, 12);
            add(&info.numContacts, 4);
            for (int i = 0; i < info.GetNumContacts(); ++i) {
                const eCollisionContact& c = *info.GetContact(i);
                // Fields go in one by one with their own sizes, which keeps any padding inside the
                // contact out of the hash.
                add(&c.normal, 12);
                add(&c.pointA, 12);
                add(&c.pointB, 12);
                add(&c.depth, 4);
                add(&c.feature.featureA, 2);
                add(&c.feature.featureB, 2);
            }
        }
    }
    return hash;
}

// The two hashes come from the same process and no expected value is stored. The comparison
// therefore notices results that depend on state left by earlier calls, while a deliberate change
// to the contacts needs no new constant here.
TEST(eCollisionPairs, SeededTableHashesTheSameOnEveryRun)
{
    EXPECT_EQ(HashSeededTable(), HashSeededTable());
}

TEST(eCollisionPairs, SeededPosesGiveUnitNormalsAndFiniteContacts)
{
    const Sphere sphere(0.6f);
    const Capsule capsule(0.4f, 0.9f);
    const Box box(mVec3(0.8f, 0.5f, 1.1f));
    struct Pair {
        const char* name;
        PairTest test;
    };
    const Pair pairs[] = {
        {"SphereSphere", [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::SphereSphere(sphere, sphere, a, b, i); }},
        {"SphereCapsule", [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::SphereCapsule(sphere, capsule, a, b, i); }},
        {"CapsuleCapsule", [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::CapsuleCapsule(capsule, capsule, a, b, i); }},
        {"BoxSphere", [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::BoxSphere(box, sphere, a, b, i); }},
        {"BoxCapsule", [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::BoxCapsule(box, capsule, a, b, i); }},
        {"BoxBox", [&](const mOCS& a, const mOCS& b, eCollisionContactInfo* i) { return eCollision::BoxBox(box, box, a, b, i); }},
    };
    // Short reaches put many centres inside the other shape, where the fallbacks act.
    for (const Pair& pair : pairs) {
        int overlaps = 0;
        // The seed is the same for each pair, so they are all tried on the same 300 poses.
        for (const PairPoses::Pose& pose : PairPoses::Scattered(7, 300, 1.5f)) {
            eCollisionContactInfo info;
            if (!pair.test(pose.a, pose.b, &info)) {
                mVec3 axis;
                ASSERT_TRUE(info.GetSeperationAxis(&axis)) << pair.name;
                EXPECT_NEAR(axis.Length(), 1.0f, 1e-5f) << pair.name;
                continue;
            }
            // Counted so that the check after the loop can show that the contact checks below ran
            // at least once for this pair.
            ++overlaps;
            ASSERT_GT(info.GetNumContacts(), 0) << pair.name;
            for (int i = 0; i < info.GetNumContacts(); ++i) {
                const eCollisionContact& c = *info.GetContact(i);
                EXPECT_NEAR(c.normal.Length(), 1.0f, 1e-5f) << pair.name;
                EXPECT_GE(c.depth, 0.0f) << pair.name;
                // One test covers six coordinates: a NaN or an infinity in any of them survives
                // the addition, and opposite infinities add up to NaN.
                EXPECT_TRUE(std::isfinite(c.pointA.x + c.pointA.y + c.pointA.z + c.pointB.x + c.pointB.y + c.pointB.z))
                    << pair.name;
            }
        }
        EXPECT_GT(overlaps, 0) << pair.name;
    }
}

} // namespace

namespace {

// What the general contact builder makes of the shapes' own support features on the normal
// and depth a pair test found: the contacts each pair test must give.
template <class A, class B>
eCollisionContactInfo BuilderContacts(const A& a, const B& b, const mOCS& frameA, const mOCS& frameB,
                                      const eCollisionContact& found)
{
    // The normal runs from A to B, so each shape is given the direction that leads into it from
    // the other: B the normal itself, A its negation. Normal and depth are taken over from the
    // pair test, so the comparison covers the features and contact points, not the search for the
    // axis.
    mVec3 towardA;
    towardA.Negate(found.normal);
    eCollisionSupport supportA;
    eCollisionSupport supportB;
    a.GetSupport(towardA, frameA, &supportA);
    b.GetSupport(found.normal, frameB, &supportB);
    eCollisionContactInfo built;
    eCollision::GenerateContacts(&supportA, &supportB, &built, found.normal, found.depth, false, mOCS::Identity());
    return built;
}

// Holds no expected result: the general builder supplies it, and a placement where the shapes turn
// out to be apart is passed over.
struct Placement {
    const char* name;
    mOCS a, b;
};

template <class A, class B, class Test>
void ExpectBuilderContacts(const A& a, const B& b, Test test, const std::vector<Placement>& placements)
{
    constexpr float kRounding = 1e-5f;
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        eCollisionContactInfo info;
        // Seeded poses include misses, which have no normal to hand to the builder.
        if (!test(a, b, placement.a, placement.b, &info)) {
            continue;
        }
        ASSERT_GT(info.GetNumContacts(), 0);
        // The first contact's normal and depth stand for the whole record, which holds only while
        // a pair test gives its contacts a common normal and depth.
        const eCollisionContactInfo built = BuilderContacts(a, b, placement.a, placement.b, *info.GetContact(0));
        ASSERT_EQ(info.GetNumContacts(), built.GetNumContacts());
        // Contacts are compared index by index, so the order matters here, unlike in Check. A pair
        // test that finds the right points in another order fails.
        for (int i = 0; i < info.GetNumContacts(); ++i) {
            SCOPED_TRACE(i);
            const eCollisionContact& ours = *info.GetContact(i);
            const eCollisionContact& theirs = *built.GetContact(i);
            EXPECT_TRUE(ours.normal.ApproxEqual(theirs.normal, kRounding));
            // Compared exactly: the builder received this very number, so no rounding is due,
            // whereas the points are computed along different routes and get kRounding.
            EXPECT_EQ(ours.depth, theirs.depth);
            EXPECT_TRUE(ours.pointA.ApproxEqual(theirs.pointA, kRounding))
                << ours.pointA.x << ", " << ours.pointA.y << ", " << ours.pointA.z << " against " << theirs.pointA.x
                << ", " << theirs.pointA.y << ", " << theirs.pointA.z;
            EXPECT_TRUE(ours.pointB.ApproxEqual(theirs.pointB, kRounding))
                << ours.pointB.x << ", " << ours.pointB.y << ", " << ours.pointB.z << " against " << theirs.pointB.x
                << ", " << theirs.pointB.y << ", " << theirs.pointB.z;
            EXPECT_EQ(ours.feature, theirs.feature);
        }
    }
}

// The hand-placed cases of each pair, then a seeded sweep that reaches every feature pair.
std::vector<Placement> WithSeeded(std::vector<Placement> placements, uint32_t seed, float reach)
{
    // The list is taken by value, so the seeded poses are appended to this function's own copy,
    // after the hand-placed ones.
    for (const PairPoses::Pose& pose : PairPoses::Scattered(seed, 300, reach)) {
        placements.push_back({"seeded", pose.a, pose.b});
    }
    return placements;
}

} // namespace

TEST(eCollisionPairs, ContactsMatchTheGeneralBuilderOnEveryFeaturePair)
{
    const Sphere sphere(0.5f);
    const Capsule capsule(0.4f, 0.8f);
    const Box box(mVec3(0.7f, 0.6f, 0.5f));
    const Box cube(mVec3(0.3f, 0.3f, 0.3f));
    const mBasis level = mBasis::Identity();
    mVec3 slant(1, 2, 3);
    // Unit length is restored before the vector serves as a rotation axis. Its unequal components
    // keep the turned box's faces and edges out of line with the world axes.
    slant.Normalize();
    const mOCS tilted = Turned(mVec3(0.2f, -0.1f, 0.3f), slant, 37.0f);

    // The pair tests are passed by bare name, which lets the template deduce their type only while
    // each name has a single overload. Touching means a distance of 1, the sum of the two radii.
    ExpectBuilderContacts(sphere, sphere, eCollision::SphereSphere,
                          WithSeeded({{"touching", kOrigin, AtPoint(1, 0, 0)},
                                      {"deep", kOrigin, AtPoint(0.1f, 0.2f, 0)},
                                      {"coincident", kOrigin, kOrigin}},
                                     21, 1.0f));
    ExpectBuilderContacts(sphere, capsule, eCollision::SphereCapsule,
                          WithSeeded({{"beside the side", AtPoint(0.8f, 0, 0.3f), kOrigin},
                                      {"above an end", AtPoint(0, 0, 1.6f), kOrigin},
                                      {"on the segment", AtPoint(0, 0, 0.5f), kOrigin}},
                                     22, 1.3f));
    // With 1.7 between the centres along z, the segments end at 0.8 and begin at 0.9, so they
    // share no stretch; their ends are √(0.7² + 0.1²) ≈ 0.707 apart, still under the radius sum of
    // 0.8.
    ExpectBuilderContacts(capsule, capsule, eCollision::CapsuleCapsule,
                          WithSeeded({{"parallel, side by side", kOrigin, AtPoint(0.7f, 0, 0.5f)},
                                      {"parallel, end to end", kOrigin, AtPoint(0, 0, 2.3f)},
                                      {"parallel, no overlap along", kOrigin, AtPoint(0.7f, 0, 1.7f)},
                                      {"crossed", kOrigin, AlongX(0, 0.7f, 0)},
                                      {"segments meeting", kOrigin, AlongX(0, 0, 0)},
                                      {"end on side", kOrigin, AlongX(1.3f, 0, 0.2f)}},
                                     23, 1.6f));
    // Edge and corner centres lie 0.2 past the box along two and three axes, about 0.283 and 0.346
    // away, both within the radius of 0.5.
    ExpectBuilderContacts(box, sphere, eCollision::BoxSphere,
                          WithSeeded({{"face", kOrigin, AtPoint(0, 0, 0.9f)},
                                      {"touching a face", kOrigin, AtPoint(1.2f, 0, 0)},
                                      {"edge", kOrigin, AtPoint(0.9f, 0, 0.7f)},
                                      {"corner", kOrigin, AtPoint(0.9f, 0.8f, 0.7f)},
                                      {"inside", kOrigin, AtPoint(0.5f, 0.1f, 0.1f)},
                                      {"at the centre", kOrigin, kOrigin},
                                      {"turned box", tilted, AtPoint(0.3f, 0.2f, 1.0f)}},
                                     24, 1.1f));
    // Across the face's end the segment runs from x = 0.1 to 1.7 while the face stops at 0.7, so
    // the contact stretch has to be cut there.
    ExpectBuilderContacts(box, capsule, eCollision::BoxCapsule,
                          WithSeeded({{"lying on the top face", kOrigin, AlongX(0, 0, 0.85f)},
                                      {"lying across the face's end", kOrigin, AlongX(0.9f, 0, 0.85f)},
                                      {"standing on the top face", kOrigin, AtPoint(0.2f, 0.3f, 1.6f)},
                                      {"along an edge", kOrigin, AlongX(0, 0.8f, 0.7f)},
                                      {"across an edge", kOrigin, mOCS(mVec3(0.9f, 0, 0.7f), level)},
                                      {"end at a corner", kOrigin, AtPoint(0.9f, 0.8f, 1.5f)},
                                      {"through the centre", kOrigin, kOrigin}},
                                     25, 1.2f));
    // The overhanging cube spans x from 0.3 to 0.9 and y from 0.2 to 0.8, past the face's bounds
    // of 0.7 and 0.6, so its bottom face must be clipped on two sides.
    ExpectBuilderContacts(box, cube, eCollision::BoxBox,
                          WithSeeded({{"face on face", kOrigin, AtPoint(0, 0, 0.75f)},
                                      {"face on face, turned", kOrigin,
                                       Turned(mVec3(0.1f, 0, 0.75f), mVec3::ZAxis(), 30.0f)},
                                      {"overhanging a face", kOrigin, AtPoint(0.6f, 0.5f, 0.75f)},
                                      {"edge on face", kOrigin, Turned(mVec3(0, 0, 0.85f), mVec3::XAxis(), 45.0f)},
                                      {"corner into face", kOrigin, mOCS(mVec3(0, 0, 0.95f), tilted.basis)},
                                      {"coincident", kOrigin, kOrigin}},
                                     26, 1.0f));
}
