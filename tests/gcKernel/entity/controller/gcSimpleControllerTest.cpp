// The simple and stationary controllers: one walks with its animation's root motion and
// carries out move requests, the other only plays animations, and their templates.

#include "ControllerTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcSimpleController.h"
#include "gcKernel/entity/controller/gcSimpleControllerTemplate.h"
#include "gcKernel/entity/controller/gcStationaryController.h"
#include "gcKernel/entity/controller/gcStationaryControllerTemplate.h"

#include <gtest/gtest.h>

namespace {

constexpr int kStep = 10; // ticks

class gcSimpleControllerTest : public tControllerTest {
protected:
    gcSimpleControllerTest()
    {
        AddController<gcSimpleControllerTemplate>(*m_prop);
        AddController<gcStationaryControllerTemplate>(*m_statue);
    }

    // An entity of entityTemplate at the origin, playing config (a walk of 6 units per
    // second forward, or no motion) at full movement scale, not snapped this frame.
    gcEntity* SpawnPlaying(gcEntityTemplate* entityTemplate, gcEntityAnimationConfig& config, bool walks = true)
    {
        gcEntity* const entity = Spawn(entityTemplate, "prop01");
        config.SetAnimation(cHandleT<eAnimation>(walks ? m_walk : m_stand));
        gcEntityController* const controller = entity->GetPrimaryController();
        controller->SetMovementScale(1.0f);
        controller->PlayAnimation(&config, cTimeValue(), false);
        tEntityTestAccess::SetFlag(*entity, gcEntity::kSnapped, false);
        return entity;
    }

    gcEntityTemplate* m_prop = MakeWalkerTemplate("Prop", 0);
    gcEntityTemplate* m_statue = MakeWalkerTemplate("Statue", 0);
    eAnimation* m_walk = MakeRootMotion(mVec3(0.0f, 6.0f, 0.0f), 0.0f, cTimeValue::TICKS_PER_SECOND);
    eAnimation* m_stand = MakeRootMotion(mVec3(0.0f, 0.0f, 0.0f), 0.0f, cTimeValue::TICKS_PER_SECOND);
};

TEST_F(gcSimpleControllerTest, ASimpleEntityWalksWithItsRootMotionAndAStationaryOneStays)
{
    struct tCase {
        gcEntityTemplate* entityTemplate;
        bool walks;
        mVec3 position;
        mVec3 velocity;
    };
    const tCase cases[] = {
        {m_prop, true, {0.0f, 0.1f, 0.0f}, {0.0f, 6.0f, 0.0f}},
        {m_prop, false, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {m_statue, true, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entityTemplate->GetName() << (c.walks ? " walking" : " standing"));
        gcEntityAnimationConfig config(nullptr);
        gcEntity* const entity = SpawnPlaying(c.entityTemplate, config, c.walks);
        entity->Move(kStep);
        EXPECT_EQ(entity->GetPrimaryController()->GetCurrentAnimation(), &config) << "both play it";
        EXPECT_TRUE(entity->GetLocalToWorld().origin.ApproxEqual(c.position, 1e-4f));
        EXPECT_TRUE(entity->GetVelocity().ApproxEqual(c.velocity, 1e-3f));
        delete entity;
    }
}

TEST_F(gcSimpleControllerTest, AMoveRequestMovesASimpleEntityButNotAStationaryOne)
{
    for (gcEntityTemplate* entityTemplate : {m_prop, m_statue}) {
        SCOPED_TRACE(entityTemplate->GetName());
        gcEntityAnimationConfig config(nullptr);
        gcEntity* const entity = SpawnPlaying(entityTemplate, config, false);
        entity->LerpTo(FrameAt(mVec3(4.0f, 0.0f, 0.0f)), 0, true);
        entity->Move(kStep);
        EXPECT_EQ(entity->GetLocalToWorld().origin.x, entityTemplate == m_prop ? 4.0f : 0.0f);
        delete entity;
    }
}

TEST_F(gcSimpleControllerTest, AChildIsNotMovedByItsOwnController)
{
    gcEntityAnimationConfig config(nullptr);
    gcEntity* const parent = SpawnPlaying(m_statue, config, false);
    gcEntity* const child = SpawnPlaying(m_prop, config);
    tEntityTestAccess::SetParentLink(*child, parent);
    child->Move(kStep);
    EXPECT_EQ(child->GetLocalToWorld().origin, mVec3(0.0f, 0.0f, 0.0f));
    tEntityTestAccess::SetParentLink(*child, nullptr);
}

TEST(gcSimpleControllerTemplate, TheTemplatesMakeTheirControllersAndOnlyTheSimpleOneQueriesTriggers)
{
    const gcSimpleControllerTemplate simple(nullptr);
    const gcStationaryControllerTemplate stationary(nullptr);
    struct tCase {
        const gcEntityControllerTemplate& controllerTemplate;
        const cType* controllerType;
        bool queriesTriggers;
    };
    const tCase cases[] = {
        {simple, gcSimpleController::Type(), true},
        {stationary, gcStationaryController::Type(), false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.controllerType->GetName());
        EXPECT_EQ(c.controllerTemplate.GetControllerType(), c.controllerType);
        EXPECT_EQ(c.controllerTemplate.WantsQueryTriggers(), c.queriesTriggers);
        EXPECT_STREQ(c.controllerTemplate.GetProperties()->GetName(), "General");
        EXPECT_EQ(c.controllerTemplate.GetProperties()->GetParent(), gcEntityControllerTemplate::Properties());
    }
}

TEST_F(gcSimpleControllerTest, TheControllersAndTemplatesKeepTheirEmptyBlocks)
{
    gcSimpleControllerTemplate simple(nullptr);
    EXPECT_TRUE(RoundTrip(gcSimpleControllerTemplate(nullptr), simple));
    gcStationaryControllerTemplate stationary(nullptr);
    EXPECT_TRUE(RoundTrip(gcStationaryControllerTemplate(nullptr), stationary));
    gcSimpleController simpleController(nullptr);
    EXPECT_TRUE(RoundTrip(gcSimpleController(nullptr), simpleController));
    gcStationaryController stationaryController(nullptr);
    EXPECT_TRUE(RoundTrip(gcStationaryController(nullptr), stationaryController));
}

} // namespace
