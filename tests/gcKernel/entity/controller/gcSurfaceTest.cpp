// The game surface: its type record, flag names and properties, its stored block with the
// older versions it reads, copies and the visit of its events.

#include "../../ScriptDataTestSupport.h"
#include "../../script/EventLogTestSupport.h"

#include "gcKernel/entity/controller/gcSurface.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <string>
#include <vector>

namespace {

// Checks a surface's type record and properties against fixed tables, then its five events through
// storing, copying and visiting. One helper lists the events in a fixed order that the property
// rows, the stored blocks and the visit all follow. A scripted surface gets a logging script in
// each event, so a test can see which events survived a read and which script ran. Blocks of older
// versions are built by hand from the engine part and the first few events. The log of run scripts
// is static and is emptied after each test.
constexpr int kNumEvents = 5;

class gcSurfaceTest : public ScriptDataTest {
protected:
    // Deletes whichever surface the member points to by then, since a test may have replaced it.
    // This runs before the base class and its pool are destroyed. The static log would otherwise
    // carry lines into the next test's counts.
    ~gcSurfaceTest() override
    {
        delete m_surface;
        tEventLog::s_lines.clear();
    }

    // The order is also the stored order: an older block holds a leading part of this list, so
    // moving an entry changes what the hand-made blocks contain. The pointers lead into the
    // surface and end with it.
    static std::vector<gcEvent*> EventsOf(gcSurface& surface)
    {
        return {&surface.GetOnTouched(), &surface.GetOnTouchedCastRay(), &surface.GetOnTouchedAttack(),
                &surface.GetOnTouchedProjectile(), &surface.GetOnTouchedRigidBody()};
    }

    // A surface in the pool with a logging script in each event, tagged by its event's name.
    gcSurface* MakeScripted()
    {
        // The caller deletes the surface, while the pool still exists.
        gcSurface* const surface = gcSurface::New(&m_pool, nullptr);
        for (gcEvent* event : EventsOf(*surface)) {
            tEventLog::Into(*event, event->GetEventName());
        }
        return surface;
    }

    // A block of version as that version stored it: the engine part and its events, then a
    // word after the block.
    void WriteOldBlock(const std::string& path, unsigned int version, const gcSurface& source)
    {
        // Indexed by version: version 3 stored 2 events and version 4 stored 4. Versions past the
        // table write all five, so a version 6 block differs from a version 5 block in its number
        // alone.
        static constexpr unsigned int kEventsOfVersion[] = {0, 0, 1, 2, 4, 5};
        // The event getters need a surface that is not const, but the events are only written out
        // here.
        gcSurface& scripted = const_cast<gcSurface&>(source);
        WriteDataFile(path, [&](cFile& file) {
            {
                cWriteBlock block(file, version);
                // The qualified call skips the game surface's own override, which would write its
                // own form and not the older one.
                source.eSurface::Write(file);
                const std::vector<gcEvent*> events = EventsOf(scripted);
                const unsigned int count = version < std::size(kEventsOfVersion) ? kEventsOfVersion[version] : 5;
                for (unsigned int i = 0; i < count; ++i) {
                    events[i]->Write(file);
                }
            }
            // The inner scope has closed the surface's block by now, so this marker follows it and
            // shows where a reader ends up.
            cWriteBlock after(file, 1);
            after.Write(0x5EEDu);
        });
    }

    // The pool belongs to the base class, which is built before this initialiser runs.
    gcSurface* m_surface = gcSurface::New(&m_pool, nullptr);
};

TEST_F(gcSurfaceTest, TypeRecordFlagNamesAndProperties)
{
    const cType* const type = gcSurface::Type();
    EXPECT_EQ(type->GetTypeId(), 126u);
    EXPECT_STREQ(type->GetFriendlyName(), "Surface");
    EXPECT_EQ(type->GetParentType(), eSurface::Type());
    EXPECT_STREQ(type->GetDataDirectory(), "Surfaces");
    EXPECT_STREQ(type->GetFileExtension(), "srf");
    EXPECT_FALSE(type->IsAbstract());

    // In this order, "No Wall Walking" being bit value 16, not the third bit.
    const struct {
        const char* name;
        int32_t value;
        const char* description;
    } flags[] = {
        {"Soft Contact", 1, nullptr},
        {"No Wall Walking", 16, nullptr},
        {"Force slide", 2, nullptr},
        {"ApplyPositionedForce", 8, nullptr},
        {"Force Relative", 32, "Force Heading relative to owner orientation"},
    };
    const cEnum* const table = cGetEnum(gcSurface::kSoftContact);
    EXPECT_STREQ(table->GetName(), "Surface Flags");
    const cEnum::cEntry* entry = table->GetFirst();
    // Walks the linked entries in step with the table; the null check after the loop proves that
    // no further flag exists.
    for (const auto& flag : flags) {
        ASSERT_NE(entry, nullptr) << flag.name;
        EXPECT_STREQ(entry->GetName(), flag.name);
        EXPECT_EQ(entry->GetValue(), flag.value) << flag.name;
        EXPECT_STREQ(entry->GetDescription(), flag.description) << flag.name;
        entry = entry->GetNext();
    }
    EXPECT_EQ(entry, nullptr);

    // The call returns the innermost group, and the parents lead outwards: "Events", then
    // "General", then the engine surface's own properties.
    const cPropertyGroup* const events = gcSurface::Properties();
    EXPECT_STREQ(events->GetName(), "Events");
    ASSERT_NE(events->GetParent(), nullptr);
    EXPECT_STREQ(events->GetParent()->GetName(), "General");
    EXPECT_EQ(events->GetParent()->GetParent(), eSurface::Properties());

    const cPropertyDesc* const flagsRecord = events->GetParent()->FindProperty("Flags");
    ASSERT_NE(flagsRecord, nullptr);
    EXPECT_EQ(flagsRecord->GetEnum(), table);
    EXPECT_TRUE(flagsRecord->SetValue(*m_surface, true, gcSurface::kNoWallWalking));
    // Equality with 16 also shows that no other bit was set, neither by the call nor in a new
    // surface.
    EXPECT_EQ(m_surface->GetFlags(), 16u);

    const struct {
        const char* name;
        const char* description;
        gcEvent* event;
    } rows[] = {
        {"OnTouched", "Applied when a surface is touched (Biped or GeomCurve)", &m_surface->GetOnTouched()},
        {"OnTouchedCastRay", "Applied when a surface is touched by EntityCastRay action",
            &m_surface->GetOnTouchedCastRay()},
        {"OnTouchedAttack", "Applied when a surface is touched an attack", &m_surface->GetOnTouchedAttack()},
        {"OnTouchedProjectile", "Applied when a surface is touched by a projectile",
            &m_surface->GetOnTouchedProjectile()},
        {"OnTouchedRigidBody", "Applied when a surface is touched by a rigid-body",
            &m_surface->GetOnTouchedRigidBody()},
    };
    const cPropertyDesc* desc = events->GetFirst();
    for (const auto& row : rows) {
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetName(), row.name);
        EXPECT_STREQ(desc->GetDescription(), row.description);
        cBase* value = nullptr;
        EXPECT_TRUE(desc->GetValue(*m_surface, value));
        // The property must hand out the event inside the surface itself, not a copy, so the
        // addresses are compared.
        EXPECT_EQ(value, row.event) << row.name;
        EXPECT_STREQ(row.event->GetEventName(), row.name);
        desc = desc->GetNext();
    }
}

TEST_F(gcSurfaceTest, ReadsVersionsTwoToFiveKeepingTheEventsAnOlderBlockLacks)
{
    const struct {
        unsigned int version;
        bool reads;
        // The empty braces of the refused versions make all five false: a refused block must leave
        // each event without a script.
        bool scripted[kNumEvents]; // which events come back with a script
    } cases[] = {
        {2, true, {true, false, false, false, false}},
        {3, true, {true, true, false, false, false}},
        {4, true, {true, true, true, true, false}},
        {5, true, {true, true, true, true, true}},
        {1, false, {}},
        {6, false, {}},
    };
    // All five events are scripted in the source, so an empty one after a read was left out by the
    // version.
    gcSurface* const source = MakeScripted();
    source->SetCollisionMask(0x30u);
    const std::string path = m_folder.Path("surface.srf");
    for (const auto& c : cases) {
        delete m_surface;
        // A new surface for each case, so scripts from the previous version can't pass for ones
        // just read.
        m_surface = gcSurface::New(&m_pool, nullptr);
        WriteOldBlock(path, c.version, *source);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        const LogCapture log;
        EXPECT_EQ(m_surface->Read(file, &m_pool), c.reads) << c.version;
        // The mask is part of the engine data, so each accepted version restores 0x30, while a
        // refused one leaves the 1 of a new surface.
        EXPECT_EQ(m_surface->GetCollisionMask(), c.reads ? 0x30u : 1u) << c.version;
        const std::vector<gcEvent*> events = EventsOf(*m_surface);
        for (int i = 0; i < kNumEvents; ++i) {
            EXPECT_EQ(!events[i]->IsEmpty(), c.scripted[i]) << c.version << " " << events[i]->GetEventName();
        }
        // A line naming the class must appear exactly when the read is refused; an older version
        // that is accepted is not reported.
        EXPECT_EQ(log.Contains("gcSurface"), !c.reads) << c.version;
        cReadBlock after(file, 1, false); // a refused block is stepped over whole
        unsigned int word = 0;
        after.Read(word);
        EXPECT_EQ(word, 0x5EEDu) << c.version;
    }
    delete source;
}

TEST_F(gcSurfaceTest, RoundTripsCopiesAndVisitsItsEvents)
{
    gcSurface* const source = MakeScripted();
    source->SetSurfaceFlag(gcSurface::kForceRelative, true);
    EXPECT_TRUE(RoundTrip(*source, *m_surface));
    EXPECT_EQ(m_surface->GetFlags(), 32u);
    gcSurface* const copy = gcSurface::New(&m_pool, nullptr);
    *copy = *source;
    // Both ways of duplicating are held to the same result: the surface read back from storage and
    // the one assigned from the source.
    for (gcSurface* surface : {m_surface, copy}) {
        for (gcEvent* event : EventsOf(*surface)) {
            EXPECT_FALSE(event->IsEmpty()) << event->GetEventName();
        }
    }
    EXPECT_EQ(copy->GetFlags(), 32u);

    // The read surface's "OnTouchedAttack" runs the script it read, the copy's its own copy.
    m_surface->GetOnTouchedAttack().Apply();
    EXPECT_EQ(tEventLog::s_lines.size(), 1u);
    copy->GetOnTouchedAttack().Apply();
    // The log adds up over both calls, so the copy's line is the second, at index 1.
    ASSERT_EQ(tEventLog::s_lines.size(), 2u);
    EXPECT_EQ(tEventLog::s_lines[1].tag, "OnTouchedAttack");

    std::vector<cBase*> visited;
    // The callback captures nothing, so the list it fills is passed through the context pointer.
    m_surface->VisitReferences(0x40u, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &visited, 0);
    std::vector<cBase*> events;
    for (gcEvent* event : EventsOf(*m_surface)) {
        events.push_back(event);
    }
    // The visit may report more than the surface and its events, so only a lower bound is checked
    // here and the events are filtered out below.
    ASSERT_GE(visited.size(), events.size() + 1);
    EXPECT_EQ(visited.front(), m_surface);
    std::vector<cBase*> visitedEvents;
    for (cBase* object : visited) {
        if (object->IsA(gcEvent::Type())) {
            visitedEvents.push_back(object);
        }
    }
    // Equal lists mean that each event is visited exactly once and in the helper's order.
    EXPECT_EQ(visitedEvents, events);
    delete copy;
    delete source;
}

} // namespace
