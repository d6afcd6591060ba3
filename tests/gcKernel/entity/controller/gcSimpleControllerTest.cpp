// The simple and stationary controllers: one walks with its animation's root motion,
// carries out move requests and queries trigger volumes as it goes, the other only plays
// animations, and their templates.

#include "ControllerTestSupport.h"

#include "../../script/EventLogTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcSimpleController.h"
#include "gcKernel/entity/controller/gcSimpleControllerTemplate.h"
#include "gcKernel/entity/controller/gcStationaryController.h"
#include "gcKernel/entity/controller/gcStationaryControllerTemplate.h"
#include "gcKernel/script/gcTrigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kSimpleStep = 10; // ticks

// The two templates differ in name and controller, so a test that runs both shows what the
// controller itself contributes.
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
        // The animation is set on config before config is played. Standing is an animation too,
        // with no displacement, so the controller has something to play in either case.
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
    // 10 ticks are a sixtieth of a second: 6 units per second gives 0.1 units of way, and 0.1
    // units over that time is a velocity of 6 again. The statue plays the same walk as the first
    // row, so its zeros come from the controller and not from the animation.
    const tCase cases[] = {
        {m_prop, true, {0.0f, 0.1f, 0.0f}, {0.0f, 6.0f, 0.0f}},
        {m_prop, false, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {m_statue, true, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entityTemplate->GetName() << (c.walks ? " walking" : " standing"));
        gcEntityAnimationConfig config(nullptr);
        gcEntity* const entity = SpawnPlaying(c.entityTemplate, config, c.walks);
        entity->Move(kSimpleStep);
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
        // A lerp of zero duration is due in full at the next Move. The standing animation adds
        // nothing, so the x of 4 has to come from the request, and the statue, which ignores it,
        // stays at exactly 0.
        entity->LerpTo(FrameAt(mVec3(4.0f, 0.0f, 0.0f)), 0, true);
        entity->Move(kSimpleStep);
        EXPECT_EQ(entity->GetLocalToWorld().origin.x, entityTemplate == m_prop ? 4.0f : 0.0f);
        delete entity;
    }
}

// Standing still, the entity still asks the volumes where it stands on every update: a
// trigger around it runs its "OnInside" each time, one beside it nothing.
TEST_F(gcSimpleControllerTest, ASimpleEntityStandingStillQueriesTriggersWhereItStandsEveryUpdate)
{
    constexpr int kUpdates = 3;
    // The current world is static state; it is set before the trigger is made and cleared after
    // the trigger is deleted, so it is not left pointing to this fixture's world.
    gcTrigger::SetCurrentWorld(&m_world);
    gcTrigger* const trigger = gcTrigger::New(&m_pool, nullptr);
    trigger->SetVolumeType(eVolume::kSphere);
    trigger->SetVolumeRadius(1.0f);
    trigger->GetProperties()->FindProperty("Responds To")->SetValue(*trigger, int32_t {gcTrigger::kEntities});
    // Entering and leaving are logged along with being inside, so a stray "Enter" or "Exit" would
    // break the comparison below.
    tEventLog::Into(trigger->GetOnEnter(), "Enter");
    tEventLog::Into(trigger->GetOnInside(), "Inside");
    tEventLog::Into(trigger->GetOnExit(), "Exit");
    trigger->Activate(true);

    struct tCase {
        const char* what;
        mVec3 position;
        bool inside;
    };
    // The trigger is a sphere of radius 1 and is given no position here: 0.5 lies within its
    // radius and 1.5 beyond it.
    const tCase cases[] = {
        {"inside the trigger", mVec3(0.5f, 0.0f, 0.0f), true},
        {"beside it", mVec3(1.5f, 0.0f, 0.0f), false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        gcEntityAnimationConfig config(nullptr);
        gcEntity* const entity = SpawnPlaying(m_prop, config, false);
        entity->SnapTo(FrameAt(c.position), true);
        entity->Activate(true); // arrives where it stands
        // Clearing the log after the activation leaves just what the updates cause, so an "Enter"
        // on arrival does not count.
        tEventLog::s_lines.clear();
        std::string expected;
        for (int update = 0; update < kUpdates; ++update) {
            // The log is checked after each round of the three phases and grows from "Inside" to
            // "Inside Inside" to "Inside Inside Inside". A query that was skipped or ran twice
            // shows in the very update where it happens.
            entity->Update(kSimpleStep);
            entity->Move(kSimpleStep);
            entity->UpdateFinal(kSimpleStep);
            if (c.inside) {
                expected += update == 0 ? "Inside" : " Inside";
            }
            EXPECT_EQ(tEventLog::Tags(), expected) << "after update " << update + 1;
        }
        EXPECT_EQ(entity->GetLocalToWorld().origin, c.position);
        EXPECT_EQ(entity->GetVelocity(), mVec3(0.0f, 0.0f, 0.0f));
        for (const tEventLog::tLine& line : tEventLog::s_lines) {
            EXPECT_EQ(line.initiator, entity);
            EXPECT_EQ(line.participant, trigger);
        }
        // Deletion comes last, after the entity is inactive and RemoveAllInactive has run, so it
        // is not deleted while still active.
        entity->Activate(false);
        gcEntity::RemoveAllInactive();
        delete entity;
    }
    delete trigger;
    gcTrigger::SetCurrentWorld(nullptr);
    tEventLog::s_lines.clear();
}

TEST_F(gcSimpleControllerTest, AChildIsNotMovedByItsOwnController)
{
    gcEntityAnimationConfig config(nullptr);
    gcEntity* const parent = SpawnPlaying(m_statue, config, false);
    gcEntity* const child = SpawnPlaying(m_prop, config);
    // The child plays the walk and would reach y 0.1 on its own, so staying at the origin shows
    // the effect of the link. The parent stands still at the origin and adds no motion.
    tEntityTestAccess::SetParentLink(*child, parent);
    child->Move(kSimpleStep);
    EXPECT_EQ(child->GetLocalToWorld().origin, mVec3(0.0f, 0.0f, 0.0f));
    // The link was set directly, so it is taken away the same way before either entity goes.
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

// Each level without fields of its own writes one empty block of version 1 around its base's
// form, and nothing of its base a second time.
TEST_F(gcSimpleControllerTest, TheControllersAndTemplatesKeepTheirEmptyBlocks)
{
    gcSimpleControllerTemplate simple(nullptr);
    gcStationaryControllerTemplate stationary(nullptr);
    for (gcEntityControllerTemplate* const level : {static_cast<gcEntityControllerTemplate*>(&simple),
             static_cast<gcEntityControllerTemplate*>(&stationary)}) {
        // This value belongs to the base template and travels in the base's form; the round trip
        // at the end looks for it again.
        level->GetProperties()->FindProperty("MovementScale Dampening")->SetValue(*level, 0.5f);
    }
    gcSimpleController simpleController(nullptr);
    gcStationaryController stationaryController(nullptr);
    struct tCase {
        const cBase& object;
        std::function<void(cFile&)> writeBase;
    };
    // The qualified calls bypass virtual dispatch and write just the base's form, while
    // c.object.Write below picks the override of the actual class.
    const tCase cases[] = {
        {simple, [&](cFile& file) { simple.gcEntityControllerTemplate::Write(file); }},
        {stationary, [&](cFile& file) { stationary.gcEntityControllerTemplate::Write(file); }},
        {simpleController, [&](cFile& file) { simpleController.gcEntityController::Write(file); }},
        {stationaryController, [&](cFile& file) { stationaryController.gcEntityController::Write(file); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.object.GetType()->GetName());
        const Bytes written = WriteDataFile(m_folder.Path("level.dat"), [&](cFile& file) { c.object.Write(file); });
        const Bytes expected = WriteDataFile(m_folder.Path("expected.dat"), [&](cFile& file) {
            // The block object lives until the end of the lambda, so the base's form is written
            // while it is open and ends up inside it.
            const cWriteBlock block(file, 1);
            c.writeBase(file);
        });
        // Comparing whole files byte by byte pins the saved layout: an extra block, a changed
        // version number or base data written twice fails here.
        EXPECT_EQ(written, expected);
    }
    gcSimpleControllerTemplate read(nullptr);
    ASSERT_TRUE(RoundTrip(simple, read));
    EXPECT_EQ(read.GetMovementScaleDampening(), 0.5f);
}

} // namespace
