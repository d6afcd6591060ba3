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

using V = gcValFlyingControllerVariable;

const mVec3 kStart(0.0f, 0.0f, 5.0f);

class gcValFlyingControllerVariableTest : public testing::Test {
protected:
    V* Value(V::gcFlyingVariable var)
    {
        V* const value = V::New(m_scene.Pool(), nullptr);
        value->SetVariable(var);
        return value;
    }

    tCreatureScene m_scene;
};

} // namespace

TEST_F(gcValFlyingControllerVariableTest, ALocalFlyerReadsItsShapeAndNothingIsAssigned)
{
    gcEntity* const bat = m_scene.MakeCreature<gcNPCFlyingControllerTemplate>("bat", kStart, false);
    gcNPCFlyingController* const flyer = bat->GetPrimaryController<gcNPCFlyingController>();
    const tInitiatorFrame frame(bat);
    V* const shape = Value(V::FlyingShape);
    EXPECT_EQ(shape->Evaluate(), float(flyer->GetFlyingShape()));
    shape->Set(3.0f);
    EXPECT_EQ(flyer->GetFlyingShape(), 0);
    EXPECT_EQ(Value(V::UnusedNavMeshAttachment)->Evaluate(), 0.0f);
    EXPECT_EQ(Value(V::gcFlyingVariable(5))->Evaluate(), 0.0f);
}

TEST_F(gcValFlyingControllerVariableTest, ARemoteFlyerAndAnEntityWithoutAFlyingControllerReadZero)
{
    V* const shape = Value(V::FlyingShape);
    gcEntity* const walker = m_scene.MakeCreature<gcPCBipedControllerTemplate>("walker", kStart);
    {
        const tInitiatorFrame frame(walker);
        EXPECT_EQ(shape->Evaluate(), 0.0f);
    }
    gcEntity* const remote = m_scene.MakeRemoteCreature<gcNPCFlyingControllerTemplate>("remote", kStart, false);
    const tRemoteScope net;
    ASSERT_FALSE(remote->IsLocallyControlled());
    const tInitiatorFrame frame(remote);
    EXPECT_EQ(shape->Evaluate(), 0.0f);
}

TEST_F(gcValFlyingControllerVariableTest, TheTextNamesTheVariableOrShowsQuestionMarks)
{
    V* const value = V::New(m_scene.Pool(), nullptr);
    EXPECT_EQ(ValueText(*value), "<Initiator>.FlyingController[FlyingShape]");
    value->SetVariable(V::UnusedNavMeshAttachment);
    EXPECT_EQ(ValueText(*value), "<Initiator>.FlyingController[<unused_NavMeshAttachment>]");
    value->SetVariable(V::gcFlyingVariable(-1));
    EXPECT_EQ(ValueText(*value), "<Initiator>.FlyingController[???]");
}
