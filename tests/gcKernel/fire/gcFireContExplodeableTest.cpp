// The explodeable container and its manager: heat that arms it, water and cooling, the
// countdown with its warning, the blast (heat burst, push, rumble, projectiles, the hidden
// and destroyed owner), the script value, the volume ignition, and owner scripts that make
// and delete containers while the manager walks its lists.

#include "entity/controller/ControllerTestSupport.h"
#include "script/EventLogTestSupport.h"
#include "value/EntityValueTestSupport.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"
#include "gcKernel/fire/gcFireContExplodeable.h"
#include "gcKernel/fire/gcFireContExplodeableMgr.h"
#include "gcKernel/fire/gcFireContExplodeableTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcFlameExplosionTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/net/gcPlayerWorld.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/value/gcValFireContExplodeableVariable.h"

#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"
#include "eRuntime/physics/controller/ePhysicsController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using X = gcFireContExplodeable;

// The expected numbers below follow from these two: 100 units of heat arm a barrel, and half a
// second without heat takes 5 units off.
constexpr float kIgnition = 100.0f;
constexpr float kCooldown = 10.0f;
// A delay of 0.2 s lasts seven of these steps: six use up 0.18 s and the seventh passes the end.
constexpr float kExplodeStep = 0.03f;
constexpr int kController = 1;

// The game camera of viewport 0, for the first player slot.
class tExplosionCameraWorld : public gcPlayerWorld {
public:
    gcCamera* GetViewportCamera(int viewport) const override
    {
        // The method is const but must hand out a camera that the game can shake, hence the cast.
        // Viewports other than 0 have no camera.
        return viewport == 0 ? const_cast<gcCamera*>(&camera) : nullptr;
    }
    gcCamera camera {nullptr};
};

// The lookup starts at the object's innermost group, so for the flame template the name "Radius"
// would mean the rumble's radius. The fixture goes through the separate groups for that reason.
void Set(cBase& object, const char* name, float value)
{
    object.GetProperties()->FindProperty(name)->SetValue(object, value);
}

// Barrels of powder (ignition 100, cooling 10 a second) whose blast heats 50 within 5 m,
// pushes with 20 within 4 m, spins up to 2 and rumbles for 0.3 s within 10 m.
class gcFireContExplodeableTest : public tControllerTest {
protected:
    gcFireContExplodeableTest()
    {
        // The fire manager comes first because it holds the manager that each barrel's container
        // belongs to.
        g_FireMgr.Create();
        Set(*m_material, "Ignition Temp", kIgnition);
        Set(*m_material, "Cooldown Rate", kCooldown);
        const cPropertyGroup& flame = *gcFlameExplosionTemplate::Properties();
        flame.FindProperty("Heat")->SetValue(*m_flame, 50.0f);
        flame.FindProperty("LinearForce")->SetValue(*m_flame, 20.0f);
        flame.FindProperty("Angular Force")->SetValue(*m_flame, 2.0f);
        flame.FindProperty("LifeTime")->SetValue(*m_flame, 0.3f);
        flame.FindProperty("Controller Intensity")->SetValue(*m_flame, 0.8f);
        flame.FindProperty("Camera Intensity")->SetValue(*m_flame, 0.5f);
        // Three properties share the name "Radius", and the group a lookup starts from decides
        // which one is set: the flame's own group gives the heat radius 5, the parent of the
        // innermost group the push radius 4, and the innermost group the rumble radius 10.
        gcFlameTemplate::Properties()->FindProperty("Radius")->SetValue(*m_flame, 5.0f);
        flame.GetParent()->FindProperty("Radius")->SetValue(*m_flame, 4.0f);
        flame.FindProperty("Radius")->SetValue(*m_flame, 10.0f);
        m_fireTemplate->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
        m_fireTemplate->SetFlameTemplate(cHandleT<gcFlameExplosionTemplate>(m_flame));
        m_barrelTemplate->SetFireContTemplate(cHandle(m_fireTemplate));
        // The camera starts 100 m up, far outside the 10 m rumble, so a test that needs rumble or
        // shake has to move it closer.
        m_world.camera.GetEngineCamera().SetCameraToWorld(mOCS(mVec3(0.0f, 0.0f, 100.0f), mBasis::Identity()), true);
        gcPlayer::SetWorld(&m_world);
        gcPlayer::Get(0)->SetController(kController, false);
        gcPlayer::Get(0)->SetViewport(0);
        // The joystick state and the event log are static and carry over from one test to the
        // next, so both are cleared before a test begins.
        eInputJoystick::s_state[kController].rumble = 0.0f;
        tEventLog::s_lines.clear();
    }
    ~gcFireContExplodeableTest() override
    {
        // The loop runs over a separate vector of pointers, so deleting an entity does not disturb
        // the walk even if the active list changes.
        for (gcEntity* const projectile : Projectiles()) {
            // This object is built from the projectile before the delete and lives until the end
            // of the loop body, so its destructor runs after the entity's.
            const cMemBlockAllocation block(projectile, true);
            delete projectile;
        }
        gcEntity::RemoveAllInactive();
        gcPlayer::Get(0)->SetController(-1, false);
        gcPlayer::Get(0)->SetViewport(-1);
        // The world is a member of this fixture, so the static pointer to it must be cleared
        // before the member goes away.
        gcPlayer::SetWorld(nullptr);
        eInputJoystick::s_state[kController].rumble = 0.0f;
    }

    // An active barrel at position, with its explodeable container there.
    X* Barrel(const mVec3& position, const char* name = "barrel")
    {
        gcEntity* const entity = Spawn(m_barrelTemplate, name, mOCS(position, mBasis::Identity()));
        entity->Activate(true);
        EXPECT_TRUE(entity->GetFireCont() != nullptr && entity->GetFireCont()->IsA(X::Type())) << name;
        X* const barrel = static_cast<X*>(entity->GetFireCont());
        barrel->UpdatePos(); // made before the entity was placed
        return barrel;
    }
    // The owner's own handler of system message runs a logging action tagged tag.
    void Listen(gcEntity* entity, gcStateMessages::gcSystemMessage message, const char* tag,
                std::function<void()> hook = {})
    {
        gcMessageHandler* const handler = gcMessageHandler::New(m_scope.Pool(), nullptr);
        handler->SetMessage(gcStateMessages::GetSystemMessage(message));
        handler->SetAction(gcMessageHandler::kEvent);
        // The hook runs inside the handler's action, which lets a test change or delete things in
        // the middle of an update.
        tEventLog::Into(*handler->GetEvent(), tag, std::move(hook));
        entity->GetMessageHandlers().Add(handler);
    }
    // Updates of kExplodeStep until the state changes from state, at most limit; their count.
    static int UpdatesWhile(X& barrel, X::EState state, int limit = 100)
    {
        int count = 0;
        // The limit keeps a state that never ends from hanging the test. A result equal to the
        // limit does not tell whether the state changed on the last update, so callers check the
        // state as well.
        while (barrel.GetState() == state && count < limit) {
            barrel.Update(kExplodeStep, kExplodeStep);
            ++count;
        }
        return count;
    }
    static std::vector<gcEntity*> Projectiles()
    {
        std::vector<gcEntity*> found;
        for (int i = 0; i < gcEntity::GetNumActiveEntities(); ++i) {
            gcEntity* const entity = gcEntity::GetActiveEntity(i);
            // A slot of the active list may be null. Barrels placed by Spawn are not dynamic
            // instances, so the result holds the thrown entities without them.
            if (entity != nullptr && entity->IsDynamicInstance()) {
                found.push_back(entity);
            }
        }
        return found;
    }
    float Rumble() const { return eInputJoystick::s_state[kController].rumble; }
    float Shake() const { return m_world.camera.GetShakeIntensity(); }
    // Shake and rumble are set to zero along with the move, so what is read next was caused by the
    // updates that follow.
    void PlaceCamera(const mVec3& position)
    {
        m_world.camera.GetEngineCamera().SetCameraToWorld(mOCS(position, mBasis::Identity()), true);
        m_world.camera.SetShakeIntensity(0.0f);
        eInputJoystick::s_state[kController].rumble = 0.0f;
    }
    gcFireContExplodeableMgr& Manager() const
    {
        // The cast relies on the manager stored under kExplodeable being of this class.
        return *static_cast<gcFireContExplodeableMgr*>(g_FireMgr.GetManager(gcFireCont::kExplodeable));
    }

    tExplosionCameraWorld m_world;
    gcFlammableMaterial* m_material = MakeLive<gcFlammableMaterial>("Powder");
    gcFlameExplosionTemplate* m_flame = MakeLive<gcFlameExplosionTemplate>("Blast");
    gcFireContExplodeableTemplate* m_fireTemplate = MakeLive<gcFireContExplodeableTemplate>("Barrel Fire");
    gcEntityTemplate* m_barrelTemplate = MakeWalkerTemplate("Barrel", 1);
};

TEST_F(gcFireContExplodeableTest, ResetTakesTheMaterialAndTheBlastAndTheOwnersRadius)
{
    X* const barrel = Barrel(mVec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(barrel->GetTypeEnum(), gcFireCont::kExplodeable);
    EXPECT_EQ(barrel->GetFireContMgr(), &Manager());
    EXPECT_FLOAT_EQ(barrel->GetExplodeTemp(), kIgnition);
    EXPECT_FLOAT_EQ(barrel->GetCooldownRate(), kCooldown);
    EXPECT_FLOAT_EQ(barrel->GetExplosionHeat(), 50.0f);
    EXPECT_FLOAT_EQ(barrel->GetExplosionHeatRadius(), 5.0f);
    EXPECT_FLOAT_EQ(barrel->GetImpulseForce(), 20.0f);
    // The radius is kept squared, so the 4 m of the flame template appears as 16.
    EXPECT_FLOAT_EQ(barrel->GetImpulseRadiusSq(), 16.0f);
    EXPECT_FLOAT_EQ(barrel->GetRadius(), barrel->GetEntity()->GetRadius());
    EXPECT_EQ(barrel->GetState(), X::kIdle);
    EXPECT_EQ(Manager().GetObjBandCount(), 1);
    EXPECT_EQ(Manager().GetEmitBandCount(), 1);

    // Moving the owner and then calling UpdatePos must centre the box on the new place, with the
    // owner's radius on every side.
    barrel->GetEntity()->SnapTo(mOCS(mVec3(6.0f, 0.0f, 0.0f), mBasis::Identity()), true);
    barrel->UpdatePos();
    const float r = barrel->GetRadius();
    EXPECT_EQ(barrel->GetAABBox().min, mVec3(6.0f - r, -r, -r));
    EXPECT_EQ(barrel->GetAABBox().max, mVec3(6.0f + r, r, r));
}

TEST_F(gcFireContExplodeableTest, HeatFallsOffWithDistanceAndArmsExactlyAtTheIgnitionTemperature)
{
    X* const barrel = Barrel(mVec3(0.0f));
    const float r = barrel->GetRadius();
    // The reach is the owner's radius plus the radius of the heat, here r + 1. At exactly that
    // distance nothing arrives, and the object does not count as heated either.
    barrel->ApplyHeat(40.0f, mVec3(r + 1.0f, 0.0f, 0.0f), 1.0f, false); // at the reach: nothing
    EXPECT_FLOAT_EQ(barrel->GetCurTemp(), 0.0f);
    EXPECT_FALSE(barrel->IsHeated());
    // The share falls with the square of the distance over the reach: 1 - 0.5 * 0.5 = 0.75, so 40
    // units give 30.
    barrel->ApplyHeat(40.0f, mVec3(0.5f * (r + 1.0f), 0.0f, 0.0f), 1.0f, true); // half way: three quarters
    EXPECT_FLOAT_EQ(barrel->GetCurTemp(), 30.0f);
    EXPECT_TRUE(barrel->IsHeated());
    // At the centre the whole amount counts, and 30 + 70 lands exactly on 100. Reaching the
    // ignition temperature is enough; it need not be passed.
    barrel->ApplyHeat(70.0f, mVec3(0.0f), 1.0f, false);
    EXPECT_FLOAT_EQ(barrel->GetCurTemp(), kIgnition);
    EXPECT_EQ(barrel->GetState(), X::kArmed);
    EXPECT_FLOAT_EQ(barrel->GetExplodeTimeLeft(), 0.2f);
    barrel->ApplyHeat(70.0f, mVec3(0.0f), 1.0f, false);
    EXPECT_FLOAT_EQ(barrel->GetCurTemp(), kIgnition) << "armed: heat is ignored";

    X* const asleep = Barrel(mVec3(20.0f, 0.0f, 0.0f), "asleep");
    asleep->GetEntity()->Activate(false);
    // The 500 units would arm an active barrel five times over, so staying at 0 shows that a
    // container with an inactive owner takes no heat.
    asleep->ApplyHeat(500.0f, asleep->GetPos(), 1.0f, false);
    asleep->Update(kExplodeStep, kExplodeStep);
    EXPECT_FLOAT_EQ(asleep->GetCurTemp(), 0.0f);
    EXPECT_EQ(asleep->GetState(), X::kIdle);
}

// The heated flag lasts one update: an object whose heating stopped cools again.
TEST_F(gcFireContExplodeableTest, AnIdleObjectCoolsOnlyInUpdatesWithoutHeatAndWaterCoolsItInAnyState)
{
    X* const barrel = Barrel(mVec3(0.0f));
    barrel->ApplyHeat(50.0f, mVec3(0.0f), 1.0f, false);
    // This update only clears the heated flag. Cooling begins with the next one, which takes 0.5 *
    // 10 = 5 units off the 50.
    barrel->Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(barrel->GetCurTemp(), 50.0f) << "heated since the last update";
    EXPECT_FALSE(barrel->IsHeated());
    barrel->Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(barrel->GetCurTemp(), 45.0f);
    // The water is aimed 50 m away with a radius of 0.1 and still counts in full. Its 60 units
    // exceed the 45 that are left, so the result is held at 0.
    barrel->ApplyWater(60.0f, mVec3(50.0f), 0.1f);
    EXPECT_FLOAT_EQ(barrel->GetCurTemp(), 0.0f) << "water takes no distance and stops at 0";
    barrel->Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(barrel->GetCurTemp(), 0.0f);

    barrel->ApplyHeat(kIgnition, mVec3(0.0f), 1.0f, false);
    // Water brings the temperature to 70, below ignition, but the state stays armed and the
    // countdown goes on.
    barrel->ApplyWater(30.0f, mVec3(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(barrel->GetCurTemp(), 70.0f);
    EXPECT_EQ(UpdatesWhile(*barrel, X::kArmed), 7) << "an armed object under water still explodes";
}

TEST_F(gcFireContExplodeableTest, TheOwnerIsWarnedTwoUpdatesBeforeTheBlastThenHiddenAndDestroyedAfterTheRumble)
{
    // Nine updates use 0.27 s and ten use 0.30 s, so 0.29 always ends on the tenth. A life of 0.3
    // would end on a step boundary, where float rounding could decide the count.
    Set(*m_flame, "LifeTime", 0.29f); // clear of the update steps
    X* const barrel = Barrel(mVec3(0.0f));
    X* const neighbour = Barrel(mVec3(3.0f, 0.0f, 0.0f), "neighbour");
    X* const faraway = Barrel(mVec3(30.0f, 0.0f, 0.0f), "faraway");
    gcEntity* const owner = barrel->GetEntity();
    Listen(owner, gcStateMessages::kFcOnIgnite, "warned");
    barrel->ApplyHeat(kIgnition, mVec3(0.0f), 1.0f, false);

    // Five updates take 0.15 s from the delay of 0.2 s. The barrel is still armed and the warning
    // has been sent.
    EXPECT_EQ(UpdatesWhile(*barrel, X::kArmed, 5), 5);
    EXPECT_EQ(tEventLog::Tags(), "warned") << "0.05 s left";
    barrel->Update(kExplodeStep, kExplodeStep);
    EXPECT_EQ(barrel->GetState(), X::kArmed);
    EXPECT_EQ(tEventLog::Tags(), "warned") << "once";
    // The seventh update brings the total to 0.21 s and sets off the blast.
    barrel->Update(kExplodeStep, kExplodeStep);
    ASSERT_EQ(barrel->GetState(), X::kExploded);
    // The rumble still has its full life here, since the update that explodes does not also run it
    // down.
    EXPECT_FLOAT_EQ(barrel->GetRumbleTimeLeft(), 0.29f);
    // The owner is only made invisible at this point. It has to stay until the rumble is over,
    // because the container that runs the rumble belongs to it.
    EXPECT_EQ(owner->GetModel().GetOwnOpacity(), 0.0f);
    EXPECT_GT(neighbour->GetCurTemp(), 0.0f) << "the heat burst";
    EXPECT_EQ(faraway->GetCurTemp(), 0.0f);
    EXPECT_FALSE(owner->IsMarkedForDestroy());

    EXPECT_EQ(UpdatesWhile(*barrel, X::kExploded), 10) << "0.29 s of rumble";
    EXPECT_EQ(barrel->GetState(), X::kFinished);
    EXPECT_TRUE(owner->IsMarkedForDestroy());
    EXPECT_FALSE(owner->IsActive());
}

TEST_F(gcFireContExplodeableTest, TheRumbleFadesWithDistanceAndTimeAndALifeOfZeroGivesNone)
{
    const struct {
        const char* what;
        float lifeTime;
        float cameraDistance;
        // The share is the time left over the life, times a linear fall with distance. After one
        // step at the barrel it is 0.27 / 0.3 = 0.9, and at 5 of 10 m it is half of that, 0.45.
        float share; // of the intensities at the first update after the blast
    } cases[] = {
        {"at the barrel", 0.3f, 0.0f, 0.9f},
        {"half the radius away", 0.3f, 5.0f, 0.45f},
        {"at the radius", 0.3f, 10.0f, 0.0f},
        {"beyond the radius", 0.3f, 25.0f, 0.0f},
        {"a life of 0", 0.0f, 0.0f, 0.0f},
    };
    int index = 0;
    for (const auto& c : cases) {
        Set(*m_flame, "LifeTime", c.lifeTime);
        // The barrels stand 100 m apart, so no blast reaches the barrel of another row.
        X* const barrel = Barrel(mVec3(100.0f * float(++index), 0.0f, 0.0f), c.what);
        // Passing true arms the barrel without a delay, so a single update is enough to explode
        // it.
        barrel->SetCurTemp(kIgnition, true);
        // The camera stands at the barrel during the blast, so a rumble of 0 there cannot be due
        // to distance.
        PlaceCamera(barrel->GetPos());
        barrel->Update(kExplodeStep, kExplodeStep);
        ASSERT_EQ(barrel->GetState(), X::kExploded) << c.what;
        EXPECT_EQ(Rumble(), 0.0f) << "armed: no rumble yet";
        mVec3 camera;
        camera.Add(barrel->GetPos(), mVec3(0.0f, c.cameraDistance, 0.0f));
        PlaceCamera(camera);
        barrel->Update(kExplodeStep, kExplodeStep);
        EXPECT_NEAR(Rumble(), 0.8f * c.share, 1e-5f) << c.what;
        EXPECT_NEAR(Shake(), 0.5f * c.share, 1e-5f) << c.what;
        EXPECT_FALSE(std::isnan(Rumble())) << c.what;
        // With a life of 0 the first update after the blast already finishes the barrel, while the
        // other rows have 0.27 s left.
        EXPECT_EQ(barrel->GetState(), c.lifeTime > 0.0f ? X::kExploded : X::kFinished) << c.what;
    }
}

TEST_F(gcFireContExplodeableTest, TheBlastPushesBodiesAwayAndOneAtTheCentreOnlySpins)
{
    eSphereShape* const shape = eSphereShape::New(&m_pool, nullptr);
    shape->SetName(cName("Ball"));
    shape->SetRadius(0.5f);
    shape->SetNodeIndex(kRootNode);
    shape->SetLocalFrame(mOCS::Identity());
    m_mesh->EditCollisionShapes().Add(shape);
    eRigidBodyControllerTemplate* const physics = eRigidBodyControllerTemplate::New(&m_pool, m_modelTemplate);
    eRigidBodyControllerConfig* const config = eRigidBodyControllerConfig::New(&m_pool, physics);
    config->SetConfigName(cName("Ball"));
    config->SetMass(4.0f);
    physics->GetBodyConfigs().Add(config);
    m_modelTemplate->GetPhysicsControllerTemplates().Add(physics);
    // The shape and the physics controller are added to the shared model first, and the reset
    // comes before any ball is spawned, so that the balls get a body.
    m_modelTemplate->Reset(&m_pool, false);
    gcEntityTemplate* const ballTemplate = MakeWalkerTemplate("Ball", 0);
    AddController<gcRigidBodyControllerTemplate>(*ballTemplate);
    const auto ball = [&](const mVec3& position, const char* name) {
        gcEntity* const entity = Spawn(ballTemplate, name, mOCS(position, mBasis::Identity()));
        entity->Activate(true);
        return entity;
    };
    // The first blast goes off at the origin and pushes within 4 m, so it reaches only this ball
    // at 2 m. The other two belong to the second blast at x = 10: one exactly at its centre, the
    // other 5 m away.
    gcEntity* const near = ball(mVec3(2.0f, 0.0f, 0.0f), "near");
    gcEntity* const centre = ball(mVec3(10.0f, 0.0f, 0.0f), "centre");
    gcEntity* const far = ball(mVec3(10.0f, 0.0f, 5.0f), "far");
    for (gcEntity* const entity : {near, centre, far}) {
        // The velocity helper uses the physics controller without a check, so the test stops here
        // if a ball has none.
        ASSERT_NE(entity->GetModel().GetCurrentPhysicsController(), nullptr) << entity->GetName();
    }
    const auto velocity = [](gcEntity* entity) {
        mVec3 linear(0.0f);
        mVec3 angular(0.0f);
        entity->GetModel().GetCurrentPhysicsController()->GetVelocity(0, &linear, &angular);
        return std::pair(linear, angular);
    };
    // The pushed and the distant ball are compared with their velocities from before the blasts,
    // so the test need not assume that they start at rest.
    const auto before = std::pair(velocity(near), velocity(far));

    X* const first = Barrel(mVec3(0.0f));
    first->SetCurTemp(kIgnition, true);
    first->Update(kExplodeStep, kExplodeStep);
    const auto [linear, angular] = velocity(near);
    EXPECT_GT(linear.x, before.first.first.x) << "pushed away from the blast along +x";
    // The ball lies exactly on the x axis from the blast, so the push must not change the other
    // two components.
    EXPECT_NEAR(linear.y, before.first.first.y, 1e-5f);
    EXPECT_NEAR(linear.z, before.first.first.z, 1e-5f);

    X* const second = Barrel(mVec3(10.0f, 0.0f, 0.0f), "second");
    const mVec3 centreLinear = velocity(centre).first;
    second->SetCurTemp(kIgnition, true);
    second->Update(kExplodeStep, kExplodeStep);
    const auto [atCentre, spin] = velocity(centre);
    // The offset from the blast to this body has no length, and normalising it would give NaN.
    // Both the linear and the angular velocity are checked for that.
    for (const float component : {atCentre.x, atCentre.y, atCentre.z, spin.x, spin.y, spin.z}) {
        EXPECT_FALSE(std::isnan(component)) << "a body at the centre";
    }
    EXPECT_EQ(atCentre, centreLinear) << "no direction to push in";
    EXPECT_EQ(velocity(far).first, before.second.first) << "beyond the push's radius";
}

TEST_F(gcFireContExplodeableTest, EqualClampsThrowEveryProjectileAlongOneLineWithTheOwnersVelocityAdded)
{
    gcEntityTemplate* const shard = MakeWalkerTemplate("Shard", 1);
    const cPropertyGroup& properties = *gcFireContExplodeableTemplate::Properties();
    properties.FindProperty("Count")->SetValue(*m_fireTemplate, 3);
    // Equal minimum and maximum leave a single possible value for heading, pitch and speed, which
    // makes the otherwise spread throw predictable.
    for (const char* name : {"Min Heading", "Max Heading"}) {
        properties.FindProperty(name)->SetValue(*m_fireTemplate, 90.0f);
    }
    for (const char* name : {"Min Pitch", "Max Pitch"}) {
        properties.FindProperty(name)->SetValue(*m_fireTemplate, 0.0f);
    }
    for (const char* name : {"Min Speed", "Max Speed"}) {
        properties.FindProperty(name)->SetValue(*m_fireTemplate, 6.0f);
    }
    m_fireTemplate->SetProjectileTemplate(cHandleT<gcEntityTemplate>(shard));
    X* const barrel = Barrel(mVec3(1.0f, 2.0f, 3.0f));
    barrel->GetEntity()->SetVelocity(mVec3(0.0f, 0.0f, 1.0f));
    barrel->SetCurTemp(kIgnition, true);
    barrel->Update(kExplodeStep, kExplodeStep);

    const std::vector<gcEntity*> projectiles = Projectiles();
    ASSERT_EQ(projectiles.size(), 3u);
    // The expected velocity is built separately: the second axis of a basis turned by heading 90
    // and pitch 0, times the speed 6, plus the owner's velocity. The scaling comes before the
    // addition, so the owner's part is not multiplied.
    mBasis turn = mBasis::Identity();
    turn.SetHP(90.0f, 0.0f);
    mVec3 expected = turn[1];
    expected.Scale(6.0f);
    expected.Add(mVec3(0.0f, 0.0f, 1.0f));
    for (gcEntity* const projectile : projectiles) {
        EXPECT_EQ(projectile->GetOriginator(), barrel->GetEntity());
        EXPECT_EQ(projectile->GetLocalToWorld().origin, mVec3(1.0f, 2.0f, 3.0f));
        const mVec3& v = projectile->GetVelocity();
        EXPECT_TRUE(v.ApproxEqual(expected, 1e-4f)) << v.x << " " << v.y << " " << v.z << " / " << expected.x << " "
                                                     << expected.y << " " << expected.z << " owner "
                                                     << barrel->GetEntity()->GetVelocity().z;
        EXPECT_TRUE(projectile->IsActive());
    }
}

TEST_F(gcFireContExplodeableTest, TheScriptValueReadsTheTemperaturesAndExplodesWithoutDelay)
{
    X* const barrel = Barrel(mVec3(0.0f));
    gcEntity* const owner = barrel->GetEntity();
    Listen(owner, gcStateMessages::kFcOnIgnite, "warned");
    gcValFireContExplodeableVariable* const value = gcValFireContExplodeableVariable::New(&m_pool, nullptr);
    {
        // The frame makes this owner the initiator, which is how the value finds its container. A
        // new frame later points the same value at another barrel.
        const tInitiatorFrame frame(owner);
        value->SetVar(gcValFireContExplodeableVariable::kRoExplodeTemp);
        EXPECT_FLOAT_EQ(value->Evaluate(), kIgnition);
        // Writing to the ignition temperature has no effect, so the current temperature stays at
        // 0.
        value->Set(5.0f);
        EXPECT_FLOAT_EQ(barrel->GetCurTemp(), 0.0f);
        value->SetVar(gcValFireContExplodeableVariable::kCurTemp);
        // The write is held to the range from 0 to the ignition temperature: 250 becomes 100,
        // which arms the barrel, and -4 further down becomes 0.
        value->Set(250.0f);
        EXPECT_FLOAT_EQ(value->Evaluate(), kIgnition) << "at most the ignition temperature";
        EXPECT_EQ(barrel->GetState(), X::kArmed);
        EXPECT_FLOAT_EQ(barrel->GetExplodeTimeLeft(), 0.2f) << "a temperature write keeps the delay";
        value->Set(-4.0f);
        EXPECT_FLOAT_EQ(barrel->GetCurTemp(), 0.0f);
    }
    X* const other = Barrel(mVec3(40.0f, 0.0f, 0.0f), "other");
    Listen(other->GetEntity(), gcStateMessages::kFcOnIgnite, "other warned");
    {
        const tInitiatorFrame frame(other->GetEntity());
        value->SetVar(gcValFireContExplodeableVariable::kExplode);
        // Writing 0 to kExplode does nothing, while 1 arms the barrel. The variable itself always
        // reads as 0 here, armed or not.
        value->Set(0.0f);
        EXPECT_EQ(other->GetState(), X::kIdle);
        value->Set(1.0f);
        EXPECT_EQ(value->Evaluate(), 0.0f);
        EXPECT_EQ(other->GetState(), X::kArmed);
    }
    other->Update(kExplodeStep, kExplodeStep);
    EXPECT_EQ(other->GetState(), X::kExploded);
    // The first barrel is armed too, but it is never updated, so its handler has had no chance to
    // log.
    EXPECT_EQ(tEventLog::Tags(), "") << "no warning without a delay";
    EXPECT_EQ(ValueText(*value), "<Initiator>.FireContExplodeable[Explode]");
    {
        gcEntity* const plain = Spawn(MakeWalkerTemplate("Plain", 0), "plain");
        const tInitiatorFrame frame(plain);
        EXPECT_EQ(value->Evaluate(), 0.0f) << "no explodeable container";
        // Without an explodeable container the read gives 0 and the write has nothing to act on.
        // The call is made only to see that it returns.
        value->Set(1.0f);
    }
    delete value;
}

TEST_F(gcFireContExplodeableTest, VolumeIgnitionExplodesSomeAtOnceAndDelaysTheNext)
{
    X* barrels[5] = {};
    for (int i = 0; i < 5; ++i) {
        const float x = i == 1 ? 50.0f : float(i) * 0.5f; // the second stands outside the volume
        barrels[i] = Barrel(mVec3(x, 0.0f, 0.0f), "in the volume");
    }
    gcFireVolume volume(nullptr);
    volume.SetRadius(10.0f);
    // The request is for two barrels at once and one delayed. The second barrel is outside and
    // uses up no place, so the first and third explode without delay, the fourth gets 0.2 s and
    // the fifth is left idle.
    g_FireMgr.Ignite(gcFireCont::kExplodeable, &volume, 2, 1, 0, 0);
    const X::EState states[] = {X::kArmed, X::kIdle, X::kArmed, X::kArmed, X::kIdle};
    const float delays[] = {0.0f, 0.0f, 0.0f, 0.2f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(barrels[i]->GetState(), states[i]) << i;
        // Idle barrels also show a delay of 0, so only the state tells them from those that are
        // about to explode.
        EXPECT_FLOAT_EQ(barrels[i]->GetExplodeTimeLeft(), delays[i]) << i;
        EXPECT_FLOAT_EQ(barrels[i]->GetCurTemp(), 0.0f) << i;
    }
}

// The warning of one owner deletes its own and its neighbour's containers; the projectiles
// the other blasts throw carry explodeable containers that join the manager. Both happen in
// the fire manager's update, which must finish its walks whole.
TEST_F(gcFireContExplodeableTest, OwnerScriptsAndProjectilesThatMakeAndDeleteContainersLeaveTheWalkWhole)
{
    gcEntityTemplate* const shard = MakeWalkerTemplate("Shard", 1);
    // The shards use the same fire template as the barrels, so each one thrown brings a container
    // of its own into the manager.
    shard->SetFireContTemplate(cHandle(m_fireTemplate));
    gcFireContExplodeableTemplate::Properties()->FindProperty("Count")->SetValue(*m_fireTemplate, 2);
    m_fireTemplate->SetProjectileTemplate(cHandleT<gcEntityTemplate>(shard));
    X* const warned = Barrel(mVec3(0.0f), "warned");
    X* const neighbour = Barrel(mVec3(1.0f, 0.0f, 0.0f), "neighbour");
    // The owners are kept because the hook deletes the two containers, after which the container
    // pointers must not be used.
    gcEntity* const warnedOwner = warned->GetEntity();
    gcEntity* const neighbourOwner = neighbour->GetEntity();
    Listen(warnedOwner, gcStateMessages::kFcOnIgnite, "warned", [&]() {
        // The template loses its fire container first, so the resets that follow leave both owners
        // without one instead of making new ones.
        m_barrelTemplate->SetFireContTemplate(cHandle());
        warnedOwner->Reset(m_scope.Pool(), true);
        neighbourOwner->Reset(m_scope.Pool(), true);
    });
    std::vector<X*> blasts;
    for (int i = 0; i < 3; ++i) {
        blasts.push_back(Barrel(mVec3(100.0f + 20.0f * float(i), 0.0f, 0.0f), "blast"));
        // These three are armed without a delay and explode in the first frame, so new containers
        // join several frames before the warning removes two.
        blasts.back()->SetCurTemp(kIgnition, true);
    }
    warned->ApplyHeat(kIgnition, warned->GetPos(), 1.0f, false);
    neighbour->ApplyHeat(kIgnition, neighbour->GetPos(), 1.0f, false);
    const int before = Manager().GetContainerCount();
    // Eight frames make 0.24 s, enough to pass the delay of 0.2 s. The three blasts have then used
    // only seven steps, 0.21 s, of their 0.3 s rumble, so they are still in the exploded state.
    for (int frame = 0; frame < 8; ++frame) {
        g_FireMgr.Update(cTimeValue::FromSeconds(kExplodeStep));
    }
    EXPECT_EQ(tEventLog::Tags(), "warned");
    EXPECT_EQ(warnedOwner->GetFireCont(), nullptr);
    EXPECT_EQ(neighbourOwner->GetFireCont(), nullptr);
    // Three blasts throw two shards each. A larger number would mean that the warned barrel or its
    // neighbour had exploded after its container was deleted.
    EXPECT_EQ(Projectiles().size(), 6u);
    // Five containers at the start, less the two deleted, plus six on the shards, make nine.
    EXPECT_EQ(Manager().GetContainerCount(), before - 2 + 6);
    EXPECT_EQ(Manager().GetQueuedOwnerStepCount(), 0);
    for (X* const blast : blasts) {
        EXPECT_EQ(blast->GetState(), X::kExploded);
    }
}

} // namespace
