// The entity's queries: aiming (leading and lobbed shots), categories and script data,
// trigger queries, sound slots, the hose stream and rumble.

#include "EntityTestSupport.h"

#include "../ScriptDataTestSupport.h"
#include "../script/EventLogTestSupport.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/gcEntityRumbleConfig.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/net/gcPlayerWorld.h"
#include "gcKernel/script/gcTrigger.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/sound/eLumoSound.h"
#include "eRuntime/sound/eSoundDataMap.h"
#include "eRuntime/world/eWorld.h"

#include "support/QueuedGeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Peer = tEntityTestAccess;

// The rotation stays identity, so moving a model this way changes nothing but its origin, and
// distances in the tests can be read straight from the coordinates.
mOCS FrameAt(const mVec3& position)
{
    mOCS frame = mOCS::Identity();
    frame.origin = position;
    return frame;
}

// A template because callers pass both an initializer_list and a vector. An initializer_list has
// no operator[], so the loop walks the source and keeps its own index into the array. An empty
// list leaves the array with size 0.
template <class List>
void FillEntries(cArray<gcEnumEntryRef>& out, const List& entries)
{
    out.SetSize(static_cast<int>(entries.size()), gcEnumEntryRef());
    int i = 0;
    for (const gcEnumEntryRef& entry : entries) {
        out[i++] = entry;
    }
}

// ---- Aiming: pure math, without a map (gravity -9.8) ----

TEST(gcEntityAiming, TheLeadingPositionIsWhereTheTargetIsWhenTheShotCanFirstMeetIt)
{
    // The shooter stands at the origin in each case. The shot inherits its velocity, so the
    // meeting time t solves |to + (toVelocity - fromVelocity) * t| = speed * t. The answer is then
    // to + toVelocity * t. Where no t >= 0 exists, the expected result is the target's present
    // position.
    const mVec3 zero(0.0f, 0.0f, 0.0f);
    const struct {
        const char* what;
        mVec3 fromVelocity, to, toVelocity;
        float speed;
        mVec3 expected;
    } cases[] = {
        // The shooter runs as fast as its shot at a target at rest: the equation is linear.
        {"target at rest, shooter as fast", mVec3(2.0f, 0.0f, 0.0f), mVec3(10.0f, 0.0f, 0.0f), zero, 2.0f,
         mVec3(10.0f, 0.0f, 0.0f)},
        // Roots +-5.7735: the positive one; the target's own velocity, not the relative one.
        {"one root negative, one positive", mVec3(0.0f, 0.0f, 1.0f), mVec3(10.0f, 0.0f, 0.0f),
         mVec3(0.0f, 1.0f, 1.0f), 2.0f, mVec3(10.0f, 5.773503f, 5.773503f)},
        // Roots 2.5 and 5: the earlier meeting.
        {"both roots positive", zero, mVec3(10.0f, 0.0f, 0.0f), mVec3(-3.0f, 0.0f, 0.0f), 1.0f,
         mVec3(2.5f, 0.0f, 0.0f)},
        // Roots -2.56 and -100: the meeting lies in the past.
        {"both roots negative", zero, mVec3(10.0f, 0.0f, 0.0f), mVec3(2.0f, 0.0f, 0.0f), 1.9f,
         mVec3(10.0f, 0.0f, 0.0f)},
        {"no real root: the target outruns the shot", zero, mVec3(10.0f, 0.0f, 0.0f), mVec3(0.0f, 5.0f, 0.0f), 1.0f,
         mVec3(10.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a call that leaves the output unwritten fails
        // instead of passing by luck.
        mVec3 out(-1.0f);
        // Worked for "both roots positive": |10 - 3t| = t gives t = 2.5 and t = 5. The earlier one
        // puts the target at 10 - 3 * 2.5 = 2.5. For the shooter as fast as its shot, the squared
        // terms cancel and 100 - 40t = 0 leaves t = 2.5, which moves a resting target nowhere.
        gcEntity::CalcLeadingPosition(zero, c.fromVelocity, c.to, c.toVelocity, c.speed, &out);
        EXPECT_TRUE(out.ApproxEqual(c.expected, 1e-4f)) << c.what << ": " << out.x << ", " << out.y << ", " << out.z;
    }
}

// Covers both solutions of the lob, the variant that keeps the horizontal speed, and the
// fallbacks. A shot that cannot reach still returns a usable angle, the elevation of the line of
// sight, and reports the failure through the flag.
TEST(gcEntityAiming, ALobbedShotPitchesByGravityAndReportsTargetsOutOfReach)
{
    constexpr float kDeg = 57.29578f;
    // On level ground the range is speed² * sin(2 * angle) / g, so the low angle is asin(10 * 9.8
    // / 400) / 2, about 7.09 degrees. The high solution is its complement, about 82.91 degrees.
    const float level = std::asin(10.0f * 9.8f / 400.0f) * kDeg / 2.0f; // 10 m away at 20 m/s
    // At 10 m/s the longest level range is 100 / 9.8, about 10.2 m, so a target 100 m away and 10
    // m up is out of reach. The sight towards it rises about 5.71 degrees.
    const float raisedSight = std::atan2(10.0f, 100.0f) * kDeg;
    const mVec3 zero(0.0f, 0.0f, 0.0f);
    const struct {
        const char* what;
        mVec3 to;
        float speed, gravityScale;
        bool high, sameTime;
        bool ok;
        float angle;
    } cases[] = {
        {"level ground, low", mVec3(10.0f, 0.0f, 0.0f), 20.0f, 1.0f, false, false, true, level},
        {"level ground, high", mVec3(0.0f, 10.0f, 0.0f), 20.0f, 1.0f, true, false, true, 90.0f - level},
        // The vertical part becomes sin(angle) beside the unchanged horizontal cos(sight).
        {"level ground, same time", mVec3(10.0f, 0.0f, 0.0f), 20.0f, 1.0f, false, true, true,
         std::atan2(std::sin(level / kDeg), 1.0f) * kDeg},
        {"no gravity: straight along the sight", mVec3(10.0f, 0.0f, 10.0f), 5.0f, 0.0f, false, false, true, 45.0f},
        {"out of reach: the sight elevation", mVec3(100.0f, 0.0f, 10.0f), 10.0f, 1.0f, false, false, false,
         raisedSight},
        {"no speed: the sight elevation", mVec3(100.0f, 0.0f, 10.0f), 0.0f, 1.0f, false, false, false, raisedSight},
        {"no speed, straight up", mVec3(0.0f, 0.0f, 10.0f), 0.0f, 1.0f, false, false, false, 90.0f},
        {"the target at the shooter", zero, 20.0f, 1.0f, false, false, true, 0.0f},
        {"the target at the shooter, no speed", zero, 0.0f, 1.0f, true, true, true, 0.0f},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected flag, so the check fails if the call never writes
        // it.
        bool ok = !c.ok;
        const float angle = gcEntity::CalcLobAngle(zero, c.to, c.speed, c.gravityScale, c.high, c.sameTime, &ok);
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_NEAR(angle, c.angle, 1e-3f) << c.what;
        // The success flag is optional. Leaving it out must give exactly the same angle, hence the
        // comparison without a tolerance.
        EXPECT_EQ(gcEntity::CalcLobAngle(zero, c.to, c.speed, c.gravityScale, c.high, c.sameTime, nullptr), angle)
            << c.what << ": without a success flag";
    }
}

// ---- Entities of registered templates ----

class gcEntityQueriesTest : public ScriptDataTest {
protected:
    // Entries keep the order of the list, so the tests fetch them by position: Get(0) is the first
    // name given. The reference that AddNew fills in is not needed here.
    gcEnumeration* MakeEnumeration(const char* name, std::initializer_list<const char*> entries)
    {
        gcEnumeration* const enumeration = MakeLive<gcEnumeration>(name);
        for (const char* entryName : entries) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, enumeration);
            entry->SetName(entryName);
            gcEnumEntryRef ref;
            enumeration->AddNew(entry, &ref);
        }
        return enumeration;
    }
    // Passes 0 as the second argument, unlike the "Walker" test, which omits it and then finds a
    // controller template at index 0. A category may be listed twice, and the duplicate is kept.
    gcEntityTemplate* MakeTemplate(std::initializer_list<gcEnumEntryRef> categories = {})
    {
        gcEntityTemplate* const entityTemplate = m_scope.MakeTemplate("Template", 0);
        FillEntries(entityTemplate->GetCategories(), categories);
        return entityTemplate;
    }
    // Accepts a null template for the cases that need an entity without one. The position is set
    // on the model directly, and the entity is neither activated nor put into a world. Each entity
    // is noted in m_entities so that the trigger fixture can take them out of its world.
    gcEntity* MakeEntity(gcEntityTemplate* entityTemplate, const mVec3& at = mVec3(0.0f, 0.0f, 0.0f))
    {
        gcEntity* const entity = m_scope.MakeEntity(entityTemplate, "Entity");
        entity->GetModel().SetLocalToWorld(FrameAt(at));
        m_entities.push_back(entity);
        return entity;
    }

    tEntityScope m_scope;
    std::vector<gcEntity*> m_entities;
};

// "All" is stricter than testing each name on its own: a list naming enemy twice is met by a
// template holding enemy twice, but not by one holding it once. An empty list answers false to
// both questions, so "all of nothing" does not count as a match.
TEST_F(gcEntityQueriesTest, CategoriesAreTheTemplatesAndAllOfAListMeansEachOnceInTheTemplate)
{
    const gcEnumeration* const kinds = MakeEnumeration("Kinds", {"Enemy", "Flying", "Boss"});
    const gcEnumEntryRef enemy = kinds->Get(0);
    const gcEnumEntryRef flying = kinds->Get(1);
    const gcEnumEntryRef boss = kinds->Get(2);
    const gcEntity* const both = MakeEntity(MakeTemplate({enemy, flying}));
    const gcEntity* const twice = MakeEntity(MakeTemplate({enemy, enemy}));
    const gcEntity* const none = MakeEntity(MakeTemplate());
    const gcEntity* const untemplated = MakeEntity(nullptr);
    const struct {
        const char* what;
        const gcEntity* entity;
        std::vector<gcEnumEntryRef> list;
        bool any, all;
    } cases[] = {
        {"one of the two", both, {flying}, true, true},
        {"both", both, {flying, enemy}, true, true},
        {"one held, one not", both, {enemy, boss}, true, false},
        {"none held", both, {boss}, false, false},
        {"named twice, held once", both, {enemy, enemy}, true, false},
        {"named twice, held twice", twice, {enemy, enemy}, true, true},
        {"an empty list", both, {}, false, false},
        {"a template without categories", none, {enemy}, false, false},
        {"no template", untemplated, {enemy}, false, false},
    };
    for (const auto& c : cases) {
        const int count = static_cast<int>(c.list.size());
        EXPECT_EQ(c.entity->HasAnyCategory(count, c.list.data()), c.any) << c.what;
        EXPECT_EQ(c.entity->HasAllCategories(count, c.list.data()), c.all) << c.what;
    }
    // The pointer leads to a category the entity does hold, so reading even one element would turn
    // the answer to true.
    EXPECT_FALSE(both->HasAnyCategory(0, &enemy)) << "a count of 0 reads nothing";
}

// An entry from an enumeration the template knows nothing about must be harmless. Writes are
// dropped, reads give 0, and the lookup reports -1 for both set and index.
TEST_F(gcEntityQueriesTest, ScriptDataOfAnEnumerationTheTemplateHasNoSetForReadsZeroAndTakesNoWrite)
{
    const gcEnumeration* const unknown = MakeEnumeration("Unknown", {"Health"});
    gcEntity* const entity = MakeEntity(MakeTemplate());
    const gcEnumEntryRef health = unknown->Get(0);
    entity->SetVariable(health, 5.0f);
    entity->SetTimeSince(health, cTimeValue(600));
    EXPECT_EQ(entity->GetVariable(health), 0.0f);
    EXPECT_EQ(entity->GetConstant(health), 0.0f);
    EXPECT_EQ(int(entity->GetTimeSince(health)), 0);
    // Both start at 0, which would look like a valid position, so the -1 checks prove that the
    // lookup wrote them.
    int set = 0;
    int index = 0;
    entity->FindVariable(health, true, &set, &index);
    EXPECT_EQ(set, -1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(entity->GetPartialController(gcEnumEntryRef(), nullptr, nullptr, false), nullptr);
}

// A sub-geometry of a given radius.
class tRoundGeom : public QueuedGeom {
public:
    explicit tRoundGeom(float radius) { SetRadius(radius); }
    void SetRadius(float radius) { SetVolume(radius); }
    void Draw(const eDrawInfo& /*drawInfo*/) const override {}
};

// The expected radius is the largest sum of offset length and geometry radius over the filled
// slots, measured from the entity and not from the world's origin.
TEST_F(gcEntityQueriesTest, TheRadiusReachesOverTheSubGeometriesAtTheirOffsets)
{
    gcEntityTemplate* const entityTemplate = MakeTemplate();
    const struct {
        mVec3 offset;
        const char* node; // one the model lacks counts as none
    } configs[] = {
        {mVec3(3.0f, 4.0f, 0.0f), ""},
        {mVec3(0.0f, 0.0f, 6.0f), "Hand"},
        {mVec3(100.0f, 0.0f, 0.0f), ""}, // its slot holds no geometry
    };
    // The configs are added before the entity is made from the template. Slot i of the entity's
    // sub-geometries pairs with config i for the offset.
    for (const auto& c : configs) {
        gcEntityGeomConfig* const config = gcEntityGeomConfig::New(&m_pool, entityTemplate);
        config->SetOffset(c.offset);
        config->SetAttachNode(cName(c.node));
        entityTemplate->GetSubGeoms().Add(config);
    }
    // Placed away from the origin so that a radius computed from world positions would show up as
    // far too large.
    gcEntity* const entity = MakeEntity(entityTemplate, mVec3(50.0f, 50.0f, 0.0f));
    tRoundGeom first(2.5f);
    tRoundGeom second(1.0f);
    cArray<eGeom*>& subGeoms = Peer::SubGeoms(*entity);
    subGeoms.SetSize(3, nullptr);
    // Offset (3, 4, 0) is 5 long, and 5 + 2.5 = 7.5. Slots 1 and 2 are still null and must be
    // skipped; counting the third offset would give at least 100.
    subGeoms[0] = &first;
    EXPECT_FLOAT_EQ(entity->GetRadius(), 7.5f) << "5 away, 2.5 round";
    // Offset 6 plus radius 1 is 7, below the 7.5 already reached. With radius 2 the same slot
    // reaches 8 and takes over, which also shows that the radius follows a later change of the
    // geometry.
    subGeoms[1] = &second;
    EXPECT_FLOAT_EQ(entity->GetRadius(), 7.5f) << "the farthest reach counts";
    second.SetRadius(2.0f);
    EXPECT_FLOAT_EQ(entity->GetRadius(), 8.0f);
    // The geometries live on this function's stack while the entity belongs to the fixture, so the
    // pointers are dropped before the locals go away.
    subGeoms.SetSize(0, nullptr);
}

// ---- Trigger queries ----

// A sphere trigger of radius 1 at the origin in a world of the test, logging its events.
class gcEntityTriggerTest : public gcEntityQueriesTest {
protected:
    // The log is static and would carry lines over from an earlier test. The current world is set
    // here so that it is in place before MakeTrigger activates anything.
    gcEntityTriggerTest()
    {
        tEventLog::s_lines.clear();
        gcTrigger::SetCurrentWorld(&m_world);
    }
    // The order matters. Pending removals run first, while the world and the triggers still exist,
    // because removing an entity can still fire Exit events. Models then leave m_world, since
    // derived members are destroyed before the base's m_scope. Last, the static world pointer is
    // cleared so that it does not outlive m_world.
    ~gcEntityTriggerTest() override
    {
        gcEntity::RemoveAllInactive();
        for (gcEntity* entity : m_entities) {
            entity->GetModel().RemoveFromWorld();
        }
        for (gcTrigger* trigger : m_triggers) {
            delete trigger;
        }
        gcTrigger::SetCurrentWorld(nullptr);
    }

    // The mask is set through the property named "Responds To". Volume, mask, categories and
    // events are all in place before Activate(true), so the trigger is complete once it goes live.
    // An empty category list puts no restriction on who sets it off. The fixture's destructor
    // deletes the trigger.
    gcTrigger* MakeTrigger(gcTrigger::gcQueryMask respondsTo, const std::vector<gcEnumEntryRef>& categories = {})
    {
        gcTrigger* const trigger = gcTrigger::New(&m_pool, nullptr);
        trigger->SetVolumeType(eVolume::kSphere);
        trigger->SetVolumeRadius(1.0f);
        trigger->GetProperties()->FindProperty("Responds To")->SetValue(*trigger, static_cast<int32_t>(respondsTo));
        FillEntries(trigger->GetSearchCategories(), categories);
        tEventLog::Into(trigger->GetOnEnter(), "Enter");
        tEventLog::Into(trigger->GetOnInside(), "Inside");
        tEventLog::Into(trigger->GetOnExit(), "Exit");
        m_triggers.push_back(trigger);
        trigger->Activate(true);
        return trigger;
    }
    // An entity inside the trigger, in the world, querying triggers.
    gcEntity* MakeQuerier(gcEntityTemplate* entityTemplate, int playerIndex)
    {
        // Half a unit from the centre of a sphere of radius 1, so the entity is well inside.
        gcEntity* const entity = MakeEntity(entityTemplate, mVec3(0.5f, 0.0f, 0.0f));
        entity->SetPlayerIndex(playerIndex);
        entity->GetModel().AddToWorld(&m_world);
        // Set by hand, because the entity is never activated and so no controller has asked for
        // trigger queries.
        Peer::SetFlag(*entity, gcEntity::kQueriesTriggers, true);
        return entity;
    }

    eWorld m_world;
    std::vector<gcTrigger*> m_triggers;
};

// Arriving logs Enter and Inside, leaving logs Exit. A player index of 0 or more marks a player
// and -1 another entity; a player also counts for an entities' trigger. When the trigger lists
// categories, one match is enough: an enemy sets off {friendly, enemy}.
TEST_F(gcEntityTriggerTest, AnEntityRunsTheEventsOfTheTriggersThatAnswerItAsItArrivesAndLeaves)
{
    const gcEnumeration* const kinds = MakeEnumeration("Kinds", {"Enemy", "Friend"});
    const gcEnumEntryRef enemy = kinds->Get(0);
    const gcEnumEntryRef friendly = kinds->Get(1);
    const struct {
        const char* what;
        gcTrigger::gcQueryMask respondsTo;
        std::vector<gcEnumEntryRef> triggerCategories;
        int playerIndex;
        bool queries;
        const char* events; // on arrival, then on leaving
    } cases[] = {
        {"a player at a players' trigger", gcTrigger::kPlayers, {}, 0, true, "Enter Inside Exit"},
        {"a player at an entities' trigger", gcTrigger::kEntities, {}, 0, true, "Enter Inside Exit"},
        {"another entity at a players' trigger", gcTrigger::kPlayers, {}, -1, true, ""},
        {"another entity at an entities' trigger", gcTrigger::kEntities, {}, -1, true, "Enter Inside Exit"},
        {"a category the entity carries", gcTrigger::kEntities, {friendly, enemy}, -1, true, "Enter Inside Exit"},
        {"a category the entity lacks", gcTrigger::kEntities, {friendly}, -1, true, ""},
        {"an entity that does not query", gcTrigger::kEntities, {}, -1, false, ""},
    };
    gcEntityTemplate* const enemies = MakeTemplate({enemy});
    for (const auto& c : cases) {
        tEventLog::s_lines.clear();
        gcTrigger* const trigger = MakeTrigger(c.respondsTo, c.triggerCategories);
        gcEntity* const entity = MakeQuerier(enemies, c.playerIndex);
        // Overrides the flag MakeQuerier has just set, for the case of an entity that does not
        // query.
        Peer::SetFlag(*entity, gcEntity::kQueriesTriggers, c.queries);
        Peer::QueryTriggersHere(*entity, gcTrigger::kQueryArrive, nullptr);
        Peer::QueryTriggersHere(*entity, gcTrigger::kQueryLeave, nullptr);
        EXPECT_EQ(tEventLog::Tags(), c.events) << c.what;
        // Each logged event must name the entity as initiator and the trigger as participant.
        // Cases that expect no events skip this loop.
        for (const tEventLog::tLine& line : tEventLog::s_lines) {
            EXPECT_EQ(line.initiator, entity) << c.what;
            EXPECT_EQ(line.participant, trigger) << c.what;
        }
        // Both leave before the next case, so each round meets its own trigger alone. The events
        // were compared above, so anything this logs is cleared at the start of the next round.
        trigger->Activate(false);
        entity->GetModel().RemoveFromWorld();
    }
}

// Enter and Exit must stay paired: an entity that entered is owed its Exit even though the trigger
// is already inactive when the leave query runs.
TEST_F(gcEntityTriggerTest, ATriggerSwitchedOffWhileTheEntityStandsInItStillRunsItsExit)
{
    gcTrigger* const trigger = MakeTrigger(gcTrigger::kEntities);
    gcEntity* const entity = MakeQuerier(MakeTemplate(), -1);
    Peer::QueryTriggersHere(*entity, gcTrigger::kQueryArrive, nullptr);
    trigger->Activate(false);
    // The entity queries the switched trigger's volume alone, as trigger activation makes it.
    Peer::QueryTriggersHere(*entity, gcTrigger::kQueryLeave, trigger);
    EXPECT_EQ(tEventLog::Tags(), "Enter Inside Exit");
}

TEST_F(gcEntityTriggerTest, AnEntityWhoseControllerQueriesTriggersArrivesAsItActivatesAndLeavesAsItIsRemoved)
{
    MakeTrigger(gcTrigger::kEntities);
    gcEntityTemplate* const walker = m_scope.MakeTemplate("Walker");
    // Here the query comes from the controller template and not from a flag set by the test. The
    // cast relies on the test scope building its controllers from tTestControllerTemplate.
    static_cast<tTestControllerTemplate*>(walker->GetControllers()[0])->SetQueriesTriggers(true);
    gcEntity* const entity = m_scope.MakeEntity(walker, "walker01");
    m_entities.push_back(entity);
    entity->AddToWorld(&m_world);
    // The entity must be in the world and inside the sphere before Activate(true), because the
    // arrival query runs during activation.
    entity->GetModel().SetLocalToWorld(FrameAt(mVec3(0.5f, 0.0f, 0.0f)));

    entity->Activate(true);
    EXPECT_EQ(tEventLog::Tags(), "Enter Inside");
    entity->Activate(false);
    // Deactivating does not finish the removal; this call completes it. The Exit event is checked
    // after both steps.
    gcEntity::RemoveAllInactive();
    EXPECT_EQ(tEventLog::Tags(), "Enter Inside Exit");
}

TEST_F(gcEntityTriggerTest, AnEntityOutsideAWorldQueriesNothing)
{
    MakeTrigger(gcTrigger::kEntities);
    gcEntity* const entity = MakeQuerier(MakeTemplate(), -1);
    // The position and the query flag stay as they were, so the missing world is the one thing
    // that can keep the log empty.
    entity->GetModel().RemoveFromWorld();
    Peer::QueryTriggersHere(*entity, gcTrigger::kQueryArrive, nullptr);
    EXPECT_EQ(tEventLog::Tags(), "");
}

// ---- Sound slots ----

// A voice that holds sound, prepared as the manager prepares one it hands out (no engine).
void Prepare(eLumoSound& voice, const eSoundData& sound)
{
    // Static, so that the address handed to Precreate stays valid after this function returns.
    static mOCS s_listener = mOCS::Identity();
    voice.Precreate(&sound, false, 0.0f, 0.0f, 0.0f, &s_listener, nullptr, nullptr, 0, 0.0f);
}

// Follows one reference through both ways a slot gives it up: replacement by PlaySoundA and an
// explicit StopSound. In both the slot empties and the count drops to 0 at once, while the voice
// is done only after its next Update.
TEST_F(gcEntityQueriesTest, ASoundSlotHoldsOneReferenceUntilItsSoundIsStoppedOrReplaced)
{
    gcEntity* const entity = MakeEntity(MakeTemplate());
    // The manager is not running: nothing new plays.
    const std::unique_ptr<eSoundDataMap> played(eSoundDataMap::New(&m_pool, nullptr));
    const eSoundData& sound = *played;
    // Declared after the sound data it is prepared with, so it is destroyed before that data.
    eLumoSound voice;
    Prepare(voice, sound);
    // The reference is taken by hand and the handle is then stored in the slot. Storing it adds no
    // second reference, as the count of 1 below confirms.
    voice.AddRef(entity);
    Peer::Slot(*entity, 3) = eLumoSoundHandle(&voice);

    EXPECT_FALSE(entity->PlaySoundA(3, sound));
    EXPECT_EQ(entity->GetSound(3).Get(), &voice) << "an inactive entity plays nothing and keeps its sound";
    EXPECT_EQ(voice.GetRefCount(), 1);
    EXPECT_FALSE(voice.IsDone());

    // Sets the flag alone instead of calling Activate, which is enough for PlaySoundA to go ahead.
    Peer::SetFlag(*entity, gcEntity::kActive, true);
    // True means the request was passed on, not that a sound started. The old sound is released
    // even though nothing takes its place.
    EXPECT_TRUE(entity->PlaySoundA(3, sound)) << "handed to the manager";
    EXPECT_EQ(entity->GetSound(3).Get(), nullptr) << "the old sound goes; no new one came";
    EXPECT_EQ(voice.GetRefCount(), 0);
    voice.Update(0.0f); // the worker's step ends a stopped voice
    EXPECT_TRUE(voice.IsDone());

    eLumoSound other;
    Prepare(other, sound);
    other.AddRef(entity);
    Peer::Slot(*entity, 11) = eLumoSoundHandle(&other);
    entity->StopSound(11);
    EXPECT_EQ(entity->GetSound(11).Get(), nullptr);
    EXPECT_EQ(other.GetRefCount(), 0);
    other.Update(0.0f);
    EXPECT_TRUE(other.IsDone());

    // The values just outside the valid range of 0 to kNumSoundSlots - 1. The entity is active by
    // now, so the refusal comes from the slot number and not from inactivity.
    for (const int slot : {-1, gcEntity::kNumSoundSlots}) {
        entity->StopSound(slot);
        EXPECT_FALSE(entity->PlaySoundA(slot, sound)) << slot;
    }
}

// A handle stands for one use of a voice, not for the voice object. Once the voice is recycled,
// the old handle reads as null and stopping it must not touch the new use, although both refer to
// the same address.
TEST_F(gcEntityQueriesTest, ASlotWhoseVoiceWasRecycledLeavesTheVoicesNextSoundAlone)
{
    gcEntity* const entity = MakeEntity(MakeTemplate());
    const std::unique_ptr<eSoundDataMap> played(eSoundDataMap::New(&m_pool, nullptr));
    eLumoSound voice;
    Prepare(voice, *played);
    voice.AddRef(entity);
    Peer::Slot(*entity, 2) = eLumoSoundHandle(&voice);
    voice.Destroy(); // the map's end recycles every voice, held or not
    Prepare(voice, *played);
    const eLumoSoundHandle next(&voice);
    // This reference is the one the stale slot could wrongly release. The test stops here if it
    // cannot be taken, since the count checked below would then mean nothing.
    ASSERT_TRUE(next.AddRef(nullptr)); // the voice plays for someone else now

    entity->StopSound(2);
    EXPECT_EQ(voice.GetRefCount(), 1) << "the stale slot neither released nor stopped the new sound";
    EXPECT_EQ(entity->GetSound(2).Get(), nullptr);
}

// ---- The hose stream ----

TEST_F(gcEntityQueriesTest, AnEntityWithoutAHoseStreamTakesNoNextProjectile)
{
    gcEntity* const target = MakeEntity(MakeTemplate(), mVec3(5.0f, 0.0f, 0.0f));
    gcEntity* const entity = MakeEntity(MakeTemplate());
    // Confirms the starting point, so that the check at the end shows that neither call created a
    // particle system.
    ASSERT_EQ(entity->GetParticles().GetSize(), 0);
    entity->SetNextProjectile(cName("Muzzle"), target);
    entity->ClearNextProjectile();
    EXPECT_EQ(entity->GetParticles().GetSize(), 0);
}

// ---- Rumble ----

// The game camera of viewport 0, for the player slots.
class tCameraWorld : public gcPlayerWorld {
public:
    // Any viewport but 0 has no camera. The method is const but must hand out a mutable camera,
    // hence the cast.
    gcCamera* GetViewportCamera(int viewport) const override
    {
        return viewport == 0 ? const_cast<gcCamera*>(&camera) : nullptr;
    }
    gcCamera camera {nullptr};
};

class gcEntityRumbleTest : public gcEntityQueriesTest {
protected:
    // Sets up a player on joystick slot 1 and viewport 0. At full strength one CalcRumble call
    // adds 0.8 to the controller and 0.5 to the camera shake.
    gcEntityRumbleTest()
    {
        UseNewCamera();
        m_player.SetController(kController, false);
        m_player.SetViewport(0);
        m_config.SetRadius(10.0f);
        m_config.SetControllerIntensity(0.8f);
        m_config.SetCameraIntensity(0.5f);
    }
    // The joystick state and the player world are static. The rumble is reset for later tests, and
    // the world pointer is cleared before m_world is destroyed.
    ~gcEntityRumbleTest() override
    {
        eInputJoystick::s_state[kController].rumble = 0.0f;
        gcPlayer::SetWorld(nullptr);
    }

    // A camera without shake, and a controller without rumble.
    void UseNewCamera()
    {
        m_world = std::make_unique<tCameraWorld>();
        gcPlayer::SetWorld(m_world.get());
        eInputJoystick::s_state[kController].rumble = 0.0f;
    }
    float Rumble() const { return eInputJoystick::s_state[kController].rumble; }
    float Shake() const { return m_world->camera.GetShakeIntensity(); }

    static constexpr int kController = 1;
    std::unique_ptr<tCameraWorld> m_world;
    gcPlayer m_player {nullptr, 0};
    gcEntityRumbleConfig m_config {nullptr};
};

// The share is (1 - distance / radius) * (1 - (alive - startDelay) / lifeTime), never below 0. For
// the quarter case, (1200 - 600) / 2400 = 0.25 leaves 0.75, so the rumble is 0.6 and the shake
// 0.375. A lifetime of 0 means no fading over time, even after 60000.
TEST_F(gcEntityRumbleTest, RumbleFadesWithTheDistanceOfThePlayersEntityAndWithTheLifetime)
{
    const struct {
        const char* what;
        float distance;
        cTimeValue startDelay, lifeTime, alive;
        float reach; // the share of the intensities that arrives
    } cases[] = {
        {"no lifetime, at the entity", 0.0f, 0, 0, 60000, 1.0f},
        {"no lifetime, half the radius away", 5.0f, 0, 0, 60000, 0.5f},
        {"no lifetime, at the radius", 10.0f, 0, 0, 60000, 0.0f},
        {"no lifetime, beyond the radius", 25.0f, 0, 0, 0, 0.0f},
        {"a quarter into its lifetime", 0.0f, 600, 2400, 1200, 0.75f},
        {"at the end of its lifetime", 0.0f, 0, 600, 600, 0.0f},
        {"past its lifetime", 0.0f, 0, 600, 601, 0.0f},
    };
    for (const auto& c : cases) {
        UseNewCamera();
        gcEntity* const entity = MakeEntity(MakeTemplate());
        gcEntity* const playerEntity = MakeEntity(MakeTemplate(), mVec3(0.0f, c.distance, 0.0f));
        // Without the active flag the distance would be taken from the camera and the cases would
        // not test the player's entity.
        Peer::SetFlag(*playerEntity, gcEntity::kActive, true);
        m_player.SetEntity(cHandle(playerEntity));
        m_config.SetStartDelay(c.startDelay);
        m_config.SetLifeTime(c.lifeTime);
        Peer::SetAlive(*entity, c.alive);

        Peer::CalcRumble(*entity, m_config, m_player);
        EXPECT_NEAR(Rumble(), 0.8f * c.reach, 1e-5f) << c.what;
        EXPECT_NEAR(Shake(), 0.5f * c.reach, 1e-5f) << c.what;
    }
}

// The inactive player entity stands exactly where the rumbling one does, so using it by mistake
// would give the full 0.8. The camera is 7.5 away out of a radius of 10, which leaves a quarter:
// 0.2 of rumble and 0.125 of shake.
TEST_F(gcEntityRumbleTest, WithoutAnActivePlayerEntityTheCameraMeasuresTheDistance)
{
    gcEntity* const entity = MakeEntity(MakeTemplate(), mVec3(0.0f, 7.5f, 0.0f));
    gcEntity* const inactive = MakeEntity(MakeTemplate(), mVec3(0.0f, 7.5f, 0.0f));
    m_player.SetEntity(cHandle(inactive));
    m_world->camera.GetEngineCamera().SetCameraToWorld(FrameAt(mVec3(0.0f, 0.0f, 0.0f)), true);
    Peer::CalcRumble(*entity, m_config, m_player);
    EXPECT_NEAR(Rumble(), 0.8f * 0.25f, 1e-5f);
    EXPECT_NEAR(Shake(), 0.5f * 0.25f, 1e-5f);
}

// The two totals are limited differently. Three calls raise the rumble to 2.4 with no cap at this
// level, while the shake would be 1.2 and is held at 1. The player has no entity here, so the
// camera measures the distance.
TEST_F(gcEntityRumbleTest, RumbleAddsUpAndTheCameraShakeStopsAtOne)
{
    gcEntity* const entity = MakeEntity(MakeTemplate());
    m_config.SetCameraIntensity(0.4f);
    for (int i = 0; i < 3; ++i) {
        Peer::CalcRumble(*entity, m_config, m_player);
    }
    EXPECT_NEAR(Rumble(), 3 * 0.8f, 1e-5f);
    EXPECT_EQ(Shake(), 1.0f);
}

TEST_F(gcEntityRumbleTest, NoControllerOrNoRadiusMeansNoRumbleAndNoShake)
{
    gcEntity* const entity = MakeEntity(MakeTemplate());

    // A radius of 0 must be handled as a case of its own, since the fade divides the distance by
    // the radius.
    m_config.SetRadius(0.0f);
    Peer::CalcRumble(*entity, m_config, m_player);
    EXPECT_EQ(Rumble(), 0.0f) << "a radius of 0 reaches no one, not even at the entity";
    EXPECT_EQ(Shake(), 0.0f);

    // The radius is restored so that the missing controller alone decides the second half.
    m_config.SetRadius(10.0f);
    gcPlayer withoutController(nullptr, 1);
    gcPlayer pastTheSlots(nullptr, 2);
    // Valid slots run from 0 to kNumSlots - 1, so this is the first index past the end of the
    // joystick states.
    pastTheSlots.SetController(eInputJoystick::kNumSlots, false);
    for (gcPlayer* player : {&withoutController, &pastTheSlots}) {
        // Both players get the viewport that has a camera. The shake staying at 0 therefore shows
        // that a player without a usable controller is skipped altogether, not just spared the
        // rumble.
        player->SetViewport(0);
        Peer::CalcRumble(*entity, m_config, *player);
    }
    EXPECT_EQ(Rumble(), 0.0f);
    EXPECT_EQ(Shake(), 0.0f);
}

} // namespace
