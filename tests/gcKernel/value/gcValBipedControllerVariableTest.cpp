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

using V = gcValBipedControllerVariable;

class gcValBipedControllerVariableTest : public testing::Test {
protected:
    // A biped dropped from above the floor and stepped a few frames, so that it is falling,
    // off the ground and moving down.
    gcValBipedControllerVariableTest()
    {
        m_faller = m_scene.MakeCreature<gcPCBipedControllerTemplate>("faller", mVec3(0.0f, 0.0f, 6.0f));
        m_scene.Steps(m_faller, 3);
    }

    V* Value(V::gcBipedVariable var)
    {
        V* const value = V::New(m_scene.Pool(), nullptr);
        value->SetVariable(var);
        return value;
    }
    gcBipedController& Biped() const { return *m_faller->GetPrimaryController<gcBipedController>(); }

    tCreatureScene m_scene;
    gcEntity* m_faller = nullptr;
};

} // namespace

TEST_F(gcValBipedControllerVariableTest, EachVariableReadsItsQuantityOfTheBiped)
{
    ASSERT_TRUE(Biped().IsFalling());
    ASSERT_LT(Biped().GetPrevVerticalVelocity(), 0.0f);
    Biped().SetDesiredMoveScaleV(0.25f);
    const struct {
        V::gcBipedVariable var;
        std::function<float(const gcBipedController&)> expected;
    } cases[] = {
        {V::IsFalling, [](const gcBipedController& b) { return b.IsFalling() ? 1.0f : 0.0f; }},
        {V::BipedShape, [](const gcBipedController& b) { return float(b.GetShape()); }},
        {V::TimeSinceLastOnGround, [](const gcBipedController& b) { return b.GetTimeSinceOnGround().GetSeconds(); }},
        {V::PrevVerticalVelocity, [](const gcBipedController& b) { return b.GetPrevVerticalVelocity(); }},
        {V::IsSliding, [](const gcBipedController& b) { return b.IsSliding() ? 1.0f : 0.0f; }},
        {V::IsOnGround, [](const gcBipedController& b) { return b.IsOnGround() ? 1.0f : 0.0f; }},
        {V::WallWalkEnabled, [](const gcBipedController& b) { return b.IsWallWalkEnabled() ? 1.0f : 0.0f; }},
        {V::DesiredMoveScaleV, [](const gcBipedController&) { return 0.25f; }},
        {V::UnusedDesiredH, [](const gcBipedController&) { return 0.0f; }},
        {V::UnusedStrafeH, [](const gcBipedController&) { return 0.0f; }},
        {V::UnusedMoveScale, [](const gcBipedController&) { return 0.0f; }},
        {V::UnusedHeadingK, [](const gcBipedController&) { return 0.0f; }},
    };
    const tInitiatorFrame frame(m_faller);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.var);
        EXPECT_EQ(Value(c.var)->Evaluate(), c.expected(Biped()));
    }
    EXPECT_EQ(Value(V::IsFalling)->Evaluate(), 1.0f);
    EXPECT_GT(Value(V::TimeSinceLastOnGround)->Evaluate(), 0.0f);
}

TEST_F(gcValBipedControllerVariableTest, OnlyWallWalkingAndTheVerticalMoveScaleAreAssigned)
{
    const tInitiatorFrame frame(m_faller);
    V* const wallWalk = Value(V::WallWalkEnabled);
    const struct {
        float x;
        bool enabled;
    } walls[] = {{0.5f, true}, {0.0f, false}, {std::numeric_limits<float>::quiet_NaN(), true}, {-1.0f, true}};
    for (const auto& c : walls) {
        SCOPED_TRACE(c.x);
        wallWalk->Set(c.x);
        EXPECT_EQ(Biped().IsWallWalkEnabled(), c.enabled);
        EXPECT_EQ(wallWalk->Evaluate(), c.enabled ? 1.0f : 0.0f);
    }

    Value(V::DesiredMoveScaleV)->Set(-3.0f);
    EXPECT_EQ(Biped().GetDesiredMoveScaleV(), -3.0f) << "no clamp";

    const float velocity = Biped().GetPrevVerticalVelocity();
    Value(V::PrevVerticalVelocity)->Set(5.0f);
    Value(V::IsFalling)->Set(0.0f);
    EXPECT_EQ(Biped().GetPrevVerticalVelocity(), velocity);
    EXPECT_TRUE(Biped().IsFalling());
}

TEST_F(gcValBipedControllerVariableTest, WithoutABipedControllerItReadsZeroAndAssignsNothing)
{
    V* const scale = Value(V::DesiredMoveScaleV);
    EXPECT_EQ(scale->Evaluate(), 0.0f) << "no script runs";
    scale->Set(2.0f);
    EXPECT_EQ(Biped().GetDesiredMoveScaleV(), 1.0f);

    gcEntity* const bat = m_scene.MakeCreature<gcNPCFlyingControllerTemplate>("bat", mVec3(5.0f, 0.0f, 5.0f), false);
    const tInitiatorFrame frame(bat);
    EXPECT_EQ(scale->Evaluate(), 0.0f);
    scale->Set(2.0f); // nothing to change, nothing to break
    EXPECT_EQ(Value(V::IsFalling)->Evaluate(), 0.0f);
}

TEST_F(gcValBipedControllerVariableTest, TheTextNamesTheVariableOrShowsQuestionMarks)
{
    V* const value = Value(V::WallWalkEnabled);
    EXPECT_EQ(ValueText(*value), "<Initiator>.BipedController[WallWalkEnabled]");
    value->SetVariable(V::UnusedStrafeH);
    EXPECT_EQ(ValueText(*value), "<Initiator>.BipedController[<unused_StrafeH>]");
    value->SetVariable(V::gcBipedVariable(2));
    EXPECT_EQ(ValueText(*value), "<Initiator>.BipedController[???]");
    EXPECT_EQ(V::New(m_scene.Pool(), nullptr)->GetVariable(), V::IsFalling);
}
