// Entity Sub Geom Op: the opacity fade, the particle attractor's point and entity node, the
// hung model's scale along the operation's axes, the controllers of the wrong kind and the
// indices it leaves alone, its editor page and its listing.

#include "../entity/controller/SubGeomTestSupport.h"
#include "../ScriptTestSupport.h"
#include "../value/EntityValueTestSupport.h"

#include "gcKernel/action/gcDoEntitySubGeomOp.h"
#include "gcKernel/entity/controller/gcDynamicModelConfig.h"
#include "gcKernel/entity/controller/gcDynamicModelController.h"
#include "gcKernel/entity/controller/gcParticleSystemConfig.h"
#include "gcKernel/entity/controller/gcParticleSystemController.h"

#include "eRuntime/effect/eParticleSystemTemplate.h"
#include "eRuntime/nav/ePoint.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Op = gcDoEntitySubGeomOp;

// An entity carrying a particle system (sub-geometry 0) and a model (1), both controllable,
// and a target entity whose model has nodes "Node0" to "Node3".
class gcDoEntitySubGeomOpTest : public testing::Test {
protected:
    gcDoEntitySubGeomOpTest()
    {
        // The order of the two AddSubGeom calls fixes the indices used in all tests: the particle
        // system is 0 and the model is 1. Both are added to the template before the entity is made
        // from it.
        gcEntityTemplate* const carrier = m_scope.MakeTemplate("Carrier");
        AddSubGeom<gcParticleSystemConfig>(*carrier, m_scope.MakeLive<eParticleSystemTemplate>("Sparks"));
        AddSubGeom<gcDynamicModelConfig>(*carrier, m_scope.MakeLive<eDynamicModelTemplate>("Hung"));
        m_carrier = m_scope.MakeEntity(carrier, "Carrier01");
        m_action->GetTarget().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        m_action->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(m_point)));
    }
    // The action was allocated from the scope's pool, so it is deleted here, before the members
    // and with them the scope are destroyed.
    ~gcDoEntitySubGeomOpTest() override { delete m_action; }

    template <class C>
    void AddSubGeom(gcEntityTemplate& entityTemplate, eGeomTemplate* geomTemplate)
    {
        C* const config = C::New(m_scope.Pool(), &entityTemplate);
        config->SetGeomTemplate(cHandle(geomTemplate));
        config->SetControllable(true);
        entityTemplate.GetSubGeoms().Add(config);
    }
    float Run(gcEntity* target)
    {
        // The carrier is the initiator, which the action works on by default, and target becomes
        // <Participant1>, which the constructor chose as the attractor entity. Null stands for an
        // event without one.
        gcEventParams params(m_carrier, target, nullptr);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        return m_action->Evaluate();
    }
    void Operate(Op::gcSubGeomOp operation, int index, float param1, bool hasParam2 = false, float param2 = 0.0f)
    {
        m_action->SetOperation(operation);
        m_action->GetIndex() = tConstant::Make(m_scope.Pool(), static_cast<float>(index));
        m_action->GetParam1() = tConstant::Make(m_scope.Pool(), param1);
        // Null is written when there is no second parameter, so a fade time from an earlier call
        // does not linger. Point, target and node are left as they were and are set by the tests
        // themselves.
        m_action->GetParam2() = hasParam2 ? tConstant::Make(m_scope.Pool(), param2) : nullptr;
    }
    gcParticleSystemController& Particles() const
    {
        // The cast is unchecked and holds only while the particle system is the first sub-geometry
        // of the carrier; the same goes for the model at index 1.
        return *static_cast<gcParticleSystemController*>(m_carrier->GetSubGeomController(0));
    }
    gcDynamicModelController& Hung() const
    {
        return *static_cast<gcDynamicModelController*>(m_carrier->GetSubGeomController(1));
    }

    // The scope has to be declared first, since the target, the point and the action are all made
    // from it by their initialisers.
    SubGeomScope m_scope;
    gcEntity* m_carrier = nullptr;
    gcEntity* m_target = m_scope.MakeModelEntity("Target", m_scope.MakeNodedModel(4));
    ePoint* m_point = m_scope.MakeLive<ePoint>("Spot");
    gcDoEntitySubGeomOp* m_action = gcDoEntitySubGeomOp::New(m_scope.Pool(), nullptr);
};

TEST_F(gcDoEntitySubGeomOpTest, TheOpacityIsSetAtOnceOrFadesByAStepAnUpdate)
{
    ASSERT_TRUE(m_carrier->GetSubGeomController(0)->IsA(gcParticleSystemController::Type()));
    Operate(Op::kSetOpacity, 0, 0.25f);
    EXPECT_EQ(Run(nullptr), 1.0f);
    EXPECT_EQ(Particles().GetOpacity(), 0.25f) << "no fade time: at once";
    EXPECT_EQ(Particles().GetOpacityStep(), 0.0f);

    Operate(Op::kSetOpacity, 1, 0.0f, true, 2.0f);
    EXPECT_EQ(Run(nullptr), 1.0f);
    const float updateSeconds = eConfigBase::GetUpdateTime().GetSeconds();
    EXPECT_EQ(Hung().GetOpacity(), 1.0f) << "the update moves it";
    EXPECT_EQ(Hung().GetTargetOpacity(), 0.0f);
    // The step is the change in opacity divided by the number of updates in the fade, and is
    // negative when fading out. If an update took 0.05 seconds, 2 seconds would be 40 updates and
    // the step from 1 to 0 would be -0.025.
    EXPECT_FLOAT_EQ(Hung().GetOpacityStep(), -1.0f / (2.0f / updateSeconds));
}

TEST_F(gcDoEntitySubGeomOpTest, TheAttractorIsAPointOrANodeAndThePointKeepsTheNode)
{
    Operate(Op::kSetAttractorEntity, 0, 0.0f);
    m_action->SetNode(cName("Node2"));
    EXPECT_EQ(Run(m_target), 1.0f);
    EXPECT_EQ(Particles().GetTarget().GetEntity().Get(), m_target);
    // The node is given by name and stored as its index in the target's model, so "Node2" of
    // "Node0" to "Node3" becomes 2.
    EXPECT_EQ(Particles().GetTarget().GetNode(), 2);

    m_action->SetOperation(Op::kSetAttractorPoint);
    EXPECT_EQ(Run(m_target), 1.0f);
    EXPECT_EQ(Particles().GetTarget().GetMode(), gcSubGeomTarget::kPoint);
    EXPECT_EQ(Particles().GetTarget().GetPoint().Get(), m_point);
    // The event still supplies the target entity, but the point operation clears the entity stored
    // before, so that the two do not remain side by side.
    EXPECT_EQ(Particles().GetTarget().GetEntity(), cHandleT<gcEntity>());
    EXPECT_EQ(Particles().GetTarget().GetNode(), 2) << "kept by the point";

    m_action->SetOperation(Op::kSetAttractorEntity);
    // The first pass has an entity but a name its model lacks, the second a usable name but no
    // entity. Both still return 1 and overwrite the stored index 2 with -1.
    for (gcEntity* const target : {m_target, static_cast<gcEntity*>(nullptr)}) {
        m_action->SetNode(cName(target != nullptr ? "Nose" : "Node1"));
        EXPECT_EQ(Run(target), 1.0f);
        EXPECT_EQ(Particles().GetTarget().GetEntity().Get(), target);
        EXPECT_EQ(Particles().GetTarget().GetNode(), -1) << "a node the model lacks, or no entity";
    }
}

TEST_F(gcDoEntitySubGeomOpTest, TheHungModelIsScaledAlongTheOperationsAxesNeverBelowTheSmallest)
{
    const struct {
        Op::gcSubGeomOp operation;
        float param1;
        // The expected bits are 0x20 for X, 0x40 for Y and 0x80 for Z, and the uniform scale sets
        // all three, which add up to 0xE0.
        unsigned int axes;
        float scale;
    } cases[] = {
        {Op::kSetModelScaleUniform, 2.0f, 0xE0u, 2.0f},
        {Op::kSetModelScaleX, -2.0f, 0x20u, eGeom::kMinScale},
        {Op::kSetModelScaleY, 0.5f, 0x40u, 0.5f},
        {Op::kSetModelScaleZ, 0.0f, 0x80u, eGeom::kMinScale},
    };
    const eGeom& geom = *Hung().GetGeom();
    // The cases run on the same geometry one after another. The uniform case leaves all three axis
    // bits set, so finding only 0x20 after the X case shows that an operation replaces the axes
    // and does not add to them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        Operate(c.operation, 1, c.param1);
        EXPECT_EQ(Run(nullptr), 1.0f);
        // Values at or below zero end at the smallest scale, so -2 does not mirror the model and 0
        // does not flatten it, while 0.5 passes unchanged.
        EXPECT_EQ(geom.GetScale(), c.scale);
        EXPECT_EQ(geom.GetGeomFlags() & eGeom::kGeomScaleAxes, c.axes);
    }
}

// The result tells whether a controller was reached, not whether it changed: an operation that
// does not suit the controller, or is unknown, still gives 1.
TEST_F(gcDoEntitySubGeomOpTest, AWrongKindOrOperationChangesNothingAndAMissingControllerGivesZero)
{
    const float opacity = Particles().GetOpacity();
    Operate(Op::kSetModelScaleUniform, 0, 3.0f); // a particle system has no model scale
    EXPECT_EQ(Run(nullptr), 1.0f);
    Operate(Op::kSetAttractorPoint, 1, 0.0f); // a model has no attractor
    EXPECT_EQ(Run(nullptr), 1.0f);
    EXPECT_EQ(Hung().GetGeom()->GetScale(), 1.0f);
    Operate(static_cast<Op::gcSubGeomOp>(7), 0, 0.0f);
    EXPECT_EQ(Run(nullptr), 1.0f);
    EXPECT_EQ(Particles().GetOpacity(), opacity);

    // The carrier has sub-geometries 0 and 1 only, so 2 is the first index without a controller.
    Operate(Op::kSetOpacity, 2, 0.0f);
    EXPECT_EQ(Run(nullptr), 0.0f) << "no controller of that index";
    Operate(Op::kSetOpacity, 0, 0.0f);
    // Evaluate is called directly, without the frame that Run sets up. The index is valid again,
    // so the missing frame is the only reason for the zero.
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    m_carrier->SetNetClientId(3, nwConnectionHandle());
    // The client state is given 1 while the carrier belongs to client 3, and the action then gives
    // 0 although Run provides a frame. The state holds until the end of the test.
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(Run(nullptr), 0.0f);
    EXPECT_EQ(Particles().GetOpacity(), opacity);
}

TEST_F(gcDoEntitySubGeomOpTest, TheEditorOffersTheOperationsParametersAndTheListingShowsThem)
{
    const cPropertyGroup& group = *gcDoEntitySubGeomOp::Properties();
    EXPECT_EQ(RecordNames(group), (std::vector<std::string> {"Operation", "Entity", "Index", "Param1", "Param2",
                                      "Point", "Target", "Node"}));
    // The lambda asks each property whether it applies to the action as it stands and joins the
    // names that do, each followed by a space. It must be called after Operate has set the
    // operation.
    const auto offered = [&] {
        std::string names;
        for (const char* name : {"Param1", "Param2", "Point", "Target", "Node"}) {
            names += group.FindProperty(name)->IsApplicable(*m_action) ? std::string(name) + " " : "";
        }
        return names;
    };
    const struct {
        Op::gcSubGeomOp operation;
        const char* offered;
        const char* text;
    } cases[] = {
        {Op::kSetOpacity, "Param1 Param2 ", "<Initiator>[SubGeom(1.000)].SetOpacity( 0.500, over 0 sec )"},
        {Op::kSetAttractorPoint, "Point ", "<Initiator>[SubGeom(1.000)].SetAttractorPoint( Spot )"},
        {Op::kSetAttractorEntity, "Target Node ",
            "<Initiator>[SubGeom(1.000)].SetAttractorEntity( <Participant1> node Node2 )"},
        {Op::kSetModelScaleX, "Param1 ", "<Initiator>[SubGeom(1.000)].SetModelScaleX( 0.500 )"},
        {static_cast<Op::gcSubGeomOp>(9), "", "<Initiator>[SubGeom(1.000)].???"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // No second parameter is passed, which is why the opacity text reads "over 0 sec". The
        // index is held as a float value, so 1 is listed as 1.000.
        Operate(c.operation, 1, 0.5f);
        m_action->SetNode(cName("Node2"));
        EXPECT_EQ(offered(), c.offered);
        EXPECT_EQ(ValueText(*m_action), c.text);
    }
}

} // namespace
