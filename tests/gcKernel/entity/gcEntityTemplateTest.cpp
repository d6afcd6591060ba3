// The entity template: its records and tables, its stored block and the versions it reads,
// the reset of its default relationships, its queries, and the spawning of dynamic
// instances in the game's pool.

#include "EntityTestSupport.h"

#include "../ScriptDataTestSupport.h"
#include "support/EnumTestSupport.h"

#include "gcKernel/entity/gcEntityTemplateGroup.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/settings/gcConfig.h"

#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/sound/eSoundDataMap.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using EntityTemplate = gcEntityTemplate;

// What a block built by hand holds beyond empty arrays.
struct tStored {
    // Tests that leave this alone get a block of the class's own version, so a failure there has
    // to come from the contents.
    unsigned int version = EntityTemplate::kVersion;
    uint8_t flags = 0;
    // Written to the block as given, though the template is expected to end up with a size
    // measured after reading.
    uint32_t instanceSize = 0;
    int8_t defaultController = 0;
    // A plain integer rather than the enumeration, so that a test can store a value that is no
    // mode, such as 7.
    int32_t replication = EntityTemplate::kReplicated;
    uint32_t layerMask = 1;
    cHandle relationshipSet; // the one set, when not empty
    // One list is written even when this is empty; it then has a count of 0.
    std::vector<cHandle> relationships; // the one list of values
    cHandle fireContTemplate; // from version 17
    cHandle particle; // from version 18, when not empty
};

class gcEntityTemplateTest : public ScriptDataTest {
protected:
    // Frees the instances a test left behind, newest first. The body runs before any member is
    // destroyed, so m_game and the pool it gives access to still exist here.
    ~gcEntityTemplateTest() override
    {
        for (auto it = m_instances.rbegin(); it != m_instances.rend(); ++it) {
            // Built from the pointer while the entity is still alive, and destroyed at the end of
            // the loop body, after the delete. The two lines must keep this order. Free does the
            // same for a single entity.
            const cMemBlockAllocation block(*it, true);
            delete *it;
        }
    }

    // A live template named name with `controllers` test controller templates.
    EntityTemplate* MakeTemplate(const char* name, int controllers = 1)
    {
        EntityTemplate* const entityTemplate = MakeLive<EntityTemplate>(name);
        for (int i = 0; i < controllers; ++i) {
            // Each controller is made with the template as its owner, in the same pool.
            entityTemplate->GetControllers().Add(tTestControllerTemplate::New(&m_pool, entityTemplate));
        }
        return entityTemplate;
    }

    // A live enumeration with the entries named.
    gcEnumeration* MakeEnumeration(const char* name, std::initializer_list<const char*> entries)
    {
        gcEnumeration* const enumeration = MakeLive<gcEnumeration>(name);
        for (const char* entryName : entries) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, enumeration);
            entry->SetName(entryName);
            // AddNew fills this reference, which is not needed here; tests fetch references later
            // with Get and the index of the entry, in the order of the names given.
            gcEnumEntryRef ref;
            enumeration->AddNew(entry, &ref);
        }
        return enumeration;
    }

    // The stored block of the field table, field by field, with the base part of named.
    void WriteByHand(cFile& file, const tStored& s, const EntityTemplate& named) const
    {
        // The order of the writes below is the stored layout. The reader has no names to go by, so
        // one value left out or moved would shift everything after it.
        cWriteBlock block(file, s.version);
        // Qualified so that only the base part is written; the template's own Write would add a
        // complete block of its own.
        named.cObject::Write(file);
        block.Write(s.flags);
        cHandle().Write(block); // model template
        // Five counts of zero, one for each array in this stretch, with no elements after them.
        for (int array = 0; array < 5; ++array) { // sub-geometries to variables
            block.Write(0);
        }
        block.Write(0); // time-since sets
        block.Write(0); // sounds
        block.Write(0); // rumble
        // The count comes first: an empty handle stores just 0, any other stores 1 and then the
        // handle.
        block.Write(s.relationshipSet == cHandle() ? 0 : 1);
        if (s.relationshipSet != cHandle()) {
            s.relationshipSet.Write(block);
        }
        block.Write(0); // categories
        block.Write(s.instanceSize);
        // The attach node, then the spawn node. The version test looks for exactly these two names
        // to tell that a block was read.
        cName("Hand").Write(block);
        cName("Muzzle").Write(block);
        // The casts here and on the next line settle the type handed to Write, whatever the field
        // types of tStored are.
        block.Write(static_cast<char>(s.defaultController));
        block.Write(static_cast<int>(s.replication));
        block.Write(s.layerMask);
        // One list of values, then its length and handles. Two relationships are stored as 1, 2,
        // handle, handle.
        block.Write(1);
        block.Write(static_cast<int>(s.relationships.size()));
        for (const cHandle& value : s.relationships) {
            value.Write(block);
        }
        // The later fields add up by version: 16 ends before this point, 17 adds the fire
        // template, 18 and above also the particles. A block of version 19 is thus laid out like
        // one of 18, and one of 15 like one of 16, so only the number can cause their refusal.
        if (s.version >= 17) {
            s.fireContTemplate.Write(block);
        }
        if (s.version >= 18) {
            block.Write(s.particle == cHandle() ? 0 : 1);
            if (s.particle != cHandle()) {
                s.particle.Write(block);
            }
        }
    }

    // Reads a hand-built block into into inside an outer block; false when the read fails.
    // The outer block's sentinel must follow: a refused block is stepped over.
    bool ReadByHand(const tStored& s, EntityTemplate& into)
    {
        // A second template lends its base part to the block, so the name on file is "Stored" and
        // not that of the template being read.
        const EntityTemplate* const named = MakeTemplate("Stored", 0);
        return WriteThenReadInOuterBlock(
            m_folder.Path("hand.et"), [&](cFile& file) { WriteByHand(file, s, *named); },
            [&](cFile& file) { return into.Read(file, &m_pool); });
    }

    // Spawns through the template and records the result, so that the destructor frees whatever a
    // test does not. A default guid leaves the identity to the template, and an initial controller
    // of -1 leaves the choice to the template's default. A failed spawn returns null and is not
    // recorded.
    gcEntity* Spawn(EntityTemplate& entityTemplate, const cGUID& guid = cGUID(), int initialController = -1)
    {
        gcEntity* const entity = entityTemplate.CreateDynamicInstance(guid, initialController, -1);
        if (entity != nullptr) {
            m_instances.push_back(entity);
        }
        return entity;
    }

    // Frees one spawned instance ahead of the destructor. It leaves the list first, since the
    // destructor would otherwise free the same block again.
    void Free(gcEntity* entity)
    {
        std::erase(m_instances, entity);
        const cMemBlockAllocation block(entity, true);
        delete entity;
    }

    // The pool instances are expected in; tests compare its used size before and after to see that
    // nothing is left behind.
    cMemPool* Instances() const { return m_game.Game().GetDynamicInstancesPool(); }

    // Lives until the destructor's body has finished, so the game outlasts every instance listed
    // below.
    const tGameScope m_game;
    std::vector<gcEntity*> m_instances;
};

TEST_F(gcEntityTemplateTest, TypeRecordsAndTablesAreTheSystems)
{
    const cType* const type = EntityTemplate::Type();
    EXPECT_EQ(type->GetTypeId(), 142u);
    EXPECT_STREQ(type->GetFriendlyName(), "Entity Template");
    EXPECT_STREQ(type->GetDataDirectory(), "EntityTemplates");
    EXPECT_STREQ(type->GetFileExtension(), "et");
    EXPECT_EQ(type->GetParentType(), cObject::Type());

    const cType* const group = gcEntityTemplateGroup::Type();
    EXPECT_EQ(group->GetTypeId(), 143u);
    EXPECT_STREQ(group->GetFriendlyName(), "EntityTemplateGroup");
    gcEntityTemplateGroup* const templates = gcEntityTemplateGroup::New(&m_pool, nullptr);
    EXPECT_EQ(templates->GetManagedType(), type);
    EXPECT_STREQ(templates->GetDataDirectory(), "EntityTemplates");
    delete templates;

    // The enumerator passed in only selects its enumeration: the one flag given here brings back
    // all four entries.
    EXPECT_EQ(EntriesOf(cGetEnum(EntityTemplate::kUseLightGrid)),
        (std::vector<EnumEntry> {
            {"Use Light Grid", "Causes the entity to be lighted by the light grid", 1},
            {"No Memory Card Save", "Does not save spawned entities of this type to the memory card", 2},
            {"Assign Default Relationships", "Enables setting default relationship values on the entity template.", 4},
            {"No Far Clip", "When checked, far clip will be ignored", 8},
        }));
    EXPECT_STREQ(cGetEnum(EntityTemplate::kUseLightGrid)->GetName(), "EntityTemplateFlags");
    // Compared in table order, not by value: "Simulated Reliable" with 3 stands before "Local
    // Only" with 2.
    EXPECT_EQ(EntriesOf(cGetEnum(EntityTemplate::kReplicated)),
        (std::vector<EnumEntry> {
            {"Replicated", "<null>", 0}, {"Simulated", "<null>", 1}, {"Simulated Reliable", "<null>", 3},
            {"Local Only", "<null>", 2}}));
    EXPECT_STREQ(cGetEnum(EntityTemplate::kReplicated)->GetName(), "NetworkReplication");
}

TEST_F(gcEntityTemplateTest, PropertiesStandInTheirGroups)
{
    // Listed in the order the GetParent walk meets them: Properties returns "Misc", and "General"
    // is the last group before those of the base class.
    const struct {
        const char* group;
        std::vector<std::string> properties;
    } groups[] = {
        {"Misc", {"Attach Node", "Spawn From Node", "Fire Controller Template", "Particles"}},
        {"Attributes",
         {"Constants", "Variables", "Time Since Sets", "Relationship Sets", "Relationships", "Categories"}},
        {"Controllers", {"Default Controller", "Controllers", "Partial Controllers"}},
        {"General",
         {"Model Template", "Sub-Geoms", "Sounds", "Rumble", "Flags", "Force External", "Network Replication"}},
    };
    const cPropertyGroup* group = EntityTemplate::Properties();
    for (const auto& expected : groups) {
        ASSERT_NE(group, nullptr) << expected.group;
        EXPECT_STREQ(group->GetName(), expected.group);
        std::vector<std::string> names;
        for (const cPropertyDesc* p = group->GetFirst(); p != nullptr; p = p->GetNext()) {
            names.emplace_back(p->GetName());
        }
        EXPECT_EQ(names, expected.properties) << expected.group;
        group = group->GetParent();
    }
    // After the four groups the chain must go on with the base class's own group, so an extra or
    // missing group fails here.
    EXPECT_EQ(group, cNamed::Properties());

    EntityTemplate* const entityTemplate = MakeTemplate("Props", 2);
    const cPropertyDesc* const controllers =
        EntityTemplate::Properties()->GetParent()->GetParent()->FindProperty("Controllers");
    ASSERT_NE(controllers, nullptr);
    EXPECT_EQ(controllers->GetCount(*entityTemplate), 2);
    gcFloatSet* const set = gcFloatSet::New(&m_pool, nullptr);
    // The property takes any cBase, so the type has to be checked when the value is set. Slot 1
    // must keep its test controller.
    controllers->SetValue(*entityTemplate, static_cast<cBase*>(set), 1);
    ASSERT_NE(entityTemplate->GetControllers()[1], nullptr);
    EXPECT_TRUE(entityTemplate->GetControllers()[1]->IsA(tTestControllerTemplate::Type()))
        << "a set is no controller template";
    // The slot refused the set and it was made without an owner, so the test still has to delete
    // it.
    delete set;
}

TEST_F(gcEntityTemplateTest, ABlockKeepsEveryField)
{
    gcEnumeration* const sets = MakeEnumeration("Sets", {"A", "B"});
    gcEnumeration* const friends = MakeEnumeration("Friends", {"Buddy", "Rival"});
    gcConstant* const fireStandIn = MakeLive<gcConstant>("Fire");
    EntityTemplate* const buddy = MakeTemplate("Buddy", 0);

    EntityTemplate* const source = MakeTemplate("Truck", 2);
    // The relationship flag is needed for the values set further down: without it the read would
    // end with no lists at all.
    source->SetFlag(EntityTemplate::kUseLightGrid | EntityTemplate::kAssignDefaultRelationships, true);
    // A negative value shows whether the single stored byte is widened with its sign; read as
    // unsigned it would come back as 255.
    source->SetDefaultController(-1);
    source->SetNetworkReplication(EntityTemplate::kSimulatedReliable);
    source->SetAttachNode(cName("Hitch"));
    source->SetSpawnFromNode(cName("Exhaust"));
    // The handle is untyped, so a constant can stand in for a fire controller template.
    source->SetFireContTemplate(cHandle(fireStandIn));
    gcEntitySoundConfig* const sound = gcEntitySoundConfig::New(&m_pool, source);
    source->GetSounds().Add(sound);
    gcEntityRumbleConfig* const rumble = gcEntityRumbleConfig::New(&m_pool, source);
    rumble->SetRadius(25.0f);
    source->GetRumbles().Add(rumble);
    source->GetSubGeoms().Add(gcEntityGeomConfig::New(&m_pool, source));
    // Constants and variables get one set each over the same enumeration, so each of the two
    // lookups below must give index 0 in its own array.
    for (auto* array : {&source->GetConstants(), &source->GetVariables()}) {
        gcFloatSet* const set = gcFloatSet::New(&m_pool, source);
        set->SetEnumeration(cHandleT<gcEnumeration>(sets));
        array->Add(set);
    }
    source->GetTimeSinceSets().SetSize(1, cHandleT<gcEnumeration>(sets));
    source->GetRelationshipSets().SetSize(1, cHandleT<gcEnumeration>(friends));
    source->GetCategories().SetSize(1, friends->Get(1));
    source->GetDefaultRelationships().SetSize(1, {});
    // Two values for the two entries of "Friends", so the list already has one value per entry and
    // its size should come back unchanged.
    source->GetDefaultRelationships()[0].SetSize(2, cHandle());
    source->GetDefaultRelationships()[0][1] = cHandle(buddy);

    // Has another name and no controllers, so "Truck" and the two controllers found below can only
    // come from the block.
    EntityTemplate* const read = MakeTemplate("Read", 0);
    ASSERT_TRUE(RoundTrip(*source, *read));
    EXPECT_STREQ(read->GetName(), "Truck");
    EXPECT_EQ(read->GetFlags(), EntityTemplate::kUseLightGrid | EntityTemplate::kAssignDefaultRelationships);
    EXPECT_EQ(read->GetDefaultController(), -1) << "sign-extended";
    EXPECT_EQ(read->GetNetworkReplication(), EntityTemplate::kSimulatedReliable);
    EXPECT_EQ(read->GetAttachNode(), cName("Hitch"));
    EXPECT_EQ(read->GetSpawnFromNode(), cName("Exhaust"));
    // Never set on the source, so this is the default mask carried through the file.
    EXPECT_EQ(read->GetLayerMask().GetMask(), 1u);
    EXPECT_EQ(read->GetFireContTemplate(), cHandle(fireStandIn));
    ASSERT_EQ(read->GetControllers().GetSize(), 2);
    EXPECT_TRUE(read->GetControllers()[1]->IsA(tTestControllerTemplate::Type()));
    // Objects made while reading must belong to the template that reads them, not to the source.
    EXPECT_EQ(read->GetControllers()[1]->GetOwner(), read);
    ASSERT_EQ(read->GetSounds().GetSize(), 1);
    EXPECT_EQ(read->GetSounds()[0]->GetFlags(), gcEntitySoundConfig::kReplicate);
    ASSERT_EQ(read->GetRumbles().GetSize(), 1);
    EXPECT_EQ(read->GetRumbles()[0]->GetRadius(), 25.0f);
    EXPECT_EQ(read->GetSubGeoms().GetSize(), 1);
    EXPECT_EQ(read->FindConstantsIndex(cHandleT<gcEnumeration>(sets)), 0);
    EXPECT_EQ(read->FindVariablesIndex(cHandleT<gcEnumeration>(sets)), 0);
    EXPECT_EQ(read->FindTimeSinceSetIndex(cHandleT<gcEnumeration>(sets)), 0);
    EXPECT_TRUE(read->HasCategory(friends->Get(1)));
    EXPECT_FALSE(read->HasCategory(friends->Get(0)));
    ASSERT_EQ(read->GetDefaultRelationships().GetSize(), 1);
    ASSERT_EQ(read->GetDefaultRelationships()[0].GetSize(), 2);
    EXPECT_EQ(read->GetDefaultRelationships()[0][1], cHandle(buddy));
    EXPECT_GT(read->GetInstanceSize(), 0u) << "measured after reading";
}

TEST_F(gcEntityTemplateTest, VersionsSixteenToEighteenReadAndOthersAreSkipped)
{
    gcConstant* const fireStandIn = MakeLive<gcConstant>("Fire");
    gcConstant* const particleStandIn = MakeLive<gcConstant>("Sparks");
    const struct {
        unsigned int version;
        bool read;
        bool fire;
        bool particles;
    } cases[] = {
        {15, false, false, false},
        {16, true, false, false},
        {17, true, true, false},
        {18, true, true, true},
        {19, false, false, false},
    };
    for (const auto& c : cases) {
        // Each case fills in every field; WriteByHand leaves out what the version does not hold.
        // Version 16 therefore drops both handles, 17 keeps the fire template and 18 keeps both.
        tStored stored;
        stored.version = c.version;
        stored.defaultController = 2;
        stored.replication = EntityTemplate::kLocalOnly;
        stored.layerMask = 0x30;
        // Far larger than any trial instance can be, as those are measured in 32,768 bytes, so a
        // stored size taken over by mistake would stand out.
        stored.instanceSize = 0x7FFFFFF0u;
        stored.fireContTemplate = cHandle(fireStandIn);
        stored.particle = cHandle(particleStandIn);
        EntityTemplate* const read = MakeTemplate("Read", 0);
        // Made anew for each case, so a message from an earlier refusal cannot satisfy a later
        // one.
        const LogCapture log;
        EXPECT_EQ(ReadByHand(stored, *read), c.read) << c.version;
        if (!c.read) {
            EXPECT_TRUE(log.Contains("gcEntityTemplate")) << c.version;
            EXPECT_EQ(read->GetAttachNode(), cName()) << c.version << ": nothing of a refused block stays";
            continue;
        }
        EXPECT_EQ(read->GetAttachNode(), cName("Hand")) << c.version;
        EXPECT_EQ(read->GetSpawnFromNode(), cName("Muzzle")) << c.version;
        EXPECT_EQ(read->GetDefaultController(), 2) << c.version;
        EXPECT_EQ(read->GetNetworkReplication(), EntityTemplate::kLocalOnly) << c.version;
        EXPECT_EQ(read->GetLayerMask().GetMask(), 0x30u) << c.version;
        // Compares two booleans, so the handle must be there from version 17 on and must also be
        // absent for 16.
        EXPECT_EQ(read->GetFireContTemplate() == cHandle(fireStandIn), c.fire) << c.version;
        EXPECT_EQ(read->GetParticles().GetSize(), c.particles ? 1 : 0) << c.version;
        EXPECT_NE(read->GetInstanceSize(), stored.instanceSize) << c.version << ": the stored size is never used";
        EXPECT_GT(read->GetInstanceSize(), 0u) << c.version;
    }
}

TEST_F(gcEntityTemplateTest, ABlockThatFailsHalfWayLeavesTheDefaults)
{
    tStored stored;
    // The version is left valid, so the block is accepted at first and fails only at this value.
    // The node names stand before it on file and have been read by then.
    stored.replication = 7; // no such mode
    EntityTemplate* const read = MakeTemplate("Read", 0);
    // Neither this old name nor the stored "Hand" may be left after the failure: the template goes
    // back to an empty name.
    read->SetAttachNode(cName("Old"));
    const LogCapture log;
    EXPECT_FALSE(ReadByHand(stored, *read));
    EXPECT_TRUE(log.Contains("network replication [7]"));
    EXPECT_EQ(read->GetAttachNode(), cName());
    EXPECT_EQ(read->GetNetworkReplication(), EntityTemplate::kReplicated);
    // A failed read measures nothing, so the size stays at 0.
    EXPECT_EQ(read->GetInstanceSize(), 0u);
}

TEST_F(gcEntityTemplateTest, DefaultRelationshipsStayOnlyWithTheirFlag)
{
    gcEnumeration* const friends = MakeEnumeration("Friends", {"Buddy", "Rival", "Boss"});
    EntityTemplate* const buddy = MakeTemplate("Buddy", 0);
    for (const bool assign : {false, true}) {
        tStored stored;
        stored.flags = assign ? EntityTemplate::kAssignDefaultRelationships : 0;
        stored.relationshipSet = cHandle(friends);
        // Two values for a set of three entries. With the flag set, the list must grow to buddy,
        // empty, empty, which shows that values are added at the end without replacing the stored
        // ones.
        stored.relationships = {cHandle(buddy), cHandle()};
        EntityTemplate* const read = MakeTemplate("Read", 0);
        ASSERT_TRUE(ReadByHand(stored, *read)) << assign;
        const cArray<cArray<cHandle>>& lists = read->GetDefaultRelationships();
        if (!assign) {
            EXPECT_EQ(lists.GetSize(), 0) << "the file held values, the flag is clear";
            continue;
        }
        ASSERT_EQ(lists.GetSize(), 1);
        ASSERT_EQ(lists[0].GetSize(), 3) << "one value per entry of the set";
        EXPECT_EQ(lists[0][0], cHandle(buddy)) << "the stored values are kept";
        EXPECT_EQ(lists[0][2], cHandle());

        read->SetFlag(EntityTemplate::kAssignDefaultRelationships, false);
        // SetFlag is followed by no read here, so Reset is called directly to bring the lists in
        // line with the cleared flag.
        read->Reset(&m_pool, false);
        EXPECT_EQ(read->GetDefaultRelationships().GetSize(), 0) << "cleared by the reset";
    }
}

TEST_F(gcEntityTemplateTest, TheControllerChoiceListNamesAnEmptySlot)
{
    EntityTemplate* const entityTemplate = MakeTemplate("Choices", 3);
    entityTemplate->GetControllers()[0]->SetStateMachine(gcEntityControllerTemplate::kHighLevel,
        cHandleT<gcStateMachine>(MakeLive<gcStateMachine>("Driving")));
    entityTemplate->GetControllers().Set(1, nullptr);
    // The caller provides the text buffers, one of kControllerNameSize characters for each
    // controller; the list only fills them.
    char buffers[3][EntityTemplate::kControllerNameSize] = {};
    char* names[3] = {buffers[0], buffers[1], buffers[2]};
    EXPECT_EQ(entityTemplate->BuildControllerList(names), 3);
    EXPECT_STREQ(names[0], "0: Driving");
    EXPECT_STREQ(names[1], "1: <unnamed>");
    EXPECT_STREQ(names[2], "2: <none>");

    // The editor offers the same list for "Default Controller".
    const cPropertyDesc* const defaultController =
        EntityTemplate::Properties()->GetParent()->GetParent()->FindProperty("Default Controller");
    ASSERT_NE(defaultController, nullptr);
    // Reuses the buffers, so the texts of the first call are overwritten.
    EXPECT_EQ(defaultController->BuildChoices(*entityTemplate, names), 3);
    EXPECT_STREQ(names[0], "0: Driving");
}

TEST_F(gcEntityTemplateTest, ACategoryCountsOnlyForAValidEntry)
{
    gcEnumeration* const kinds = MakeEnumeration("Kinds", {"Vehicle", "Person"});
    gcEnumeration* const unlisted = MakeEnumeration("Other", {"Thing"});
    EntityTemplate* const entityTemplate = MakeTemplate("Truck", 0);
    // A copy of a good reference with only the entry part changed: the enumeration is real, but
    // the entry cannot be found in it.
    gcEnumEntryRef invalid = kinds->Get(1);
    invalid.sub = cSubHandleT<gcEnumerationEntry>(0x7FFF0009u); // no entry has this id
    // Both slots start as "Vehicle"; the second is then replaced by the invalid reference. That
    // one is in the list and must still not count, so finding an equal reference is not enough.
    entityTemplate->GetCategories().SetSize(2, kinds->Get(0));
    entityTemplate->GetCategories()[1] = invalid;

    const struct {
        const char* what;
        gcEnumEntryRef entry;
        bool has;
    } cases[] = {
        {"listed", kinds->Get(0), true},
        {"listed but invalid", invalid, false},
        {"valid, not listed", kinds->Get(1), false},
        {"another enumeration", unlisted->Get(0), false},
        {"no enumeration", gcEnumEntryRef(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entityTemplate->HasCategory(c.entry), c.has) << c.what;
    }
}

TEST_F(gcEntityTemplateTest, ValueSetsAreFoundByTheirEnumeration)
{
    gcEnumeration* const first = MakeEnumeration("First", {"A"});
    gcEnumeration* const second = MakeEnumeration("Second", {"B"});
    EntityTemplate* const entityTemplate = MakeTemplate("Sets", 0);
    EXPECT_EQ(entityTemplate->FindConstantsIndex(cHandleT<gcEnumeration>(first)), -1) << "no sets";
    // One set per enumeration, in this order, so "First" has index 0 and "Second" index 1 until
    // the empty slot goes in.
    for (gcEnumeration* enumeration : {first, second}) {
        gcFloatSet* const set = gcFloatSet::New(&m_pool, entityTemplate);
        set->SetEnumeration(cHandleT<gcEnumeration>(enumeration));
        entityTemplate->GetVariables().Add(set);
    }
    // Shifts the sets to 1 and 2. The search must step over the null without using it and still
    // count it, hence the expected index 2.
    entityTemplate->GetVariables().InsertAt(0, nullptr);
    // Both slots hold the same enumeration, so the search has two matches and must return the
    // lower index.
    entityTemplate->GetTimeSinceSets().SetSize(2, cHandleT<gcEnumeration>(second));
    EXPECT_EQ(entityTemplate->FindVariablesIndex(cHandleT<gcEnumeration>(second)), 2) << "past an empty slot";
    EXPECT_EQ(entityTemplate->FindConstantsIndex(cHandleT<gcEnumeration>(second)), -1);
    EXPECT_EQ(entityTemplate->FindTimeSinceSetIndex(cHandleT<gcEnumeration>(second)), 0) << "the first equal one";
    EXPECT_EQ(entityTemplate->FindTimeSinceSetIndex(cHandleT<gcEnumeration>(first)), -1);
}

TEST_F(gcEntityTemplateTest, AnInstanceIsBuiltInTheGamesPool)
{
    EntityTemplate* const entityTemplate = MakeTemplate("Truck", 3);
    ASSERT_EQ(entityTemplate->GetInstanceSize(), 0u) << "made in code, never read";
    // Taken before the first spawn. Measuring happens within that spawn, so the final comparison
    // also shows that it leaves nothing in this pool.
    const unsigned int usedBefore = Instances()->GetAllocator()->GetUsedSize();
    gcEntity* const entity = Spawn(*entityTemplate, cGUID(0xE7, 5), 2);
    ASSERT_NE(entity, nullptr);
    EXPECT_GT(entityTemplate->GetInstanceSize(), 0u) << "measured when first spawned";
    EXPECT_EQ(cMemPool::GetPoolFromPtr(entity), Instances());
    EXPECT_EQ(entity->GetOwner(), entityTemplate);
    EXPECT_EQ(entity->GetGUID(), cGUID(0xE7, 5));
    EXPECT_EQ(entity->GetTemplate(), entityTemplate);
    EXPECT_EQ(cHandle(entity).Get(), entity) << "filed in the object table";
    // The index is shifted by one because 0 means the default: controller 2 becomes 3, and the -1
    // of the next spawn becomes 0.
    EXPECT_EQ(entity->GetInitialControllerIndex(), 3) << "controller 2, after \"<default>\"";

    gcEntity* const byDefault = Spawn(*entityTemplate);
    ASSERT_NE(byDefault, nullptr);
    EXPECT_EQ(byDefault->GetInitialControllerIndex(), 0) << "the template's default";
    Free(byDefault);
    Free(entity);
    EXPECT_EQ(Instances()->GetAllocator()->GetUsedSize(), usedBefore) << "both blocks given back";
}

TEST_F(gcEntityTemplateTest, ANewIdentityComesFromTheGeneratorOfItsReplication)
{
    const struct {
        EntityTemplate::gcNetworkReplication mode;
        bool shared; // from cRand
    } cases[] = {
        {EntityTemplate::kReplicated, true},
        {EntityTemplate::kSimulated, true},
        {EntityTemplate::kSimulatedReliable, true},
        {EntityTemplate::kLocalOnly, false},
    };
    for (const auto& c : cases) {
        // A new template for each mode, so none carries over a size or setting from the round
        // before.
        EntityTemplate* const entityTemplate = MakeTemplate("Spark");
        entityTemplate->SetNetworkReplication(c.mode);
        Free(Spawn(*entityTemplate)); // measured, so that measuring draws nothing below
        uint32_t seed = 0;
        uint32_t counter = 0;
        // Notes where the shared sequence stands just before the spawn, so that the same draws can
        // be repeated afterwards.
        cGetRandomSeed(&seed, &counter);
        gcEntity* const entity = Spawn(*entityTemplate);
        ASSERT_NE(entity, nullptr) << c.mode;
        EXPECT_TRUE(entity->GetGUID().IsValid());
        uint32_t seedAfter = 0;
        uint32_t counterAfter = 0;
        cGetRandomSeed(&seedAfter, &counterAfter);
        if (!c.shared) {
            EXPECT_EQ(counterAfter, counter) << "the shared sequence does not advance";
            Free(entity);
            continue;
        }
        // Rewinds to the state before the spawn; the next two draws must then give the words the
        // identity was made of.
        cSetRandomSeed(seed, counter);
        // Drawn in separate statements because the order in which function arguments are evaluated
        // is not fixed, and the two words could change places inside a single call.
        const uint32_t word0 = cRand();
        const uint32_t word1 = cRand();
        EXPECT_EQ(entity->GetGUID(), cGUID(word0, word1)) << c.mode;
        Free(entity);
    }
}

TEST_F(gcEntityTemplateTest, AnInstanceThatDoesNotFitIsNotMade)
{
    EntityTemplate* const entityTemplate = MakeTemplate("Truck");
    // Measures the template while there is room, so the failure below comes from the full pool and
    // not from a missing size.
    Free(Spawn(*entityTemplate));
    std::vector<void*> taken;
    cMemAllocator& allocator = *Instances()->GetAllocator();
    // Fills the pool from large to small: blocks of 16,777,216 bytes until one fails, then of half
    // that size, and so on down to 64. Starting big keeps the number of blocks low, and the small
    // sizes use up the gaps left over.
    for (unsigned int size = 1u << 24; size >= 64; size /= 2) {
        while (void* const block = allocator.Malloc(size, 16, __FILE__, __LINE__)) {
            taken.push_back(block);
        }
    }
    {
        // Opened only after the pool is filled, so that messages from the failed allocations above
        // are not captured.
        const LogCapture log;
        EXPECT_EQ(Spawn(*entityTemplate), nullptr);
        EXPECT_TRUE(log.Contains("Unable to spawn Entity: [Truck].  Out of memory."));
    }
    // The blocks came straight from the allocator and hold no objects, so they go back to it
    // without a delete.
    for (void* block : taken) {
        allocator.Free(block);
    }
    // This instance is left to the destructor of the fixture.
    EXPECT_NE(Spawn(*entityTemplate), nullptr) << "fits again";
}

TEST_F(gcEntityTemplateTest, AFullObjectTableTakesNoInstance)
{
    EntityTemplate* const entityTemplate = MakeTemplate("Truck");
    Free(Spawn(*entityTemplate));
    const unsigned int usedBefore = Instances()->GetAllocator()->GetUsedSize();
    // A pool of its own for the fillers, 16,777,216 bytes, so that they do not change the used
    // size of the instances' pool that is compared below.
    cDynamicMemPool fillers("Fillers", 16u << 20, 0);
    std::vector<gcConstant*> filed;
    for (uint32_t n = 1;; ++n) {
        gcConstant* const filler = gcConstant::New(&fillers, nullptr);
        ASSERT_NE(filler, nullptr);
        // The running number gives every filler its own identity, so a refusal by Add is not owed
        // to a repeated one.
        filler->SetGUID(cGUID(0xF111u, n));
        // The first refusal marks the table as full and ends the loop. That filler was never
        // filed, so it is deleted at once and stays off the list.
        if (!cManager::Add(filler)) {
            delete filler;
            break;
        }
        filed.push_back(filler);
    }
    EXPECT_EQ(Spawn(*entityTemplate), nullptr);
    EXPECT_EQ(Instances()->GetAllocator()->GetUsedSize(), usedBefore) << "the refused instance is gone";
    // The fillers must be gone before their pool, which is destroyed at the end of the test.
    for (auto it = filed.rbegin(); it != filed.rend(); ++it) {
        delete *it;
    }
}

TEST_F(gcEntityTemplateTest, NoInstanceIsMadeWhileAThousandEntitiesAreActive)
{
    EntityTemplate* const entityTemplate = MakeTemplate("Spark");
    EntityTemplate* const prop = MakeTemplate("Prop", 0);
    // Declared ahead of the list and used only for the active entities, which are therefore
    // deleted here directly and never enter m_instances.
    cStaticMemPool pool {"Active Entities", 32u << 20, 0};
    std::vector<gcEntity*> active;
    const auto activate = [&] {
        gcEntity* const entity = gcEntity::New(&pool, nullptr);
        // The template "Prop" has no controllers, which keeps a thousand of these entities small.
        entity->SetTemplate(cHandleT<gcEntityTemplate>(prop));
        entity->Activate(true);
        active.push_back(entity);
    };
    // Counts from whatever is active already and stops one short of the limit, so that one spawn
    // can be shown to work before the last place is taken.
    while (gcEntity::GetNumActiveEntities() < gcEntity::kMaxActiveEntities - 1) {
        activate();
    }
    gcEntity* const last = Spawn(*entityTemplate);
    EXPECT_NE(last, nullptr) << "999 are active";
    Free(last);
    // Takes the last place, after the spawned entity is gone again.
    activate();
    ASSERT_TRUE(gcEntity::IsActiveListFull());
    const LogCapture log;
    EXPECT_EQ(Spawn(*entityTemplate), nullptr);
    EXPECT_TRUE(log.Messages().empty()) << "refused without a word";
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        delete *it;
    }
    gcEntity::RemoveAllInactive();
}

// The trial instance is measured in a pool of 32,768 bytes; one that needs more is not
// measured, and the template spawns nothing.
TEST_F(gcEntityTemplateTest, ATemplateTooLargeToMeasureSpawnsNothing)
{
    // The 32,768 bytes leave under 82 for each of 400 controllers and under 9 for each of 4000, so
    // the trial fails both slightly and far beyond the limit.
    for (const int controllers : {400, 4000}) {
        EntityTemplate* const entityTemplate = MakeTemplate("Convoy", controllers);
        const LogCapture log;
        EXPECT_EQ(Spawn(*entityTemplate), nullptr) << controllers;
        // A size of 0 stands for not measured, so the template stays in the state it had before
        // the spawn.
        EXPECT_EQ(entityTemplate->GetInstanceSize(), 0u) << controllers;
        EXPECT_TRUE(log.Contains("does not fit the [32768] bytes it is measured in")) << controllers;
        // Two messages are expected from one call: the failed measurement, and then the spawn
        // giving up for lack of a size.
        EXPECT_TRUE(log.Contains("[Convoy] has no measured instance size")) << controllers;
    }
}

TEST_F(gcEntityTemplateTest, AnInstanceJoinsTheWorldOfTheCurrentMap)
{
    EntityTemplate* const entityTemplate = MakeTemplate("Truck");
    // Spawned before there is a map, and freed again before one is made, so it plays no part in
    // the checks on the second instance.
    gcEntity* const alone = Spawn(*entityTemplate);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetModel().GetWorld(), nullptr) << "no map, no world";
    Free(alone);

    gcMap* const map = m_game.Game().CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithoutRegions);
    ASSERT_NE(map, nullptr);
    gcEntity* const entity = Spawn(*entityTemplate);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetModel().GetWorld(), map->GetWorld());
    EXPECT_EQ(gcEntity::GetFirstEntity(), entity) << "in the ring of entities";
    // The template has a single controller, the default of MakeTemplate, so its index can only be
    // 0.
    EXPECT_EQ(entity->GetPrimaryControllerIndex(), 0);
    // Freed before the map is deleted, because its model is in the world that belongs to the map.
    Free(entity);
    gcGame::DeleteMap();
}

TEST_F(gcEntityTemplateTest, AVisitReachesWhatTheTemplateAndItsConfigurationsReference)
{
    eSoundDataMap* const horn = MakeLive<eSoundDataMap>("Horn");
    gcEnumeration* const kinds = MakeEnumeration("Kinds", {"Vehicle"});
    gcEnumeration* const timers = MakeEnumeration("Timers", {"Hit"});
    eStaticModelTemplate* const particle = MakeLive<eStaticModelTemplate>("Sparks");
    EntityTemplate* const buddy = MakeTemplate("Buddy", 0);
    EntityTemplate* const entityTemplate = MakeTemplate("Truck", 0);
    gcEntitySoundConfig* const sound = gcEntitySoundConfig::New(&m_pool, entityTemplate);
    // The sound is referenced by the configuration alone, so reaching it shows that the visit goes
    // on into the template's configurations.
    sound->SetSound(cHandleT<eSoundData>(horn));
    entityTemplate->GetSounds().Add(sound);
    entityTemplate->GetCategories().SetSize(1, kinds->Get(0));
    entityTemplate->GetTimeSinceSets().SetSize(1, cHandleT<gcEnumeration>(timers));
    entityTemplate->GetParticles().SetSize(1, cHandleT<eGeomTemplate>(particle));
    entityTemplate->GetDefaultRelationships().SetSize(1, {});
    entityTemplate->GetDefaultRelationships()[0].SetSize(1, cHandle(buddy));

    std::vector<cBase*> visited;
    // The callback appends in the order of the visit, and the checks on order at the end rely on
    // that.
    entityTemplate->VisitReferences(0x100, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &visited, 0);
    const auto reached = [&](const cBase* object) {
        return std::find(visited.begin(), visited.end(), object) != visited.end();
    };
    const struct {
        const char* what;
        const cBase* object;
    } cases[] = {
        {"the sound configuration", sound}, {"its sound", horn}, {"a category's enumeration", kinds},
        {"a time-since set", timers}, {"a particle system", particle}, {"a default relationship", buddy},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(reached(c.object)) << c.what;
    }
    // The particles come right after the model and fire templates, the relationship values last.
    const auto place = [&](const cBase* object) { return std::find(visited.begin(), visited.end(), object); };
    // An object that was not visited gives the end position, which would pass as the right-hand
    // side of these comparisons. The loop above has already checked that each of these objects was
    // reached.
    EXPECT_LT(place(particle), place(sound));
    EXPECT_LT(place(kinds), place(buddy));
    EXPECT_EQ(visited.back(), buddy);
}

} // namespace
