/*
 * Pins down how a keyframed controller turns the frames set on a collider into body state:
 * velocities from the move and its duration, sleep and wake flags, and the waking of touching
 * neighbours. The fixture makes its controller through CreateAndResetInstance into a slot, so a
 * test starts with a controller already reset and bound to a model of three bodies. Body(i) refers
 * to the model's own collider state, which lets a test drive the controller and then look at the
 * body it changed. Tests outside the fixture check the type registry, and the life of a controller
 * in its slot with a subclass that counts resets and destructions.
 */
#include "eRuntime/physics/controller/eKeyframedController.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/eBodyWorldConstraint.h"
#include "eRuntime/physics/controller/eBodyWorldConstraintConfig.h"
#include "eRuntime/physics/controller/eKeyframedControllerConfig.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"
#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"
#include "eRuntime/physics/controller/eSimpleMotor.h"
#include "eRuntime/physics/controller/eSimpleMotorConfig.h"
#include "eRuntime/physics/controller/eSimulatedController.h"
#include "eRuntime/physics/eCollisionPair.h"

#include "RigidBodyRig.h"

#include "support/DataFileTestSupport.h"
#include "support/PoseTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <cmath>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A keyframed controller that counts its resets and its destruction.
class tCountingController : public cReflected<tCountingController, eKeyframedController> {
public:
    // The id shares one number space with the engine's types, which are looked up by id below, so
    // it has to differ from theirs.
    static constexpr cTypeInfo kTypeInfo {.name = "tCountingController", .friendlyName = "TestCountingController",
        .id = 704};
    using cReflected::cReflected;
    ~tCountingController() override { ++s_destroyed; }
    void Reset(cMemPool* pool, bool full) override
    {
        // CreateAndResetInstance is expected to ask for a full reset both for a new controller and
        // for one it keeps.
        EXPECT_TRUE(full);
        ++m_resets;
        // The real reset still runs, so counting adds to the controller's behaviour and does not
        // replace it.
        eKeyframedController::Reset(pool, full);
    }

    // Starts at zero in each new object, so a count of 1 after a replacement shows a fresh
    // controller and not the old one reset again.
    int m_resets = 0;
    // Static because the count must outlive the objects it counts. It is shared by all of them, so
    // the test that reads it sets it to zero first.
    static inline int s_destroyed = 0;
};

// Makes counting controllers, or whatever type it is told.
class tCountingTemplate : public eKeyframedControllerTemplate {
public:
    // The type can be one that yields no controller, which is how the failure path of
    // CreateAndResetInstance is reached.
    explicit tCountingTemplate(const cType* instanceType = tCountingController::Type())
        : eKeyframedControllerTemplate(nullptr), m_instanceType(instanceType)
    {
    }
    const cType* GetInstanceType() const override { return m_instanceType; }

private:
    const cType* m_instanceType;
};

} // namespace

// An explicit instantiation emits the members of the base, static ones included, even when no code
// here uses them. It must stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after.
template class cReflected<tCountingController, eKeyframedController>;

namespace {

constexpr unsigned int kInWorld = eRigidBodyState::kInWorld;
constexpr unsigned int kAsleep = eRigidBodyState::kAsleep;

// A model of three colliders and its keyframed controller.
class eKeyframedControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_model = eDynamicModel::New(&m_pool, nullptr);
        // The model is made without a resource, so its bodies are sized by hand, before the
        // controller is made and reset. The controller later reports this same 3 as its number of
        // sub-objects.
        m_model->GetColliderState()->SetSize(3, eRigidBodyState());
        ePhysicsControllerTemplate::CreateAndResetInstance(&m_pool, m_model, &m_tmpl, &m_slot);
        // A fatal failure here skips the test body but not TearDown, which copes because emptying
        // an empty slot does nothing.
        ASSERT_NE(m_slot, nullptr);
        // The downcast holds because m_tmpl names eKeyframedController as its instance type.
        m_controller = static_cast<eKeyframedController*>(m_slot);
    }
    void TearDown() override
    {
        // A null template destroys the controller and clears the slot. This comes before the model
        // is deleted, because the controller refers to that model.
        ePhysicsControllerTemplate::CreateAndResetInstance(&m_pool, m_model, nullptr, &m_slot);
        delete m_model;
    }

    // Returned by reference, so that tests can both prepare a body and observe it. The index must
    // be from 0 to 2.
    eRigidBodyState& Body(int i) { return (*m_model->GetColliderState())[i]; }

    // Declared first and so destroyed last: m_tmpl may hold configurations allocated from this
    // pool, and they must go before it does.
    cDynamicMemPool m_pool {"eKeyframedControllerTest", 1 << 20, 0};
    eKeyframedControllerTemplate m_tmpl {nullptr};
    eDynamicModel* m_model = nullptr;
    // Has the base type because CreateAndResetInstance takes the address of such a pointer.
    // m_controller is the same object under its real type and is not to be used once the slot is
    // emptied.
    ePhysicsController* m_slot = nullptr;
    eKeyframedController* m_controller = nullptr;
};

} // namespace

TEST(ePhysicsControllerTypesTest, TheFamilyIsRegistered)
{
    struct Record {
        const cType* type;
        const char* name;
        const char* friendlyName;
        unsigned int id;
        const cType* parent;
        bool abstract;
        unsigned int flags;
    };
    // The parent column spells out the hierarchy: eRigidBodyController (564) sits under
    // eSimulatedController (563), then ePhysicsController (562), then cBase. Friendly names follow
    // no single rule, since 570 has a space and 573 keeps its leading e, so each is written in
    // full. Only the keyframed template carries flags.
    const Record records[] = {
        {ePhysicsControllerTemplate::Type(), "ePhysicsControllerTemplate", "PhysicsControllerTemplate", 559,
            cBase::Type(), true, 0},
        {ePhysicsController::Type(), "ePhysicsController", "PhysicsController", 562, cBase::Type(), true, 0},
        {eSimulatedController::Type(), "eSimulatedController", "Simulated Controller", 563,
            ePhysicsController::Type(), true, 0},
        {eKeyframedControllerTemplate::Type(), "eKeyframedControllerTemplate", "KeyframedControllerTemplate", 569,
            ePhysicsControllerTemplate::Type(), false, 2},
        {eKeyframedController::Type(), "eKeyframedController", "Keyframed Controller", 570,
            ePhysicsController::Type(), false, 0},
        {ePhysicsControllerConfig::Type(), "ePhysicsControllerConfig", "ePhysicsControllerConfig", 573,
            cBase::Type(), true, 0},
        {ePhysicsConstraintConfig::Type(), "ePhysicsConstraintConfig", "ePhysicsConstraintConfig", 604,
            cBase::Type(), true, 0},
        {ePhysicsMotorConfig::Type(), "ePhysicsMotorConfig", "ePhysicsMotorConfig", 608, cBase::Type(), true, 0},
        {eKeyframedControllerConfig::Type(), "eKeyframedControllerConfig", "KeyframedControllerConfig", 613,
            ePhysicsControllerConfig::Type(), false, 0},
        {eSimulatedControllerTemplate::Type(), "eSimulatedControllerTemplate", "SimulatedControllerTemplate", 560,
            ePhysicsControllerTemplate::Type(), true, 0},
        {eRigidBodyControllerTemplate::Type(), "eRigidBodyControllerTemplate", "RigidBodyControllerTemplate", 561,
            eSimulatedControllerTemplate::Type(), false, 0},
        {eRigidBodyController::Type(), "eRigidBodyController", "RigidBodyController", 564, eSimulatedController::Type(),
            false, 0},
        {eSimulatedControllerConfig::Type(), "eSimulatedControllerConfig", "SimulatedControllerConfig", 574,
            ePhysicsControllerConfig::Type(), true, 0},
        {eRigidBodyControllerConfig::Type(), "eRigidBodyControllerConfig", "RigidBodyControllerConfig", 575,
            eSimulatedControllerConfig::Type(), false, 0},
        {eBodyWorldConstraintConfig::Type(), "eBodyWorldConstraintConfig", "BodyWorldConstraintConfig", 605,
            ePhysicsConstraintConfig::Type(), false, 0},
        {eSimulatedConstraint::Type(), "eSimulatedConstraint", "SimulatedConstraint", 606, cBase::Type(), true, 0},
        {eBodyWorldConstraint::Type(), "eBodyWorldConstraint", "BodyWorldConstraint", 607, eSimulatedConstraint::Type(),
            false, 0},
        {eSimulatedMotor::Type(), "eSimulatedMotor", "SimulatedMotor", 609, cBase::Type(), true, 0},
        {eSimpleMotor::Type(), "eSimpleMotor", "SimpleMotor", 610, eSimulatedMotor::Type(), false, 0},
        {eSimpleMotorConfig::Type(), "eSimpleMotorConfig", "SimpleMotorConfig", 611, ePhysicsMotorConfig::Type(), false,
            0},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        // Compares addresses: the lookup by id must return the very object that the class returns
        // from Type(). The checks do not stop the loop, so one wrong row does not hide the others.
        EXPECT_EQ(cType::GetTypeFromId(r.id), r.type);
        EXPECT_STREQ(r.type->GetName(), r.name);
        EXPECT_STREQ(r.type->GetFriendlyName(), r.friendlyName);
        EXPECT_EQ(r.type->GetParentType(), r.parent);
        EXPECT_EQ(r.type->IsAbstract(), r.abstract);
        EXPECT_EQ(r.type->GetFlags(), r.flags);
        EXPECT_EQ(r.type->GetDataDirectory(), nullptr);
    }
}

TEST(ePhysicsControllerInstanceTest, ASlotKeepsItsControllerUntilTheTemplateChanges)
{
    cDynamicMemPool pool("ePhysicsControllerInstanceTest", 1 << 20, 0);
    eDynamicModel* const model = eDynamicModel::New(&pool, nullptr);
    // Both templates name the same instance type, so the replacement further down can only come
    // from the change of template, not from a change of type.
    tCountingTemplate first;
    tCountingTemplate second;
    // Must start as null, because the call reads the slot to decide whether there is a controller
    // to keep.
    ePhysicsController* slot = nullptr;
    tCountingController::s_destroyed = 0;

    ePhysicsControllerTemplate::CreateAndResetInstance(&pool, model, &first, &slot);
    // Casting a null pointer gives null, so the assertion that follows still catches an empty
    // slot. The cast checks nothing itself; IsExactlyA does that.
    auto* const made = static_cast<tCountingController*>(slot);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsExactlyA(tCountingController::Type()));
    EXPECT_EQ(made->GetOwner(), model);
    EXPECT_EQ(made->GetModel(), model);
    EXPECT_EQ(made->GetTemplate(), &first);
    // The controller has to be allocated from the pool passed in, not from some default one.
    EXPECT_EQ(cMemPool::GetPoolFromPtr(made), &pool);
    EXPECT_EQ(made->m_resets, 1);

    ePhysicsControllerTemplate::CreateAndResetInstance(&pool, model, &first, &slot); // kept, reset again
    EXPECT_EQ(slot, made);
    EXPECT_EQ(made->m_resets, 2);
    EXPECT_EQ(tCountingController::s_destroyed, 0);

    ePhysicsControllerTemplate::CreateAndResetInstance(&pool, model, &second, &slot); // replaced
    // The old controller is gone, so made now dangles and the checks go through slot from here on.
    EXPECT_EQ(tCountingController::s_destroyed, 1);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetTemplate(), &second);
    EXPECT_EQ(static_cast<tCountingController*>(slot)->m_resets, 1);

    ePhysicsControllerTemplate::CreateAndResetInstance(&pool, model, nullptr, &slot); // emptied
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(tCountingController::s_destroyed, 2);
    // Emptying an empty slot is allowed and changes nothing.
    ePhysicsControllerTemplate::CreateAndResetInstance(&pool, model, nullptr, &slot);
    EXPECT_EQ(slot, nullptr);

    // A template whose instance type cannot be made leaves the slot empty.
    for (const cType* type : {ePhysicsController::Type(), eKeyframedControllerConfig::Type()}) {
        SCOPED_TRACE(type->GetName());
        // The first type is abstract; the second can be made but is not a controller. Both must be
        // refused, with a message in the log.
        tCountingTemplate broken(type);
        const LogCapture log;
        ePhysicsControllerTemplate::CreateAndResetInstance(&pool, model, &broken, &slot);
        EXPECT_EQ(slot, nullptr);
        EXPECT_FALSE(log.Messages().empty());
    }
    // The slot is empty by now, so no controller is left pointing at the model.
    delete model;
}

TEST_F(eKeyframedControllerTest, TheSameFrameStopsTheBodyAndPutsItToSleep)
{
    eRigidBodyState& body = Body(1);
    // Sets the first mask and clears the second. The body starts awake, so the sleep flag seen
    // later must come from the controller.
    body.SetFlagsOnOff(kInWorld, kAsleep);
    body.SetLocalToWorld(AtPoint(1.0f, 2.0f, 3.0f), false);
    // Both velocities start non-zero, so that the zeros expected below show they were cleared.
    body.SetLinearVelocity(mVec3(4.0f, 0.0f, 0.0f));
    body.SetAngularVelocity(mVec3(0.0f, 1.0f, 0.0f));
    // The first pass puts an awake body to sleep; the second repeats the call on a body already
    // asleep, which must stay as it is.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        m_controller->SetLocalToWorld(1, AtPoint(1.0f, 2.0f, 3.0f), cTimeValue(60));
        EXPECT_EQ(body.GetLinearVelocity(), mVec3(0.0f));
        EXPECT_EQ(body.GetAngularVelocity(), mVec3(0.0f));
        EXPECT_EQ(body.GetFlags(), kInWorld | kAsleep);
        EXPECT_EQ(body.GetLocalToWorld(), AtPoint(1.0f, 2.0f, 3.0f));
    }
}

TEST_F(eKeyframedControllerTest, AMoveGivesTheVelocitiesOfTheMoveAndWakesTheBody)
{
    struct Case {
        int ticks;
        mVec3 linear;
    };
    // Velocity is the step divided by the time, at 600 ticks to the second, so one unit in 600
    // ticks is 1 per second. A zero or negative time gives no rate and the velocity is zero, yet
    // the frame is still taken and the body still wakes.
    const Case cases[] = {
        {300, mVec3(2.0f, 0.0f, 0.0f)}, // (1, 0, 0) in half a second
        {600, mVec3(1.0f, 0.0f, 0.0f)},
        {0, mVec3(0.0f)},
        {-5, mVec3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        eRigidBodyState& body = Body(0);
        // Back to the origin for each case. Left at x = 1 by the case before, the body would not
        // move and would be put to sleep.
        body.SetLocalToWorld(AtPoint(0.0f, 0.0f, 0.0f), false);
        // Asleep, so that waking shows; in the world, because velocities are worked out only for a
        // body that has been placed before.
        body.SetFlagsOnOff(kInWorld | kAsleep, 0);
        m_controller->SetLocalToWorld(0, AtPoint(1.0f, 0.0f, 0.0f), cTimeValue(c.ticks));
        EXPECT_EQ(body.GetLinearVelocity(), c.linear);
        EXPECT_EQ(body.GetAngularVelocity(), mVec3(0.0f));
        EXPECT_EQ(body.GetLocalToWorld(), AtPoint(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(body.GetFlags(), kInWorld);
    }

    // A body not yet moved in a world keeps its velocities, and is then marked moved.
    eRigidBodyState& fresh = Body(2);
    // Five units in 60 ticks, a tenth of a second, would give 50 along y. The 7 along x must stay,
    // because a first placement is not a movement.
    fresh.SetLinearVelocity(mVec3(7.0f, 0.0f, 0.0f));
    m_controller->SetLocalToWorld(2, AtPoint(0.0f, 5.0f, 0.0f), cTimeValue(60));
    EXPECT_EQ(fresh.GetLinearVelocity(), mVec3(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(fresh.GetFlags(), kInWorld);
}

TEST_F(eKeyframedControllerTest, ATurnGivesItsAngleInRadiansPerSecondAboutItsAxis)
{
    mBasis turned;
    turned.SetAxisAngle(mVec3(0.0f, 0.0f, 1.0f), 30.0f);
    mVec3 axis;
    float degrees = 0.0f;
    turned.GetAxisAngle(&axis, &degrees); // the turn from the identity is the new basis itself
    // The axis may come back reversed with a negative angle, which is the same turn, so only the
    // size of the angle is checked.
    ASSERT_NEAR(std::fabs(degrees), 30.0f, 1e-3f);
    struct Case {
        int ticks;
        float seconds;
    };
    for (const Case c : {Case{60, 0.1f}, Case{600, 1.0f}}) {
        SCOPED_TRACE(c.ticks);
        eRigidBodyState& body = Body(0);
        // The turn is measured from the previous frame, so each case starts again from the
        // identity.
        body.SetLocalToWorld(mOCS::Identity(), false);
        body.SetFlagsOnOff(kInWorld, kAsleep);
        m_controller->SetLocalToWorld(0, mOCS(mVec3(0.0f), turned), cTimeValue(c.ticks));
        mVec3 expected = axis;
        // Converts degrees to radians with pi / 180. The sign of degrees goes into the product, so
        // a reversed axis gives the same vector.
        expected.Scale(degrees * 0.0174532924f / c.seconds);
        EXPECT_TRUE(body.GetAngularVelocity().ApproxEqual(expected, 1e-4f));
        // A check that does not rely on the axis read back: 30 degrees is 0.5235988 radians, so 60
        // ticks give about 5.236 per second and 600 give 0.5236.
        EXPECT_NEAR(body.GetAngularVelocity().Length(), 0.5235988f / c.seconds, 1e-4f);
        EXPECT_EQ(body.GetLinearVelocity(), mVec3(0.0f));
    }
}

TEST_F(eKeyframedControllerTest, ASleepingBodyThatMovesWakesItsSleepingSimulatedNeighbours)
{
    eRigidBodyState& body = Body(0);
    // The moving body has to be asleep, since only the change from asleep to awake is passed on to
    // neighbours.
    body.SetFlagsOnOff(kInWorld | kAsleep, 0);
    struct Neighbour {
        unsigned int flags;
        bool simulatedController; // its controller keeps a record of it
        unsigned int expected;
    };
    // Of the five only the first is woken: a neighbour needs to be simulated, asleep and known to
    // a simulated controller, all at once.
    const Neighbour cases[] = {
        {eRigidBodyState::kSimulated | kAsleep, true, eRigidBodyState::kSimulated}, // woken
        {kAsleep, true, kAsleep}, // not simulated: stays asleep
        {eRigidBodyState::kBiped | kAsleep, false, eRigidBodyState::kBiped | kAsleep},
        {eRigidBodyState::kSimulated, true, eRigidBodyState::kSimulated}, // awake already
        {eRigidBodyState::kSimulated | kAsleep, false, eRigidBodyState::kSimulated | kAsleep}, // nothing to wake it through
    };
    std::vector<std::unique_ptr<RigidBodyRig>> rigs;
    // Sized once and not resized afterwards, because records and pairs below are given the
    // addresses of its elements.
    std::vector<eRigidBodyState> neighbours(std::size(cases));
    std::vector<eCollisionPair> pairs;
    pairs.reserve(neighbours.size() + 1);
    for (size_t i = 0; i < neighbours.size(); ++i) {
        // The off mask overlaps the flags to set. The set flags have to win, leaving just those of
        // the case.
        neighbours[i].SetFlagsOnOff(cases[i].flags, 0xFFFF);
        // Every neighbour gets a rig, even one that does not use it, so that rigs and neighbours
        // share an index.
        rigs.push_back(std::make_unique<RigidBodyRig>());
        if (cases[i].simulatedController) {
            rigs[i]->controller->GetState(0)->SetBody(&neighbours[i]);
            // Any non-zero count would do: if it drops to 0, the wake went through this record.
            rigs[i]->controller->GetState(0)->SetStillCount(9);
            // The link is needed both ways: the record names its body, and the body names the
            // controller through which it can be woken.
            neighbours[i].SetController(rigs[i]->controller);
        }
        // Even pairs put the moving body first and odd pairs put it second, so finding the other
        // body has to work from either side.
        pairs.emplace_back(i % 2 == 0 ? &body : &neighbours[i], i % 2 == 0 ? &neighbours[i] : &body);
    }
    pairs.emplace_back(&body, nullptr); // static geometry
    // Added only now that the vector has its final size, since the body is given the addresses of
    // the pairs.
    for (eCollisionPair& pair : pairs) {
        body.AddToPair(&pair);
    }
    m_controller->SetLocalToWorld(0, AtPoint(0.0f, 0.0f, 1.0f), cTimeValue(60));
    for (size_t i = 0; i < neighbours.size(); ++i) {
        EXPECT_EQ(neighbours[i].GetFlags(), cases[i].expected) << i;
    }
    EXPECT_EQ(rigs[0]->controller->GetState(0)->GetStillCount(), 0) << "woken through its record";
    // This neighbour has a record but is not simulated, so the count is left alone as well as the
    // flags.
    EXPECT_EQ(rigs[1]->controller->GetState(0)->GetStillCount(), 9);

    // An awake body that moves wakes nobody.
    neighbours[0].SetFlagsOnOff(kAsleep, 0);
    // The first move left the body awake, so this one wakes nothing and neighbour 0 stays in the
    // sleep it was just put back into.
    m_controller->SetLocalToWorld(0, AtPoint(0.0f, 0.0f, 2.0f), cTimeValue(60));
    EXPECT_EQ(neighbours[0].GetFlags(), eRigidBodyState::kSimulated | kAsleep);
    // The body belongs to the fixture and outlives the local pairs, so it must let go of them
    // before they are destroyed.
    for (eCollisionPair& pair : pairs) {
        body.RemoveFromPair(&pair);
    }
}

TEST_F(eKeyframedControllerTest, VelocityAtAPointTurnsTheAngularVelocityIntoWorldAxes)
{
    eRigidBodyState& body = Body(0);
    body.SetLinearVelocity(mVec3(1.0f, 0.0f, 0.0f));
    body.SetAngularVelocity(mVec3(0.0f, 0.0f, 1.0f)); // about the body's z axis
    mVec3 linear;
    mVec3 angular;
    // Without a point, the two velocities come back separately and nothing is added for an offset.
    m_controller->GetVelocity(0, &linear, &angular);
    EXPECT_EQ(linear, mVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(angular, mVec3(0.0f, 0.0f, 1.0f));

    struct Case {
        mBasis basis;
        mVec3 expected;
    };
    // The result is the linear velocity plus the world angular velocity crossed with the offset
    // (1, 0, 0). With the identity, (0, 0, 1) x (1, 0, 0) is (0, 1, 0), giving (1, 1, 0). In the
    // second case (0, -1, 0) x (1, 0, 0) is (0, 0, 1), giving (1, 0, 1).
    const Case cases[] = {
        {mBasis::Identity(), mVec3(1.0f, 1.0f, 0.0f)},
        // The body's z axis is world −y: the point one unit along x moves up.
        {mBasis(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f), mVec3(0.0f, -1.0f, 0.0f)), mVec3(1.0f, 0.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        body.SetLocalToWorld(mOCS(mVec3(5.0f, 5.0f, 5.0f), c.basis), false);
        mVec3 velocity;
        // The point is in world space. The body stands away from the origin, so using the point
        // itself as the offset would give a different answer.
        m_controller->GetVelocity(0, mVec3(6.0f, 5.0f, 5.0f), &velocity);
        EXPECT_EQ(velocity, c.expected);
    }
}

TEST_F(eKeyframedControllerTest, PhysicsSlotsLeaveTheBodiesAlone)
{
    eRigidBodyState& body = Body(0);
    body.SetLocalToWorld(AtPoint(3.0f, 4.0f, 5.0f), false);
    body.SetLinearVelocity(mVec3(1.0f, 2.0f, 3.0f));
    const mVec3 v(9.0f, 9.0f, 9.0f);
    m_controller->SetPosition(0, v);
    m_controller->ApplyImpulse(0, v, v);
    m_controller->ApplyForce(0, v, v);
    m_controller->ApplyUnembedImpulse(0, v);
    m_controller->ApplyPositionedImpulse(0, v, v);
    m_controller->ApplyPositionedForce(0, v, v);
    m_controller->SnapConstraints();
    m_controller->OnSnappedTo();
    m_controller->SetCollisionMask(0xFF);
    m_controller->Activate(m_model);
    m_controller->Deactivate(m_model);
    mOCS modelFrame = AtPoint(1.0f, 1.0f, 1.0f);
    // Takes the model's frame by pointer and could change it, so the frame is compared afterwards
    // as well.
    m_controller->PostUpdate(&modelFrame, m_model);
    EXPECT_EQ(modelFrame, AtPoint(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(body.GetLocalToWorld(), AtPoint(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(body.GetLinearVelocity(), mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body.GetUnembedVelocity(), mVec3(0.0f));

    // The outputs start with other values, so that the expected ones prove they were written. An
    // inverse mass of zero stands for a body that no impulse can move.
    float invMass = 5.0f;
    mVec3 invInertia(5.0f);
    m_controller->GetInvMass(0, &invMass, &invInertia);
    EXPECT_EQ(invMass, 0.0f);
    EXPECT_EQ(invInertia, mVec3(0.0f));
    mOCS frame = AtPoint(7.0f, 7.0f, 7.0f);
    m_controller->GetLocalToWorld(0, &frame);
    // The identity is written, not the body's real frame at (3, 4, 5); callers who need that frame
    // read it from the body.
    EXPECT_EQ(frame, mOCS::Identity());
    mVec3 position(7.0f);
    m_controller->GetPosition(0, &position);
    EXPECT_EQ(position, mVec3(0.0f));
    // The 0xFF set above is not kept.
    EXPECT_EQ(m_controller->GetCollisionMask(), 0u);
    EXPECT_EQ(m_controller->GetFlags(0), 0u);
    EXPECT_EQ(m_controller->GetNumSubObjects(), 3);
    // With no model to ask, the count is 0.
    const eKeyframedController unbound(nullptr);
    EXPECT_EQ(unbound.GetNumSubObjects(), 0);
}

TEST_F(eKeyframedControllerTest, ColliderHeightIsZeroWithoutItsConfigurationOrCollider)
{
    EXPECT_EQ(m_controller->GetColliderHeight(), 0.0f); // no body configuration
    // Made in the fixture's pool, which outlives the template whose list receives it.
    eKeyframedControllerConfig* const config = eKeyframedControllerConfig::New(&m_pool, &m_tmpl);
    config->SetConfigName(cName("NoSuchCollider"));
    m_tmpl.GetBodyConfigs().Add(config);
    EXPECT_EQ(m_controller->GetColliderHeight(), 0.0f); // the model has no such collider
}

TEST_F(eKeyframedControllerTest, CopiesTakeTheBindingAndBlocksAreEmpty)
{
    // No new owner is given, yet the copy must still be bound to the template and model of its
    // source.
    eKeyframedController* const copy = static_cast<eKeyframedController*>(m_controller->Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTemplate(), &m_tmpl);
    EXPECT_EQ(copy->GetModel(), m_model);
    EXPECT_EQ(copy->GetNumSubObjects(), 3);
    // The copy is in no slot, so nothing else would delete it.
    delete copy;

    const TemporaryDataFolder folder;
    eKeyframedController read(nullptr);
    // Writing and reading back must succeed even though the reader has no template or model.
    ASSERT_TRUE(WriteThenReadInOuterBlock(folder.Path("c"), [&](cFile& file) { m_controller->Write(file); },
        [&](cFile& file) { return read.Read(file, nullptr); }));
    for (const unsigned int outer : {1u, 2u}) {
        for (const unsigned int inner : {1u, 2u}) {
            // Version 1 in both blocks is the valid pair, already covered above. The other three
            // must each be refused.
            if (outer == 1 && inner == 1) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << outer << " " << inner);
            const LogCapture log;
            EXPECT_FALSE(WriteThenReadInOuterBlock(folder.Path("bad"),
                [&](cFile& file) {
                    // Blocks close in reverse order of declaration, so the inner one ends inside
                    // the outer.
                    cWriteBlock outerBlock(file, outer);
                    cWriteBlock innerBlock(file, inner);
                },
                [&](cFile& file) { return read.Read(file, nullptr); }));
        }
    }
}
