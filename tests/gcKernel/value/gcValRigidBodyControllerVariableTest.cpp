// The rigid-body controller variable: the body, controller and motor quantities of an
// entity's simulated physics controller, what it assigns, names that match nothing, its
// text, and its version-1 block.

#include "EntityValueTestSupport.h"

#include "entity/controller/ControllerTestSupport.h"

#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"
#include "gcKernel/value/gcValRigidBodyControllerVariable.h"

#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"
#include "eRuntime/physics/controller/eSimpleMotorConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using RigidBodyControllerVariable = gcValRigidBodyControllerVariable;

// Drives script values against the live physics controller of a spawned crate and compares what
// they answer with the controller's own state. The constructor completes the mesh, body and motor
// templates before it spawns and activates the crate. Value makes the value under test, while
// Physics and Ball reach the same simulation directly, to set up a state or to check an
// assignment. A value finds its entity through the initiator frame a test holds open, so
// evaluation and assignment need that frame, while text and stored blocks do not.
class gcValRigidBodyControllerVariableTest : public tControllerTest {
protected:
    // The crate's model has a rigid-body controller of a 4 kg ball body "Ball" on the root
    // node, a body configuration "Ghost" whose collider the mesh lacks (a sub-object without
    // a simulated body), and an inactive motor "Spin" on the ball.
    gcValRigidBodyControllerVariableTest()
    {
        eSphereShape* const ball = eSphereShape::New(&m_pool, nullptr);
        ball->SetName(cName("Ball"));
        ball->SetRadius(0.5f);
        ball->SetNodeIndex(kRootNode);
        ball->SetLocalFrame(mOCS::Identity());
        m_mesh->EditCollisionShapes().Add(ball);
        eRigidBodyControllerTemplate* const physics = eRigidBodyControllerTemplate::New(&m_pool, m_modelTemplate);
        // "Ball" goes in first and so takes body index 0, which the motor's body index, Ball() and
        // the GetInvMass call rely on. Both configurations get the same mass, so what sets "Ghost"
        // apart is the missing collision shape.
        for (const char* name : {"Ball", "Ghost"}) {
            eRigidBodyControllerConfig* const config = eRigidBodyControllerConfig::New(&m_pool, physics);
            config->SetConfigName(cName(name));
            config->SetMass(4.0f);
            physics->GetBodyConfigs().Add(config);
        }
        eSimpleMotorConfig* const motor = eSimpleMotorConfig::New(&m_pool, physics);
        motor->SetConfigName(cName("Spin"));
        motor->SetBodyIndex(0);
        motor->SetInitiallyActive(false);
        physics->GetMotorConfigs().Add(motor);
        m_modelTemplate->GetPhysicsControllerTemplates().Add(physics);
        m_modelTemplate->Reset(&m_pool, false);
        AddController<gcRigidBodyControllerTemplate>(*m_crateTemplate);
        m_crate = Spawn(m_crateTemplate, "crate01");
        m_crate->Activate(true);
        TakeLog();
    }

    // The empty default name suits the controller variables, which refer to no sub-object.
    RigidBodyControllerVariable* Value(RigidBodyControllerVariable::gcRigidBodyVariable var, const char* subObject = "")
    {
        RigidBodyControllerVariable* const value = RigidBodyControllerVariable::New(&m_pool, nullptr);
        value->SetVariable(var);
        value->SetSubObjectName(cName(subObject));
        return value;
    }
    // The cast is unchecked, so this holds only while the crate has a simulated controller as its
    // current one; the first test asserts that before it calls this.
    eSimulatedController& Physics() const
    {
        return *static_cast<eSimulatedController*>(m_crate->GetModel().GetCurrentPhysicsController());
    }
    // Follows state 0 to its body without a null check, which works for "Ball" but would not for a
    // configuration without a simulated body.
    eRigidBodyState& Ball() const { return *Physics().GetState(0)->GetBody(); }

    // Member initialisers run before the constructor body, so the template already exists when the
    // body adds the controller to it and spawns the crate.
    gcEntityTemplate* m_crateTemplate = MakeWalkerTemplate("Crate", 0);
    gcEntity* m_crate = nullptr;
};

} // namespace

TEST_F(gcValRigidBodyControllerVariableTest, TheBodyVariablesReadTheNamedBody)
{
    ASSERT_NE(m_crate->GetModel().GetCurrentPhysicsController(), nullptr);
    ASSERT_TRUE(m_crate->GetModel().GetCurrentPhysicsController()->IsA(eRigidBodyController::Type()));
    // Wakes the ball first, so that BodyIsActive has a 1 to read before the forced sleep below
    // turns it to 0.
    Physics().ForceSleepState(false);
    // Speeds are vector lengths: (3, 0, 4) gives sqrt(9 + 16) = 5, and the angular (0, 2, 0) gives
    // 2.
    Ball().SetLinearVelocity(mVec3(3.0f, 0.0f, 4.0f));
    Ball().SetAngularVelocity(mVec3(0.0f, 2.0f, 0.0f));
    float invMass = 0.0f;
    mVec3 invInertia;
    // The expected mass is the reciprocal of the inverse mass the simulation holds, not the
    // configured 4. The assertion that it is above zero keeps the division below finite.
    Physics().GetInvMass(0, &invMass, &invInertia);
    ASSERT_GT(invMass, 0.0f);

    const tInitiatorFrame frame(m_crate);
    EXPECT_EQ(Value(RigidBodyControllerVariable::BodyIsActive, "Ball")->Evaluate(), 1.0f);
    EXPECT_EQ(Value(RigidBodyControllerVariable::BodyInFluid, "Ball")->Evaluate(), 0.0f);
    EXPECT_FLOAT_EQ(Value(RigidBodyControllerVariable::BodyMass, "Ball")->Evaluate(), 1.0f / invMass);
    EXPECT_FLOAT_EQ(Value(RigidBodyControllerVariable::BodyLinearSpeed, "Ball")->Evaluate(), 5.0f);
    EXPECT_FLOAT_EQ(Value(RigidBodyControllerVariable::BodyAngularSpeed, "Ball")->Evaluate(), 2.0f);
    Physics().ForceSleepState(true);
    EXPECT_EQ(Value(RigidBodyControllerVariable::BodyIsActive, "Ball")->Evaluate(), 0.0f);
    Value(RigidBodyControllerVariable::BodyMass, "Ball")->Set(10.0f);
    EXPECT_FLOAT_EQ(Value(RigidBodyControllerVariable::BodyMass, "Ball")->Evaluate(), 1.0f / invMass) << "assigns nothing";
}

TEST_F(gcValRigidBodyControllerVariableTest, ABodyWithoutAStateOrANameThatMatchesNoneReadsZero)
{
    const tInitiatorFrame frame(m_crate);
    // "Ghost" does have a sub-object index, so its zeros come from the missing state; "Nothing"
    // and the empty string cover names that match no sub-object.
    ASSERT_GE(Physics().GetSubObjectIndex(cName("Ghost")), 0);
    for (const char* name : {"Ghost", "Nothing", ""}) {
        SCOPED_TRACE(name);
        for (const RigidBodyControllerVariable::gcRigidBodyVariable var :
            {RigidBodyControllerVariable::BodyIsActive, RigidBodyControllerVariable::BodyMass,
                RigidBodyControllerVariable::BodyInFluid, RigidBodyControllerVariable::BodyLinearSpeed,
                RigidBodyControllerVariable::BodyAngularSpeed, RigidBodyControllerVariable::MotorActive}) {
            SCOPED_TRACE(var);
            const float read = Value(var, name)->Evaluate();
            EXPECT_EQ(read, 0.0f) << "a body the physics does not move has no mass to show, not infinity";
        }
        // None of these names is the motor's, so the assignment must not fall through to motor 0,
        // which would otherwise switch on.
        Value(RigidBodyControllerVariable::MotorActive, name)->Set(1.0f);
        EXPECT_FALSE(Physics().GetMotor(0)->IsActive());
        // The controller variables ignore the sub-object name, so even an unmatched one reads the
        // gravity scale, still 1 because nothing has assigned it.
        EXPECT_EQ(Value(RigidBodyControllerVariable::ControllerGravityScale, name)->Evaluate(), 1.0f)
            << "the controller still answers";
    }
}

TEST_F(gcValRigidBodyControllerVariableTest, TheControllerVariablesReadAndTheGravityScaleAndMotorAreAssigned)
{
    const tInitiatorFrame frame(m_crate);
    RigidBodyControllerVariable* const active = Value(RigidBodyControllerVariable::ControllerIsActive);
    Physics().SetSleepState(false);
    EXPECT_EQ(active->Evaluate(), 1.0f);
    Physics().SetSleepState(true);
    EXPECT_EQ(active->Evaluate(), 0.0f);
    // Activity can be read but not assigned: the controller stays asleep after a Set of 1.
    active->Set(1.0f);
    EXPECT_TRUE(Physics().GetSleepState());
    EXPECT_EQ(Value(RigidBodyControllerVariable::ControllerInFluid)->Evaluate(), 0.0f);

    RigidBodyControllerVariable* const gravity = Value(RigidBodyControllerVariable::ControllerGravityScale);
    // An assigned scale is clamped to the range 0 to 10: 2.5 is kept, 25 is stored as 10 and -1 as
    // 0. Evaluate then returns the stored number, not the assigned one.
    const struct {
        float x;
        float stored;
    } scales[] = {{2.5f, 2.5f}, {25.0f, 10.0f}, {-1.0f, 0.0f}};
    for (const auto& c : scales) {
        SCOPED_TRACE(c.x);
        gravity->Set(c.x);
        EXPECT_EQ(Physics().GetGravityScale(), c.stored);
        EXPECT_EQ(gravity->Evaluate(), c.stored);
    }

    RigidBodyControllerVariable* const motor = Value(RigidBodyControllerVariable::MotorActive, "Spin");
    EXPECT_EQ(motor->Evaluate(), 0.0f);
    // Anything above zero switches the motor on, so 0.5 counts as on and is not truncated to 0
    // first, while 0 and -1 switch it off. The rows alternate, so each Set has to change the state
    // and one that did nothing would fail.
    const struct {
        float x;
        bool on;
    } motors[] = {{0.5f, true}, {0.0f, false}, {2.0f, true}, {-1.0f, false}};
    for (const auto& c : motors) {
        SCOPED_TRACE(c.x);
        motor->Set(c.x);
        EXPECT_EQ(Physics().GetMotor(0)->IsActive(), c.on);
        EXPECT_EQ(motor->Evaluate(), c.on ? 1.0f : 0.0f);
    }
}

TEST_F(gcValRigidBodyControllerVariableTest, WithoutASimulatedControllerItReadsZeroAndAssignsNothing)
{
    // No initiator frame is open yet, so the value has no entity to resolve: it reads 0, although
    // the crate's real scale is 1, and the Set is dropped.
    RigidBodyControllerVariable* const gravity = Value(RigidBodyControllerVariable::ControllerGravityScale);
    gravity->Set(5.0f);
    EXPECT_EQ(gravity->Evaluate(), 0.0f) << "no script runs";
    EXPECT_EQ(Physics().GetGravityScale(), 1.0f);

    gcEntity* const walker = Spawn(MakeWalkerTemplate("Walker"), "walker01");
    const tInitiatorFrame frame(walker);
    ASSERT_EQ(walker->GetModel().GetCurrentPhysicsController(), nullptr);
    EXPECT_EQ(gravity->Evaluate(), 0.0f);
    // The walker is now the initiator but has no physics controller. The 5 lies within the
    // accepted range, so it would show up in the crate's scale if the assignment went to the wrong
    // entity.
    gravity->Set(5.0f);
    EXPECT_EQ(Physics().GetGravityScale(), 1.0f);
}

TEST_F(gcValRigidBodyControllerVariableTest, TheTextAndTheEditorShowTheSubObjectOnlyForTheBodyAndMotorVariables)
{
    const struct {
        RigidBodyControllerVariable::gcRigidBodyVariable var;
        const char* text;
    } cases[] = {
        {RigidBodyControllerVariable::BodyMass, "<Initiator>.RigidBodyController.BodyMass( Ball )"},
        {RigidBodyControllerVariable::MotorActive, "<Initiator>.RigidBodyController.MotorActive( Ball )"},
        {RigidBodyControllerVariable::BodyAngularSpeed, "<Initiator>.RigidBodyController.??" "?( Ball )"},
        {RigidBodyControllerVariable::ControllerIsActive, "<Initiator>.RigidBodyController.ControllerIsActive"},
        {RigidBodyControllerVariable::ControllerInFluid, "<Initiator>.RigidBodyController.ControllerInFluid"},
        {RigidBodyControllerVariable::ControllerGravityScale, "<Initiator>.RigidBodyController.ControllerGravityScale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.var);
        const RigidBodyControllerVariable* const value = Value(c.var, "Ball");
        EXPECT_EQ(ValueText(*value), c.text);
        const cPropertyDesc* const name = value->GetProperties()->FindProperty("Sub Object Name");
        ASSERT_NE(name, nullptr);
        // The property's applicability must agree with the text: it applies exactly where the
        // expected text ends with the bracketed name.
        EXPECT_EQ(name->IsApplicable(*value), std::string(c.text).ends_with("( Ball )"));
    }
    const RigidBodyControllerVariable* const fresh = RigidBodyControllerVariable::New(&m_pool, nullptr);
    EXPECT_EQ(fresh->GetVariable(), RigidBodyControllerVariable::ControllerIsActive);
    EXPECT_TRUE(fresh->GetSubObjectName().IsEmpty());
}

TEST_F(gcValRigidBodyControllerVariableTest, AVersion1BlockReadsWithAnEmptySubObjectName)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("rigid.dat");
    RigidBodyControllerVariable* const value = Value(RigidBodyControllerVariable::BodyMass, "Ball");
    RigidBodyControllerVariable* const read = RigidBodyControllerVariable::New(&m_pool, nullptr);
    ASSERT_TRUE(StoreAndRead(path, *value, *read));
    EXPECT_EQ(ValueText(*read), "<Initiator>.RigidBodyController.BodyMass( Ball )");

    Bytes bytes = WriteDataFile(path, [&](cFile& file) { value->Write(file); });
    // Byte offset of the version in the stored file. The assertion that it holds 2 stops the test
    // before it patches a wrong byte, should the layout ever move.
    constexpr size_t kVersionWord = 16;
    ASSERT_EQ(bytes[kVersionWord], 2);
    // Only the version changes and the bytes of "Ball" stay in the block, so an empty name after
    // the read shows that the version-1 path does not take them.
    bytes[kVersionWord] = 1;
    WriteFileBytes(path, bytes);
    RigidBodyControllerVariable* const old = RigidBodyControllerVariable::New(&m_pool, nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(old->Read(file, &m_pool));
    EXPECT_EQ(old->GetVariable(), RigidBodyControllerVariable::BodyMass);
    EXPECT_TRUE(old->GetSubObjectName().IsEmpty());

    // One above the version that Write stores: the read must fail rather than interpret an unknown
    // layout.
    bytes[kVersionWord] = 3;
    WriteFileBytes(path, bytes);
    cFile newer;
    ASSERT_TRUE(newer.Open(path.c_str()));
    EXPECT_FALSE(RigidBodyControllerVariable::New(&m_pool, nullptr)->Read(newer, &m_pool));
}
