// The biped controller variable: what each variable reads from the entity's biped
// controller, the two it assigns, its text, and that other entities read 0.

#include "EntityValueTestSupport.h"

#include "entity/controller/CreatureTestSupport.h"

#include "gcKernel/entity/controller/gcBipedController.h"
#include "gcKernel/entity/controller/gcNPCFlyingControllerTemplate.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"
#include "gcKernel/value/gcValBipedControllerVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using BipedControllerVariable = gcValBipedControllerVariable;

// Each test starts with its own scene and a creature in mid-fall. The values reach its controller
// through the initiator, so a test has to hold a tInitiatorFrame before a read or an assignment
// can have an effect.
class gcValBipedControllerVariableTest : public testing::Test {
protected:
    // A biped dropped from above the floor and stepped a few frames, so that it is falling,
    // off the ground and moving down.
    gcValBipedControllerVariableTest()
    {
        // Three steps from a height of 6 are too few to land; the first test asserts the fall
        // before it relies on it.
        m_faller = m_scene.MakeCreature<gcPCBipedControllerTemplate>("faller", mVec3(0.0f, 0.0f, 6.0f));
        m_scene.Steps(m_faller, 3);
    }

    // The entity reference keeps its default, the initiator, so one value can be pointed at
    // another creature by changing the frame.
    BipedControllerVariable* Value(BipedControllerVariable::gcBipedVariable var)
    {
        BipedControllerVariable* const value = BipedControllerVariable::New(m_scene.Pool(), nullptr);
        value->SetVariable(var);
        return value;
    }
    // Dereferences without a check, which holds because m_faller is made from a biped controller
    // template.
    gcBipedController& Biped() const { return *m_faller->GetPrimaryController<gcBipedController>(); }

    tCreatureScene m_scene;
    gcEntity* m_faller = nullptr;
};

} // namespace

TEST_F(gcValBipedControllerVariableTest, EachVariableReadsItsQuantityOfTheBiped)
{
    // Without these checks the table below could pass with both sides at 0, for instance for a
    // creature that had already landed.
    ASSERT_TRUE(Biped().IsFalling());
    ASSERT_LT(Biped().GetPrevVerticalVelocity(), 0.0f);
    // Differs from the 1.0 that an untouched controller holds, so a value that ignored the
    // assignment would show.
    Biped().SetDesiredMoveScaleV(0.25f);
    // The expected numbers are taken from the controller when a case is compared, not when the
    // table is built. Flags become 1 or 0, and the four unused variables read 0 although they are
    // listed.
    const struct {
        BipedControllerVariable::gcBipedVariable var;
        std::function<float(const gcBipedController&)> expected;
    } cases[] = {
        {BipedControllerVariable::IsFalling, [](const gcBipedController& b) { return b.IsFalling() ? 1.0f : 0.0f; }},
        {BipedControllerVariable::BipedShape, [](const gcBipedController& b) { return float(b.GetShape()); }},
        {BipedControllerVariable::TimeSinceLastOnGround,
            [](const gcBipedController& b) { return b.GetTimeSinceOnGround().GetSeconds(); }},
        {BipedControllerVariable::PrevVerticalVelocity,
            [](const gcBipedController& b) { return b.GetPrevVerticalVelocity(); }},
        {BipedControllerVariable::IsSliding, [](const gcBipedController& b) { return b.IsSliding() ? 1.0f : 0.0f; }},
        {BipedControllerVariable::IsOnGround, [](const gcBipedController& b) { return b.IsOnGround() ? 1.0f : 0.0f; }},
        {BipedControllerVariable::WallWalkEnabled,
            [](const gcBipedController& b) { return b.IsWallWalkEnabled() ? 1.0f : 0.0f; }},
        {BipedControllerVariable::DesiredMoveScaleV, [](const gcBipedController&) { return 0.25f; }},
        {BipedControllerVariable::UnusedDesiredH, [](const gcBipedController&) { return 0.0f; }},
        {BipedControllerVariable::UnusedStrafeH, [](const gcBipedController&) { return 0.0f; }},
        {BipedControllerVariable::UnusedMoveScale, [](const gcBipedController&) { return 0.0f; }},
        {BipedControllerVariable::UnusedHeadingK, [](const gcBipedController&) { return 0.0f; }},
    };
    const tInitiatorFrame frame(m_faller);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.var);
        EXPECT_EQ(Value(c.var)->Evaluate(), c.expected(Biped()));
    }
    // Fixed expectations beside the table, so that an error shared by the accessor and the value
    // does not go unnoticed.
    EXPECT_EQ(Value(BipedControllerVariable::IsFalling)->Evaluate(), 1.0f);
    EXPECT_GT(Value(BipedControllerVariable::TimeSinceLastOnGround)->Evaluate(), 0.0f);
}

TEST_F(gcValBipedControllerVariableTest, OnlyWallWalkingAndTheVerticalMoveScaleAreAssigned)
{
    const tInitiatorFrame frame(m_faller);
    BipedControllerVariable* const wallWalk = Value(BipedControllerVariable::WallWalkEnabled);
    const struct {
        float x;
        // Any number that does not equal zero enables. NaN compares unequal to 0 and so counts as
        // true, and the 0 before it makes sure the flag really has to change.
        bool enabled;
    } walls[] = {{0.5f, true}, {0.0f, false}, {std::numeric_limits<float>::quiet_NaN(), true}, {-1.0f, true}};
    for (const auto& c : walls) {
        SCOPED_TRACE(c.x);
        wallWalk->Set(c.x);
        EXPECT_EQ(Biped().IsWallWalkEnabled(), c.enabled);
        EXPECT_EQ(wallWalk->Evaluate(), c.enabled ? 1.0f : 0.0f);
    }

    Value(BipedControllerVariable::DesiredMoveScaleV)->Set(-3.0f);
    EXPECT_EQ(Biped().GetDesiredMoveScaleV(), -3.0f) << "no clamp";

    // Assigning to a variable that is only readable must be ignored: the velocity keeps its
    // earlier number and the biped goes on falling.
    const float velocity = Biped().GetPrevVerticalVelocity();
    Value(BipedControllerVariable::PrevVerticalVelocity)->Set(5.0f);
    Value(BipedControllerVariable::IsFalling)->Set(0.0f);
    EXPECT_EQ(Biped().GetPrevVerticalVelocity(), velocity);
    EXPECT_TRUE(Biped().IsFalling());
}

TEST_F(gcValBipedControllerVariableTest, WithoutABipedControllerItReadsZeroAndAssignsNothing)
{
    // No frame exists yet, so the initiator does not resolve even though the scene holds a biped.
    BipedControllerVariable* const scale = Value(BipedControllerVariable::DesiredMoveScaleV);
    EXPECT_EQ(scale->Evaluate(), 0.0f) << "no script runs";
    scale->Set(2.0f);
    // 1.0 is the scale the biped started with, so the 2.0 did not reach it.
    EXPECT_EQ(Biped().GetDesiredMoveScaleV(), 1.0f);

    // The bat has a flying controller. The entity now resolves but its controller is of another
    // kind, which must give the same result as no entity.
    gcEntity* const bat = m_scene.MakeCreature<gcNPCFlyingControllerTemplate>("bat", mVec3(5.0f, 0.0f, 5.0f), false);
    const tInitiatorFrame frame(bat);
    EXPECT_EQ(scale->Evaluate(), 0.0f);
    scale->Set(2.0f); // nothing to change, nothing to break
    EXPECT_EQ(Value(BipedControllerVariable::IsFalling)->Evaluate(), 0.0f);
}

TEST_F(gcValBipedControllerVariableTest, TheTextNamesTheVariableOrShowsQuestionMarks)
{
    // The text is built from the value's own settings, so no frame is needed here.
    BipedControllerVariable* const value = Value(BipedControllerVariable::WallWalkEnabled);
    EXPECT_EQ(ValueText(*value), "<Initiator>.BipedController[WallWalkEnabled]");
    value->SetVariable(BipedControllerVariable::UnusedStrafeH);
    EXPECT_EQ(ValueText(*value), "<Initiator>.BipedController[<unused_StrafeH>]");
    // 2 is a number without a listed variable. An unused variable, by contrast, has a name to
    // print.
    value->SetVariable(BipedControllerVariable::gcBipedVariable(2));
    EXPECT_EQ(ValueText(*value), "<Initiator>.BipedController[???]");
    EXPECT_EQ(BipedControllerVariable::New(m_scene.Pool(), nullptr)->GetVariable(), BipedControllerVariable::IsFalling);
}
