// The sub-geometry kinds: what each config names, the controllers the entity makes from them,
// the model controller's scale, and the particle system's target with its network form.

#include "SubGeomTestSupport.h"
#include "../../ScriptTestSupport.h"

#include "gcKernel/entity/controller/gcDynamicModelConfig.h"
#include "gcKernel/entity/controller/gcDynamicModelController.h"
#include "gcKernel/entity/controller/gcGeomCurveConfig.h"
#include "gcKernel/entity/controller/gcGeomCurveController.h"
#include "gcKernel/entity/controller/gcGeomTrailConfig.h"
#include "gcKernel/entity/controller/gcGeomTrailController.h"
#include "gcKernel/entity/controller/gcParticleSystemConfig.h"
#include "gcKernel/entity/controller/gcParticleSystemController.h"
#include "gcKernel/entity/controller/gcShadowConfig.h"
#include "gcKernel/entity/controller/gcShadowController.h"

#include "eRuntime/effect/eGeomTrailTemplate.h"
#include "eRuntime/effect/eParticleSystem.h"
#include "eRuntime/effect/eParticleSystemTemplate.h"
#include "eRuntime/geom/eGeomCurveTemplate.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/nav/ePoint.h"
#include "eRuntime/render/light/eShadowTemplate.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the same checks over a table of sub-geometry kinds, each row tying a config type to the
// template type it accepts and the controller type it names. The fixture turns a row into a config
// and a live template, and an entity built from the two shows whether a controller appears. Later
// tests leave the table and pass state from a writing controller to a reading one, or aim a
// particle controller at a node or point and read the attractor after an update. Objects come from
// the fixture's scope, which outlives the test body.
struct tSubGeomKind {
    const char* name;
    const cType* configType;
    const cType* templateType;
    const cType* controllerType; // null: none
};

// The table is built on the first call, so the type records are asked for while a test runs and
// not during static initialisation. A null controller type marks a kind that can't be controlled,
// and the tests branch on it.
const std::vector<tSubGeomKind>& Kinds()
{
    static const std::vector<tSubGeomKind> s_kinds = {
        {"Generic SubGeom", gcEntityGeomConfig::Type(), eDynamicGeomTemplate::Type(), nullptr},
        {"Model", gcDynamicModelConfig::Type(), eDynamicModelTemplate::Type(), gcDynamicModelController::Type()},
        {"Particle System", gcParticleSystemConfig::Type(), eParticleSystemTemplate::Type(),
            gcParticleSystemController::Type()},
        {"GeomTrail", gcGeomTrailConfig::Type(), eGeomTrailTemplate::Type(), gcGeomTrailController::Type()},
        {"Shadow", gcShadowConfig::Type(), eShadowTemplate::Type(), gcShadowController::Type()},
        {"Geom Curve", gcGeomCurveConfig::Type(), eGeomCurveTemplate::Type(), gcGeomCurveController::Type()},
    };
    return s_kinds;
}

class gcSubGeomKindsTest : public testing::Test {
protected:
    // The cast is unchecked, so the type must be gcEntityGeomConfig or derive from it. Tests that
    // only read or store the config delete it themselves.
    gcEntityGeomConfig* MakeConfig(const cType* type)
    {
        return static_cast<gcEntityGeomConfig*>(type->New(scope.Pool(), nullptr));
    }
    // A live template of the kind's own template class.
    eGeomTemplate* MakeTemplate(const cType* templateType)
    {
        // The generic kind accepts the broader dynamic geometry type, so a model template serves
        // for both it and the model kind.
        if (templateType == eDynamicGeomTemplate::Type() || templateType == eDynamicModelTemplate::Type()) {
            return scope.MakeLive<eDynamicModelTemplate>("Model");
        }
        if (templateType == eParticleSystemTemplate::Type()) {
            return scope.MakeLive<eParticleSystemTemplate>("Sparks");
        }
        if (templateType == eGeomTrailTemplate::Type()) {
            return scope.MakeLive<eGeomTrailTemplate>("Trail");
        }
        if (templateType == eShadowTemplate::Type()) {
            return scope.MakeLive<eShadowTemplate>("Shadow");
        }
        // Whatever type is left gets a curve template, so a new row in the table needs its own
        // branch above or it would be handed the wrong class.
        return scope.MakeLive<eGeomCurveTemplate>("Curve");
    }

    SubGeomScope scope;
};

TEST_F(gcSubGeomKindsTest, EachKindNarrowsItsTemplateAndNamesItsController)
{
    for (const tSubGeomKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        gcEntityGeomConfig* const config = MakeConfig(kind.configType);
        EXPECT_STREQ(config->GetType()->GetFriendlyName(), kind.name);
        EXPECT_EQ(config->GetControllerType(), kind.controllerType);
        const cPropertyDesc* const geomTemplate = config->GetProperties()->FindProperty("Geom Template");
        ASSERT_NE(geomTemplate, nullptr);
        ASSERT_NE(geomTemplate->GetParams(), nullptr);
        // The property's parameters narrow what may be assigned: each kind has its own accepted
        // type, though all share the name and description of the property.
        EXPECT_EQ(geomTemplate->GetParams()->acceptedType, kind.templateType);
        EXPECT_STREQ(geomTemplate->GetDescription(), "The dynamic geometry template used for this sub-geom.");
        // The setting applies only where there is a controller to make, so for the generic kind it
        // must report false.
        EXPECT_EQ(config->GetProperties()->FindProperty("Controllable")->IsApplicable(*config),
                  kind.controllerType != nullptr);
        delete config;
    }
}

TEST_F(gcSubGeomKindsTest, AKindsBlockKeepsTheBaseSettingsAndAnotherKindsBlockIsRefused)
{
    const TemporaryDataFolder folder;
    for (const tSubGeomKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        gcEntityGeomConfig* const written = MakeConfig(kind.configType);
        written->SetAttachNode(cName("Hand"));
        written->SetOffset(mVec3 {1.0f, 2.0f, 3.0f});
        // Inverted rather than set, so the stored value differs from the config's default
        // whichever way that default stands.
        written->SetControllable(!written->IsControllable());
        gcEntityGeomConfig* const read = MakeConfig(kind.configType);
        EXPECT_TRUE(StoreAndRead(folder.Path("kind.dat"), *written, *read));
        EXPECT_TRUE(read->GetAttachNode() == "Hand");
        EXPECT_EQ(read->GetOffset(), written->GetOffset());
        EXPECT_EQ(read->IsControllable(), written->IsControllable());

        // The model kind's block is version 1 like the trail's, so each reads another's
        // base block (version 2) or a curve's (version 4) as a foreign version.
        const cType* const other = kind.configType == gcEntityGeomConfig::Type() ? gcGeomCurveConfig::Type()
                                                                                 : gcEntityGeomConfig::Type();
        // The foreign block goes into the same object that has just read its own kind correctly,
        // so the refusal comes from the block and not from the reader's state.
        gcEntityGeomConfig* const foreign = MakeConfig(other);
        const LogCapture log;
        EXPECT_FALSE(StoreAndRead(folder.Path("foreign.dat"), *foreign, *read));
        delete foreign;
        delete read;
        delete written;
    }
}

TEST_F(gcSubGeomKindsTest, AControllersBlockHoldsNoStateAndAnotherVersionIsRefused)
{
    const TemporaryDataFolder folder;
    for (const tSubGeomKind& kind : Kinds()) {
        // The generic kind names no controller type, so there is nothing to create or store.
        if (kind.controllerType == nullptr) {
            continue;
        }
        SCOPED_TRACE(kind.name);
        cBase* const written = kind.controllerType->New(scope.Pool(), nullptr);
        cBase* const read = kind.controllerType->New(scope.Pool(), nullptr);
        EXPECT_TRUE(StoreAndRead(folder.Path("controller.dat"), *written, *read));
        WriteDataFile(folder.Path("version2.dat"), [&](cFile& file) {
            // The outer block carries version 2 around what the controller writes, so the read
            // meets a version it does not accept before any content.
            const cWriteBlock block(file, 2);
            written->Write(file);
        });
        cFile file;
        ASSERT_TRUE(file.Open(folder.Path("version2.dat").c_str()));
        EXPECT_FALSE(read->Read(file, scope.Pool()));
        delete read;
        delete written;
    }
}

TEST_F(gcSubGeomKindsTest, TheEntityMakesAControllerOfTheKindOnlyForAControllableConfig)
{
    for (const tSubGeomKind& kind : Kinds()) {
        // Both settings run for each kind, so six kinds give twelve entities, and five of those
        // are expected to have a controller.
        for (const bool controllable : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (controllable ? " controllable" : " fixed"));
            gcEntityGeomConfig* const config = MakeConfig(kind.configType);
            // The template and the controllable setting must be in place before the entity is
            // made, because the entity builds its geometry and controller from the config.
            config->SetGeomTemplate(cHandle(MakeTemplate(kind.templateType)));
            config->SetControllable(controllable);
            gcEntity* const entity = scope.MakeCarrier("Carrier", config);
            // The geometry is required in both cases: a config that is not controllable loses only
            // the controller.
            ASSERT_NE(entity->GetSubGeom(0), nullptr);
            const gcSubGeomController* const controller = entity->GetSubGeomController(0);
            if (!controllable || kind.controllerType == nullptr) {
                EXPECT_EQ(controller, nullptr);
                continue;
            }
            ASSERT_NE(controller, nullptr);
            EXPECT_EQ(controller->GetType(), kind.controllerType);
            // The controller must point at this very config, geometry and entity, so the checks
            // compare addresses and not contents.
            EXPECT_EQ(controller->GetConfig(), config);
            EXPECT_EQ(controller->GetGeom(), entity->GetSubGeom(0));
            EXPECT_EQ(controller->GetOwner(), entity);
        }
    }
}

TEST_F(gcSubGeomKindsTest, TheModelsScaleCrossesTheNetworkOnlyWhenItIsScaled)
{
    struct tCase {
        const char* what;
        unsigned int axes; // 0: not scaled
        float scale;
        // For the unscaled case this is the 3.0 the reader's model had before, which shows that
        // nothing was applied.
        float readScale; // the reader's model's scale after
    };
    for (const tCase& test : {tCase {"uniform", eGeom::kGeomScaleAxes, 2.5f, 2.5f},
                              tCase {"along y", eGeom::kGeomScaleY, 0.25f, 0.25f},
                              tCase {"unscaled", 0u, 1.0f, 3.0f}}) {
        SCOPED_TRACE(test.what);
        eDynamicModel sent {nullptr};
        eDynamicModel received {nullptr};
        // The reader's model begins with a scale and axis that no writer uses, so both a missed
        // update and a leftover axis show up.
        received.SetScale(3.0f, eGeom::kGeomScaleZ);
        gcDynamicModelController writer {nullptr};
        gcDynamicModelController reader {nullptr};
        writer.SetUp(nullptr, &sent);
        reader.SetUp(nullptr, &received);
        writer.SetScale(test.scale, test.axes);
        Replicate(writer, reader);
        EXPECT_FLOAT_EQ(received.GetScale(), test.readScale);
        // The received axes replace the old ones and are not added to them: after "along y" only
        // the y flag may remain, with the earlier z flag gone. With no axes sent, z stays.
        EXPECT_EQ(received.GetGeomFlags() & eGeom::kGeomScaleAxes, test.axes != 0 ? test.axes : unsigned {eGeom::kGeomScaleZ});
    }
}

TEST_F(gcSubGeomKindsTest, WithoutAGeometryTheModelControllerSendsNoScale)
{
    gcDynamicModelController alone {nullptr};
    // The controller was never set up with a geometry, and the scale is not kept for later: the
    // writer has nothing to send, and the reader's model stays at 3.0 along z.
    alone.SetScale(2.0f, eGeom::kGeomScaleAxes); // nothing to scale
    eDynamicModel received {nullptr};
    received.SetScale(3.0f, eGeom::kGeomScaleZ);
    gcDynamicModelController reader {nullptr};
    reader.SetUp(nullptr, &received);
    Replicate(alone, reader);
    EXPECT_EQ(received.GetScale(), 3.0f);
    EXPECT_EQ(received.GetGeomFlags() & eGeom::kGeomScaleAxes, unsigned {eGeom::kGeomScaleZ});
}

// Adds a particle controller with its particle system and the two things it can aim at: an entity
// whose model has numbered nodes, and a point at (4, 5, 6).
class gcParticleTargetTest : public gcSubGeomKindsTest {
protected:
    gcParticleTargetTest()
    {
        // The constructor body runs after all members are built, so the particle system and the
        // point already exist here.
        controller.SetUp(nullptr, &particles);
        point->SetFrame(mOCS(mVec3(4.0f, 5.0f, 6.0f), mBasis::Identity()));
    }

    // Declaration order matters from here on: the scope of the base class comes first, then this
    // model, then the entity made from it. The 200 nodes reach past 128, so the refusal of
    // "Node128" is not down to a missing node.
    eDynamicModelTemplate* const nodedModel = scope.MakeNodedModel(200);
    gcEntity* const target = scope.MakeModelEntity("Target", nodedModel);
    ePoint* const point = scope.MakeLive<ePoint>("Spot");
    eParticleSystem particles {nullptr};
    gcParticleSystemController controller {nullptr};
};

TEST_F(gcParticleTargetTest, SwitchingBetweenPointAndEntityEmptiesTheOtherHandle)
{
    controller.SetTargetPoint(cHandleT<ePoint>(point));
    EXPECT_EQ(controller.GetTarget().GetMode(), gcSubGeomTarget::kPoint);
    EXPECT_EQ(controller.GetTarget().GetPoint().Get(), point);

    ASSERT_TRUE(controller.SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Node2")));
    EXPECT_EQ(controller.GetTarget().GetMode(), gcSubGeomTarget::kEntityNode);
    // The name is resolved to the node's index when the target is set, so "Node2" is kept as 2.
    EXPECT_EQ(controller.GetTarget().GetNode(), 2);
    EXPECT_EQ(controller.GetTarget().GetEntity().Get(), target);
    // The unused handle must be empty, not merely ignored because of the mode. The same holds for
    // the entity handle after the switch back.
    EXPECT_EQ(controller.GetTarget().GetPoint(), cHandleT<ePoint>());

    controller.SetTargetPoint(cHandleT<ePoint>(point));
    EXPECT_EQ(controller.GetTarget().GetEntity(), cHandleT<gcEntity>());
}

TEST_F(gcParticleTargetTest, TheAttractorIsTheTargetNodesOrPointsPositionWhileItResolves)
{
    target->GetModel().SetLocalToWorld(mOCS(mVec3(10.0f, 0.0f, 0.0f), mBasis::Identity()));
    // The node's position differs from the model's own frame at (10, 0, 0), so the result tells
    // whether the node or the fallback was used.
    target->GetModel().SetSubObjectToWorld(7, mOCS(mVec3(1.0f, 2.0f, 3.0f), mBasis::Identity()));
    struct tCase {
        const char* what;
        // Each case sets the target through the same controller, so every aim must fully replace
        // the one before it.
        std::function<void(gcParticleSystemController&)> aim;
        mVec3 attractor;
    };
    const std::vector<tCase> cases = {
        {"a node", [&](gcParticleSystemController& c) { c.SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Node7")); },
            mVec3(1.0f, 2.0f, 3.0f)},
        {"a node the model lacks: its frame",
            [&](gcParticleSystemController& c) { c.SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Tail")); },
            mVec3(10.0f, 0.0f, 0.0f)},
        {"a point", [&](gcParticleSystemController& c) { c.SetTargetPoint(cHandleT<ePoint>(point)); },
            mVec3(4.0f, 5.0f, 6.0f)},
        {"nothing that resolves", [&](gcParticleSystemController& c) { c.SetTargetPoint(cHandleT<ePoint>()); },
            mVec3(-1.0f, -1.0f, -1.0f)},
    };
    for (const tCase& test : cases) {
        SCOPED_TRACE(test.what);
        // A marker no target has. It is put back before each case, so a position left from the
        // previous case can't pass, and the last case must find it untouched: an update without a
        // resolving target writes no attractor.
        particles.SetAttractorPos(mVec3(-1.0f, -1.0f, -1.0f));
        test.aim(controller);
        // Setting the target alone is not what the test relies on; the attractor is read after an
        // update, which looks up the target's position.
        controller.Update(cTimeValue(20));
        EXPECT_EQ(particles.GetAttractorPos(), test.attractor);
    }
}

TEST_F(gcParticleTargetTest, ANodeBeyondTheStoredFieldIsRefusedAndTheTargetKept)
{
    // 127 is the highest index accepted and 128 the first refused, so the pair pins the limit from
    // both sides.
    ASSERT_TRUE(controller.SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Node127")));
    EXPECT_EQ(controller.GetTarget().GetNode(), 127);
    // Switches to the point first, so the refused call below has a different target that it could
    // damage.
    controller.SetTargetPoint(cHandleT<ePoint>(point));

    const LogCapture log;
    EXPECT_FALSE(controller.SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Node128")));
    EXPECT_TRUE(log.Contains("does not fit"));
    // The refusal must come before anything is changed: mode, point and entity handle are all as
    // they were, with no half-switched target.
    EXPECT_EQ(controller.GetTarget().GetMode(), gcSubGeomTarget::kPoint);
    EXPECT_EQ(controller.GetTarget().GetPoint().Get(), point);
    EXPECT_EQ(controller.GetTarget().GetEntity(), cHandleT<gcEntity>());
}

// The particle system's and the curve's targets, with their opacity, read back as written.
TEST_F(gcParticleTargetTest, TheTargetCrossesTheNetworkAfterTheOpacity)
{
    // None of these four controllers is set up with a geometry. Opacity and target belong to the
    // controller itself and cross without one, unlike the model's scale.
    gcParticleSystemController byNode {nullptr};
    // Uses the highest node index that can be stored, so a field too narrow on the network would
    // change the value that comes back.
    byNode.SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Node127"));
    byNode.SetOpacity(0.5f, cTimeValue());
    gcParticleSystemController byNodeRead {nullptr};
    Replicate(byNode, byNodeRead);
    // The opacity is checked along with the target because both share one stream: a reader that
    // took them in another order or width would get both wrong.
    EXPECT_EQ(byNodeRead.GetOpacity(), 0.5f);
    EXPECT_EQ(byNodeRead.GetTarget().GetMode(), gcSubGeomTarget::kEntityNode);
    EXPECT_EQ(byNodeRead.GetTarget().GetNode(), 127);
    EXPECT_EQ(byNodeRead.GetTarget().GetEntity().Get(), target);

    gcGeomCurveController byPoint {nullptr};
    byPoint.SetTargetPoint(cHandleT<ePoint>(point));
    byPoint.SetOpacity(0.25f, cTimeValue());
    gcGeomCurveController byPointRead {nullptr};
    // The reader starts on an entity node, so the incoming point has to change its mode as well as
    // fill in the handle.
    byPointRead.SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Node3"));
    Replicate(byPoint, byPointRead);
    EXPECT_EQ(byPointRead.GetOpacity(), 0.25f);
    EXPECT_EQ(byPointRead.GetTarget().GetMode(), gcSubGeomTarget::kPoint);
    EXPECT_EQ(byPointRead.GetTarget().GetPoint().Get(), point);
}

} // namespace
