#include "ControllerTestSupport.h"

#include "support/DataFileTestSupport.h"
#include "support/RoomWorldBuilder.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcProjectileController.h"
#include "gcKernel/entity/controller/gcProjectileControllerTemplate.h"
#include "gcKernel/entity/controller/gcSurface.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/world/eWorld.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

using tFlags = gcProjectileControllerTemplate::gcFlags;
constexpr auto kLow = gcEntityControllerTemplate::kLowLevel;
// At this step a speed of 100 covers 10 units, enough to pass the walls that the tests put at 3, 5
// and 7.
const cTimeValue kProjectileStep {60}; // 0.1 s

// Walls for the casts: planes that a ray meets from their front side, each on a surface,
// standing in for the world's geometry. Honours the cast's mask and soft-surface switch as
// the world's query does, and counts the casts.
class tWallWalk : public eRayCastWalk {
public:
    struct tWall {
        float y; // the plane y = const, facing -Y
        // May be null. Such a wall is hard and is met by casts of any mask.
        const eSurface* surface;
        const eGeom* geom;
    };

    bool Walk(eRayCast& cast, const eWorld* /*world*/, const eRoom* /*hintRoom*/) override
    {
        // Counts calls and not walls, so a test can tell whether a step went on with a second cast
        // after its hit.
        ++casts;
        bool found = false;
        for (const tWall& wall : walls) {
            const bool soft = wall.surface != nullptr && wall.surface->IsSoft();
            const unsigned int mask = wall.surface != nullptr ? wall.surface->GetCollisionMask() : ~0u;
            // A ray that runs along the plane or away from its front misses it. This test also
            // keeps zero out of the division below.
            if ((soft && cast.GetIgnoreSoft()) || (mask & cast.GetCollisionMask()) == 0 ||
                cast.ray.direction.y <= 0.0f) {
                continue;
            }
            // Counted in lengths of the direction vector, so it can be compared with the ray's
            // length when the direction is a unit vector. From y = 0 straight up to a wall at 5 it
            // is 5.
            const float distance = (wall.y - cast.ray.origin.y) / cast.ray.direction.y;
            // The last condition keeps the nearest hit whatever the order of the walls, and the
            // earlier wall on a tie. It relies on the caller having set the hit distance to at
            // least the reach of the ray.
            if (distance < 0.0f || distance > cast.ray.length || distance >= cast.hit.distance) {
                continue;
            }
            cast.hit.distance = distance;
            cast.hit.position.AddScaled(cast.ray.origin, cast.ray.direction, distance);
            // Points back at the ray's origin, so a flight straight into the wall has a dot
            // product of -1 with it.
            cast.hit.normal = mVec3(0.0f, -1.0f, 0.0f);
            cast.hit.geom = wall.geom;
            // The handle is made from a pointer that is not const. The cast only bridges that, and
            // the wall's surface is not changed here.
            cast.hit.surface = cHandleT<eSurface>(const_cast<eSurface*>(wall.surface));
            found = true;
        }
        return found;
    }

    std::vector<tWall> walls;
    int casts = 0;
};

class gcProjectileControllerTest : public StateMachineTest {
protected:
    gcProjectileControllerTest()
        : m_dart(m_scope.MakeTemplate("Dart", 0)),
          m_tuning(gcProjectileControllerTemplate::New(m_scope.Pool(), m_dart)),
          m_stone(Surface("Stone", false)),
          m_cloth(Surface("Cloth", true))
    {
        m_dart->GetControllers().Add(m_tuning);
        gcStateMachine* const machine = Machine("Dart Low");
        m_flying = State(machine, "Flying");
        // The handler belongs to this state and not to the machine, so it is silent until a dart
        // has entered the state. Launch takes care of that.
        On(m_flying, Sys(gcStateMessages::kCollided), "collided");
        m_tuning->SetStateMachine(kLow, machine);
        // Replaces a query shared by the whole process, so the previous one is kept for the
        // destructor.
        m_previousWalk = eRayCastWalk::Install(&m_walls);
    }
    // This body runs before the members are destroyed, so the query never points at walls that are
    // gone.
    ~gcProjectileControllerTest() override { eRayCastWalk::Install(m_previousWalk); }

    gcSurface* Surface(const char* name, bool soft)
    {
        gcSurface* const surface = MakeLive<gcSurface>(name);
        // One bit is enough to be hit, because the template's surface mask has all bits set by
        // default.
        surface->SetCollisionMask(1);
        surface->SetSurfaceFlag(gcSurface::kSoftContact, soft);
        tStep* const step = tStep::New(&m_pool, nullptr); // the event's run is logged as the name
        step->tag = name;
        surface->GetOnTouchedProjectile().GetExpressions().AddExpression(step);
        return surface;
    }

    // A dart at from, in its Flying state, flying at velocity.
    gcEntity* Launch(const mVec3& from, const mVec3& velocity, const mBasis& basis = mBasis::Identity())
    {
        gcEntity* const dart = m_scope.MakeEntity(m_dart, "dart01");
        // Names the state that the enter message below will lead to. Without it the dart would not
        // be in the state that logs its collisions.
        tEntityTestAccess::SetInitialState(*dart, kLow, Ref(m_flying));
        dart->SetTemplate(cHandleT<gcEntityTemplate>(m_dart));
        dart->AddToWorld(&m_world);
        dart->SnapTo(mOCS(from, basis), true);
        dart->GetPrimaryController()->GetStateInfo(kLow).Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
        // Set after the placing and the enter, so that the step under test begins with exactly
        // this velocity.
        dart->SetVelocity(velocity);
        // Drops whatever the launch itself logged. Loops may launch several darts at the same
        // place, which do not disturb each other because the installed query looks only at the
        // walls.
        TakeLog();
        return dart;
    }
    static void Fly(gcEntity* dart, cTimeValue step = kProjectileStep) { dart->Move(step); }
    static const mVec3& Position(const gcEntity* dart) { return dart->GetLocalToWorld().origin; }

    void AddWall(float y, const eSurface* surface) { m_walls.walls.push_back({y, surface, nullptr}); }

    // Declared before the scope and so destroyed after it, which keeps the world alive longer than
    // the scope whose darts were added to it.
    eWorld m_world;
    tEntityScope m_scope;
    gcEntityTemplate* m_dart;
    gcProjectileControllerTemplate* m_tuning;
    gcState* m_flying = nullptr;
    gcSurface* m_stone;
    gcSurface* m_cloth;
    tWallWalk m_walls;
    eRayCastWalk* m_previousWalk = nullptr;
};

// ---- Flight ----

TEST_F(gcProjectileControllerTest, GravityBendsAFlightButNotAProjectileAtRest)
{
    m_tuning->GetProperties()->FindProperty("Gravity Scale")->SetValue(*m_tuning, 1.0f);
    struct tCase {
        mVec3 velocity;
        mVec3 velocityAfter;
        mVec3 positionAfter;
    };
    // In the second row gravity takes 9.8 * 0.1 = 0.98 from the upward speed, and the new speed
    // then moves the dart by -0.98 * 0.1 = -0.098. The velocity is therefore updated before the
    // position. In the first row 0.004 counts as rest: moving would shift the dart by 0.0004,
    // which is more than the tolerance.
    const tCase cases[] = {
        {{0.0f, 0.004f, 0.0f}, {0.0f, 0.004f, 0.0f}, {0.0f, 0.0f, 0.0f}}, // at rest: not even gravity
        {{0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, -0.98f}, {0.0f, 1.0f, -0.098f}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.velocity.y);
        gcEntity* const dart = Launch(mVec3(0.0f, 0.0f, 0.0f), c.velocity);
        Fly(dart);
        EXPECT_TRUE(dart->GetVelocity().ApproxEqual(c.velocityAfter, 1e-4f));
        EXPECT_TRUE(Position(dart).ApproxEqual(c.positionAfter, 1e-4f));
    }
    EXPECT_TRUE(TakeLog().empty());
}

// A step of no time has no length to travel; the flight keeps its velocity.
TEST_F(gcProjectileControllerTest, AStepOfNoTimeKeepsTheVelocity)
{
    gcEntity* const dart = Launch(mVec3(0.0f, 0.0f, 0.0f), mVec3(3.0f, 4.0f, 0.0f));
    // With no time passed there is also no distance to cast along, and the result must still be a
    // usable velocity.
    Fly(dart, cTimeValue());
    EXPECT_TRUE(dart->GetVelocity().ApproxEqual(mVec3(3.0f, 4.0f, 0.0f), 1e-5f));
    EXPECT_EQ(Position(dart), mVec3(0.0f, 0.0f, 0.0f));
}

TEST_F(gcProjectileControllerTest, AGuidedProjectileFliesAlongItsForwardAxis)
{
    m_tuning->SetFlag(gcProjectileControllerTemplate::kGuided, true);
    mBasis facingX;
    facingX.SetH(-90.0f); // forward is +X
    // Launched along +Y while facing +X, so the two directions disagree. The step keeps the speed
    // of 10 and takes the direction from the facing, which gives 1 unit along X in 0.1 s.
    gcEntity* const dart = Launch(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 10.0f, 0.0f), facingX);
    Fly(dart);
    EXPECT_TRUE(dart->GetVelocity().ApproxEqual(mVec3(10.0f, 0.0f, 0.0f), 1e-4f));
    EXPECT_TRUE(Position(dart).ApproxEqual(mVec3(1.0f, 0.0f, 0.0f), 1e-4f));
}

TEST_F(gcProjectileControllerTest, OrientedToItsVelocityAProjectileFacesWhereItFlies)
{
    m_tuning->SetFlag(gcProjectileControllerTemplate::kOrientToVelocity, true);
    // The velocity has length 10, so the forward axis must become (-0.6, 0, 0.8). Basis row 1 is
    // that axis.
    gcEntity* const dart = Launch(mVec3(0.0f, 0.0f, 0.0f), mVec3(-6.0f, 0.0f, 8.0f));
    Fly(dart);
    EXPECT_TRUE(dart->GetLocalToWorld().basis[1].ApproxEqual(mVec3(-0.6f, 0.0f, 0.8f), 1e-4f));
}

// ---- Hits ----

TEST_F(gcProjectileControllerTest, AHitIsReportedAndBouncesWithTheRestitution)
{
    struct tCase {
        float restitution;
        float speedAfter;
    };
    for (const tCase c : {tCase {1.0f, 100.0f}, tCase {0.5f, 50.0f}, tCase {0.0f, 0.0f}}) {
        SCOPED_TRACE(c.restitution);
        m_tuning->GetProperties()->FindProperty("Restitution")->SetValue(*m_tuning, c.restitution);
        // AddWall only appends, so each round clears the list to have exactly one wall.
        m_walls.walls.clear();
        AddWall(5.0f, m_stone);
        gcEntity* const dart = Launch(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 100.0f, 0.0f));
        Fly(dart);
        // The surface's own event runs first and the projectile's collision message follows.
        EXPECT_EQ(TakeLog(), (std::vector<std::string> {"Stone", "collided"}));
        EXPECT_FLOAT_EQ(tStep::s_last.param, -1.0f) << "dot of the flight and the normal";
        // The dart stops 0.0005 in front of the wall at 5 and does not use up the rest of its 10
        // units on the way back. The small gap keeps the next cast from starting on the wall.
        EXPECT_TRUE(Position(dart).ApproxEqual(mVec3(0.0f, 4.9995f, 0.0f), 1e-5f));
        // The speed along the normal is turned round and scaled: 100 * 0.5 gives 50 away from the
        // wall, and a restitution of 0 leaves none.
        EXPECT_TRUE(dart->GetVelocity().ApproxEqual(mVec3(0.0f, -c.speedAfter, 0.0f), 1e-3f));
        if (c.restitution == 0.0f) {
            // A second step with no speed left must not let the dart creep or fall through the
            // wall.
            Fly(dart);
            EXPECT_TRUE(Position(dart).ApproxEqual(mVec3(0.0f, 4.9995f, 0.0f), 1e-5f)) << "stopped at its hit";
        }
    }
}

TEST_F(gcProjectileControllerTest, TheSurfaceEventRunsWithTheHitsLocation)
{
    AddWall(5.0f, m_stone);
    // Starts at x = 2 because a location that was never filled in could pass for 0.
    gcEntity* const dart = Launch(mVec3(2.0f, 0.0f, 0.0f), mVec3(0.0f, 100.0f, 0.0f));
    Fly(dart);
    ASSERT_EQ(TakeLog().front(), "Stone");
    EXPECT_FLOAT_EQ(tStep::s_last.locationX, 2.0f);
}

TEST_F(gcProjectileControllerTest, SoftSurfacesAreHitOnlyWhenAskedAndNeverStopTheFlight)
{
    AddWall(5.0f, m_cloth);
    for (const bool hitSoft : {false, true}) {
        SCOPED_TRACE(hitSoft);
        // Decides whether the cast ignores soft surfaces. If it does, the wall is not found at all
        // and neither event runs.
        m_tuning->GetProperties()->FindProperty("Hit Soft surfaces")->SetValue(*m_tuning, hitSoft);
        gcEntity* const dart = Launch(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 100.0f, 0.0f));
        Fly(dart);
        EXPECT_EQ(TakeLog(), hitSoft ? (std::vector<std::string> {"Cloth", "collided"}) : std::vector<std::string> {});
        // Reaches the full 10 units in both rounds, beyond the cloth at 5. A soft hit is reported,
        // but it changes neither the path nor the speed.
        EXPECT_TRUE(Position(dart).ApproxEqual(mVec3(0.0f, 10.0f, 0.0f), 1e-4f));
        EXPECT_TRUE(dart->GetVelocity().ApproxEqual(mVec3(0.0f, 100.0f, 0.0f), 1e-3f));
    }
}

TEST_F(gcProjectileControllerTest, OnlyTheFirstOfTwoObstaclesIsHitInOneStep)
{
    // The farther wall is added first, so the nearer one has to win by its distance and not by its
    // place in the list.
    AddWall(7.0f, m_stone);
    AddWall(3.0f, nullptr); // no game surface: a bounce without an event
    gcEntity* const dart = Launch(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 100.0f, 0.0f));
    Fly(dart);
    // The contact at 3 ends the step. The 7 units left over are not cast again in the new
    // direction.
    EXPECT_EQ(m_walls.casts, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"collided"}));
    EXPECT_TRUE(Position(dart).ApproxEqual(mVec3(0.0f, 2.9995f, 0.0f), 1e-5f)) << "waits at its first contact";
}

TEST_F(gcProjectileControllerTest, AProjectileMarkedForDestroyStopsAtItsHit)
{
    AddWall(5.0f, m_stone);
    gcEntity* const dart = Launch(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 100.0f, 0.0f));
    // The mark does not suppress the events, but it replaces the bounce: with the default
    // restitution of 1 the dart would otherwise leave at -100.
    tEntityTestAccess::SetFlag(*dart, gcEntity::kMarkedForDestroy, true);
    Fly(dart);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"Stone", "collided"}));
    EXPECT_TRUE(Position(dart).ApproxEqual(mVec3(0.0f, 4.9995f, 0.0f), 1e-5f));
    EXPECT_EQ(dart->GetVelocity(), mVec3(0.0f, 0.0f, 0.0f));
}

TEST_F(gcProjectileControllerTest, WithoutCollisionAProjectileFliesThroughEverything)
{
    m_tuning->SetFlag(gcProjectileControllerTemplate::kNoCollision, true);
    AddWall(5.0f, m_stone);
    gcEntity* const dart = Launch(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 100.0f, 0.0f));
    Fly(dart);
    // The wall is hard and in the path, so an empty log shows that neither the surface event nor
    // the message was sent.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(Position(dart).ApproxEqual(mVec3(0.0f, 10.0f, 0.0f), 1e-4f));
}

// ---- The attractor ----

// The pull is a random share, between half and all, of the top speed toward the target.
TEST_F(gcProjectileControllerTest, AnAttractorPullsTheFlightTowardItsTarget)
{
    m_tuning->GetProperties()->FindProperty("Attractor Influence")->SetValue(*m_tuning, 1.0f);
    m_tuning->GetProperties()->FindProperty("Attractor Max Speed")->SetValue(*m_tuning, 10.0f);
    gcEntity* const target = m_scope.MakeEntity(m_dart, "target");
    target->SnapTo(mOCS(mVec3(0.0f, 0.0f, 0.0f), mBasis::Identity()), true);
    // The pull is random, so one launch could fall within the bounds by chance. Twenty make a
    // wrong range likely to show.
    for (int i = 0; i < 20; ++i) {
        gcEntity* const dart = Launch(mVec3(10.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f));
        // The attractor belongs to each dart's common state, so it is set anew after every launch.
        dart->GetCommonControllerState()->m_hAttractor = cHandleT<gcEntity>(target);
        Fly(dart);
        const mVec3& velocity = dart->GetVelocity();
        // The pull is 5 to 10 a second toward -X, which is 0.5 to 1 in this step. Taken from the
        // launch speed of 1 it leaves 0.5 down to 0. The target lies on the X axis, so Y stays at
        // zero.
        EXPECT_GE(velocity.x, 0.0f);
        EXPECT_LE(velocity.x, 0.5f + 1e-5f);
        EXPECT_NEAR(velocity.y, 0.0f, 1e-6f);
    }
}

// ---- Spheres ----

// A room, and a wall entity in it: a box collider on the stone surface whose face toward the
// origin lies at y = 5; and a dart of sphere collision.
class gcProjectileSphereTest : public tControllerTest {
protected:
    gcProjectileSphereTest()
    {
        m_rooms.AddRoom(mVec3(-50.0f), mVec3(50.0f));
        m_rooms.AddToWorld(&m_world);
        m_stone->SetCollisionMask(1);
        eBoxShape* const box = eBoxShape::New(&m_pool, nullptr);
        // Half a unit thick on each side of its centre, so an entity placed at y = 5.5 has its
        // near face at 5.
        box->SetHalfExtents(mVec3(5.0f, 0.5f, 5.0f));
        box->SetNodeIndex(kRootNode);
        box->SetLocalFrame(mOCS::Identity());
        // The index leads through the skin's surface set to entry 0, which is filled with the
        // stone below. Any other index would not find that surface.
        box->SetSurfaceIndex(0);
        eDynamicMesh* const mesh = MakeLive<eDynamicMesh>("Wall Mesh");
        // Has to enclose the box, whose corners lie about 7.1 from the centre.
        mesh->SetRadius(8.0f);
        mesh->EditNodes().SetSize(1, eDynamicMeshNode());
        mesh->EditNodes()[kRootNode] = MakeNode(-1, "Root", mVec3(0.0f, 0.0f, 0.0f), mBasis::Identity());
        mesh->EditCollisionShapes().Add(box);
        eSurfaceSet* const surfaces = MakeLive<eSurfaceSet>("Wall Surfaces");
        surfaces->GetSurfaces().SetSize(1, cHandleT<eSurface>(m_stone));
        eSkin* const skin = MakeLive<eSkin>("Wall Skin");
        skin->GetSurfaceSets().SetSize(1, cHandleT<eSurfaceSet>(surfaces));
        eDynamicModelTemplate* const model = MakeLive<eDynamicModelTemplate>("Wall Model");
        model->SetMesh(cHandleT<eDynamicMesh>(mesh));
        model->GetSkins().SetSize(1, cHandleT<eSkin>(skin));
        // Comes after the mesh and the skins are set, so that the reset works on the complete
        // model.
        model->Reset(&m_pool, false);
        m_wallTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(model));

        // This fixture installs no wall query, so the sphere test runs against the room's real
        // colliders.
        m_tuning->SetFlag(gcProjectileControllerTemplate::kUseSphereCollision, true);
        m_tuning->GetProperties()->FindProperty("Radius")->SetValue(*m_tuning, 0.5f);
    }

    RoomWorldBuilder m_rooms;
    gcSurface* m_stone = MakeLive<gcSurface>("Stone");
    gcEntityTemplate* m_wallTemplate = m_scope.MakeTemplate("Wall");
    gcEntityTemplate* m_dart = MakeWalkerTemplate("Dart", 0);
    gcProjectileControllerTemplate* m_tuning = AddController<gcProjectileControllerTemplate>(*m_dart);
};

TEST_F(gcProjectileSphereTest, ASphereStopsItsRadiusShortOfWhatItHits)
{
    tStep* const touched = tStep::New(&m_pool, nullptr);
    touched->tag = "Stone";
    m_stone->GetOnTouchedProjectile().GetExpressions().AddExpression(touched);
    // Placed before the dart moves, with its face at y = 5 across the dart's path.
    gcEntity* const wall = Spawn(m_wallTemplate, "wall01", FrameAt(mVec3(0.0f, 5.5f, 0.0f)));
    // Placed and collidable, its colliders where it stands, as its first update leaves it.
    wall->GetModel().SetGeomFlagsOnOff(eGeom::kGeomPlaced | eGeom::kGeomCollidable, 0);
    wall->GetModel().Update(cTimeValue(30));
    gcEntity* const dart = Spawn(m_dart, "dart01", FrameAt(mVec3(1.0f, 0.0f, 0.0f)));
    dart->SetVelocity(mVec3(0.0f, 100.0f, 0.0f));
    TakeLog();
    dart->Move(kProjectileStep);
    // Only the surface event appears, since this dart's template was given no state machine that
    // logs collisions.
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"Stone"}));
    EXPECT_EQ(tStep::s_last.participant, wall);
    // The centre stops one radius before the face, at 5 - 0.5 = 4.5. The tolerance leaves room for
    // a small gap like the one of the ray tests.
    EXPECT_TRUE(dart->GetLocalToWorld().origin.ApproxEqual(mVec3(1.0f, 4.5f, 0.0f), 1e-3f));
    EXPECT_TRUE(dart->GetVelocity().ApproxEqual(mVec3(0.0f, -100.0f, 0.0f), 1e-2f));
    delete dart; // before their room goes
    delete wall;
}

// ---- The template ----

TEST(gcProjectileControllerTemplate, ItsPropertiesAreOfferedInOrderWithTheRadiusOnlyForSpheres)
{
    // Has no owner and sets nothing, so the values checked below are the defaults.
    gcProjectileControllerTemplate tuning(nullptr);
    const cPropertyGroup* const group = tuning.GetProperties();
    EXPECT_STREQ(group->GetName(), "Projectile Controller");
    const char* const names[] = {"Surface Mask To Hit", "Gravity Scale", "Restitution", "Flags",
                                 "Attractor Influence", "Attractor Max Speed", "Radius", "Hit Soft surfaces"};
    std::vector<std::string> offered;
    for (const cPropertyDesc* property = group->GetFirst(); property != nullptr; property = property->GetNext()) {
        offered.emplace_back(property->GetName());
    }
    EXPECT_EQ(offered, std::vector<std::string>(std::begin(names), std::end(names)));
    const cPropertyDesc* const radius = group->FindProperty("Radius");
    // The property stays in the list in both cases. Only its applicability follows the sphere
    // flag, and it is asked of the instance each time.
    EXPECT_FALSE(radius->IsApplicable(tuning));
    tuning.SetFlag(gcProjectileControllerTemplate::kUseSphereCollision, true);
    EXPECT_TRUE(radius->IsApplicable(tuning));
    EXPECT_FALSE(tuning.WantsQueryTriggers());
    EXPECT_EQ(tuning.GetSurfaceMask().GetMask(), 0xFFFFFFFFu);
    EXPECT_EQ(tuning.GetRestitution(), 1.0f);

    const cEnum* const flags = cGetEnum(tFlags {});
    EXPECT_STREQ(flags->GetName(), "Flags");
    // Flags are stored in the block as one number, so changing a value here would give old data
    // another meaning.
    const struct {
        const char* name;
        int value;
    } entries[] = {{"Orient To Velocity", 1}, {"No Collision", 2}, {"Guided", 4}, {"Use Sphere Collision", 0x1000}};
    const cEnum::cEntry* entry = flags->GetFirst();
    for (const auto& expected : entries) {
        // Stops before a missing entry is read. The check after the loop catches the opposite case
        // of an entry too many.
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->GetName(), expected.name);
        EXPECT_EQ(entry->GetValue(), expected.value);
        entry = entry->GetNext();
    }
    EXPECT_EQ(entry, nullptr);
}

class gcProjectileControllerTemplateBlockTest : public ScriptDataTest {
protected:
    // The owner's layer mask is its default, 1.
    gcProjectileControllerTemplateBlockTest() : m_owner(gcEntityTemplate::New(&m_pool, nullptr))
    {
        cPropertyGroup const* const properties = m_source.GetProperties();
        // Mask, restitution and flags are given values other than their defaults, so a field that
        // was not read would show.
        properties->FindProperty("Surface Mask To Hit")->SetValue(m_source, cBitmask(0x5u));
        properties->FindProperty("Gravity Scale")->SetValue(m_source, -2.0f);
        properties->FindProperty("Restitution")->SetValue(m_source, 0.25f);
        properties->FindProperty("Attractor Influence")->SetValue(m_source, 3.0f);
        properties->FindProperty("Attractor Max Speed")->SetValue(m_source, 12.0f);
        properties->FindProperty("Hit Soft surfaces")->SetValue(m_source, true);
        // Together these bits are 0x1000 + 4 = 0x1004, the value that ExpectTuning looks for.
        m_source.SetFlag(gcProjectileControllerTemplate::kUseSphereCollision | gcProjectileControllerTemplate::kGuided,
                         true);
        // Follows the flag because the radius applies only to sphere collision.
        properties->FindProperty("Radius")->SetValue(m_source, 0.75f);
    }
    ~gcProjectileControllerTemplateBlockTest() override { delete m_owner; }

    // The source's tuning as a block of version, with the fields of that version only.
    bool ReadBlockOf(unsigned int version, gcProjectileControllerTemplate& into)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("projectile.dat"),
            [&](cFile& file) {
                cWriteBlock block(file, version);
                // The qualified call writes only the base part. Calling Write without it would
                // store the template's own block in its current version.
                m_source.gcEntityControllerTemplate::Write(file);
                // The fields have no names in the file, so their order is the format: mask, flags,
                // then the five floats as listed.
                const uint32_t words[] = {m_source.GetSurfaceMask().GetMask(), m_source.GetFlags()};
                const float floats[] = {m_source.GetGravityScale(), m_source.GetRestitution(),
                                        m_source.GetAttractorInfluence(), m_source.GetAttractorMaxSpeed(),
                                        m_source.GetRadius()};
                for (const uint32_t word : words) {
                    block.Write(word);
                }
                for (const float value : floats) {
                    block.Write(value);
                }
                // The switch for soft surfaces exists from version 11 on. An older block ends with
                // the radius.
                if (version >= 11) {
                    block.Write(m_source.HitsSoftSurfaces());
                }
            },
            [&](cFile& file) { return into.Read(file, &m_pool); });
    }

    // The mask and the soft switch depend on the version and are passed in; the rest is the same
    // for every readable block. The floats are all exact in binary, so they are compared without a
    // tolerance.
    static void ExpectTuning(const gcProjectileControllerTemplate& t, uint32_t mask, bool hitSoft)
    {
        EXPECT_EQ(t.GetSurfaceMask().GetMask(), mask);
        EXPECT_EQ(t.GetFlags(), 0x1004u);
        EXPECT_EQ(t.GetGravityScale(), -2.0f);
        EXPECT_EQ(t.GetRestitution(), 0.25f);
        EXPECT_EQ(t.GetAttractorInfluence(), 3.0f);
        EXPECT_EQ(t.GetAttractorMaxSpeed(), 12.0f);
        EXPECT_EQ(t.GetRadius(), 0.75f);
        EXPECT_EQ(t.HitsSoftSurfaces(), hitSoft);
    }

    gcEntityTemplate* m_owner;
    gcProjectileControllerTemplate m_source {nullptr};
};

TEST_F(gcProjectileControllerTemplateBlockTest, TheTuningSurvivesItsStoredBlock)
{
    gcProjectileControllerTemplate into(nullptr);
    ASSERT_TRUE(RoundTrip(m_source, into));
    ExpectTuning(into, 0x5u, true);
}

// Before version 12 the mask stored is not the template's own: an entity template's layer
// mask takes its place.
TEST_F(gcProjectileControllerTemplateBlockTest, OlderBlocksTakeTheEntityTemplatesLayerMask)
{
    struct tCase {
        unsigned int version;
        bool owned;
        uint32_t mask;
        bool hitSoft;
    };
    // The owner's layer mask is 1 and the stored mask 5. An owned template takes 1 from versions
    // 10 and 11 and 5 from 12. Without an owner there is no layer mask to take, so the stored 5
    // stays even in version 11.
    const tCase cases[] = {
        {10, true, 0x1u, false},
        {11, true, 0x1u, true},
        {11, false, 0x5u, true},
        {12, true, 0x5u, true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.owned ? " owned" : ""));
        gcProjectileControllerTemplate* const into =
            gcProjectileControllerTemplate::New(&m_pool, c.owned ? static_cast<cBase*>(m_owner) : nullptr);
        // Preset to true so that version 10, which lacks the field, has to switch it off itself.
        // Otherwise a value left as it was could pass.
        into->GetProperties()->FindProperty("Hit Soft surfaces")->SetValue(*into, true);
        ASSERT_TRUE(ReadBlockOf(c.version, *into));
        ExpectTuning(*into, c.mask, c.hitSoft);
        // Deleted in each round while its owner still exists, as the owner goes only with the
        // fixture.
        delete into;
    }
}

TEST_F(gcProjectileControllerTemplateBlockTest, BlocksOfUnknownVersionsFailAndKeepTheTuning)
{
    const LogCapture log;
    // The nearest versions on either side of the readable range of 10 to 12.
    for (const unsigned int version : {13u, 9u}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        gcProjectileControllerTemplate into(nullptr);
        EXPECT_FALSE(ReadBlockOf(version, into));
        // The block holds 5, 0x1004 and 0.25 for these three fields. Finding the defaults instead
        // shows that the version is refused before any of them is stored.
        EXPECT_EQ(into.GetSurfaceMask().GetMask(), 0xFFFFFFFFu);
        EXPECT_EQ(into.GetFlags(), 0u);
        EXPECT_EQ(into.GetRestitution(), 1.0f);
    }
}

} // namespace
