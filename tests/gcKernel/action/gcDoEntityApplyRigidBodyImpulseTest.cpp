// Entity Apply Impulse: each type and location against the physics controller's own calls,
// the entities it does not push, operands that are not finite, its listing, the editor's
// groups and the block versions it reads.

#include "../entity/controller/ControllerTestSupport.h"
#include "../value/EntityValueTestSupport.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntityApplyRigidBodyImpulse.h"
#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"

#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"
#include "eRuntime/physics/eSimulatedState.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using tPush = gcDoEntityApplyRigidBodyImpulse;

// Two active crates on a ball collider, turned a quarter about z at (1, 2, 3): one pushed by
// the action (the initiator), its twin by the physics controller's own calls.
class gcDoEntityApplyRigidBodyImpulseTest : public tControllerTest {
protected:
    // Gives the model a ball collider and a rigid body, then spawns the two crates, and last fills
    // in the action. The operands start out finite and complete, so a test can change one of them
    // and put it down to that one if the push fails.
    gcDoEntityApplyRigidBodyImpulseTest()
    {
        eSphereShape* const ball = eSphereShape::New(&m_pool, nullptr);
        ball->SetName(cName("Ball"));
        ball->SetRadius(0.5f);
        ball->SetNodeIndex(kRootNode);
        ball->SetLocalFrame(mOCS::Identity());
        m_mesh->EditCollisionShapes().Add(ball);
        eRigidBodyControllerTemplate* const physics = eRigidBodyControllerTemplate::New(&m_pool, m_modelTemplate);
        eRigidBodyControllerConfig* const config = eRigidBodyControllerConfig::New(&m_pool, physics);
        config->SetConfigName(cName("Ball"));
        physics->GetBodyConfigs().Add(config);
        m_modelTemplate->GetPhysicsControllerTemplates().Add(physics);
        // The shape and the physics template have to be in place before this, and the crates are
        // spawned after it, so both models get the body.
        m_modelTemplate->Reset(&m_pool, false);
        AddController<gcRigidBodyControllerTemplate>(*m_crateTemplate);
        m_crate = SpawnCrate("Crate01");
        m_twin = SpawnCrate("Twin01");
        // A new action names no entity and answers 0, so the initiator has to be chosen here.
        m_action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
        m_action->GetImpulseHeading() = tConstant::Make(&m_pool, 90.0f);
        m_action->GetImpulsePitch() = tConstant::Make(&m_pool, 30.0f);
        m_action->GetImpulseForce() = tConstant::Make(&m_pool, 4.0f);
        m_action->GetAngularAxisHeading() = tConstant::Make(&m_pool, 0.0f);
        m_action->GetAngularAxisPitch() = tConstant::Make(&m_pool, 90.0f);
        m_action->GetAngularAmount() = tConstant::Make(&m_pool, 3.0f);
        m_action->GetLinearX() = tConstant::Make(&m_pool, 1.0f);
        m_action->GetLinearY() = tConstant::Make(&m_pool, -2.0f);
        m_action->GetLinearZ() = tConstant::Make(&m_pool, 0.5f);
    }
    ~gcDoEntityApplyRigidBodyImpulseTest() override { delete m_action; }

    // Both crates start from the same frame. Any difference between their motions therefore comes
    // from the pushes and not from where they stand.
    gcEntity* SpawnCrate(const char* name)
    {
        gcEntity* const crate = Spawn(m_crateTemplate, name, FrameAt(mVec3(1.0f, 2.0f, 3.0f), 90.0f));
        crate->Activate(true);
        EXPECT_NE(Body(*crate), nullptr);
        return crate;
    }
    // Gives null when the model has no physics controller or one of another type. The type is
    // checked before the cast.
    static eRigidBodyController* Body(gcEntity& crate)
    {
        ePhysicsController* const physics = crate.GetModel().GetCurrentPhysicsController();
        return physics != nullptr && physics->IsA(eRigidBodyController::Type())
                   ? static_cast<eRigidBodyController*>(physics)
                   : nullptr;
    }
    // Velocities, force and torque of the crate's body.
    static std::vector<mVec3> Motion(gcEntity& crate)
    {
        // Reads body 0, the one body the model has, and expects a crate with a rigid-body
        // controller. The vectors are returned as copies, so a result can be kept as a snapshot
        // and compared after a push.
        const eSimulatedState& state = *Body(crate)->GetState(0);
        return {state.GetBody()->GetLinearVelocity(), state.GetBody()->GetAngularVelocity(), state.GetForce(),
            state.GetTorque()};
    }
    // Runs the action with m_crate as the initiator. Left out, the location is null, which is how
    // the tests get an event that has none.
    float Run(mOCS* location = nullptr) const
    {
        gcEventParams params(m_crate, nullptr, location);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        return m_action->Evaluate();
    }

    // Initialised before the constructor body runs, which adds the controller to this template and
    // spawns both crates from it.
    gcEntityTemplate* m_crateTemplate = MakeWalkerTemplate("Crate", 0);
    gcEntity* m_crate = nullptr;
    gcEntity* m_twin = nullptr;
    tPush* m_action = tPush::New(&m_pool, nullptr);
};

TEST_F(gcDoEntityApplyRigidBodyImpulseTest, EachTypeAndLocationHandsThePhysicsControllerItsPush)
{
    // The fixture's heading of 90 degrees, pitch of 30 and force of 4, worked out by hand;
    // 0.017453292 turns degrees into radians. The level part is 4 * cos 30 = 3.46 along negative x
    // and the upward part is 4 * sin 30 = 2, which gives about (-3.46, 0, 2).
    const mVec3 push(-4.0f * std::cos(30.0f * 0.017453292f), 0.0f, 4.0f * std::sin(30.0f * 0.017453292f));
    const mVec3 linear(1.0f, -2.0f, 0.5f);
    // The angular amount of 3 is scaled by twice the length of an update step. Reading the step
    // from the configuration keeps the expected value right when the step changes.
    const float angularScale = 3.0f * 2.0f * eConfigBase::GetUpdateTime().GetSeconds();
    const mVec3 angular(0.0f, 0.0f, angularScale); // the axis straight up
    mOCS location = FrameAt(mVec3(7.0f, 8.0f, 9.0f));
    // One case pairs the action's settings with the physics call that should have the same effect.
    // The call is made on the twin.
    struct tCase {
        const char* what;
        tPush::gcApplyType type;
        tPush::gcApplyLocation where;
        const char* helper;
        std::function<void(ePhysicsController&)> direct;
    };
    // The points are taken from the twin before any push. They hold for the whole table because
    // nothing here steps the simulation, so the crates do not move.
    const mVec3 hand = m_twin->GetModel().GetSubObjectToWorld(kHandNode)->origin;
    const mVec3 origin = m_twin->GetModel().GetLocalToWorld().origin;
    // A named node is pushed at its own position, while the first node and a name the model lacks
    // both fall back to the model's origin. Values outside the enums are covered too: location 9
    // acts like kEntityHelper and type 4 acts like a force.
    const tCase cases[] = {
        {"impulse at a node", tPush::kApplyImpulse, tPush::kEntityHelper, "Hand",
            [&](ePhysicsController& p) { p.ApplyPositionedImpulse(0, hand, push); }},
        {"impulse at the first node: the model's frame", tPush::kApplyImpulse, tPush::kEntityHelper, "Root",
            [&](ePhysicsController& p) { p.ApplyPositionedImpulse(0, origin, push); }},
        {"force at a node the model lacks", tPush::kApplyForce, static_cast<tPush::gcApplyLocation>(9), "Nose",
            [&](ePhysicsController& p) { p.ApplyPositionedForce(0, origin, push); }},
        {"impulse at the event", tPush::kApplyImpulse, tPush::kEventLocation, "",
            [&](ePhysicsController& p) { p.ApplyPositionedImpulse(0, location.origin, push); }},
        {"linear and angular impulse", tPush::kApplyImpulse, tPush::kLinearAngular, "",
            [&](ePhysicsController& p) {
                // ApplyImpulse is given its angular part along the collider's axes, so the world
                // vector is projected on each axis by a dot product. As it points straight up,
                // component i is basis[i].z times angularScale. The force case below passes the
                // same vector without this step.
                mOCS collider;
                m_twin->GetModel().GetColliderToWorld(0, &collider);
                p.ApplyImpulse(0, linear,
                    mVec3(collider.basis[0].Dot(angular), collider.basis[1].Dot(angular),
                        collider.basis[2].Dot(angular)));
            }},
        {"linear and angular force", static_cast<tPush::gcApplyType>(4), tPush::kLinearAngular, "",
            [&](ePhysicsController& p) { p.ApplyForce(0, linear, angular); }},
    };
    // The pushes add up on both bodies from case to case, with no reset. A difference that arises
    // in one case therefore also shows in the later ones, so the first failing case is the one to
    // look at.
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_action->SetApplyType(c.type);
        m_action->SetLocation(c.where);
        m_action->SetHelper(cName(c.helper));
        EXPECT_EQ(Run(&location), 1.0f);
        c.direct(*Body(*m_twin));
        const std::vector<mVec3> acted = Motion(*m_crate);
        const std::vector<mVec3> direct = Motion(*m_twin);
        // The index printed on a failure tells which part differs: 0 linear velocity, 1 angular
        // velocity, 2 force, 3 torque.
        for (size_t i = 0; i < acted.size(); ++i) {
            EXPECT_TRUE(acted[i].ApproxEqual(direct[i], 1e-3f)) << i; // the sums reach hundreds
        }
    }
}

TEST_F(gcDoEntityApplyRigidBodyImpulseTest, NothingIsPushedForAnEntityItCannotPushOrAnOperandNotFinite)
{
    // Taken before any run. The comparison below is exact, with no tolerance, because a refused
    // push must not change the body at all.
    const std::vector<mVec3> still = Motion(*m_crate);
    const auto unmoved = [&] { return Motion(*m_crate) == still; };
    EXPECT_EQ(Own(tPush::New(&m_pool, nullptr))->Evaluate(), 0.0f) << "a new action names no entity";
    m_action->SetLocation(tPush::kEventLocation);
    // The location argument is left out here, so the action has no point to push at and answers 0.
    EXPECT_EQ(Run(), 0.0f) << "the event has no location";
    m_action->SetLocation(tPush::kEntityHelper);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The operand is a reference to the action's own value, so assigning to it changes the action
    // directly.
    struct tCase {
        const char* what;
        tPush::gcApplyLocation where;
        gcDesiredValue& operand;
        float value;
        float sound; // what the fixture gave it
    };
    // One operand is spoiled at a time, under a location that uses it: force and heading for a
    // node, the linear and angular parts for kLinearAngular.
    const tCase cases[] = {
        {"a NaN force", tPush::kEntityHelper, m_action->GetImpulseForce(), nan, 4.0f},
        {"an infinite heading", tPush::kEntityHelper, m_action->GetImpulseHeading(), infinity, 90.0f},
        {"an infinite linear part", tPush::kLinearAngular, m_action->GetLinearY(), -infinity, -2.0f},
        {"a NaN angular amount", tPush::kLinearAngular, m_action->GetAngularAmount(), nan, 3.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_action->SetLocation(c.where);
        c.operand = tConstant::Make(&m_pool, c.value);
        EXPECT_EQ(Run(), 0.0f);
        EXPECT_TRUE(unmoved());
        // Puts the usable value back. Otherwise the NaN force of the first case would still be
        // there in the second, and its zero would prove nothing about the heading.
        c.operand = tConstant::Make(&m_pool, c.sound);
    }

    // The last case left kLinearAngular set. From here on the operands are finite again, so the
    // zeros below come from the entity.
    m_action->SetLocation(tPush::kEntityHelper);
    m_crate->Activate(false);
    EXPECT_EQ(Run(), 0.0f) << "inactive";
    m_crate->Activate(true);
    {
        // Client 3 owns the crate while the scope stands for client 1, so the crate is not
        // controlled here. The id is set to 1 afterwards, and the block ends the network state
        // before the next checks.
        m_crate->SetNetClientId(3, nwConnectionHandle());
        const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
        EXPECT_EQ(Run(), 0.0f) << "controlled elsewhere";
        m_crate->SetNetClientId(1, nwConnectionHandle());
    }
    EXPECT_TRUE(unmoved());
    // The statue's template gets no controller, unlike the crate's.
    gcEntity* const statue = Spawn(MakeWalkerTemplate("Statue", 0), "Statue01");
    statue->Activate(true);
    // Run would pass m_crate as the initiator, so this case sets up its own frame with the statue.
    const tInitiatorFrame frame(statue);
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no primary controller";
}

TEST_F(gcDoEntityApplyRigidBodyImpulseTest, TheListingNamesTypeAndLocationAndTheEditorShowsWhatTheLocationUses)
{
    // Set once for the whole table, which shows when the listing prints it: with kEntityHelper and
    // also with kLinearAngular, although the editor does not offer it there, but not with
    // kEventLocation, where the brackets stay empty.
    m_action->SetHelper(cName("Hand"));
    struct tCase {
        tPush::gcApplyType type;
        tPush::gcApplyLocation where;
        const char* text;
        bool push, linearAngular, helper;
    };
    const tCase cases[] = {
        {tPush::kApplyImpulse, tPush::kEntityHelper, "<Initiator>.ApplyImpulseAtHelper( Hand )", true, false, true},
        {tPush::kApplyForce, tPush::kEventLocation, "<Initiator>.ApplyForceAtEventLocation(  )", true, false, false},
        {tPush::kApplyImpulse, tPush::kLinearAngular, "<Initiator>.ApplyImpulseAtLinearAngular( Hand )", false, true, false},
    };
    const cPropertyGroup& impulse = *tPush::Properties();
    // Asks the record about the action as it is now, so it has to be called after the case has set
    // the location.
    const auto offered = [&](const char* name) { return impulse.FindProperty(name)->IsApplicable(*m_action); };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.text);
        m_action->SetApplyType(c.type);
        m_action->SetLocation(c.where);
        EXPECT_EQ(ValueText(*m_action), c.text);
        EXPECT_EQ(offered("Impulse Force"), c.push);
        EXPECT_EQ(offered("Angular Amount"), c.linearAngular);
        EXPECT_EQ(offered("Linear Z"), c.linearAngular);
        EXPECT_EQ(offered("Helper"), c.helper);
        EXPECT_TRUE(offered("Location"));
    }
    // Collects the records of this class in the order in which they are declared. Entity is not
    // among them, since it belongs to the parent group checked below.
    std::vector<std::string> names;
    for (const cPropertyDesc* record = impulse.GetFirst(); record != nullptr; record = record->GetNext()) {
        names.emplace_back(record->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Impulse Heading", "Impulse Pitch", "Impulse Force", "Linear X",
                         "Linear Y", "Linear Z", "Angular Axis Heading", "Angular Axis Pitch", "Angular Amount",
                         "Type", "Location", "Helper"}));
    EXPECT_STREQ(impulse.GetParent()->GetFirst()->GetName(), "Entity");
    const tPush& fresh = *Own(tPush::New(&m_pool, nullptr));
    EXPECT_EQ(fresh.GetLocation(), tPush::kEntityHelper);
}

TEST_F(gcDoEntityApplyRigidBodyImpulseTest, AVersionFourBlockHasNoLinearAndAngularValuesAndOthersAreRefused)
{
    // Stores an action under the given version number, reads it into a new one and gives that
    // back, or null when the read is refused.
    const auto readOf = [&](unsigned int version) -> tPush* {
        tScriptClassOfVersion<tPush> stored(nullptr, version);
        stored.SetHelper(cName("Hand"));
        stored.GetImpulseForce() = tConstant::Make(&m_pool, 2.0f);
        // Set whatever the version, so that an empty value after reading version 4 shows that the
        // block did not carry it, not that there was nothing to store.
        stored.GetLinearX() = tConstant::Make(&m_pool, 5.0f);
        tPush* const read = Own(tPush::New(&m_pool, nullptr));
        const LogCapture log;
        const bool ok = WriteThenReadInOuterBlock(m_folder.Path("push.dat"), [&](cFile& file) { stored.Write(file); },
            [&](cFile& file) { return read->Read(file, &m_pool); });
        return ok ? read : nullptr;
    };
    const tPush* const old = readOf(4);
    ASSERT_NE(old, nullptr);
    EXPECT_STREQ(old->GetHelper().Get(), "Hand");
    EXPECT_FLOAT_EQ(const_cast<tPush*>(old)->GetImpulseForce().Evaluate(), 2.0f);
    EXPECT_EQ(const_cast<tPush*>(old)->GetLinearX().Get(), nullptr) << "version 4 stores no linear values";
    // Version 5 is accepted as well, while 3 and 6, the neighbours of the accepted pair, are
    // refused.
    EXPECT_NE(readOf(5), nullptr);
    EXPECT_EQ(readOf(3), nullptr);
    EXPECT_EQ(readOf(6), nullptr);
}

} // namespace
