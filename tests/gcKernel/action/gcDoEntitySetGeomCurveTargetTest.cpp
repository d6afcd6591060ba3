// Entity Set Geom Curve Target: the entity-node target that makes the curve's end wait for
// it, the point target that leaves the end alone, the sub-geometry controllers it refuses,
// the entity it leaves alone, its listing and the one block version it reads.

#include "../entity/controller/SubGeomTestSupport.h"
#include "../ScriptTestSupport.h"
#include "../value/EntityValueTestSupport.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntitySetGeomCurveTarget.h"
#include "gcKernel/entity/controller/gcGeomCurveConfig.h"
#include "gcKernel/entity/controller/gcGeomCurveController.h"
#include "gcKernel/entity/controller/gcGeomTrailConfig.h"

#include "eRuntime/effect/eGeomTrailTemplate.h"
#include "eRuntime/geom/eGeomCurve.h"
#include "eRuntime/geom/eGeomCurveTemplate.h"
#include "eRuntime/nav/ePoint.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A carrier whose sub-geometry 0 is a curve and 1 a trail, both controlled; a target whose
// model has "Node0" to "Node2"; a point. The action's entity is the initiator, its target the
// first participant.
class gcDoEntitySetGeomCurveTargetTest : public ScriptTest {
protected:
    gcDoEntitySetGeomCurveTargetTest()
    {
        gcGeomCurveConfig* const curveConfig = gcGeomCurveConfig::New(scope.Pool(), nullptr);
        curveConfig->SetGeomTemplate(cHandle(scope.MakeLive<eGeomCurveTemplate>("Curve")));
        gcGeomTrailConfig* const trailConfig = gcGeomTrailConfig::New(scope.Pool(), nullptr);
        trailConfig->SetGeomTemplate(cHandle(scope.MakeLive<eGeomTrailTemplate>("Trail")));
        // Lets the trail have a controller too, so that index 1 is refused for its kind and not
        // because nothing controls it.
        trailConfig->SetControllable(true);
        gcEntityTemplate* const carrierTemplate = scope.MakeTemplate("Carrier");
        // The casts give the list one element type. The order decides the indices: the curve is
        // added first and becomes sub-geometry 0, the trail 1.
        for (gcEntityGeomConfig* const config : {static_cast<gcEntityGeomConfig*>(curveConfig),
                 static_cast<gcEntityGeomConfig*>(trailConfig)}) {
            config->SetOwner(carrierTemplate);
            carrierTemplate->GetSubGeoms().Add(config);
        }
        // Made after the template has both configurations, since the entity's sub-geometries and
        // their controllers come from them.
        carrier = scope.MakeEntity(carrierTemplate, "Carrier01");
        // The cast is not checked here; the first test asserts that the controller exists and has
        // the curve type.
        controller = static_cast<gcGeomCurveController*>(carrier->GetSubGeomController(0));
        curve = static_cast<eGeomCurve*>(carrier->GetSubGeom(0));
        // Three nodes give the names Node0 to Node2, so the "Node2" set below resolves to index 2,
        // the last one.
        target = scope.MakeModelEntity("Target", scope.MakeNodedModel(3));
        action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
        action->GetTargetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        action->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
        action->SetNode(cName("Node2"));
    }
    ~gcDoEntitySetGeomCurveTargetTest() override { delete action; }

    float Run()
    {
        gcEventParams params(carrier, target, nullptr);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        return action->Evaluate();
    }

    const TemporaryDataFolder m_folder;
    // Must stand before point, whose initialiser uses it. The entities stay null until the
    // constructor's body has built the carrier's template.
    SubGeomScope scope;
    gcEntity* carrier = nullptr;
    gcEntity* target = nullptr;
    gcGeomCurveController* controller = nullptr;
    eGeomCurve* curve = nullptr;
    ePoint* const point = scope.MakeLive<ePoint>("End");
    gcDoEntitySetGeomCurveTarget* const action = gcDoEntitySetGeomCurveTarget::New(&m_pool, nullptr);
};

TEST_F(gcDoEntitySetGeomCurveTargetTest, AnEntityNodeTargetResetsTheEndAndAPointTargetDoesNot)
{
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->GetType(), gcGeomCurveController::Type());
    // The end is set beforehand, so that finding it unset after the run shows that the action
    // reset it.
    curve->SetEndOCS(mOCS(mVec3(0.0f, 1.0f, 0.0f), mBasis::Identity()));
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(controller->GetTarget().GetMode(), gcSubGeomTarget::kEntityNode);
    EXPECT_EQ(controller->GetTarget().GetEntity().Get(), target);
    EXPECT_EQ(controller->GetTarget().GetNode(), 2);
    EXPECT_FALSE(curve->IsEndSet());

    // Set once more because the run above cleared it; this time it must survive, as a point target
    // leaves the end alone.
    curve->SetEndOCS(mOCS(mVec3(0.0f, 1.0f, 0.0f), mBasis::Identity()));
    action->SetMode(gcDoEntitySetGeomCurveTarget::kSetTargetToPoint);
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(controller->GetTarget().GetMode(), gcSubGeomTarget::kPoint);
    EXPECT_EQ(controller->GetTarget().GetPoint().Get(), point);
    // Switching the mode also drops the entity of the target before, so no stale reference remains
    // beside the point.
    EXPECT_EQ(controller->GetTarget().GetEntity().Get(), nullptr);
    EXPECT_TRUE(curve->IsEndSet());

    // An empty handle resolves to no point. That is no failure: the action answers 1 and the
    // target stays in point mode with nothing in it.
    action->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>()));
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(controller->GetTarget().GetPoint().Get(), nullptr) << "an unresolved point is set empty";
    action->SetMode(static_cast<gcDoEntitySetGeomCurveTarget::gcMode>(2));
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(controller->GetTarget().GetMode(), gcSubGeomTarget::kPoint) << "a mode past the table sets nothing";
}

TEST_F(gcDoEntitySetGeomCurveTargetTest, AnotherKindMissingIndexRemoteOrMissingEntityGiveZero)
{
    // No run in this test succeeds, so the controller's target must still have no entity, as it
    // was when made.
    const auto untouched = [&] { return controller->GetTarget().GetEntity().Get() == nullptr; };
    // Index 1 is the trail, which has a controller of another kind; 2 is one past the last
    // sub-geometry and -1 lies before the first.
    for (const int index : {1, 2, -1}) {
        SCOPED_TRACE(index);
        action->SetSubGeomIndex(index);
        EXPECT_EQ(Run(), 0.0f);
        EXPECT_TRUE(untouched());
    }
    // Back to the curve, so that the zeros below come from the missing or remote entity and not
    // from the index.
    action->SetSubGeomIndex(0);
    EXPECT_EQ(action->Evaluate(), 0.0f) << "no script runs";
    // The carrier belongs to client 3 while this machine is client 1, so the action leaves it
    // alone.
    carrier->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(Run(), 0.0f);
    EXPECT_TRUE(untouched());
}

TEST_F(gcDoEntitySetGeomCurveTargetTest, TheListingNamesTheSubGeomAndTheTargetAndOnlyVersionThreeIsRead)
{
    // Index 1 is the trail, which a run would refuse; the listing prints the number without
    // looking at what it stands for.
    action->SetSubGeomIndex(1);
    EXPECT_EQ(ValueText(*action), "<Initiator>[SubGeom1].SetTargetEntityNode( <Participant1>.Node2 )");
    action->SetMode(gcDoEntitySetGeomCurveTarget::kSetTargetToPoint);
    EXPECT_EQ(ValueText(*action), "<Initiator>[SubGeom1].SetTargetPoint( End )");
    action->SetMode(static_cast<gcDoEntitySetGeomCurveTarget::gcMode>(2));
    // For a mode past the table just the entity is listed, without sub-geometry or target.
    EXPECT_EQ(ValueText(*action), "<Initiator>");

    // The versions on either side of the one that is read.
    for (const unsigned int version : {2u, 4u}) {
        SCOPED_TRACE(version);
        tScriptClassOfVersion<gcDoEntitySetGeomCurveTarget> stored(nullptr, version);
        // Differs from the default 0, so a refused read that had still taken fields from the block
        // would show in the check at the end.
        stored.SetSubGeomIndex(4);
        const std::unique_ptr<gcDoEntitySetGeomCurveTarget> read(gcDoEntitySetGeomCurveTarget::New(&m_pool, nullptr));
        const LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("curve.dat"), [&](cFile& file) { stored.Write(file); },
            [&](cFile& file) { return read->Read(file, &m_pool); }));
        EXPECT_EQ(read->GetSubGeomIndex(), 0);
    }
}

} // namespace
