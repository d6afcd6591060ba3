/*
 * Checks how an entity is stored, edited and cleaned up. tStoredEntity writes the file block by
 * hand, independently of the entity's own Write, and ReadStored feeds it to an entity whose fields
 * ExpectStored then compares; most tests start from an entity loaded this way. Others go through
 * the property records, by name, as an editor would. The clean-up tests use a second fixture that
 * puts entities into a world, because the static clean-up calls work on the ring of entities
 * rather than on one object. A last test covers the type that manages entity files.
 */
#include "EntityTestSupport.h"

#include "../ScriptDataTestSupport.h"

#include "gcKernel/entity/gcEntityGroup.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcStateMachine.h"

#include "eRuntime/model/eDynamicModelTemplate.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/script/gcEvent.h"

#include "eRuntime/model/eSkin.h"
#include "eRuntime/world/eWorld.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The stored form of an entity, written field by field as a block of any version: the
// fields the entity holds, with version 13's and 14's extra words after the mask.
struct tStoredEntity {
    cHandle entityTemplate;
    // Stored one lower than the index the entity reports: 2 in the file reads back as 3, and -1
    // would be index 0.
    int8_t initialController = 2;
    cHandle skinOverride;
    uint8_t skin = 3;
    // The numbers differ from each other, so swapped fields show, and fit the replication's limits
    // of 63 for the material set and 15 for the surface set.
    uint8_t materialSet = 40;
    uint8_t surfaceSet = 9;
    // Bits 0, 2 and 31; the top bit would expose a mask that is narrowed on the way.
    uint32_t mask = 0x80000005u;
    // A quarter turn and an origin made of exact binary fractions, so that the frame can be
    // compared for equality and a transposed basis would show.
    mOCS frame {mVec3(1.5f, -2.0f, 30.25f), mBasis(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1))};
    gcStateRef states[2];
    int32_t relationshipLists = 1; // each list holds relationships
    cArray<cHandle> relationships;

    void Write(const gcEntity& base, cFile& file, unsigned int version) const
    {
        // The block lives to the end of the function, so the object part and the model, though
        // written to the file directly, lie inside it.
        cWriteBlock block(file, version);
        base.cObject::Write(file);
        entityTemplate.Write(block);
        // int8_t and char are distinct types; the cast picks the one-byte char overload.
        block.Write(static_cast<char>(initialController));
        skinOverride.Write(block);
        block.Write(skin);
        block.Write(materialSet);
        block.Write(surfaceSet);
        block.Write(mask);
        // Version 13 gets two words, 0xDEAD000D and 0xDEAD000E, version 14 only the second, and
        // version 15 none. A reader that failed to drop them would take them for the start of the
        // frame.
        for (unsigned int v = version; v < gcEntity::kVersion; ++v) {
            block.Write(0xDEAD0000u + v); // dropped by the reader
        }
        frame.Write(block);
        block.Write(0); // no message handlers
        for (const gcStateRef& state : states) {
            state.handle.Write(block);
            block.Write(static_cast<unsigned int>(state.sub.GetValue()));
        }
        // Written as given, even when negative or huge, so that a test can hand the reader a bad
        // count.
        block.Write(relationshipLists);
        if (relationshipLists == 1) { // other counts are refused before any list is read
            relationships.Write(block);
        }
        base.GetModel().Write(file);
    }
};

// tGameScope is the first base, so it is set up before the script test support and torn down after
// it.
class gcEntityPropertiesTest : protected tGameScope, public ScriptDataTest {
protected:
    gcEntityPropertiesTest()
    {
        // The enumeration's two entries fix the shape of the relationships: the template has one
        // set over it, so an entity of this template ends up with one list of two.
        gcEnumeration* const doors = MakeLive<gcEnumeration>("Doors");
        for (const char* name : {"Front", "Back"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, doors);
            entry->SetName(name);
            gcEnumEntryRef ref;
            doors->AddNew(entry, &ref);
        }
        m_template->GetRelationshipSets().SetSize(1, cHandleT<gcEnumeration>(doors));
        m_stored.entityTemplate = cHandle(m_template);
        m_stored.relationships.SetSize(2, cHandle());
        // Only the first entry refers to something; the second stays a null handle.
        m_stored.relationships[0] = cHandle(m_door);
    }

    // Writes stored at version inside an outer block and reads it into entity: the read's
    // answer; the outer block's sentinel must follow what the read consumed.
    bool ReadStored(const tStoredEntity& stored, unsigned int version, gcEntity& entity)
    {
        // The entity supplies the object part and the model when writing and is then the target of
        // the read. Those parts return as they were, so only the fields in stored can change it.
        return WriteThenReadInOuterBlock(
            m_folder.Path("entity.dat"), [&](cFile& file) { stored.Write(entity, file, version); },
            [&](cFile& file) { return entity.Read(file, &m_pool); });
    }
    // Returns void because the ASSERT macros need that; a failed one leaves this function, not the
    // calling test. The skin override, the first initial state and the second relationship are not
    // compared here, so a test that depends on them must check them itself.
    static void ExpectStored(const gcEntity& entity, const tStoredEntity& stored, const std::string& what)
    {
        EXPECT_EQ(entity.GetTemplateHandle(), stored.entityTemplate) << what;
        EXPECT_EQ(entity.GetInitialControllerIndex(), stored.initialController + 1) << what;
        EXPECT_EQ(entity.GetSkin(), stored.skin) << what;
        EXPECT_EQ(entity.GetMaterialSet(), stored.materialSet) << what;
        EXPECT_EQ(entity.GetSurfaceSet(), stored.surfaceSet) << what;
        EXPECT_EQ(entity.GetActivationMask().GetMask(), stored.mask) << what;
        EXPECT_EQ(entity.GetLocalToWorld(), stored.frame) << what;
        EXPECT_EQ(entity.GetInitialState(1), stored.states[1]) << what;
        // The sizes are asserted before the lists are indexed.
        ASSERT_EQ(entity.GetRelationshipSets().GetSize(), 1) << what;
        ASSERT_EQ(entity.GetRelationshipSets()[0].GetSize(), 2) << what;
        EXPECT_EQ(entity.GetRelationshipSets()[0][0], stored.relationships[0]) << what;
    }
    static const cPropertyDesc& Record(const gcEntity& entity, const char* name)
    {
        const cPropertyDesc* const record = entity.GetProperties()->FindProperty(name);
        EXPECT_NE(record, nullptr) << name;
        return *record;
    }

    gcEntityTemplate* const m_template = MakeLive<gcEntityTemplate>("Guard");
    gcTableTemplate* const m_door = MakeLive<gcTableTemplate>("Door");
    gcStateMachine* const m_machine = MakeLive<gcStateMachine>("Brain");
    tStoredEntity m_stored;
};

TEST_F(gcEntityPropertiesTest, TheBlockOfVersionsThirteenToFifteenReadsEveryFieldAndConsumesExactlyItsWords)
{
    m_stored.states[1] = gcStateRef(cHandleT<gcStateMachine>(m_machine), cSubHandleT<gcState>(0x00030001u));
    for (const unsigned int version : {13u, 14u, 15u}) {
        // A new entity for each version, so that values left by the previous read cannot satisfy
        // the checks.
        gcEntity* const entity = MakeLive<gcEntity>("Guard01");
        ASSERT_TRUE(ReadStored(m_stored, version, *entity)) << version;
        ExpectStored(*entity, m_stored, "version " + std::to_string(version));
    }
}

TEST_F(gcEntityPropertiesTest, WriteStoresTheFifteenFieldsInOrderAndReadsBack)
{
    gcEntity* const source = MakeLive<gcEntity>("Guard01");
    m_stored.states[0] = gcStateRef(cHandleT<gcStateMachine>(m_machine), cSubHandleT<gcState>(0x00050002u));
    // Loading the hand-written block fills the source without relying on any setter.
    ASSERT_TRUE(ReadStored(m_stored, gcEntity::kVersion, *source));

    const Bytes written = WriteDataFile(m_folder.Path("written.dat"), [&](cFile& file) { source->Write(file); });
    // The same source is the base here, so the object part and the model are identical in both
    // files and a difference can only lie in the entity's own fields.
    const Bytes byHand = WriteDataFile(m_folder.Path("byhand.dat"),
        [&](cFile& file) { m_stored.Write(*source, file, gcEntity::kVersion); });
    EXPECT_EQ(written, byHand) << "field widths and order";

    gcEntity* const read = MakeLive<gcEntity>("Guard02");
    ASSERT_TRUE(RoundTrip(*source, *read));
    ExpectStored(*read, m_stored, "round trip");
    EXPECT_EQ(read->GetInitialState(0), m_stored.states[0]);
}

TEST_F(gcEntityPropertiesTest, ABlockOfAnotherVersionOrWithABadCountIsSkippedAndLeavesTheEntityAlone)
{
    gcEntity* const entity = MakeLive<gcEntity>("Guard01");
    ASSERT_TRUE(ReadStored(m_stored, gcEntity::kVersion, *entity));
    // It differs from m_stored in the template, skin, material set and mask, so any field that
    // slipped through from a refused block would be noticed.
    tStoredEntity other;
    other.skin = 7;
    other.materialSet = 1;
    other.mask = 1;
    const struct {
        unsigned int version;
        int32_t lists;
        const char* what;
    } cases[] = {
        {12, 1, "version 12"},
        {16, 1, "version 16"},
        {15, -1, "a negative count of relationship lists"},
        {15, 0x7FFFFFFF, "more relationship lists than the block holds"},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        other.relationshipLists = c.lists;
        EXPECT_FALSE(ReadStored(other, c.version, *entity)) << c.what;
        ExpectStored(*entity, m_stored, c.what);
    }
}

TEST_F(gcEntityPropertiesTest, TheModelTakesTheTemplatesModelOrNoneWhenTheTemplateDoesNotResolve)
{
    eDynamicModelTemplate* const model = MakeLive<eDynamicModelTemplate>("Guard Model");
    // Set before the read, since reading is what gives the entity's model its template.
    m_template->SetModelTemplate(cHandleT<eDynamicModelTemplate>(model));
    gcEntity* const entity = MakeLive<gcEntity>("Guard01");
    ASSERT_TRUE(ReadStored(m_stored, gcEntity::kVersion, *entity));
    EXPECT_EQ(entity->GetModel().GetTemplate(), model);

    tStoredEntity lost = m_stored;
    lost.entityTemplate = cHandle();
    // Read into the same entity, so the model template from the first read must be cleared and not
    // merely never set.
    ASSERT_TRUE(ReadStored(lost, gcEntity::kVersion, *entity)) << "the entity still reads and resets";
    EXPECT_EQ(entity->GetModel().GetTemplate(), nullptr);
}

TEST_F(gcEntityPropertiesTest, TheTablesGroupsAndTextsAndWhatEachOffers)
{
    gcEntity* const entity = MakeLive<gcEntity>("Guard01");
    const cPropertyGroup* const group = entity->GetProperties();
    // The chain runs from the entity's last group back to its first and ends in the group of
    // cNamed. The asserts protect the steps along the parents.
    ASSERT_STREQ(group->GetName(), "Controller Setup");
    ASSERT_STREQ(group->GetParent()->GetName(), "Skin Setup");
    ASSERT_STREQ(group->GetParent()->GetParent()->GetName(), "General");
    EXPECT_EQ(group->GetParent()->GetParent()->GetParent(), cNamed::Properties());
    EXPECT_STREQ(Record(*entity, "Template").GetDescription(), "Selects the entity template for this instance.");
    EXPECT_STREQ(Record(*entity, "Surface Set").GetDescription(), "Index into the surface sets for the specified skin.");
    EXPECT_STREQ(Record(*entity, "Initial High-Level State").GetDescription(), "The initial high-level state to use.");

    eSkin* const skin = MakeLive<eSkin>("Red Coat");
    const cPropertyDesc& skinIndex = Record(*entity, "Skin");
    EXPECT_TRUE(skinIndex.IsApplicable(*entity));
    ASSERT_TRUE(Record(*entity, "Skin Override").SetValue(*entity, cHandle(skin)));
    EXPECT_FALSE(skinIndex.IsApplicable(*entity)) << "an override that resolves hides the index";

    for (const char* name : {"Controller", "Initial Low-Level State", "Initial High-Level State"}) {
        EXPECT_FALSE(Record(*entity, name).IsApplicable(*entity)) << name << " without a template";
        // Having choices belongs to the record and takes no entity, so it holds even while the
        // property does not apply.
        EXPECT_TRUE(Record(*entity, name).HasChoices()) << name;
    }
    entity->SetTemplate(cHandleT<gcEntityTemplate>(m_template));
    for (const char* name : {"Controller", "Initial Low-Level State", "Initial High-Level State"}) {
        EXPECT_TRUE(Record(*entity, name).IsApplicable(*entity)) << name << " with a template";
    }
}

TEST_F(gcEntityPropertiesTest, ChangingTheControllerOrTheTemplateEmptiesTheInitialStates)
{
    m_stored.states[0] = gcStateRef(cHandleT<gcStateMachine>(m_machine), cSubHandleT<gcState>(0x00050002u));
    m_stored.states[1] = gcStateRef(cHandleT<gcStateMachine>(m_machine), cSubHandleT<gcState>(0x00030001u));
    for (const char* property : {"Controller", "Template"}) {
        gcEntity* const entity = MakeLive<gcEntity>("");
        ASSERT_TRUE(ReadStored(m_stored, gcEntity::kVersion, *entity)) << property;
        ASSERT_EQ(entity->GetInitialState(1), m_stored.states[1]) << property;
        const cPropertyDesc& record = Record(*entity, property);
        // The loaded controller index is 3, so 0 is a real change. The template is not set at all:
        // the notification alone has to empty the states.
        if (record.GetValueType() == typeid(int)) {
            record.SetValue(*entity, 0);
        }
        record.NotifyChanged(*entity);
        EXPECT_EQ(entity->GetInitialState(0), gcStateRef()) << property;
        EXPECT_EQ(entity->GetInitialState(1), gcStateRef()) << property;
        // rfind with position 0 tests for a prefix. For the controller the prefix is empty and
        // matches any name, so the naming is really checked only for the template.
        EXPECT_EQ(std::string(entity->GetName()).rfind(record.GetValueType() == typeid(int) ? "" : "Guard", 0), 0u)
            << property << ": an unnamed entity is named after its new template";
    }

    char names[3][cPropertyListParams::kLabelSize] = {};
    // BuildChoices fills rows that the caller provides, so there must be room for each choice it
    // can return.
    char* list[3] = {names[0], names[1], names[2]};
    gcEntity* const entity = MakeLive<gcEntity>("Guard01");
    entity->SetTemplate(cHandleT<gcEntityTemplate>(m_template));
    EXPECT_EQ(Record(*entity, "Controller").BuildChoices(*entity, list), 1) << "the default alone";
    EXPECT_STREQ(names[0], "<default>");
}

// The replication carries the material set in 6 bits and the surface set in 4: the
// properties refuse what would change in transit.
TEST_F(gcEntityPropertiesTest, MaterialAndSurfaceSetsRefuseWhatTheReplicationCannotCarry)
{
    gcEntity* const entity = MakeLive<gcEntity>("Guard01");
    const struct {
        const char* property;
        int value;
        int stored;
    } cases[] = {
        {"Material Set", 63, 63},
        {"Material Set", 64, 63},
        {"Material Set", 100, 63},
        {"Material Set", 0, 0},
        {"Surface Set", 15, 15},
        {"Surface Set", 16, 15},
        {"Surface Set", -1, 15},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        Record(*entity, c.property).SetValue(*entity, c.value);
        // Starts at a value no row expects, so a GetValue that writes nothing is caught.
        int now = -1;
        ASSERT_TRUE(Record(*entity, c.property).GetValue(*entity, now));
        EXPECT_EQ(now, c.stored) << c.property << " " << c.value;
        // The refusal must be logged exactly when the value was not taken.
        EXPECT_EQ(log.Contains("refuses"), c.value != c.stored) << c.property << " " << c.value;
    }
    EXPECT_EQ(gcEntity::kMaxReplicatedAttachNode, 255);
}

TEST_F(gcEntityPropertiesTest, VisitingReachesTheTemplateTheSkinOverrideAndTheInitialStates)
{
    eSkin* const skin = MakeLive<eSkin>("Red Coat");
    m_stored.skinOverride = cHandle(skin);
    m_stored.states[0] = gcStateRef(cHandleT<gcStateMachine>(m_machine), cSubHandleT<gcState>(0x00050002u));
    gcEntity* const entity = MakeLive<gcEntity>("Guard01");
    ASSERT_TRUE(ReadStored(m_stored, gcEntity::kVersion, *entity));
    std::vector<cBase*> seen;
    // The visitor is a plain function pointer, so the lambda captures nothing and receives the
    // vector through the context argument. Only presence is checked, not order or repeats.
    entity->VisitReferences(
        0, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &seen, 0);
    for (const cBase* expected : {static_cast<const cBase*>(m_template), static_cast<const cBase*>(skin),
             static_cast<const cBase*>(m_machine)}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected->GetType()->GetName();
    }
}

TEST_F(gcEntityPropertiesTest, PoolResetsAndTheDynamicCleanUpWithNoEntityDoNothing)
{
    // The test is meaningful only with no entity in the ring, so one left behind by another test
    // stops it here.
    ASSERT_EQ(gcEntity::GetFirstEntity(), nullptr);
    gcEntity::OnMemPoolResetAll(&m_pool, 0);
    gcEntity::CleanDynamic(0);
    EXPECT_EQ(gcEntity::GetFirstEntity(), nullptr);
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 0);
}

// Entities in the world's ring, made by the entity scope.
class gcEntityCleanUpTest : public testing::Test {
protected:
    // Runs before the members are destroyed, so inactive entities are removed while the scope and
    // the world still exist.
    ~gcEntityCleanUpTest() override { gcEntity::RemoveAllInactive(); }

    gcEntity* Place(gcEntityTemplate* entityTemplate, const char* name)
    {
        gcEntity* const entity = m_scope.MakeEntity(entityTemplate, name);
        entity->AddToWorld(&m_world);
        return entity;
    }
    gcEntity* Spawn(gcEntityTemplate* entityTemplate, const char* name)
    {
        gcEntity* const entity = m_scope.MakeEntity(entityTemplate, name);
        // Made a dynamic instance before it joins the world; this step is the only difference from
        // Place.
        tEntityTestAccess::Spawn(*entity, name);
        entity->AddToWorld(&m_world);
        return entity;
    }

    eWorld m_world; // outlives the entities of the scope
    tEntityScope m_scope;
};

TEST_F(gcEntityCleanUpTest, TheDynamicCleanUpDestroysOnlyDynamicInstancesOfAGoneTemplate)
{
    gcEntityTemplate* const kept = m_scope.MakeTemplate("Kept");
    gcEntityTemplate* const gone = m_scope.MakeTemplate("Gone");
    gcEntity* const placed = Place(gone, "placed");
    gcEntity* const spawnedOfKept = Spawn(kept, "spawnedOfKept");
    // Held by handle, because the clean-up may delete the entity and a plain pointer would then
    // dangle.
    const cHandleT<gcEntity> spawnedOfGone(Spawn(gone, "spawnedOfGone"));
    // From here on the template handles of both its entities no longer resolve, which is the
    // condition the clean-up looks for.
    delete gone;

    gcEntity::CleanDynamic(0);
    EXPECT_FALSE(placed->IsMarkedForDestroy()) << "a placed entity stays, its template gone or not";
    EXPECT_FALSE(spawnedOfKept->IsMarkedForDestroy());
    const gcEntity* const left = spawnedOfGone.Get();
    // Either outcome is accepted: the entity is already deleted, or it is marked and has no owner
    // any more.
    EXPECT_TRUE(left == nullptr || (left->IsMarkedForDestroy() && left->GetOwner() == nullptr));
}

TEST_F(gcEntityCleanUpTest, APoolResetForgetsThePathEventThePoolHeldForEveryEntityOfTheRing)
{
    cDynamicMemPool scripts("Entity Scripts", 1u << 16, 0);
    cDynamicMemPool other("Other Scripts", 1u << 16, 0);
    gcEvent* const event = gcEvent::New(&scripts, nullptr);
    gcEntity* const entity = Place(m_scope.MakeTemplate("Walker"), "walker");
    ASSERT_NE(entity->GetCommonControllerState(), nullptr);
    entity->GetCommonControllerState()->m_pOnPathCompleted = event;

    // The unrelated pool goes first; once the event has been forgotten, this check could no longer
    // tell the pools apart.
    gcEntity::OnMemPoolResetAll(&other, 0);
    EXPECT_EQ(entity->GetCommonControllerState()->m_pOnPathCompleted, event) << "another pool's reset";
    gcEntity::OnMemPoolResetAll(&scripts, 0);
    EXPECT_EQ(entity->GetCommonControllerState()->m_pOnPathCompleted, nullptr);
    // Only the notification was called and the pool itself was not reset, so the event still
    // exists and must be deleted before its pool goes out of scope.
    delete event;
}

TEST(gcEntityGroupTest, TheGroupManagesEntitiesInTheirFolder)
{
    const cType* const type = gcEntityGroup::Type();
    EXPECT_EQ(type->GetTypeId(), 141u);
    EXPECT_STREQ(type->GetName(), "gcEntityGroup");
    // The lookup by number must return the same type object, not just one with an equal name.
    EXPECT_EQ(cType::GetTypeFromId(141), type);
    gcEntityGroup group(nullptr);
    EXPECT_EQ(group.GetManagedType(), gcEntity::Type());
    EXPECT_STREQ(group.GetDataDirectory(), "Entities");
    EXPECT_STREQ(group.GetFileExtension(), "ent");
}

} // namespace
