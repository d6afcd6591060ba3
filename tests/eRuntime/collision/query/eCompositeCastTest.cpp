// Casts through the world against colliders made of parts: the hit comes back in world
// space from the child or sphere that was met first.

#include "QueryTestRooms.h"
#include "QueryTestWorld.h"
#include "support/PoseTestSupport.h"

#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/collision/query/eSphereCast.h"
#include "eRuntime/collision/shape/eCompoundShape.h"
#include "eRuntime/collision/shape/eMultiSphereShape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Three rooms along +y. A compound wall in room 2: one thin box turned a quarter about z
// (its local x face toward −y, at y = 24.5). A standing multi-sphere in room 1 at y = 10.
class eCompositeCastTest : public testing::Test {
protected:
    void SetUp() override
    {
        eCompoundShape* const compound = eCompoundShape::New(wall.Pool(), nullptr);
        eBoxShape* const slab = eBoxShape::New(wall.Pool(), nullptr);
        slab->SetHalfExtents(mVec3(0.5f, 4.0f, 4.0f));
        slab->SetLocalFrame(mOCS(mVec3(0.0f), mBasis(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1))));
        compound->AddChild(slab);
        compound->Update();
        wall.AddShape(compound, AtPoint(0.0f, 0.0f, 0.0f));
        wall.Place(&world, AtPoint(0.0f, 25.0f, 0.0f), 6.0f);

        eMultiSphereShape* const character = eMultiSphereShape::New(post.Pool(), nullptr);
        character->SetSize(0.5f, 1.0f);
        post.AddShape(character, AtPoint(0.0f, 0.0f, 0.0f));
        post.Place(&world, AtPoint(3.0f, 10.0f, 0.0f), 1.5f);
    }

    eWorld world;
    QueryTestRooms rooms {&world, 3};
    QueryModel wall {0xC0A1};
    QueryModel post {0xC0A2};
};

TEST_F(eCompositeCastTest, RaysAndSpheresMeetTheTurnedChildInWorldSpace)
{
    eRayCast ray(mVec3(0.0f, 2.0f, 0.5f), mVec3(0.0f, 40.0f, 0.5f), QueryModel::kMask, false);
    ASSERT_TRUE(ray.Intersect(&world, nullptr));
    EXPECT_EQ(ray.hit.geom, wall.Model());
    EXPECT_NEAR(ray.hit.distance, 22.5f, 1e-4f);
    EXPECT_TRUE(ray.hit.normal.ApproxEqual(mVec3(0, -1, 0), 1e-5f));

    eSphereCast sphere(mVec3(0.0f, 21.0f, 0.0f), mVec3(0.0f, 29.0f, 0.0f), 0.5f, QueryModel::kMask, 0);
    ASSERT_TRUE(sphere.Intersect(&world, nullptr));
    EXPECT_EQ(sphere.hit.geom, wall.Model());
    EXPECT_NEAR(sphere.hit.distance, 3.0f, 1e-4f);
    EXPECT_TRUE(sphere.hit.position.ApproxEqual(mVec3(0.0f, 24.0f, 0.0f), 1e-4f));
}

// The multi-sphere's spheres stand at z = −1, −1/3, 1/3 and 1 about its origin: a ray meets
// the sphere that reaches furthest toward it.
TEST_F(eCompositeCastTest, RaysMeetTheSpheresOfAMultiSphere)
{
    eRayCast top(mVec3(0.0f, 10.0f, 1.0f), mVec3(6.0f, 10.0f, 1.0f), QueryModel::kMask, false);
    ASSERT_TRUE(top.Intersect(&world, nullptr));
    EXPECT_EQ(top.hit.geom, post.Model());
    EXPECT_NEAR(top.hit.distance, 2.5f, 1e-4f);
    EXPECT_TRUE(top.hit.normal.ApproxEqual(mVec3(-1, 0, 0), 1e-4f));

    // Between the two upper spheres' centres, the nearer reach is the sphere at z = 1/3.
    eRayCast between(mVec3(0.0f, 10.0f, 0.6f), mVec3(6.0f, 10.0f, 0.6f), QueryModel::kMask, false);
    ASSERT_TRUE(between.Intersect(&world, nullptr));
    const float dz = 0.6f - 1.0f / 3.0f;
    EXPECT_NEAR(between.hit.distance, 3.0f - std::sqrt(0.25f - dz * dz), 1e-4f);
}

} // namespace
