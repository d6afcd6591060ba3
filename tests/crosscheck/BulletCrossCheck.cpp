// Our GJK and EPA against Bullet's GJK–EPA solver (btGjkEpaSolver2) on seeded random convex
// pairs, Bullet colliding its own forms of the same solids, so that our shapes' supports are
// checked along with the searches. Bullet's witnesses lie on A and on B, A's deepest in B
// first: their difference runs along our normal from A to B.

#include "BulletPlacement.h"
#include "CrossCheckCases.h"
#include "PenetrationAgreement.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kBulletCases = 200;

std::unique_ptr<btConvexShape> ToBulletShape(const CrossCheck::Solid& solid)
{
    switch (solid.GetKind()) {
    case CrossCheck::SolidKind::Box:
        return ToBulletShape(solid.GetBox());
    case CrossCheck::SolidKind::Hull:
        return ToBulletShape(solid.GetHull());
    case CrossCheck::SolidKind::Sphere:
        return ToBulletShape(solid.GetSphere());
    case CrossCheck::SolidKind::Capsule:
        return ToBulletShape(solid.GetCapsule());
    }
    return nullptr;
}

// The overlap of the placed Bullet shapes along a unit normal: the support of A − B.
float AlongNormal(const btConvexShape& a, const btTransform& frameA, const btConvexShape& b,
                  const btTransform& frameB, const btVector3& normal)
{
    const btVector3 onA = frameA(a.localGetSupportingVertex(normal * frameA.getBasis()));
    const btVector3 onB = frameB(b.localGetSupportingVertex(-normal * frameB.getBasis()));
    return float(normal.dot(onA - onB));
}

CrossCheck::PeerPenetration TheirsByBullet(const CrossCheck::PairCase& pair)
{
    const std::unique_ptr<btConvexShape> a = ToBulletShape(pair.a);
    const std::unique_ptr<btConvexShape> b = ToBulletShape(pair.b);
    const btTransform frameA = ToBullet(pair.frameA);
    const btTransform frameB = ToBullet(pair.frameB);
    btGjkEpaSolver2::sResults results;
    const bool overlap =
        btGjkEpaSolver2::Penetration(a.get(), frameA, b.get(), frameB, frameB.getOrigin() - frameA.getOrigin(), results);
    CrossCheck::PeerPenetration answer;
    answer.failed = results.status == btGjkEpaSolver2::sResults::EPA_Failed;
    answer.overlap = overlap;
    if (!overlap || answer.failed) {
        return answer;
    }
    btVector3 normal = results.witnesses[0] - results.witnesses[1];
    answer.depth = float(-results.distance);
    if (normal.length() > 0.0f) {
        normal.normalize();
    }
    answer.normal.Set(float(normal.x()), float(normal.y()), float(normal.z()));
    answer.alongNormal = AlongNormal(*a, frameA, *b, frameB, normal);
    return answer;
}

TEST(BulletCrossCheck, PenetrationAgreesWithBulletsGjkEpa)
{
    CrossCheck::CheckPenetrations("Bullet", kBulletCases, TheirsByBullet);
}

} // namespace
