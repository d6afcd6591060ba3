#include "gcKernel/camera/gcCamera.h"

#include "../entity/controller/CreatureTestSupport.h"

#include "gcKernel/camera/gcCameraCollision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const cTimeValue kFrame {10}; // 1/60 s
const cTimeValue kSecond {600};
constexpr float kStandingHeight = 2.2f; // the hero floats this high: its camera sphere clears the floor

mOCS At(const mVec3& position) { return mOCS(position, mBasis::Identity()); }

// A camera in the creature scene's world (a floor at height 0 from −40 to 40), a hero to
// look at and follow, a wall and a ledge that can be put in the way.
class gcCameraModesTest : public testing::Test {
protected:
    void SetUp() override { camera.GetEngineCamera().AddToWorld(scene.World(), nullptr); }
    void TearDown() override
    {
        TakeOut(wall);
        TakeOut(ledge);
    }

    gcEntity* MakeHero(const char* name = "hero", const mVec3& at = mVec3(0.0f, 0.0f, kStandingHeight))
    {
        return scene.MakeCreature<tTestControllerTemplate>(name, at, false);
    }
    static void Move(gcEntity* entity, const mVec3& to) { entity->SetLocalToWorld(At(to)); }

    // A wall across y, its face towards the origin at y = faceY, 60 wide and 6 high.
    void PlaceWall(float faceY)
    {
        wall.AddBox(mOCS::Identity(), mVec3(30.0f, 0.25f, 3.0f));
        wall.Place(scene.World(), At(mVec3(0.0f, faceY - 0.25f, 3.0f)), 31.0f);
    }
    // A ledge 1.5 high from y = 8 to 12, x from −2 to 2.
    void PlaceLedge()
    {
        ledge.AddBox(mOCS::Identity(), mVec3(2.0f, 2.0f, 0.75f));
        ledge.Place(scene.World(), At(mVec3(0.0f, 10.0f, 0.75f)), 3.5f);
    }
    static void TakeOut(QueryModel& model)
    {
        eDynamicModel* const geom = model.Model();
        if (geom->GetWorld() != nullptr) {
            geom->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
            geom->RemoveFromWorld();
        }
    }

    // A cut to a plain view from behind the origin, looking along +y, taken for a frame:
    // what any mode set next starts from.
    void StartOver()
    {
        camera.SetLookFromPoint(cTimeValue(0), mVec3(0.0f, -20.0f, 5.0f), gcCameraHPR {});
        camera.Update(kFrame);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            camera.Update(kFrame);
        }
    }
    gcCameraModeRecord& Top() { return camera.GetTopMode(); }
    gcCameraFollowState& Follow() { return camera.GetTopMode().follow; }
    float Radius() { return gcCameraCollision::Radius(camera.GetEngineCamera(), Follow().minColliderRadius); }

    tCreatureScene scene;
    QueryModel wall {0xCA30};
    QueryModel ledge {0xCA31};
    gcCamera camera {nullptr};
};

// The sphere holds the near-plane rectangle: the near distance for a narrow view, the
// rectangle's corner for a wide one, or MinColliderRadius when that is larger.
TEST_F(gcCameraModesTest, TheCollisionRadiusHoldsTheNearPlane)
{
    struct Case {
        float fov;
        float minRadius;
        const char* wins;
    };
    const Case cases[] = {{40.0f, 0.0f, "near"}, {140.0f, 0.0f, "corner"}, {140.0f, 2.5f, "minimum"}};
    eCamera& engineCamera = camera.GetEngineCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        engineCamera.SetFOV(c.fov, 0.5f, 600.0f);
        float nearDistance = 0.0f;
        float farDistance = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
        engineCamera.GetFrustum().GetPerspective(&nearDistance, &farDistance, &left, &right, &top, &bottom);
        const float corner = std::hypot(std::max(std::fabs(left), std::fabs(right)), std::max(std::fabs(top), std::fabs(bottom)));
        const float expected = std::max({nearDistance, corner, c.minRadius});
        EXPECT_FLOAT_EQ(gcCameraCollision::Radius(engineCamera, c.minRadius), expected);
        EXPECT_EQ(expected == nearDistance, c.wins[0] == 'n');
        EXPECT_EQ(expected == c.minRadius, c.wins[0] == 'm');
    }
}

// The casts pass through the entity they are told to ignore and everything it hangs from,
// and meet any other: three bipeds in a row along y, the middle one attached to the first.
TEST_F(gcCameraModesTest, CastsPassThroughTheTargetAndItsParents)
{
    const float height = tCreatureScene::kStandingHeight; // the capsules' centres
    gcEntity* const parent = scene.MakeCreature<tTestControllerTemplate>("parent", mVec3(0.0f, -3.0f, 0.0f));
    gcEntity* const child = scene.MakeCreature<tTestControllerTemplate>("child", mVec3(0.0f, 0.0f, 0.0f));
    gcEntity* const other = scene.MakeCreature<tTestControllerTemplate>("other", mVec3(0.0f, 3.0f, 0.0f));
    tEntityTestAccess::SetParentLink(*child, parent);
    for (gcEntity* entity : {parent, child, other}) { // a model collides once placed
        entity->GetModel().SetGeomFlagsOnOff(eGeom::kGeomPlaced | eGeom::kGeomCollidable, 0);
        entity->GetModel().Update(30);
    }
    struct Case {
        const gcEntity* ignore;
        const gcEntity* hit;
    };
    const Case cases[] = {{nullptr, parent}, {child, other}, {parent, child}, {other, parent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ignore != nullptr ? c.ignore->GetName() : "nothing");
        mVec3 to(0.0f, 10.0f, height);
        ASSERT_TRUE(gcCameraCollision::SphereCast(camera.GetEngineCamera(), c.ignore, 0xFFFFFFFFu,
                                                  mVec3(0.0f, -10.0f, height), to, 0.1f,
                                                  gcCameraCollision::kPlainCast));
        EXPECT_NEAR(to.y, PositionOf(*c.hit).y, 1.0f) << "met " << to.y;
    }
    mVec3 to(0.0f, 10.0f, height);
    EXPECT_FALSE(gcCameraCollision::SphereCast(camera.GetEngineCamera(), nullptr, 0u, mVec3(0.0f, -10.0f, height), to,
                                               0.1f, gcCameraCollision::kPlainCast))
        << "a mask of 0 meets nothing";
    tEntityTestAccess::SetParentLink(*child, nullptr);
}

// Mode 5 behind a wall: the pivot comes in to the wall, a radius in front of it, at once and
// every frame; with CollisionMask 0 the camera passes through. Once the wall is gone, the
// follow distance springs back to the desired 5, never faster than its maximum speed.
TEST_F(gcCameraModesTest, AFollowCameraBehindAWallPullsInAndSpringsBack)
{
    gcEntity* const hero = MakeHero();
    PlaceWall(-2.75f);
    for (const bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "CollisionMask all ones" : "CollisionMask 0");
        camera.SetCollisionMask(blocking ? 0xFFFFFFFFu : 0u);
        StartOver();
        camera.SetFollowEntity(cTimeValue(0), cHandleT<gcEntity>(hero));
        const float r = Radius();
        const float expectedY = blocking ? -2.75f + r : -5.0f;
        EXPECT_NEAR(Top().pivot.y, expectedY, 1e-3f) << "the push places it";
        Frames(30);
        EXPECT_NEAR(Top().pivot.y, expectedY, 1e-3f) << "and each frame keeps it there";
        EXPECT_NEAR(Top().pivot.x, 0.0f, 1e-4f);
        EXPECT_NEAR(Top().pivot.z, kStandingHeight, 1e-4f);
        EXPECT_NEAR(Follow().followDistance.current, -expectedY, 1e-3f);
    }

    camera.SetCollisionMask(0xFFFFFFFFu);
    StartOver();
    camera.SetFollowEntity(cTimeValue(0), cHandleT<gcEntity>(hero));
    Frames(5);
    TakeOut(wall);
    float last = Follow().followDistance.current;
    const float maxStep = Follow().followDistance.maxSpeed * kFrame.GetSeconds();
    for (int frame = 0; frame < 600; ++frame) {
        camera.Update(kFrame);
        const float now = Follow().followDistance.current;
        ASSERT_GE(now, last - 1e-5f) << "frame " << frame;
        ASSERT_LE(now - last, maxStep + 1e-4f) << "frame " << frame;
        last = now;
    }
    EXPECT_NEAR(last, 5.0f, 0.01f);
    EXPECT_NEAR(Top().pivot.y, -5.0f, 0.01f);
}

// A hero walks into its follow camera, which a wall close behind holds in: the camera never
// comes into the hero's bounds (its radius about its origin), nor, with avoidance, nearer
// than MinFollowDistance; it rises over the hero, looking at it, and comes back down behind
// it once the hero walks away.
TEST_F(gcCameraModesTest, AFollowCameraRisesOutOfATargetWalkingIntoIt)
{
    struct Case {
        const char* what;
        std::function<void(gcEntity*)> set;
        float minFollowDistance;
    };
    const Case cases[] = {
        {"FollowEntity", [&](gcEntity* e) { camera.SetFollowEntity(cTimeValue(0), cHandleT<gcEntity>(e)); }, 0.0f},
        {"FollowEntityWithAvoidance",
         [&](gcEntity* e) { camera.SetFollowEntityWithAvoidance(cTimeValue(0), cHandleT<gcEntity>(e)); }, 0.0f},
        {"FollowEntityWithAvoidance, MinFollowDistance 3",
         [&](gcEntity* e) { camera.SetFollowEntityWithAvoidance(cTimeValue(0), cHandleT<gcEntity>(e)); }, 3.0f},
    };
    constexpr float kWallY = -4.0f;
    constexpr float kStopY = kWallY + 0.75f; // the hero's stop, just short of the wall
    gcEntity* const hero = MakeHero();
    PlaceWall(kWallY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Move(hero, mVec3(0.0f, 0.0f, kStandingHeight));
        StartOver();
        c.set(hero);
        Follow().minFollowDistance = c.minFollowDistance;
        Frames(30);
        const float clearance = std::max(hero->GetRadius() + Radius(), c.minFollowDistance);
        ASSERT_LT(-kWallY, 5.0f) << "the wall holds the camera in";
        float nearest = 1e9f;
        for (int frame = 0; frame < 180; ++frame) { // 3 m/s towards the wall, then standing at it
            Move(hero, mVec3(0.0f, std::max(-0.05f * float(frame), kStopY), kStandingHeight));
            camera.Update(kFrame);
            const mVec3 toHero = mDifference(PositionOf(*hero), Top().pivot);
            nearest = std::min(nearest, toHero.Length());
            const mVec3 view = gcCameraAngles::Forward(Top().baseHPR.heading, Top().baseHPR.pitch);
            ASSERT_GT(view.Dot(toHero) / toHero.Length(), 0.99f) << "looking at the hero, frame " << frame;
        }
        EXPECT_GE(nearest, clearance - 1e-3f);
        EXPECT_GT(Top().pivot.z, kStandingHeight + 0.5f) << "it rose over the hero";
        EXPECT_GE(Top().pivot.y, kWallY + Radius() - 1e-3f) << "on the hero's side of the wall";

        Move(hero, mVec3(0.0f, 6.0f, kStandingHeight));
        Frames(600);
        EXPECT_NEAR(Top().pivot.z, kStandingHeight, 0.05f) << "back down behind the hero";
        EXPECT_NEAR(Top().pivot.y, 1.0f, 0.05f);
    }
}

// Mode 6's tracked height with and without SuspendZ, the collision radius 1 (MinColliderRadius):
// a rise within half a radius or with no ground in reach of the downward cast leaves it where
// it stood; ground found below (the ledge) raises it to the midpoint of the target and the
// sphere's centre on that ground (6 and 2.5).
TEST_F(gcCameraModesTest, SuspendZHoldsTheTrackedHeightUnlessGroundIsFoundBelow)
{
    struct Case {
        const char* what;
        bool suspendZ;
        mVec3 to;
        float trackedHeight;
    };
    const Case cases[] = {
        {"without SuspendZ it follows", false, mVec3(0.0f, 10.0f, 6.0f), 6.0f},
        {"a hop within half a radius", true, mVec3(0.0f, 0.0f, kStandingHeight + 0.4f), kStandingHeight},
        {"a jump with no ground in reach", true, mVec3(0.0f, 0.0f, 6.0f), kStandingHeight},
        {"a jump over the ledge", true, mVec3(0.0f, 10.0f, 6.0f), (6.0f + 2.5f) * 0.5f},
    };
    gcEntity* const hero = MakeHero();
    PlaceLedge();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Move(hero, mVec3(0.0f, 0.0f, kStandingHeight));
        StartOver();
        camera.SetFollowEntityWithAvoidance(cTimeValue(0), cHandleT<gcEntity>(hero));
        Follow().suspendZ = c.suspendZ;
        Follow().minColliderRadius = 1.0f;
        ASSERT_FLOAT_EQ(Radius(), 1.0f);
        Frames(30);
        Move(hero, c.to);
        float highest = 0.0f;
        for (int frame = 0; frame < 600; ++frame) {
            camera.Update(kFrame);
            highest = std::max(highest, Follow().trackedHeight.current);
        }
        EXPECT_NEAR(Follow().trackedHeight.current, c.trackedHeight, 0.01f);
        EXPECT_LE(highest, c.trackedHeight + 0.01f) << "it never overshoots";
    }
}

// Mode 6 asked for a fixed heading of 90 and a pitch of −30 (looking down at the hero): it
// turns there, unless SuspendReorient holds the orientation it has.
TEST_F(gcCameraModesTest, SuspendReorientKeepsTheFollowOrientation)
{
    gcEntity* const hero = MakeHero();
    for (const bool suspend : {true, false}) {
        SCOPED_TRACE(suspend ? "SuspendReorient" : "free to turn");
        StartOver();
        camera.SetFollowEntityWithAvoidance(cTimeValue(0), cHandleT<gcEntity>(hero));
        const gcCameraHPR start = Follow().followHPR.current;
        Follow().useFixedHeading = true;
        Follow().suspendReorient = suspend;
        Follow().followHPR.desired.heading = 90.0f;
        Follow().followHPR.desired.pitch = -30.0f;
        Frames(600);
        // Free to turn, it stops short once a frame's turn would move the pivot by less than a
        // millimetre (about 0.1 degree at this distance).
        const gcCameraHPR expected = suspend ? start : gcCameraHPR {90.0f, -30.0f, 0.0f};
        const float tolerance = suspend ? 1e-4f : 0.15f;
        EXPECT_NEAR(Follow().followHPR.current.heading, expected.heading, tolerance);
        EXPECT_NEAR(Follow().followHPR.current.pitch, expected.pitch, tolerance);
        EXPECT_EQ(Top().baseHPR, Follow().followHPR.current);
        const mVec3 back = gcCameraAngles::Forward(expected.heading, expected.pitch);
        mVec3 pivot;
        pivot.AddScaled(mVec3(0.0f, 0.0f, kStandingHeight), back, -5.0f);
        EXPECT_TRUE(Top().pivot.ApproxEqual(pivot, 0.02f))
            << Top().pivot.x << ", " << Top().pivot.y << ", " << Top().pivot.z;
    }
}

// The player's steering turns mode 6's pitch by the additional orientation every frame; it
// stops at 60 degrees up and −85 down, and a pitch already beyond a limit stays.
TEST_F(gcCameraModesTest, SteeringStopsAtThePitchLimits)
{
    struct Case {
        float startPitch;
        float steer; // desired additional pitch, degrees per frame
        float pitch;
    };
    const Case cases[] = {{0.0f, 50.0f, 60.0f}, {0.0f, -50.0f, -85.0f}, {70.0f, 50.0f, 70.0f}};
    gcEntity* const hero = MakeHero("hero", mVec3(0.0f, 0.0f, 10.0f)); // room for the camera below it
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.startPitch << " steered by " << c.steer);
        StartOver();
        camera.SetFollowEntityWithAvoidance(cTimeValue(0), cHandleT<gcEntity>(hero));
        Follow().followHPR.current.pitch = Follow().followHPR.desired.pitch = c.startPitch;
        Top().pivot.AddScaled(mVec3(0.0f, 0.0f, 10.0f), gcCameraAngles::Forward(0.0f, c.startPitch), -5.0f);
        Follow().additionalHPR.desired.pitch = c.steer;
        float extreme = c.startPitch;
        for (int frame = 0; frame < 240; ++frame) {
            camera.Update(kFrame);
            const float pitch = Follow().followHPR.current.pitch;
            extreme = c.steer > 0.0f ? std::max(extreme, pitch) : std::min(extreme, pitch);
        }
        EXPECT_NEAR(Follow().followHPR.current.pitch, c.pitch, 1e-3f);
        EXPECT_NEAR(extreme, c.pitch, 1e-3f) << "never beyond";
        EXPECT_NEAR(Top().baseHPR.pitch, c.pitch, 1e-3f);
    }
}

// Each Set operation called again with the same parameters and a blend not shorter than the
// top's leaves the stack as it is (the top keeps ageing); a shorter blend or another
// parameter pushes again.
TEST_F(gcCameraModesTest, SettingTheSameModeEveryFrameLeavesTheStack)
{
    gcEntity* const hero = MakeHero();
    gcEntity* const other = MakeHero("other", mVec3(3.0f, 0.0f, kStandingHeight));
    const cHandleT<gcEntity> heroHandle(hero);
    const cHandleT<gcEntity> otherHandle(other);
    struct Case {
        const char* what;
        std::function<void(gcCamera&, cTimeValue, bool variant)> set; // variant: another parameter
    };
    const Case cases[] = {
        {"SetLookFromPoint",
         [](gcCamera& c, cTimeValue blend, bool variant) {
             c.SetLookFromPoint(blend, mVec3(1.0f, 2.0f, variant ? 4.0f : 3.0f), gcCameraHPR {10.0f, 5.0f, 0.0f});
         }},
        {"SetLookFromPointAtEntity",
         [&](gcCamera& c, cTimeValue blend, bool variant) {
             c.SetLookFromPointAtEntity(blend, mVec3(1.0f, -8.0f, 3.0f), variant ? otherHandle : heroHandle);
         }},
        {"SetLookFromEntityNode",
         [&](gcCamera& c, cTimeValue blend, bool variant) {
             c.SetLookFromEntityNode(blend, heroHandle, cName(variant ? "Spine" : "Head"), false);
         }},
        {"SetFollowEntity",
         [&](gcCamera& c, cTimeValue blend, bool variant) {
             c.SetFollowEntity(blend, variant ? otherHandle : heroHandle);
         }},
        {"SetFollowEntityWithAvoidance",
         [&](gcCamera& c, cTimeValue blend, bool variant) {
             c.SetFollowEntityWithAvoidance(blend, variant ? otherHandle : heroHandle);
         }},
    };
    const cTimeValue blend {1200};
    const cTimeValue longer {1210};
    const cTimeValue shorter {1190};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        Frames(2);
        c.set(camera, blend, false);
        ASSERT_EQ(camera.GetModeCount(), 2);
        const int started = int(Top().elapsed);
        for (int frame = 0; frame < 40; ++frame) {
            camera.Update(kFrame);
            c.set(camera, frame % 2 == 0 ? blend : longer, false);
        }
        EXPECT_EQ(camera.GetModeCount(), 2);
        EXPECT_EQ(int(Top().elapsed), started + 40 * int(kFrame)) << "the top was not restarted";

        c.set(camera, blend, true);
        EXPECT_EQ(camera.GetModeCount(), 3) << "another parameter";
        Frames(40);
        c.set(camera, shorter, true);
        EXPECT_EQ(camera.GetModeCount(), 4) << "a shorter blend";
        EXPECT_LE(int(Top().elapsed), 0);
    }
}

// A snap (the target teleported) restarts the follow modes as a cut behind the target where
// it is now; the other modes have no snap of their own and keep their pose.
TEST_F(gcCameraModesTest, ASnapRestartsTheFollowModesBehindTheTarget)
{
    gcEntity* const hero = MakeHero();
    const cHandleT<gcEntity> target(hero);
    struct Case {
        const char* what;
        std::function<void()> set;
        bool follows;
    };
    const Case cases[] = {
        {"FollowEntity", [&] { camera.SetFollowEntity(kSecond, target); }, true},
        {"FollowEntityWithAvoidance", [&] { camera.SetFollowEntityWithAvoidance(kSecond, target); }, true},
        {"LookFromPointAtEntity",
         [&] { camera.SetLookFromPointAtEntity(kSecond, mVec3(0.0f, -6.0f, 3.0f), target); }, false},
    };
    const mVec3 away(20.0f, 15.0f, kStandingHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Move(hero, mVec3(0.0f, 0.0f, kStandingHeight));
        StartOver();
        Frames(2);
        c.set();
        Frames(120);
        const gcCameraModeRecord before = Top();
        Move(hero, away);
        camera.Snap();
        ASSERT_EQ(camera.GetModeCount(), 1);
        EXPECT_EQ(Top().type, before.type);
        if (!c.follows) {
            EXPECT_EQ(Top().pivot, before.pivot);
            continue;
        }
        EXPECT_TRUE(camera.IsSnapping()) << "a cut";
        EXPECT_EQ(Top().follow.target, target);
        mVec3 behind;
        behind.AddScaled(away, gcCameraAngles::Forward(Top().baseHPR.heading, Top().baseHPR.pitch), -5.0f);
        EXPECT_TRUE(Top().pivot.ApproxEqual(behind, 1e-3f)) << Top().pivot.x << ", " << Top().pivot.y;
    }
}

TEST_F(gcCameraModesTest, TheEntityNodeModeTakesTheNamedNodesFrame)
{
    gcEntity* const hero = MakeHero();
    const eDynamicModel& model = hero->GetModel();
    const int head = model.GetSubObjectIndex(cName("Head"), 0);
    ASSERT_GE(head, 0);
    struct Case {
        const char* name;
        int node;
    };
    const Case cases[] = {{"Head", head}, {"", -1}, {"NoSuchNode", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Move(hero, mVec3(0.0f, 0.0f, kStandingHeight));
        camera.SetLookFromEntityNode(cTimeValue(0), cHandleT<gcEntity>(hero), cName(c.name), true);
        EXPECT_EQ(Follow().node, c.node);
        EXPECT_TRUE(Top().offsetByNear);
        Move(hero, mVec3(4.0f, -3.0f, 6.0f));
        Frames(1);
        mOCS frame;
        model.GetSubObjectToWorld(c.node, &frame);
        EXPECT_EQ(Top().pivot, frame.origin);
        gcCameraHPR hpr;
        frame.basis.GetHPR(hpr.heading, hpr.pitch, hpr.roll);
        EXPECT_EQ(Top().baseHPR, hpr);
    }
    camera.SetLookFromEntityNode(cTimeValue(0), cHandleT<gcEntity>(), cName("Head"), false);
    EXPECT_EQ(Top().type, kCameraMode_LookFromEntityNode) << "a target that does not resolve still pushes";
    EXPECT_EQ(Follow().node, -1);
}

// Mode 2 stays where it was put and turns to look at the target as it moves; a target that
// no longer resolves, or a frame of no length, leaves its pose.
TEST_F(gcCameraModesTest, LookingFromAPointTurnsTowardsTheTarget)
{
    gcEntity* const hero = MakeHero();
    const mVec3 from(0.0f, -10.0f, kStandingHeight);
    camera.SetLookFromPointAtEntity(cTimeValue(0), from, cHandleT<gcEntity>(hero));
    EXPECT_NEAR(Top().follow.followHPR.current.heading, 0.0f, 1e-4f) << "it starts looking at the target";
    EXPECT_NEAR(Top().follow.followHPR.current.pitch, 0.0f, 1e-4f);

    Move(hero, mVec3(10.0f, -10.0f + 10.0f, kStandingHeight + 10.0f * std::sqrt(2.0f)));
    Frames(600);
    EXPECT_EQ(Top().pivot, from);
    EXPECT_NEAR(Top().baseHPR.heading, -45.0f, 0.05f);
    EXPECT_NEAR(Top().baseHPR.pitch, 45.0f, 0.05f);

    const gcCameraModeRecord before = Top();
    Move(hero, mVec3(-10.0f, 0.0f, kStandingHeight));
    camera.Update(cTimeValue(0));
    EXPECT_EQ(Top().baseHPR, before.baseHPR) << "a frame of no length";
    Top().follow.target = cHandleT<gcEntity>();
    Frames(10);
    EXPECT_EQ(Top().baseHPR, before.baseHPR) << "a lost target";
    EXPECT_EQ(Top().pivot, before.pivot);
}

// Mode 6 marks itself TrackTarget only when everything below it follows the same target.
TEST_F(gcCameraModesTest, AvoidanceTracksItsTargetOnlyOverRecordsFollowingIt)
{
    gcEntity* const hero = MakeHero();
    gcEntity* const other = MakeHero("other", mVec3(3.0f, 0.0f, kStandingHeight));
    struct Case {
        const char* what;
        std::function<void()> below; // the stack it is pushed over
        cTimeValue blend;
        bool trackTarget;
    };
    const Case cases[] = {
        {"alone (a cut)", [] {}, cTimeValue(0), true},
        {"over a follow camera of the same target",
         [&] { camera.SetFollowEntity(cTimeValue(0), cHandleT<gcEntity>(hero)); }, kSecond, true},
        {"over a look-from-point record", [] {}, kSecond, false},
        {"over a follow camera of another target",
         [&] { camera.SetFollowEntity(cTimeValue(0), cHandleT<gcEntity>(other)); }, kSecond, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        c.below();
        Frames(2);
        camera.SetFollowEntityWithAvoidance(c.blend, cHandleT<gcEntity>(hero));
        EXPECT_EQ(Top().type, kCameraMode_FollowEntityWithAvoidance);
        EXPECT_EQ(Top().trackTarget, c.trackTarget);
    }
}

// The target point rises by the Z offset: on a standing target the tracked height settles
// at the node's height + 1, in each mode that looks at or follows the target.
TEST_F(gcCameraModesTest, TheTrackedHeightConvergesToTheZOffset)
{
    gcEntity* const hero = MakeHero();
    const cHandleT<gcEntity> target(hero);
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"LookFromPointAtEntity",
         [&] { camera.SetLookFromPointAtEntity(cTimeValue(0), mVec3(0.0f, -6.0f, 3.0f), target); }},
        {"FollowEntity", [&] { camera.SetFollowEntity(cTimeValue(0), target); }},
        {"FollowEntityWithAvoidance", [&] { camera.SetFollowEntityWithAvoidance(cTimeValue(0), target); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        c.set();
        Follow().zOffset.desired = 1.0f;
        Frames(600);
        EXPECT_NEAR(Follow().zOffset.current, 1.0f, 1e-3f);
        EXPECT_NEAR(Follow().trackedHeight.current, kStandingHeight + 1.0f, 1e-3f);
    }
}

// Mode 6 behind a wall stays on the hero's side of it while the hero moves about on that
// side: the look-ahead probes keep it there, and so does the blocking test alone
// (CollisionAvoidanceMask 0); with both masks 0 it passes through.
TEST_F(gcCameraModesTest, AnAvoidanceCameraStaysOnItsTargetsSideOfAWall)
{
    struct Case {
        uint32_t collisionMask;
        uint32_t avoidanceMask;
        bool staysInFront;
    };
    const Case cases[] = {{0xFFFFFFFFu, 0xFFFFFFFFu, true}, {0xFFFFFFFFu, 0u, true}, {0u, 0u, false}};
    gcEntity* const hero = MakeHero();
    PlaceWall(-2.75f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "masks " << c.collisionMask << ", " << c.avoidanceMask);
        camera.SetCollisionMask(c.collisionMask);
        camera.SetCollisionAvoidanceMask(c.avoidanceMask);
        Move(hero, mVec3(0.0f, 2.0f, kStandingHeight));
        StartOver();
        camera.SetFollowEntityWithAvoidance(cTimeValue(0), cHandleT<gcEntity>(hero));
        const float inFront = -2.75f + Radius() - 0.01f;
        float nearest = Top().pivot.y;
        for (int frame = 0; frame < 600; ++frame) {
            const float t = float(frame) / 60.0f;
            Move(hero, mVec3(3.0f * std::sin(t), 1.0f + std::cos(t), kStandingHeight));
            camera.Update(kFrame);
            nearest = std::min(nearest, Top().pivot.y);
            ASSERT_TRUE(std::isfinite(Top().baseHPR.heading) && std::isfinite(Top().baseHPR.pitch));
        }
        EXPECT_EQ(nearest >= inFront, c.staysInFront) << "nearest " << nearest;
    }
}

// A full stack merges its two bottom records; over a tracking record the merge is an
// entity-relative record (mode 4), which keeps its place behind the moving target without
// turning.
TEST_F(gcCameraModesTest, AMergedTrackingRecordKeepsItsPlaceBehindTheTarget)
{
    gcEntity* const hero = MakeHero();
    const cHandleT<gcEntity> target(hero);
    const cTimeValue longBlend {600 * 30};
    StartOver();
    camera.SetFollowEntity(cTimeValue(0), target);
    for (int push = 0; push < camera.kMaxModes; ++push) {
        Frames(60);
        if (push % 2 == 0) {
            camera.SetFollowEntityWithAvoidance(longBlend, target);
        } else {
            camera.SetFollowEntity(longBlend, target);
        }
    }
    ASSERT_EQ(camera.GetModeCount(), camera.kMaxModes);
    const gcCameraModeRecord& merged = camera.GetMode(0);
    ASSERT_EQ(merged.type, kCameraMode_EntityRelative);
    Frames(1);
    const gcCameraHPR orientation = merged.follow.followHPR.current;
    const mVec3 moved(4.0f, -2.0f, kStandingHeight);
    Move(hero, moved);
    Frames(1);
    EXPECT_EQ(merged.follow.followHPR.current, orientation) << "it does not turn";
    mVec3 behind(moved.x, moved.y, merged.follow.trackedHeight.current);
    behind.AddScaled(gcCameraAngles::Forward(orientation.heading, orientation.pitch),
                     -merged.follow.followDistance.current);
    EXPECT_TRUE(merged.pivot.ApproxEqual(behind, 1e-3f)) << merged.pivot.x << ", " << merged.pivot.y;
}

} // namespace
