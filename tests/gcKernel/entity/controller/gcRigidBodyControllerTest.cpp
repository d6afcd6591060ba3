// The rigid-body controller: its physics controller choice, steering the body toward an
// animation's forced root motion, the contacts it reports to game surfaces and the body
// states it streams.

#include "ControllerTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcRigidBodyController.h"
#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"

#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "mAlgebra/mAngle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ten ticks are a sixtieth of a second, since a walk of 6 units per second covers 0.1 units in
// them.
constexpr int kRigidBodyStep = 10; // ticks

// m_crate and m_walk are set by their member initializers, which run before the constructor's
// body, so AddController there already finds the template.
class gcRigidBodyControllerTest : public tControllerTest {
protected:
    // The walker mesh gets a ball collider on its root node, and its model a rigid-body
    // controller for it.
    gcRigidBodyControllerTest()
    {
        eSphereShape* const ball = eSphereShape::New(&m_pool, nullptr);
        ball->SetName(cName("Ball"));
        ball->SetRadius(0.5f);
        ball->SetNodeIndex(kRootNode);
        ball->SetLocalFrame(mOCS::Identity());
        m_mesh->EditCollisionShapes().Add(ball);
        eRigidBodyControllerTemplate* const physics = eRigidBodyControllerTemplate::New(&m_pool, m_modelTemplate);
        eRigidBodyControllerConfig* const config = eRigidBodyControllerConfig::New(&m_pool, physics);
        // The config repeats the shape's name, and nothing else set here links it to the ball, so
        // rename both together.
        config->SetConfigName(cName("Ball"));
        physics->GetBodyConfigs().Add(config);
        m_modelTemplate->GetPhysicsControllerTemplates().Add(physics);
        m_modelTemplate->Reset(&m_pool, false);
        AddController<gcRigidBodyControllerTemplate>(*m_crate);
    }

    // An active crate at frame; the log is empty.
    gcEntity* SpawnCrate(const mOCS& frame = mOCS::Identity())
    {
        gcEntity* const crate = Spawn(m_crate, "crate01", frame);
        crate->Activate(true);
        tEntityTestAccess::SetFlag(*crate, gcEntity::kSnapped, false);
        // Drops what spawning and activating logged, since the contact test compares the whole log
        // with its expected steps.
        TakeLog();
        return crate;
    }
    static gcRigidBodyController& Controller(const gcEntity& crate)
    {
        return *crate.GetPrimaryController<gcRigidBodyController>();
    }
    // Null means that the model has no current physics controller or one of another type; the IsA
    // test is what makes the static_cast valid. Expect null after OnDeselected or deactivation.
    static eRigidBodyController* Body(gcEntity& crate)
    {
        ePhysicsController* const physics = crate.GetModel().GetCurrentPhysicsController();
        return physics != nullptr && physics->IsA(eRigidBodyController::Type())
                   ? static_cast<eRigidBodyController*>(physics)
                   : nullptr;
    }
    // Needs a crate that holds its body at the moment, as a null from Body is not caught here.
    // Index 0 is the state for the fixture's single body config. The result is a reference, so
    // setters called on it change the live body.
    static eRigidBodyState& BodyState(gcEntity& crate) { return *Body(crate)->GetState(0)->GetBody(); }

    // The crate plays config, a walk of 6 units per second forward.
    void Play(gcEntity& crate, gcEntityAnimationConfig& config)
    {
        config.SetAnimation(cHandleT<eAnimation>(m_walk));
        Controller(crate).PlayAnimation(&config, cTimeValue(), false);
    }

    gcEntityTemplate* m_crate = MakeWalkerTemplate("Crate", 0);
    eAnimation* m_walk = MakeRootMotion(mVec3(0.0f, 6.0f, 0.0f), 0.0f, cTimeValue::TICKS_PER_SECOND);
};

// ---- The physics controller ----

TEST_F(gcRigidBodyControllerTest, TheBodyIsTakenOnActivationAndSelectionAndGivenBackOnLeaving)
{
    gcEntity* const crate = SpawnCrate();
    gcRigidBodyController& controller = Controller(*crate);
    EXPECT_TRUE(controller.IsPhysicsBased());
    EXPECT_NE(Body(*crate), nullptr);

    controller.OnDeselected();
    EXPECT_FALSE(controller.IsPhysicsBased());
    EXPECT_EQ(crate->GetModel().GetCurrentPhysicsController(), nullptr);
    controller.OnSelected();
    EXPECT_TRUE(controller.IsPhysicsBased()) << "selected while active";

    crate->Activate(false);
    EXPECT_FALSE(controller.IsPhysicsBased());
    EXPECT_EQ(crate->GetModel().GetCurrentPhysicsController(), nullptr);
    // The same call took the body above, so what differs is the entity: OnSelected takes the body
    // only while the entity is active.
    controller.OnSelected();
    EXPECT_FALSE(controller.IsPhysicsBased()) << "selected while inactive";
}

// ---- Steering ----

TEST_F(gcRigidBodyControllerTest, WithoutForcedRootMotionTheBodyKeepsItsVelocities)
{
    gcEntity* const crate = SpawnCrate();
    gcEntityAnimationConfig config(nullptr);
    config.SetFlag(gcEntityAnimationConfig::kDisableGravity, true);
    Play(*crate, config);
    // None of these components matches the walk's 6 units per second along y, so steering by the
    // animation would show. The comparison is exact because the body must be left untouched.
    BodyState(*crate).SetLinearVelocity(mVec3(1.0f, 2.0f, 3.0f));
    BodyState(*crate).SetAngularVelocity(mVec3(0.0f, 0.0f, 0.5f));
    crate->Move(kRigidBodyStep);
    EXPECT_EQ(BodyState(*crate).GetLinearVelocity(), mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(BodyState(*crate).GetAngularVelocity(), mVec3(0.0f, 0.0f, 0.5f));
    EXPECT_TRUE(Body(*crate)->IsGravityDisabled()) << "the animation's \"Disable Gravity\"";

    // A second animation without the flag must switch gravity back on, so Move has to apply the
    // setting of the animation now playing and not keep the former one's.
    gcEntityAnimationConfig falling(nullptr);
    Play(*crate, falling);
    crate->Move(kRigidBodyStep);
    EXPECT_FALSE(Body(*crate)->IsGravityDisabled());
}

// The body is given the velocities that carry it to the root motion's frame within the
// step: the turn in radians per second, whatever the step.
TEST_F(gcRigidBodyControllerTest, ForcedRootMotionSteersTheBodyToTheFrameWithinTheStep)
{
    // Without dampening the whole 30 degree turn is due in a single step. The value is set on the
    // template before the crates are spawned from it.
    SetProperty(*m_crate->GetControllers()[0], "HPR Rot Dampening", mVec3(0.0f, 0.0f, 0.0f));
    // The linear velocity is the same for both steps, because the root motion grows with the step:
    // 0.1 units in 1/60 second and 0.3 in 1/20 are both 6 per second. The turn is a fixed 30
    // degrees, about 0.524 radians, so it needs about 31.4 radians per second in 10 ticks and 10.5
    // in 30.
    for (const int step : {kRigidBodyStep, 3 * kRigidBodyStep}) {
        SCOPED_TRACE(step);
        gcEntity* const crate = SpawnCrate();
        Controller(*crate).SetMovementScale(1.0f);
        gcEntityAnimationConfig config(nullptr);
        config.SetFlag(gcEntityAnimationConfig::kForceMeshrootMovement, true);
        Play(*crate, config);
        // The first component is the heading, in degrees; it comes out as a rotation about z in
        // the expected angular velocity.
        crate->GetCommonControllerState()->m_desiredRot = mVec3(30.0f, 0.0f, 0.0f);
        // Both velocities start with components that the result must not have, such as 3 along z
        // and 0.5 about x, so steering has to replace them and not add to them.
        BodyState(*crate).SetLinearVelocity(mVec3(1.0f, 2.0f, 3.0f));
        BodyState(*crate).SetAngularVelocity(mVec3(0.5f, 0.0f, 0.0f));
        crate->Move(step);
        const float seconds = cTimeValue(step).GetSeconds();
        EXPECT_TRUE(BodyState(*crate).GetLinearVelocity().ApproxEqual(mVec3(0.0f, 6.0f, 0.0f), 1e-3f));
        EXPECT_TRUE(BodyState(*crate).GetAngularVelocity().ApproxEqual(
            mVec3(0.0f, 0.0f, mAngle::ToRadians(30.0f) / seconds), 1e-3f));
        delete crate;
    }
}

// ---- Contacts ----

TEST_F(gcRigidBodyControllerTest, ContactsOnGameSurfacesOfALocalEntityAreReported)
{
    gcSurface* const stone = MakeLive<gcSurface>("Stone");
    // The step logs its tag when the surface's touched script runs and keeps the arguments in
    // s_last, so the test sees both that the contact was reported and what was passed.
    tStep* const touched = tStep::New(&m_pool, nullptr);
    touched->tag = "Stone";
    stone->GetOnTouchedRigidBody().GetExpressions().AddExpression(touched);
    gcEntity* const other = Spawn(MakeWalkerTemplate("Post"), "post01");

    struct tCase {
        const char* what;
        bool remote;
        std::vector<std::string> log;
    };
    const tCase cases[] = {{"local", false, {"Stone"}}, {"remote", true, {}}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        gcEntity* const crate = SpawnCrate();
        Body(*crate)->AddContact(mVec3(2.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f), other,
                                 cHandleT<eSurface>(stone), 0, 4.0f, 0.5f);
        // This contact must be passed over: the local case expects a single "Stone" for two
        // contacts.
        Body(*crate)->AddContact(mVec3(3.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f), nullptr, cHandleT<eSurface>(), 0,
                                 4.0f, 0.5f); // no game surface
        // The network state is global, so it is saved here and put back straight after the call,
        // before the checks and before the next case spawns its crate.
        const uint32_t state = g_NetState;
        if (c.remote) {
            g_NetState = kNetState_Networked | kNetState_Client;
            gcNetGame::SetLocalClientId(4);
        }
        Controller(*crate).PostPhysicsMove(kRigidBodyStep);
        g_NetState = state;
        gcNetGame::SetLocalClientId(0);
        EXPECT_EQ(TakeLog(), c.log);
        // s_last outlives a case, so in the remote case it would still hold the local one's
        // values; it is checked just where a step is expected to have run.
        if (!c.log.empty()) {
            EXPECT_EQ(tStep::s_last.participant, other);
            EXPECT_FLOAT_EQ(tStep::s_last.param, 4.0f);
            EXPECT_FLOAT_EQ(tStep::s_last.locationX, 2.0f);
        }
        delete crate;
    }
}

// ---- Streams ----

class gcRigidBodyControllerStreamTest : public gcRigidBodyControllerTest {
protected:
    // source's movement as written, read by into; the bits read equal those written.
    static void Stream(gcEntity& source, gcEntity& into, bool full)
    {
        uint8_t buffer[512] = {};
        cOutStream out(buffer, sizeof(buffer), false);
        Controller(source).WriteMovement(out, full);
        // The reader gets just the bytes written, so reading too far shows as an overflow, and the
        // equal offsets below rule out reading too little. Both ends must be given the same value
        // of full.
        cInStream in(buffer, out.NumBytesWritten());
        Controller(into).ReadMovement(in, full);
        EXPECT_FALSE(in.HasBufferOverflowed());
        EXPECT_EQ(in.GetCurrentOffset(), out.GetCurrentOffset());
    }
};

TEST_F(gcRigidBodyControllerStreamTest, TheBodyStateCrossesTheStreamExactlyOnFullUpdates)
{
    struct tCase {
        bool full;
        float tolerance; // of positions and velocities
        float basisTolerance;
    };
    // A full update has zero tolerance and must arrive exactly. An incremental one may lose
    // precision: 1/1024 for positions and velocities, and a much coarser 0.125 for the basis.
    for (const tCase c : {tCase {true, 0.0f, 0.0f}, tCase {false, 1.0f / 1024.0f, 0.125f}}) {
        SCOPED_TRACE(c.full ? "full" : "incremental");
        gcEntity* const source = SpawnCrate(FrameAt(mVec3(1.25f, -3.5f, 2.0f), 30.0f));
        gcEntity* const into = SpawnCrate();
        eRigidBodyState& body = BodyState(*source);
        // The body's frame differs from the entity's, 1.5 against 1.25 in x and 45 against 30
        // degrees, so a stream that carried one in place of the other would fail the checks below.
        body.SetLocalToWorld(FrameAt(mVec3(1.5f, -3.0f, 2.25f), 45.0f), false);
        body.SetLinearVelocity(mVec3(0.5f, -7.25f, 3.0f));
        body.SetAngularVelocity(mVec3(0.0f, 1.5f, -2.0f));
        Body(*source)->GetState(0)->WakeUp();

        Stream(*source, *into, c.full);
        EXPECT_TRUE(into->GetLocalToWorld().origin.ApproxEqual(source->GetLocalToWorld().origin, c.tolerance));
        EXPECT_TRUE(into->GetLocalToWorld().basis.ApproxEqual(source->GetLocalToWorld().basis, c.basisTolerance));
        const eRigidBodyState& read = BodyState(*into);
        EXPECT_TRUE(read.GetLocalToWorld().origin.ApproxEqual(body.GetLocalToWorld().origin, c.tolerance));
        EXPECT_TRUE(read.GetLocalToWorld().basis.ApproxEqual(body.GetLocalToWorld().basis, c.basisTolerance));
        EXPECT_TRUE(read.GetLinearVelocity().ApproxEqual(body.GetLinearVelocity(), c.tolerance));
        EXPECT_TRUE(read.GetAngularVelocity().ApproxEqual(body.GetAngularVelocity(), c.tolerance));
        EXPECT_EQ(read.GetFlags() & eRigidBodyState::kAsleep, 0u);
        EXPECT_EQ(read.GetFlags() & eRigidBodyState::kNotPlaced, 0u);
        delete into;
        delete source;
    }
}

TEST_F(gcRigidBodyControllerStreamTest, ASleepingBodyArrivesAsleep)
{
    gcEntity* const source = SpawnCrate();
    gcEntity* const into = SpawnCrate();
    Body(*source)->GetState(0)->Sleep();
    // The reader starts in the opposite state, so the sleep flag has to come from the stream.
    Body(*into)->GetState(0)->WakeUp();
    Stream(*source, *into, true);
    EXPECT_NE(BodyState(*into).GetFlags() & eRigidBodyState::kAsleep, 0u);
}

// A reader without the body reads the states and drops them; without a body the writer
// writes one bit.
TEST_F(gcRigidBodyControllerStreamTest, AnEndWithoutABodyStillReadsTheWholeStream)
{
    gcEntity* const source = SpawnCrate(FrameAt(mVec3(4.0f, 0.0f, 0.0f)));
    gcEntity* const into = SpawnCrate();
    Controller(*into).OnDeselected();
    Stream(*source, *into, true);
    EXPECT_EQ(into->GetLocalToWorld().origin, mVec3(4.0f, 0.0f, 0.0f)) << "it snaps to the frame";

    // The roles are swapped: into, now at x 4 and without a body, is the writer. The reader must
    // keep its own x of -2; taking over the writer's frame would give 4.
    gcEntity* const moved = SpawnCrate(FrameAt(mVec3(-2.0f, 0.0f, 0.0f)));
    Stream(*into, *moved, true);
    EXPECT_EQ(moved->GetLocalToWorld().origin, mVec3(-2.0f, 0.0f, 0.0f)) << "nothing to snap to";
}

// ---- The template ----

TEST_F(gcRigidBodyControllerTest, TheTemplateMakesRigidBodyControllersThatQueryTriggers)
{
    const gcRigidBodyControllerTemplate source(nullptr);
    EXPECT_TRUE(source.WantsQueryTriggers());
    EXPECT_EQ(source.GetControllerType(), gcRigidBodyController::Type());
    EXPECT_STREQ(source.GetProperties()->GetName(), "General");
    EXPECT_EQ(source.GetProperties()->GetParent(), gcEntityControllerTemplate::Properties());
    gcRigidBodyControllerTemplate into(nullptr);
    EXPECT_TRUE(RoundTrip(source, into));
}

} // namespace
