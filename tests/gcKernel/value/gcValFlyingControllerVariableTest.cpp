// The flying controller variable: the shape index of a local flyer, 0 for anything else,
// and no assignment.

#include "EntityValueTestSupport.h"

#include "entity/controller/CreatureTestSupport.h"

#include "gcKernel/entity/controller/gcNPCFlyingController.h"
#include "gcKernel/entity/controller/gcNPCFlyingControllerTemplate.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"
#include "gcKernel/value/gcValFlyingControllerVariable.h"


#include <gtest/gtest.h>

namespace {

using FlyingControllerVariable = gcValFlyingControllerVariable;

const mVec3 kFlyerStart(0.0f, 0.0f, 5.0f);

// Each test builds its value through the scene's pool and names the entity by a tInitiatorFrame,
// so one value can be read for different entities in turn.
class gcValFlyingControllerVariableTest : public testing::Test {
protected:
    FlyingControllerVariable* Value(FlyingControllerVariable::gcFlyingVariable var)
    {
        FlyingControllerVariable* const value = FlyingControllerVariable::New(m_scene.Pool(), nullptr);
        value->SetVariable(var);
        return value;
    }

    tCreatureScene m_scene;
};

} // namespace

TEST_F(gcValFlyingControllerVariableTest, ALocalFlyerReadsItsShapeAndNothingIsAssigned)
{
    gcEntity* const bat = m_scene.MakeCreature<gcNPCFlyingControllerTemplate>("bat", kFlyerStart, false);
    gcNPCFlyingController* const flyer = bat->GetPrimaryController<gcNPCFlyingController>();
    // The value is given no entity of its own; the frame makes the bat the initiator and has to be
    // alive when Evaluate runs.
    const tInitiatorFrame frame(bat);
    FlyingControllerVariable* const shape = Value(FlyingControllerVariable::FlyingShape);
    EXPECT_EQ(shape->Evaluate(), float(flyer->GetFlyingShape()));
    shape->Set(3.0f);
    // The shape is still 0 after a Set of 3, so an assignment that got through would show up here.
    EXPECT_EQ(flyer->GetFlyingShape(), 0);
    EXPECT_EQ(Value(FlyingControllerVariable::UnusedNavMeshAttachment)->Evaluate(), 0.0f);
    // A variable given by bare number, with no name used for it, reads 0 like the unused one.
    EXPECT_EQ(Value(FlyingControllerVariable::gcFlyingVariable(5))->Evaluate(), 0.0f);
}

TEST_F(gcValFlyingControllerVariableTest, ARemoteFlyerAndAnEntityWithoutAFlyingControllerReadZero)
{
    FlyingControllerVariable* const shape = Value(FlyingControllerVariable::FlyingShape);
    gcEntity* const walker = m_scene.MakeCreature<gcPCBipedControllerTemplate>("walker", kFlyerStart);
    {
        // The inner block ends the walker's frame before the remote flyer gets its own, so the two
        // initiators do not overlap.
        const tInitiatorFrame frame(walker);
        EXPECT_EQ(shape->Evaluate(), 0.0f);
    }
    gcEntity* const remote = m_scene.MakeRemoteCreature<gcNPCFlyingControllerTemplate>("remote", kFlyerStart, false);
    const tRemoteScope net;
    // Checked first so that the 0 below comes from the flyer being remote. It is made from the
    // same controller template as the local bat.
    ASSERT_FALSE(remote->IsLocallyControlled());
    const tInitiatorFrame frame(remote);
    EXPECT_EQ(shape->Evaluate(), 0.0f);
}

TEST_F(gcValFlyingControllerVariableTest, TheTextNamesTheVariableOrShowsQuestionMarks)
{
    // No SetVariable here: the first text also shows that a new value starts out as FlyingShape.
    FlyingControllerVariable* const value = FlyingControllerVariable::New(m_scene.Pool(), nullptr);
    EXPECT_EQ(ValueText(*value), "<Initiator>.FlyingController[FlyingShape]");
    value->SetVariable(FlyingControllerVariable::UnusedNavMeshAttachment);
    EXPECT_EQ(ValueText(*value), "<Initiator>.FlyingController[<unused_NavMeshAttachment>]");
    // -1 matches no variable, so the name falls back to question marks while the rest of the text
    // stays the same.
    value->SetVariable(FlyingControllerVariable::gcFlyingVariable(-1));
    EXPECT_EQ(ValueText(*value), "<Initiator>.FlyingController[???]");
}
