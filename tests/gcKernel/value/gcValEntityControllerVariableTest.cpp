// The entity controller variable: each quantity of the controllers' common state read and
// assigned with its wrap or clamp, the heading relative to the entity's facing, the
// navigation-mesh binding, an entity controlled elsewhere, numbers the table lacks, and the
// text.

#include "../entity/EntityTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/value/gcValEntityControllerVariable.h"

#include "eRuntime/world/eWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using EntityControllerVariable = gcValEntityControllerVariable;
using gcCommon = gcEntityControllerCommonState;

// A Guard entity stands in a world while a script event without participants runs. Tests assign
// through m_value, which finds the entity by handle, and check the result either by evaluating it
// again or directly in m_state, the entity's own controller state. Writing m_state first sets up
// cases that assignment would wrap, clamp or refuse.
class gcValEntityControllerVariableTest : public testing::Test {
protected:
    gcValEntityControllerVariableTest()
    {
        m_entity = m_scope.MakeEntity(m_scope.MakeTemplate("Guard"), "Guard01");
        m_entity->AddToWorld(&m_world);
        m_state = m_entity->GetCommonControllerState();
        m_value.GetEntityReference().SetHelper(gcDesiredEntityHelper(cHandle(m_entity)));
    }
    // The body runs before any member is destroyed, so the entity leaves the world while m_world
    // and m_scope both still exist.
    ~gcValEntityControllerVariableTest() override { m_entity->GetModel().RemoveFromWorld(); }

    // Returns what the state holds after the assignment, not the argument: assigning a heading of
    // 190 returns -170. The variable stays selected for later calls.
    float Assign(EntityControllerVariable::gcEntityVariable variable, float value)
    {
        m_value.SetVariable(variable);
        m_value.Set(value);
        return m_value.Evaluate();
    }
    // The entity facing heading degrees.
    void Face(float degrees)
    {
        mOCS frame = mOCS::Identity();
        frame.basis.SetHPR(degrees, 0.0f, 0.0f);
        m_entity->GetModel().SetLocalToWorld(frame);
    }
    std::string Text() const
    {
        // Starts empty so that a value writing nothing gives an empty string. The text is written
        // into this local buffer, and returning it copies it into the std::string.
        char line[gcText::kLineSize] = "";
        gcText text(line);
        m_value.GetText(text);
        return line;
    }

    eWorld m_world;
    tEntityScope m_scope;
    gcEntity* m_entity = nullptr;
    gcCommon* m_state = nullptr;
    EntityControllerVariable m_value {nullptr};
    gcEventParams m_params; // no participants
    gcEventStackData m_data;
    // Declared after m_params and m_data because it is built from them, and so destroyed before
    // them.
    const gcEvent::gcStack m_frame {nullptr, m_params, m_data}; // a script runs
};

TEST_F(gcValEntityControllerVariableTest, EachAssignmentWrapsOrClampsAsItsQuantityDoes)
{
    ASSERT_NE(m_state, nullptr);
    struct tCase {
        EntityControllerVariable::gcEntityVariable variable;
        float assigned;
        float stored;
    };
    // Headings and roll wrap by a single turn: 190 - 360 = -170 and -200 + 360 = 160, but 600 -
    // 360 = 240 is left outside the half turn, and -180 stays. Pitch stops at 89.9 either way,
    // dampening at 0 and 1, time scale at 0 and 100. Move scale and lead time are stored as given.
    // ClampToNavMeshHeight is a switch: above zero reads 1, otherwise 0.
    const tCase cases[] = {
        {EntityControllerVariable::DesiredRotHeading, 190.0f, -170.0f},
        {EntityControllerVariable::DesiredRotHeading, 600.0f, 240.0f},
        {EntityControllerVariable::DesiredRotHeading, -180.0f, -180.0f},
        {EntityControllerVariable::DesiredRotHeading, -200.0f, 160.0f},
        {EntityControllerVariable::DesiredRotRoll, 190.0f, -170.0f},
        {EntityControllerVariable::DesiredMoveHeading, 190.0f, -170.0f},
        {EntityControllerVariable::DesiredRotPitch, 95.0f, 89.9f},
        {EntityControllerVariable::DesiredRotPitch, -100.0f, -89.9f},
        {EntityControllerVariable::DesiredMovePitch, 95.0f, 89.9f},
        {EntityControllerVariable::DesiredMovePitch, -100.0f, -89.9f},
        {EntityControllerVariable::DesiredMovePitch, 12.5f, 12.5f},
        {EntityControllerVariable::RotationHeadingDampening, 1.5f, 1.0f},
        {EntityControllerVariable::RotationHeadingDampening, -0.5f, 0.0f},
        {EntityControllerVariable::RotationHeadingDampening, 0.25f, 0.25f},
        {EntityControllerVariable::DesiredUpdateTimeScale, 250.0f, 100.0f},
        {EntityControllerVariable::DesiredUpdateTimeScale, -1.0f, 0.0f},
        {EntityControllerVariable::DesiredMoveScale, -3.0f, -3.0f},
        {EntityControllerVariable::PathLeadTime, 7.5f, 7.5f},
        {EntityControllerVariable::ClampToNavMeshHeight, 0.5f, 1.0f},
        {EntityControllerVariable::ClampToNavMeshHeight, 0.0f, 0.0f},
        {EntityControllerVariable::ClampToNavMeshHeight, -1.0f, 0.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "variable " << int(c.variable) << " = " << c.assigned);
        EXPECT_FLOAT_EQ(Assign(c.variable, c.assigned), c.stored);
    }
    // Each field holds the last assignment made to its quantity, which shows that heading and
    // roll, sharing one vector, did not overwrite each other.
    EXPECT_FLOAT_EQ(m_state->m_desiredRot.x, 160.0f);
    EXPECT_FLOAT_EQ(m_state->m_desiredRot.z, -170.0f);
    EXPECT_FLOAT_EQ(m_state->m_rotDampening.x, 0.25f);
    EXPECT_FLOAT_EQ(m_state->m_fDesiredMovePitch, 12.5f);
    EXPECT_FLOAT_EQ(m_state->m_fPathLeadTime, 7.5f);
}

TEST_F(gcValEntityControllerVariableTest, TheLocalMoveHeadingIsMeasuredFromTheEntitysFacing)
{
    Face(170.0f);
    m_state->m_fDesiredMovePitch = 4.0f;
    // Assigning adds the facing and wraps: 170 + 30 = 200 becomes -160 in the state. Reading
    // subtracts it: -160 - 170 = -330 wraps back to 30. The tolerance covers the rounding of
    // angles passing through the frame.
    EXPECT_NEAR(Assign(EntityControllerVariable::DesiredLocalMoveHeading, 30.0f), 30.0f, 1e-3f);
    EXPECT_NEAR(m_state->m_fDesiredMoveHeading, -160.0f, 1e-3f);
    EXPECT_EQ(m_state->m_fDesiredMovePitch, 4.0f) << "only the heading changes";

    m_state->m_fDesiredMoveHeading = -10.0f;
    m_value.SetVariable(EntityControllerVariable::DesiredLocalMoveHeading);
    // -10 - 170 is exactly -180, which is not turned into 180.
    EXPECT_NEAR(m_value.Evaluate(), -180.0f, 1e-3f) << "a difference of exactly half a turn stays";
    Face(-90.0f);
    m_state->m_fDesiredMoveHeading = 170.0f;
    // 170 - (-90) = 260, beyond half a turn, so 360 is taken off.
    EXPECT_NEAR(m_value.Evaluate(), -100.0f, 1e-3f);
}

TEST_F(gcValEntityControllerVariableTest, BindingToTheNavMeshKeepsTheBindingWhereNoMeshLies)
{
    // Set beforehand so the test can see the assignment clear it: a stored mesh position must not
    // pass as current when no mesh was found.
    m_state->m_nFlags |= gcCommon::kNavMeshPosCurrent;
    const LogCapture log;
    // The binding is kept and reads 1 although the search failed; the failure shows in the log and
    // in the invalid position.
    EXPECT_EQ(Assign(EntityControllerVariable::BoundToNavMesh, 1.0f), 1.0f);
    EXPECT_TRUE(log.Contains("Entity [Guard01] did not find a valid navmesh"));
    EXPECT_EQ(m_state->m_nFlags & gcCommon::kNavMeshPosCurrent, 0u);
    EXPECT_FALSE(m_state->m_navMeshPos.IsValid());

    // The value depends on more than the binding flag. Following a path makes a bound entity read
    // 0, unless it is still moving to the path's start, when it reads 1 again.
    m_state->m_nFlags |= gcCommon::kFollowingPath;
    EXPECT_EQ(m_value.Evaluate(), 0.0f) << "a path off the mesh holds the entity";
    m_state->m_nFlags |= gcCommon::kMovingToPathStart;
    EXPECT_EQ(m_value.Evaluate(), 1.0f) << "heading for the path's start over the mesh";

    EXPECT_EQ(Assign(EntityControllerVariable::BoundToNavMesh, 0.0f), 0.0f);
    // The flag is checked itself because a reading of 0 does not prove it clear: above, the value
    // read 0 with the binding still set.
    EXPECT_EQ(m_state->m_nFlags & gcCommon::kBoundToNavMesh, 0u);
}

TEST_F(gcValEntityControllerVariableTest, AnEntityControlledElsewhereIsReadButNotAssigned)
{
    m_state->m_desiredRot.x = 45.0f;
    m_entity->SetNetClientId(3, nwConnectionHandle());
    // Under these client settings the entity, given client id 3, is not locally controlled. The
    // scope must last until the assignment below.
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    ASSERT_FALSE(m_entity->IsLocallyControlled());
    // The heading stays at the 45 written directly into the state: reading works, while the
    // assignment of 10 is dropped without an error.
    EXPECT_EQ(Assign(EntityControllerVariable::DesiredRotHeading, 10.0f), 45.0f);
}

TEST_F(gcValEntityControllerVariableTest, WithoutItsEntityOrAListedVariableItReadsZero)
{
    m_state->m_desiredRot.x = 45.0f;
    m_value.SetVariable(static_cast<EntityControllerVariable::gcEntityVariable>(6));
    EXPECT_EQ(m_value.Evaluate(), 0.0f);
    EXPECT_EQ(Text(), "Guard01.EntityController[???]");
    m_value.Set(5.0f);
    EXPECT_EQ(m_state->m_desiredRot.x, 45.0f);

    // A new value refers to the event's initiator and to DesiredRotHeading. The running event has
    // no participants, so there is nothing to read or assign, and the Guard's heading must stay
    // 45.
    EntityControllerVariable initiator(nullptr);
    EXPECT_EQ(initiator.GetVariable(), EntityControllerVariable::DesiredRotHeading);
    EXPECT_EQ(initiator.Evaluate(), 0.0f) << "the running event has no initiator";
    initiator.Set(5.0f);
    EXPECT_EQ(m_state->m_desiredRot.x, 45.0f);

    gcEntity* const still = m_scope.MakeEntity(m_scope.MakeTemplate("Rock", 0), "Rock01");
    m_value.GetEntityReference().SetHelper(gcDesiredEntityHelper(cHandle(still)));
    m_value.SetVariable(EntityControllerVariable::DesiredMoveScale);
    EXPECT_EQ(m_value.Evaluate(), 0.0f) << "an entity without a primary controller";
    // No expectation follows; the call itself is the check that assigning without a controller
    // returns normally.
    m_value.Set(2.0f);
}

TEST_F(gcValEntityControllerVariableTest, TheTextNamesTheVariable)
{
    m_value.SetVariable(EntityControllerVariable::PathLeadTime);
    // The form is the entity's name, the fixed word EntityController, and the variable's name in
    // brackets.
    EXPECT_EQ(Text(), "Guard01.EntityController[PathLeadTime]");
}

} // namespace
