// Triggers through the world's volume query, driven by a mover of the tests that queries as
// an entity does: after each move, when it arrives and when it leaves, and for one trigger
// when that trigger switches.

#include "EventLogTestSupport.h"
#include "ScriptDataTestSupport.h"

#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/script/ref/gcDesiredTrigger.h"

#include "cFoundation/io/cWriteBlock.h"
#include "eRuntime/world/eWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Something that moves through the world's triggers as an entity does: a player or another
// entity, with or without a template that carries categories.
class tMover : public cBase {
public:
    explicit tMover(bool player) : cBase(nullptr), m_bPlayer(player) {}

    // The stored position changes only after the query, so a handler that switches a trigger
    // during the move makes HandleTriggerActivation query this mover at the place it is leaving.
    void MoveTo(const mVec3& to)
    {
        Query(m_position, to, gcTrigger::kQueryMove, nullptr);
        m_position = to;
    }
    void Place(const mVec3& at)
    {
        m_position = at;
        Query(at, at, gcTrigger::kQueryArrive, nullptr);
    }
    // A null third argument searches the world, while a trigger given there is queried alone,
    // active or not. A player's mask reaches triggers for players and those for entities; other
    // movers reach only the latter. The mover passes itself along, so that HasAnyCategory can look
    // up its categories.
    void Query(const mVec3& from, const mVec3& to, gcTrigger::gcQueryMode mode, const gcTrigger* only)
    {
        gcTrigger::Query(*s_pWorld, from, to, mode, m_bPlayer ? gcTrigger::kPlayerQueryMask : unsigned(gcTrigger::kEntities),
            only, *this, &tMover::HasAnyCategory);
    }

    // The entities' side of a trigger switching: each mover queries it where it stands,
    // until the trigger's state differs from the switch.
    static void HandleTriggerActivation(gcTrigger& trigger, bool activated)
    {
        // The state is checked before each mover because the query before it may have run a
        // handler that switched the trigger back. The loop walks s_movers itself, so no handler
        // may add a mover or clear the list meanwhile.
        for (tMover* mover : s_movers) {
            if (trigger.IsActive() != activated) {
                return;
            }
            // Start and end are the same point, since a switch moves nobody. When this is a
            // deactivation the trigger is already inactive, so the query has to name it: a world
            // search would pass it by.
            mover->Query(mover->m_position, mover->m_position,
                activated ? gcTrigger::kQueryArrive : gcTrigger::kQueryLeave, &trigger);
        }
    }

    // The cast holds because Query hands over this function together with the mover itself. One
    // shared category is enough for a yes; without a template the answer is no whatever the list,
    // and an empty list gives no as well.
    static bool HasAnyCategory(const cBase& entity, int count, const gcEnumEntryRef* categories)
    {
        const tMover& mover = static_cast<const tMover&>(entity);
        return mover.hasTemplate && std::any_of(categories, categories + count, [&](const gcEnumEntryRef& c) {
                   return std::find(mover.templateCategories.begin(), mover.templateCategories.end(), c) !=
                          mover.templateCategories.end();
               });
    }

    bool hasTemplate = false;
    std::vector<gcEnumEntryRef> templateCategories;

    static inline eWorld* s_pWorld = nullptr;
    // Movers that the tests build on the stack are not listed, so a trigger's switching does not
    // query them.
    static inline std::vector<tMover*> s_movers; // the active ones

private:
    void AssignCopy(const cBase*) override {}

    bool m_bPlayer;
    mVec3 m_position {0.0f};
};

// Measured against the radius 1 sphere that Make builds at the origin: 0.5 and -0.5 along x lie
// within it, 5 and -5 beyond. The straight path from kOutside to kFarSide runs through the centre,
// while the one to kAside keeps x at 5 and misses the sphere.
const mVec3 kOutside(5.0f, 0.0f, 0.0f);
const mVec3 kFarSide(-5.0f, 0.0f, 0.0f);
const mVec3 kInside(0.5f, 0.0f, 0.0f);
const mVec3 kAlsoInside(-0.5f, 0.0f, 0.0f);
const mVec3 kAside(5.0f, 5.0f, 0.0f);

// Ties the world, the triggers and the movers of one test together through static state, which the
// constructor sets afresh for every test.
class gcTriggerTest : public ScriptDataTest {
protected:
    gcTriggerTest()
    {
        tEventLog::s_lines.clear();
        tMover::s_pWorld = &m_world;
        tMover::s_movers.clear();
        gcTrigger::SetCurrentWorld(&m_world);
        gcTrigger::SetActivationHandler(&tMover::HandleTriggerActivation);
    }
    ~gcTriggerTest() override
    {
        // Triggers go first, while the movers, the handler and the current world still stand,
        // because some tests end with a trigger active, such as ScriptEventsOffRunNothing.
        for (gcTrigger* trigger : m_triggers) {
            delete trigger;
        }
        for (tMover* mover : m_movers) {
            delete mover;
        }
        // The handler is taken away before the list is cleared, for s_movers still points at the
        // movers just deleted and the handler would walk it.
        gcTrigger::SetActivationHandler(nullptr);
        gcTrigger::SetCurrentWorld(nullptr);
        tMover::s_movers.clear();
    }

    // A sphere trigger of radius 1 at the origin whose events log "Enter", "Inside", "Exit".
    gcTrigger* Make(gcTrigger::gcQueryMask respondsTo = gcTrigger::kPlayers)
    {
        // A new trigger is an inactive plane, so shape and radius are both set here, and a test
        // has to call Activate before the world's search finds it.
        gcTrigger* const trigger = gcTrigger::New(&m_pool, nullptr);
        trigger->SetVolumeType(eVolume::kSphere);
        trigger->SetVolumeRadius(1.0f);
        trigger->GetProperties()->FindProperty("Responds To")->SetValue(*trigger, static_cast<int32_t>(respondsTo));
        tEventLog::Into(trigger->GetOnEnter(), "Enter");
        tEventLog::Into(trigger->GetOnInside(), "Inside");
        tEventLog::Into(trigger->GetOnExit(), "Exit");
        m_triggers.push_back(trigger);
        return trigger;
    }

    tMover* Mover(bool player = true)
    {
        m_movers.push_back(new (&m_pool, __FILE__, __LINE__) tMover(player));
        tMover::s_movers.push_back(m_movers.back());
        return m_movers.back();
    }

    eWorld m_world;
    std::vector<gcTrigger*> m_triggers;
    std::vector<tMover*> m_movers;
};

// The world's query finds active volumes only; an inactive trigger is reached by a query
// for its volume alone, as its switching makes.
TEST_F(gcTriggerTest, AMoveRunsTheEventsOfWhatItEntersStaysInAndLeaves)
{
    // Each row holds the log for both states of the trigger. While inactive it keeps only the
    // exits: entering and staying inside log nothing, and a move straight through gives Exit
    // without Enter.
    const struct {
        mVec3 from, to;
        const char* active;
        const char* inactive;
    } cases[] = {
        {kOutside, kInside, "Enter", ""},
        {kInside, kAlsoInside, "Inside", ""},
        {kInside, kOutside, "Exit", "Exit"},
        {kOutside, kFarSide, "Exit Enter", "Exit"}, // crossed whole in one move: no OnInside
        {kOutside, kAside, "", ""},
    };
    gcTrigger* const trigger = Make();
    tMover* const mover = Mover();
    tMover::s_movers.clear(); // switching the trigger runs nothing here
    for (const bool active : {true, false}) {
        trigger->Activate(active);
        for (const auto& c : cases) {
            // Placing the mover is itself an arrival and may log, for example "Enter Inside" at
            // kInside while the trigger is active, so the log is emptied afterwards and holds the
            // tested move alone.
            mover->Place(c.from);
            tEventLog::s_lines.clear();
            if (active) {
                mover->MoveTo(c.to);
            } else {
                mover->Query(c.from, c.to, gcTrigger::kQueryMove, trigger);
            }
            EXPECT_EQ(tEventLog::Tags(), active ? c.active : c.inactive)
                << (active ? "active" : "inactive") << " trigger, move to " << c.to.x << "," << c.to.y;
            for (const tEventLog::tLine& line : tEventLog::s_lines) {
                EXPECT_EQ(line.initiator, mover);
                EXPECT_EQ(line.participant, trigger);
                EXPECT_EQ(line.param1, 0);
            }
        }
    }
}

TEST_F(gcTriggerTest, SwitchingRunsTheEventsForWhatStandsInside)
{
    gcTrigger* const trigger = Make();
    tMover* const inside = Mover();
    tMover* const outside = Mover();
    inside->Place(kInside);
    outside->Place(kOutside);

    trigger->Activate(true);
    // An arrival runs OnEnter and OnInside together, whereas a move from outside to inside logs
    // Enter alone.
    EXPECT_EQ(tEventLog::Tags(), "Enter Inside");
    trigger->Activate(true);
    EXPECT_EQ(tEventLog::Tags(), "Enter Inside") << "no change, no query";
    trigger->Activate(false);
    EXPECT_EQ(tEventLog::Tags(), "Enter Inside Exit");
    trigger->Activate(false);
    EXPECT_EQ(tEventLog::Tags(), "Enter Inside Exit");

    // A handler that switches the trigger back ends the sweep: the second mover inside
    // never hears of the activation.
    tMover* const second = Mover();
    second->Place(kAlsoInside);
    tEventLog::Into(trigger->GetOnEnter(), "Off", [trigger] { trigger->Activate(false); });
    tEventLog::s_lines.clear();
    trigger->Activate(true);
    EXPECT_FALSE(trigger->IsActive());
    // The first mover logs Enter and Off; the switch made by Off starts a sweep of its own, which
    // logs an Exit for each of the two movers inside. Back in the first query the trigger is
    // inactive, so no Inside follows, and the outer sweep stops before its next mover. The second
    // mover thus gets an Exit without an Enter.
    EXPECT_EQ(tEventLog::Tags(), "Enter Off Exit Exit");
    EXPECT_EQ(tEventLog::s_lines[0].initiator, inside);
}

TEST_F(gcTriggerTest, RespondsToSaysWhichMoversSetItOff)
{
    const struct {
        gcTrigger::gcQueryMask respondsTo;
        bool player;
        const char* log;
    } cases[] = {
        {gcTrigger::kPlayers, true, "Enter"},  {gcTrigger::kPlayers, false, ""},
        {gcTrigger::kEntities, true, "Enter"}, {gcTrigger::kEntities, false, "Enter"},
        {gcTrigger::kCameras, true, ""},       {gcTrigger::kCameras, false, ""},
    };
    for (const auto& c : cases) {
        gcTrigger* const trigger = Make(c.respondsTo);
        trigger->Activate(true);
        tMover mover(c.player);
        // Takes the mover off its starting point at the origin, which lies inside the sphere;
        // otherwise the move below would be one from inside to inside.
        mover.Place(kOutside);
        tEventLog::s_lines.clear();
        mover.MoveTo(kInside);
        EXPECT_EQ(tEventLog::Tags(), c.log) << c.respondsTo << (c.player ? " player" : " entity");
        // Switched off so that the next row's mover, which goes to the same place, does not set
        // off this trigger as well; it lives until the fixture is destroyed.
        trigger->Activate(false);
    }

    // A named entity that does not exist at activation leaves the trigger to every entity.
    gcTrigger* const trigger = Make(gcTrigger::kEntities);
    cObject* const stranger = MakeLive<gcTrigger>("Not an entity");
    // The handle is typed as an entity's but names a live trigger, so it resolves to no entity and
    // GetEntityObject gives null.
    trigger->GetProperties()->FindProperty("Entity")->SetValue(*trigger, cHandleT<gcEntity>(cHandle(stranger)));
    EXPECT_EQ(trigger->GetEntityObject(), nullptr);
    trigger->Activate(true);
    EXPECT_EQ(trigger->GetVolume().GetFilterObject(), nullptr);
    EXPECT_EQ(trigger->GetVolume().GetCategory(), unsigned(gcTrigger::kEntities));
}

TEST_F(gcTriggerTest, SearchCategoriesFilterEveryEvent)
{
    const gcEnumEntryRef calm({}, cSubHandleT<gcEnumerationEntry>(0x00030001u));
    const gcEnumEntryRef angry({}, cSubHandleT<gcEnumerationEntry>(0x00050002u));
    // A trigger without categories reports even a mover without a template, though HasAnyCategory
    // would say no, so an empty list is not left to that function. With categories, a missing
    // template, an empty one or one without a match silences all events, and one match out of two
    // is enough.
    const struct {
        std::vector<gcEnumEntryRef> trigger;
        bool hasTemplate;
        std::vector<gcEnumEntryRef> carried;
        const char* log;
    } cases[] = {
        {{}, false, {}, "Exit Enter Enter Inside"},
        {{calm}, false, {}, ""},
        {{calm}, true, {}, ""},
        {{calm}, true, {angry}, ""},
        {{calm, angry}, true, {angry}, "Exit Enter Enter Inside"},
    };
    for (const auto& c : cases) {
        gcTrigger* const trigger = Make(gcTrigger::kEntities);
        cArray<gcEnumEntryRef>& categories = trigger->GetSearchCategories();
        for (const gcEnumEntryRef& category : c.trigger) {
            categories.SetSize(categories.GetSize() + 1, category);
        }
        trigger->Activate(true);
        tMover mover(false);
        mover.hasTemplate = c.hasTemplate;
        mover.templateCategories = c.carried;
        mover.Place(kOutside);
        tEventLog::s_lines.clear();
        // The move passes through the sphere and logs "Exit Enter"; the placing inside then logs
        // "Enter Inside". Together they run all three events, so the filter is seen to act on
        // each.
        mover.MoveTo(kFarSide);
        mover.Place(kInside);
        EXPECT_EQ(tEventLog::Tags(), c.log) << c.trigger.size() << " categories";
        trigger->Activate(false);
    }
}

TEST_F(gcTriggerTest, ShapesDecideWhatAQueryReports)
{
    // A plane through the origin facing +y: a move that ends on its back side enters it.
    gcTrigger* const plane = Make();
    plane->SetVolumeType(eVolume::kPlane);
    plane->SetVolumePlane(mVec2(4.0f, 4.0f));
    tMover* const mover = Mover();
    mover->Place(mVec3(0.0f, 1.0f, 0.0f));
    plane->Activate(true);
    plane->Activate(false);
    EXPECT_EQ(tEventLog::Tags(), "") << "switching a plane never reports";
    plane->Activate(true);
    mover->MoveTo(mVec3(0.0f, -1.0f, 0.0f));
    mover->MoveTo(mVec3(0.0f, 1.0f, 0.0f));
    mover->MoveTo(mVec3(0.0f, 1.0f, 0.0f));
    // From (0, 1) to (5, -1) the path meets the plane at x = 2.5. The sizes of 4 are full extents,
    // so the rectangle ends at 2, and arriving behind the plane does not count as entering it.
    mover->MoveTo(mVec3(5.0f, -1.0f, 0.0f)); // crosses beside the rectangle
    EXPECT_EQ(tEventLog::Tags(), "Enter Exit");
    plane->Activate(false);

    // A sphere of radius 0 never reports.
    tEventLog::s_lines.clear();
    gcTrigger* const point = Make();
    point->SetVolumeRadius(0.0f);
    mover->Place(mVec3(0.0f));
    point->Activate(true);
    mover->MoveTo(kOutside);
    EXPECT_EQ(tEventLog::Tags(), "");
    point->Activate(false);

    // A box: full extents on the local axes.
    gcTrigger* const box = Make();
    box->SetVolumeType(eVolume::kBox);
    // Half extents are 1, 1 and 0.5, so z = 0.4 is inside and z = 0.6 outside. The point (0.9,
    // 0.9, 0.6) is only about 1.41 from the centre and so still within the bounding radius of 1.5:
    // the box itself decides, not its radius.
    box->SetVolumeBox(mVec3(2.0f, 2.0f, 1.0f));
    box->Activate(true);
    mover->Place(mVec3(0.0f, 0.0f, 3.0f));
    mover->MoveTo(mVec3(0.9f, 0.9f, 0.4f));
    mover->MoveTo(mVec3(0.9f, 0.9f, 0.6f));
    EXPECT_EQ(tEventLog::Tags(), "Enter Exit");
}

TEST_F(gcTriggerTest, SizesSetTheBoundingRadius)
{
    gcTrigger* const trigger = Make();
    trigger->SetVolumeType(eVolume::kBox);
    trigger->SetVolumeBox(mVec3(2.0f, 2.0f, 1.0f));
    // Half the diagonal of the full extents: sqrt(4 + 4 + 1) / 2 = 1.5.
    EXPECT_FLOAT_EQ(trigger->GetVolumeRadius(), 1.5f);
    trigger->SetVolumeType(eVolume::kPlane);
    EXPECT_FLOAT_EQ(trigger->GetVolumeRadius(), 1.5f) << "a new type keeps size and radius";
    trigger->SetVolumePlane(mVec2(3.0f, 4.0f));
    // A 3 by 4 rectangle has a diagonal of 5, hence 2.5. Setting the plane also brings the box's
    // third size to 0.
    EXPECT_FLOAT_EQ(trigger->GetVolumeRadius(), 2.5f);
    EXPECT_FLOAT_EQ(trigger->GetVolumeBox().z, 0.0f);
    trigger->SetVolumeType(eVolume::kSphere);
    trigger->SetVolumeRadius(7.0f);
    EXPECT_FLOAT_EQ(trigger->GetVolumePlane().y, 4.0f);

    gcTrigger fresh(nullptr);
    EXPECT_EQ(fresh.GetVolumeType(), eVolume::kPlane);
    // Compared with the rounded value: EXPECT_FLOAT_EQ allows four units in the last place, so a
    // computed sqrt(0.5), about 0.707107, would not match.
    EXPECT_FLOAT_EQ(fresh.GetVolumeRadius(), 0.7071f);
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsInitiallyActive());
    EXPECT_EQ(fresh.GetRespondsTo(), gcTrigger::kPlayers);
    EXPECT_EQ(static_cast<uint32_t>(fresh.GetColor()), 0xFFFFFFFFu);
}

TEST_F(gcTriggerTest, ItsPropertiesStandInFourGroups)
{
    gcTrigger* const trigger = Make(gcTrigger::kEntities);
    std::vector<std::string> groups;
    // Walks from the group the trigger returns up through its parents and stops at cNamed's, which
    // is left out. The walk meets the groups last to first, so each name goes in at the front.
    for (const cPropertyGroup* group = trigger->GetProperties(); group != cNamed::Properties();
         group = group->GetParent()) {
        ASSERT_NE(group, nullptr);
        groups.insert(groups.begin(), group->GetName());
    }
    EXPECT_EQ(groups, (std::vector<std::string> {"General", "Search Categories", "Volume", "Events"}));

    const cPropertyGroup* const records = trigger->GetProperties();
    const cPropertyDesc* const entity = records->FindProperty("Entity");
    const cPropertyDesc* const respondsTo = records->FindProperty("Responds To");
    EXPECT_STREQ(respondsTo->GetEnum()->GetName(), "Query Category");
    EXPECT_EQ(records->FindProperty("Search Categories")->GetListParams().count, 4u);
    const cObject* const someone = MakeLive<gcTrigger>("Someone");
    entity->SetValue(*trigger, cHandleT<gcEntity>(cHandle(someone)));
    EXPECT_TRUE(entity->IsApplicable(*trigger));
    respondsTo->SetValue(*trigger, static_cast<int32_t>(gcTrigger::kEntities));
    // The reaction is looked for after NotifyChanged, not after SetValue alone: Entities keeps the
    // named entity, while Players drops it and makes the Entity property not applicable.
    respondsTo->NotifyChanged(*trigger);
    EXPECT_EQ(trigger->GetEntity(), cHandle(someone)) << "still Entities";
    respondsTo->SetValue(*trigger, static_cast<int32_t>(gcTrigger::kPlayers));
    respondsTo->NotifyChanged(*trigger);
    EXPECT_EQ(trigger->GetEntity(), cHandle()) << "Players empties the entity";
    EXPECT_FALSE(entity->IsApplicable(*trigger));

    // Each size is offered for its own shape only.
    const struct {
        eVolume::eVolumeType type;
        const char* offered;
    } shapes[] = {{eVolume::kSphere, "Radius"}, {eVolume::kBox, "Box"}, {eVolume::kPlane, "Plane"}};
    for (const auto& shape : shapes) {
        records->FindProperty("Type")->SetValue(*trigger, static_cast<int32_t>(shape.type));
        for (const char* size : {"Radius", "Box", "Plane"}) {
            EXPECT_EQ(records->FindProperty(size)->IsApplicable(*trigger), std::string(size) == shape.offered)
                << size << " for " << shape.offered;
        }
    }
}

TEST_F(gcTriggerTest, TheStoredFormHoldsItsFieldsInOrder)
{
    gcTrigger* const trigger = Make(gcTrigger::kEntities);
    trigger->SetName("Door");
    trigger->SetVolumeType(eVolume::kBox);
    trigger->SetVolumeBox(mVec3(2.0f, 4.0f, 4.0f));
    gcEnumeration* const moods = MakeLive<gcEnumeration>("Moods");
    const gcEnumEntryRef calm(cHandleT<gcEnumeration>(moods), cSubHandleT<gcEnumerationEntry>(0x00030001u));
    trigger->GetSearchCategories().SetSize(1, calm);
    trigger->GetProperties()->FindProperty("Color")->SetValue(*trigger, eColor(0x80FF0000u));
    trigger->GetProperties()->FindProperty("Initially Active")->SetValue(*trigger, false);

    const Bytes written = WriteDataFile(m_folder.Path("door.trg"), [&](cFile& file) { trigger->Write(file); });
    // Writes by hand the fields a trigger stores, so that the test fixes the layout and can also
    // produce other versions. The values repeat those set above and have to change with them.
    const auto writeForm = [&](cFile& file, unsigned int version) {
        cWriteBlock block(file, version);
        // The qualified call bypasses the trigger's own Write and puts out only the part inherited
        // from cObject.
        trigger->cObject::Write(file);
        block.Write(false);
        for (gcEvent* event : {&trigger->GetOnEnter(), &trigger->GetOnInside(), &trigger->GetOnExit()}) {
            event->Write(file);
        }
        trigger->GetVolume().Write(file);
        block.Write(int32_t {gcTrigger::kEntities});
        cHandle().Write(block);
        block.Write(int32_t {1});
        cHandle(moods).Write(block);
        block.Write(uint32_t {0x00030001u});
        if (version >= 4) {
            eColor(0x80FF0000u).Write(block);
        }
    };
    const Bytes expected = WriteDataFile(m_folder.Path("expected.trg"), [&](cFile& file) { writeForm(file, 4); });
    EXPECT_EQ(written, expected);

    // Make gives a sphere of radius 1 without categories, so the box, the radius and the category
    // checked below can only have come from the file.
    gcTrigger* const read = Make();
    ASSERT_TRUE(RoundTrip(*trigger, *read));
    ASSERT_EQ(read->GetSearchCategories().GetSize(), 1);
    EXPECT_EQ(read->GetSearchCategories()[0], calm);
    EXPECT_EQ(read->GetVolumeType(), eVolume::kBox);
    // Extents 2, 4 and 4 give sqrt(4 + 16 + 16) / 2 = 3.
    EXPECT_FLOAT_EQ(read->GetVolumeRadius(), 3.0f);
    EXPECT_FALSE(read->IsInitiallyActive());
    EXPECT_FALSE(read->IsActive()) << "the active bit is not stored";

    // Version 3 has no colour; versions 2 and 5 are refused.
    const std::string path = m_folder.Path("old.trg");
    const auto readFrom = [&](gcTrigger& into) {
        cFile file;
        EXPECT_TRUE(file.Open(path.c_str()));
        return into.Read(file, &m_pool);
    };
    WriteDataFile(path, [&](cFile& file) { writeForm(file, 3); });
    gcTrigger* const old = Make();
    ASSERT_TRUE(readFrom(*old));
    EXPECT_EQ(static_cast<uint32_t>(old->GetColor()), 0xFFFFFFFFu);
    EXPECT_EQ(old->GetRespondsTo(), gcTrigger::kEntities);
    for (const unsigned int version : {2u, 5u}) {
        WriteDataFile(path, [&](cFile& file) { writeForm(file, version); });
        const LogCapture log;
        EXPECT_FALSE(readFrom(*old)) << "version " << version;
    }
}

TEST_F(gcTriggerTest, ScriptEventsOffRunNothing)
{
    gcTrigger* const trigger = Make();
    tMover* const mover = Mover();
    mover->Place(kInside);
    gcEvent::EnableEvents(false);
    trigger->Activate(true);
    // With events on, the activation and this move would log "Enter Inside Exit".
    mover->MoveTo(kOutside);
    // The setting is static, so it is turned on again before the checks; left off, it would
    // silence the events of later tests too.
    gcEvent::EnableEvents(true);
    EXPECT_TRUE(trigger->IsActive());
    EXPECT_EQ(tEventLog::Tags(), "");
}

// A trigger reference names the running event's initiator when that is a trigger.
TEST_F(gcTriggerTest, ANewReferenceNamesTheInitiatorTrigger)
{
    gcTrigger* const trigger = Make();
    gcDesiredTrigger reference(nullptr);
    m_params.initiator = trigger;
    // The parameters are filled before the frame is built on them, and the frame has to live while
    // Get runs, because the reference, left at its default rule, looks for the initiator there.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(reference.Get(false), trigger);
}

} // namespace
