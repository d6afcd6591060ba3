/*
 * Checks how an entity's relationships combine with those of its template, through the entity,
 * through the template and through the references that scripts hold. The template lists
 * enumerations as sets, and a slot is a set number plus an entry number. The template keeps a
 * default per slot and the entity keeps an own value over it. The first fixture builds the sets
 * and shapes both sides' lists to match, so a test makes its sets before it writes a slot. The
 * second fixture adds a ready "Doors" set and aims relationship references at it. Reads through
 * references also need a script frame alive on the stack.
 */
#include "EntityTestSupport.h"

#include "../ScriptDataTestSupport.h"

#include "gcKernel/entity/gcEntityRelationship.h"
#include "gcKernel/entity/gcEntityTemplateRelationship.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A template with the relationship sets given (each an enumeration of named entries), whose
// defaults lists and a placed entity's own lists have the sets' shape.
class gcEntityRelationshipsTest : protected tGameScope, public ScriptDataTest {
protected:
    // Sets are numbered in the order of these calls, so the first one made is set 0. Both lists
    // are reshaped on each call, which leaves the new set's slots present but empty and keeps what
    // earlier sets already hold.
    gcEnumeration* MakeSet(const char* name, std::initializer_list<const char*> entries)
    {
        gcEnumeration* const set = MakeLive<gcEnumeration>(name);
        for (const char* entryName : entries) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, set);
            entry->SetName(entryName);
            gcEnumEntryRef ref;
            set->AddNew(entry, &ref);
        }
        // Growing by one with the set as the fill value appends it: with one set present the size
        // goes from 1 to 2 and the new handle lands at index 1.
        m_template->GetRelationshipSets().SetSize(m_template->GetRelationshipSets().GetSize() + 1,
            cHandleT<gcEnumeration>(set));
        Shape(m_template->GetDefaultRelationships());
        Shape(m_entity->GetRelationshipSets());
        return set;
    }
    // Lists as long as the template's sets' entry counts, values kept.
    void Shape(cArray<cArray<cHandle>>& lists) const
    {
        const cArray<cHandleT<gcEnumeration>>& sets = m_template->GetRelationshipSets();
        lists.SetSize(sets.GetSize(), cArray<cHandle>());
        for (int i = 0; i < sets.GetSize(); ++i) {
            // A set whose handle does not resolve gets an empty list here, so a MakeSet after a
            // set was cleared would drop the values kept for that set.
            lists[i].SetSize(sets[i].Get() != nullptr ? sets[i].Get()->GetSize() : 0, cHandle());
        }
    }
    // Writes the list directly and checks no range; the set must have been made and the entry must
    // lie below its entry count.
    void SetDefault(int set, int entry, const cObject* value)
    {
        m_template->GetDefaultRelationships()[set][entry] = cHandle(value);
    }
    // Goes past SetRelationship to plant an own value as it stands, under the same range rule as
    // SetDefault.
    void SetOwn(int set, int entry, const cObject* value) { m_entity->GetRelationshipSets()[set][entry] = cHandle(value); }
    // The buffer starts empty, so a number for which nothing is written comes back as an empty
    // string.
    std::string NameOf(int flatIndex) const
    {
        char name[cPropertyListParams::kLabelSize] = "";
        m_entity->GetRelationshipName(flatIndex, name);
        return name;
    }

    // Must stay declared before m_entity: members are initialised in declaration order, and
    // MakeEntity reads this pointer.
    gcEntityTemplate* const m_template = MakeLive<gcEntityTemplate>("Guard");
    gcEntity* const m_entity = MakeEntity();

private:
    gcEntity* MakeEntity()
    {
        gcEntity* const entity = MakeLive<gcEntity>("Guard01");
        // The template has no sets yet at this point; the entity's lists get their shape later,
        // from MakeSet.
        entity->SetTemplate(cHandleT<gcEntityTemplate>(m_template));
        return entity;
    }
};

// Follows one slot through its states: default only, own value over the default, own value
// deleted. The second slot stays empty on both sides for comparison.
TEST_F(gcEntityRelationshipsTest, AnOwnValueWinsWhileItResolvesAndTheDefaultStandsInOtherwise)
{
    const gcEnumeration* const doors = MakeSet("Doors", {"Front", "Back"});
    const gcEnumEntryRef front = doors->Get(0);
    gcTableTemplate* const shared = MakeLive<gcTableTemplate>("Shared Door");
    // Created and registered by hand because the test itself deletes this object halfway through.
    gcTableTemplate* const own = gcTableTemplate::New(&m_pool, nullptr);
    own->SetName("Own Door");
    ASSERT_TRUE(cManager::Add(own));
    SetDefault(0, 0, shared);

    EXPECT_EQ(m_entity->GetRelationship(front), shared) << "no own value: the template's default";
    // The data calls take a flat number instead of a key: 0 is Doors.Front and 1 is Doors.Back.
    EXPECT_EQ(m_entity->GetRelationshipData(0), cHandle(shared));
    m_entity->SetRelationship(front, own);
    EXPECT_EQ(m_entity->GetRelationship(front), own);
    EXPECT_EQ(m_entity->GetRelationshipData(0), cHandle(own));
    EXPECT_EQ(m_template->GetRelationship(front), shared) << "the default stays the template's";
    // Nothing clears the entity's slot here; only the object goes. The fallback therefore depends
    // on checking that the own handle resolves, not merely that it is filled.
    delete own;
    EXPECT_EQ(m_entity->GetRelationship(front), shared) << "a deleted own value falls back";
    EXPECT_EQ(m_entity->GetRelationshipData(0), cHandle(shared));

    EXPECT_EQ(m_entity->GetRelationship(doors->Get(1)), nullptr) << "neither an own value nor a default";
    EXPECT_EQ(m_entity->GetRelationshipData(1), cHandle());
}

// A key must match in both halves, the enumeration and the entry. The keys tried are wrong in the
// first half, in the second half and in both.
TEST_F(gcEntityRelationshipsTest, AKeyOutsideTheTemplatesSetsFindsNothingAndSetsNothing)
{
    const gcEnumeration* const doors = MakeSet("Doors", {"Front"});
    const gcEnumeration* const other = MakeLive<gcEnumeration>("Windows");
    gcTableTemplate* const value = MakeLive<gcTableTemplate>("Door");
    // The one slot has a default, so a bad key wrongly mapped to slot 0 would read this object
    // instead of null.
    SetDefault(0, 0, value);
    const struct {
        gcEnumEntryRef key;
        const char* what;
    } cases[] = {
        {gcEnumEntryRef(other, doors->Get(0).sub), "an enumeration that is no set of the template"},
        {gcEnumEntryRef(doors, cSubHandleT<gcEnumerationEntry>(0x7FFF0000u)), "an entry the set does not hold"},
        {gcEnumEntryRef(), "the empty key"},
    };
    for (const auto& c : cases) {
        // Both start at 0, a valid position, so the -1 has to come from the call. The loop checks
        // the entry alone, because the second key does name one of the template's sets.
        int set = 0;
        int entry = 0;
        m_entity->FindRelationshipSet(c.key, false, &set, &entry);
        EXPECT_EQ(entry, -1) << c.what;
        EXPECT_EQ(m_entity->GetRelationship(c.key), nullptr) << c.what;
        m_entity->SetRelationship(c.key, value);
        EXPECT_EQ(m_entity->GetRelationshipSets()[0][0], cHandle()) << c.what << ": nothing stored";
    }
    EXPECT_TRUE(m_entity->HasRelationshipSet(cHandleT<gcEnumeration>(doors)));
    EXPECT_FALSE(m_entity->HasRelationshipSet(cHandleT<gcEnumeration>(other)));

    // The sets are reached through the template: once it is taken away, even the key that was
    // valid before finds no set.
    m_entity->SetTemplate(cHandleT<gcEntityTemplate>());
    int set = 0;
    int entry = 0;
    m_entity->FindRelationshipSet(doors->Get(0), false, &set, &entry);
    EXPECT_EQ(set, -1) << "no template, no sets";
    EXPECT_FALSE(m_entity->HasRelationshipSet(cHandleT<gcEnumeration>(doors)));
}

// With a single set the flat number equals the entry number. The four entries cover the
// combinations of own value and default: both, own only, default only, neither.
TEST_F(gcEntityRelationshipsTest, AStarMarksOnlyAnOwnValueOverADefault)
{
    MakeSet("Doors", {"Front", "Back", "Side", "Roof"});
    gcTableTemplate* const value = MakeLive<gcTableTemplate>("Door");
    // Own value and default are the same object here, yet the name gets its star: the mark tells
    // that both are present, not that they differ.
    SetOwn(0, 0, value);
    SetDefault(0, 0, value);
    SetOwn(0, 1, value);
    SetDefault(0, 2, value);
    EXPECT_EQ(NameOf(0), "*Doors.Front");
    EXPECT_EQ(NameOf(1), "Doors.Back") << "an own value without a default";
    EXPECT_EQ(NameOf(2), "Doors.Side") << "a default alone";
    EXPECT_EQ(NameOf(3), "Doors.Roof");
    EXPECT_EQ(NameOf(4), "") << "beyond the last entry nothing is written";

    char enumName[gcEnumeration::kEntryNameSize] = "";
    char entryName[gcEnumeration::kEntryNameSize] = "";
    // The same flat numbering, with the set's name and the entry's name delivered in separate
    // buffers.
    m_entity->GetRelationshipEnumNameByParts(2, enumName, entryName);
    EXPECT_STREQ(enumName, "Doors");
    EXPECT_STREQ(entryName, "Side");

    char templateName[cPropertyListParams::kLabelSize] = "";
    m_template->GetRelationshipName(0, templateName);
    EXPECT_STREQ(templateName, "Doors.Front") << "the template marks nothing";

    m_entity->SetTemplate(cHandleT<gcEntityTemplate>());
    // Losing the template differs from running past the end: number 0 gives a placeholder text,
    // while number 4 above left the buffer untouched.
    EXPECT_EQ(NameOf(0), "???");
    m_entity->GetRelationshipEnumNameByParts(0, enumName, entryName);
    EXPECT_STREQ(enumName, "???");
    EXPECT_STREQ(entryName, "???");
}

// With three resolving sets the numbers would be 0 for Doors, 1 and 2 for Gone and 3 for Keys.
// Clearing the middle handle moves Keys.Red down to 1, although the lists still have their two
// slots for the lost set.
TEST_F(gcEntityRelationshipsTest, NamesCountOnlyTheSetsWhoseEnumerationResolves)
{
    MakeSet("Doors", {"Front"});
    MakeSet("Gone", {"A", "B"});
    MakeSet("Keys", {"Red"});
    m_template->GetRelationshipSets()[1] = cHandleT<gcEnumeration>();
    EXPECT_EQ(NameOf(0), "Doors.Front");
    EXPECT_EQ(NameOf(1), "Keys.Red") << "the lost set covers no numbers";
}

// Lists of lengths 2, 0 and 3, as the entity's own and as the template's defaults.
TEST_F(gcEntityRelationshipsTest, AFlatNumberMapsOntoListAndPlaceAndTheTotalDoesNot)
{
    // Numbers 0 and 1 fall in the first list, the empty one takes none, and 2 to 4 fall in the
    // third. So 4 minus the 2 slots before it gives entry 2 of set 2, and 5, the total, is already
    // outside.
    MakeSet("Doors", {"Front", "Back"});
    MakeSet("Empty", {});
    MakeSet("Keys", {"Red", "Green", "Blue"});
    const struct {
        int flatIndex;
        bool maps;
        int set;
        int entry;
    } cases[] = {{0, true, 0, 0}, {1, true, 0, 1}, {2, true, 2, 0}, {4, true, 2, 2}, {5, false, 0, 0},
        {-1, false, 0, 0}};
    gcTableTemplate* const value = MakeLive<gcTableTemplate>("Key");
    EXPECT_EQ(m_entity->GetNumRelationships(), 5);
    EXPECT_EQ(m_template->GetNumRelationships(), 5);
    for (const auto& c : cases) {
        // No mapping can yield -7, so a call that reports success without filling in the results
        // is noticed.
        int set = -7;
        int entry = -7;
        EXPECT_EQ(m_entity->GetRelationshipArrayIndex(c.flatIndex, set, entry), c.maps) << c.flatIndex;
        if (c.maps) {
            EXPECT_EQ(set, c.set) << c.flatIndex;
            EXPECT_EQ(entry, c.entry) << c.flatIndex;
        }
        EXPECT_EQ(m_template->GetRelationshipArrayIndex(c.flatIndex, set, entry), c.maps) << c.flatIndex;

        // Writing to a number that does not map is ignored, and reading it gives an empty handle;
        // 5 and -1 take this path.
        m_entity->SetRelationshipData(c.flatIndex, cHandle(value));
        m_template->SetRelationshipData(c.flatIndex, cHandle(value));
        EXPECT_EQ(m_entity->GetRelationshipData(c.flatIndex), c.maps ? cHandle(value) : cHandle()) << c.flatIndex;
        EXPECT_EQ(m_template->GetRelationshipData(c.flatIndex), c.maps ? cHandle(value) : cHandle()) << c.flatIndex;
    }
    // Looks into the lists themselves, since a write and a read that agreed on the same wrong slot
    // would pass the checks in the loop.
    EXPECT_EQ(m_entity->GetRelationshipSets()[2][2], cHandle(value));
    EXPECT_EQ(m_template->GetDefaultRelationships()[0][1], cHandle(value));
}

// The count returned is the number of slots delivered, not of objects found: Blue has neither
// value nor default, yet a maximum of 3 returns 3 with a null in last place.
TEST_F(gcEntityRelationshipsTest, GetRelationshipsFillsAtMostMaxAndNothingForMaxZero)
{
    const gcEnumeration* const keys = MakeSet("Keys", {"Red", "Green", "Blue"});
    const gcEnumeration* const other = MakeLive<gcEnumeration>("Other");
    gcTableTemplate* const own = MakeLive<gcTableTemplate>("Own");
    gcTableTemplate* const shared = MakeLive<gcTableTemplate>("Shared");
    SetOwn(0, 0, own);
    SetDefault(0, 0, shared);
    SetDefault(0, 1, shared);
    const cHandleT<gcEnumeration> set(keys);
    const struct {
        int max;
        int count;
    } cases[] = {{0, 0}, {-3, 0}, {2, 2}, {3, 3}, {10, 3}};
    for (const auto& c : cases) {
        // Filled beforehand so that places past the returned count can be seen to stay untouched.
        // Four places suffice even for a maximum of 10, as the set has three entries.
        cObject* fromEntity[4] = {own, own, own, own};
        cObject* fromTemplate[4] = {own, own, own, own};
        EXPECT_EQ(m_entity->GetRelationships(set, c.max, fromEntity), c.count) << c.max;
        EXPECT_EQ(m_template->GetRelationships(set, c.max, fromTemplate), c.count) << c.max;
        const cObject* const entityExpected[3] = {own, shared, nullptr};
        const cObject* const templateExpected[3] = {shared, shared, nullptr};
        for (int i = 0; i < 4; ++i) {
            // The count is tested before the expected array is indexed; that array has three
            // elements while i runs to 3.
            EXPECT_EQ(fromEntity[i], i < c.count ? entityExpected[i] : own) << c.max << " at " << i;
            EXPECT_EQ(fromTemplate[i], i < c.count ? templateExpected[i] : own) << c.max << " at " << i;
        }
    }
    // An enumeration that is not among the template's sets delivers nothing and leaves the output
    // as it was.
    cObject* untouched = own;
    EXPECT_EQ(m_entity->GetRelationships(cHandleT<gcEnumeration>(other), 1, &untouched), 0);
    EXPECT_EQ(m_template->GetRelationships(cHandleT<gcEnumeration>(other), 1, &untouched), 0);
    EXPECT_EQ(untouched, own);
}

// A reset keeps an own value only where it names an object other than the default, and
// leaves the list of a set that does not resolve as it was.
TEST_F(gcEntityRelationshipsTest, AResetShapesTheOwnListsAndKeepsOnlyWhatDiffersFromTheDefaults)
{
    MakeSet("Doors", {"Front", "Back", "Side", "Roof", "Cellar"});
    MakeSet("Gone", {"A"});
    gcTableTemplate* const shared = MakeLive<gcTableTemplate>("Shared");
    gcTableTemplate* const other = MakeLive<gcTableTemplate>("Other");
    // Exists only to yield a handle to a deleted object; the handle has to be taken before the
    // delete.
    gcTableTemplate* const lost = gcTableTemplate::New(&m_pool, nullptr);
    ASSERT_TRUE(cManager::Add(lost));
    const cHandle stale(lost);
    delete lost;
    SetOwn(0, 0, shared);
    SetDefault(0, 0, shared);
    SetOwn(0, 1, other);
    SetDefault(0, 1, shared);
    m_entity->GetRelationshipSets()[0][2] = stale; // no default there
    m_entity->GetRelationshipSets()[0][3] = stale;
    SetDefault(0, 3, shared);
    SetOwn(1, 0, other);
    // Cuts off the slot for Cellar alone; the four slots prepared above keep their values.
    m_entity->GetRelationshipSets()[0].SetSize(4, cHandle()); // shorter than its set
    // Cleared after the last MakeSet, which would otherwise have emptied this set's list, and
    // before SetTemplate, so that the reset meets a set it cannot resolve.
    m_template->GetRelationshipSets()[1] = cHandleT<gcEnumeration>();

    // Assigning the template the entity already has is what triggers the reset.
    m_entity->SetTemplate(cHandleT<gcEntityTemplate>(m_template));
    const cArray<cArray<cHandle>>& own = m_entity->GetRelationshipSets();
    ASSERT_EQ(own.GetSize(), 2);
    ASSERT_EQ(own[0].GetSize(), 5) << "grown to the set's entries";
    // By slot: Front equals its default and is cleared; Back differs and stays; Side is stale with
    // no default, so both sides amount to nothing and it is cleared; Roof is stale over a default
    // and stays; Cellar is newly grown and empty.
    const cHandle expected[5] = {cHandle(), cHandle(other), cHandle(), stale, cHandle()};
    for (int entry = 0; entry < 5; ++entry) {
        EXPECT_EQ(own[0][entry], expected[entry]) << entry;
    }
    EXPECT_EQ(m_entity->GetRelationship(0, 3), shared) << "a kept stale value still reads the default";
    ASSERT_EQ(own[1].GetSize(), 1);
    EXPECT_EQ(own[1][0], cHandle(other)) << "the list of a lost set stays";

    // The flat list leaves out empty slots and runs in set order: Back, Roof, then the lost set's
    // slot. It keeps the stale handle and does not merge the object that occurs twice.
    const cArray<cHandle>& flattened = m_entity->GetRelationshipList();
    ASSERT_EQ(flattened.GetSize(), 3);
    EXPECT_EQ(flattened[0], cHandle(other));
    EXPECT_EQ(flattened[1], stale);
    EXPECT_EQ(flattened[2], cHandle(other));
}

// The relationship references, as scripts use them.

class gcRelationshipReferenceTest : public gcEntityRelationshipsTest {
protected:
    // Back gets a default and Front stays empty, so the tests can read through entry 1 and write
    // through entry 0.
    gcRelationshipReferenceTest()
    {
        m_doors = MakeSet("Doors", {"Front", "Back"});
        m_door = MakeLive<gcTableTemplate>("Door");
        SetDefault(0, 1, m_door);
    }
    // Points the relationship at a place in Doors, 0 for Front or 1 for Back, and leaves the rule
    // for whose slot it is unchanged.
    void Aim(gcObjectRelationship& relationship, int entry) const
    {
        relationship.GetRelationship().SetHelper(gcDesiredEnumerationEntryHelper(m_doors->Get(entry)));
    }
    static std::string TextOf(const gcObjectRelationship& relationship)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        relationship.GetText(text);
        return line;
    }

    gcEnumeration* m_doors = nullptr;
    gcTableTemplate* m_door = nullptr;
};

// The relationship is left with the rule it starts with, the initiator, as its text shows;
// SetParticipants puts the entity in that role.
TEST_F(gcRelationshipReferenceTest, AnEntityRelationshipReadsAndWritesTheFoundEntitysSlot)
{
    gcEntityRelationship relationship(nullptr);
    Aim(relationship, 1);
    SetParticipants({m_entity});
    EXPECT_EQ(relationship.Get(false, gcTableTemplate::Type()), nullptr) << "no script runs";
    {
        // The frame counts as a running script for as long as it lives. The same read gave null
        // just before it, with the participants already set.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        EXPECT_EQ(relationship.Get(false, gcTableTemplate::Type()), m_door) << "the template's default";
        EXPECT_EQ(relationship.Get(false, gcEntity::Type()), nullptr) << "a value of another class reads as null";
        Aim(relationship, 0);
        // Front has no default, so the value read back afterwards can only be the one stored here.
        relationship.Set(m_door);
        EXPECT_EQ(m_entity->GetRelationshipSets()[0][0], cHandle(m_door)) << "stored as the entity's own";
        EXPECT_EQ(relationship.Get(true, cObject::Type()), m_door);
    }
    EXPECT_EQ(TextOf(relationship), "<Initiator>[Doors.Front]");

    gcDesiredEntity reference(nullptr);
    // The reference first finds the initiator, then follows that entity's Front slot, so the
    // answer is Guard02 and not Guard01.
    reference.GetRelationshipSlot().SetHelper(gcDesiredEnumerationEntryHelper(m_doors->Get(0)));
    gcEntity* const other = MakeLive<gcEntity>("Guard02");
    SetOwn(0, 0, other);
    // A new frame is needed because the earlier one ended with its block.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(reference.Get(false), other) << "an entity reference's slot takes the entity the slot holds";
}

// The rule names the template directly, so no participants have to be set up for these reads.
TEST_F(gcRelationshipReferenceTest, ATemplateRelationshipReadsTheDefaultAndStoresNothing)
{
    gcEntityTemplateRelationship relationship(nullptr);
    relationship.SetTemplateRule(gcEntityTemplateRelationship::gcTemplateRule(cHandleT<gcEntityTemplate>(m_template)));
    Aim(relationship, 1);
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(relationship.Get(false, gcTableTemplate::Type()), m_door);
    EXPECT_EQ(relationship.Get(false, gcEnumeration::Type()), nullptr);
    Aim(relationship, 0);
    // The write is silently ignored. The read after it asks for cObject, which would accept a
    // stored door, so null shows that the slot is still empty.
    relationship.Set(m_door);
    EXPECT_EQ(relationship.Get(false, cObject::Type()), nullptr) << "the template's defaults are left alone";
    EXPECT_EQ(TextOf(relationship), "Guard[Doors.Front]");
    // A rule can also name a participant; only its text is checked, so nobody needs to fill that
    // role.
    relationship.SetTemplateRule(gcEntityTemplateRelationship::gcTemplateRule(gcDesiredObjectHelper::kParticipant1));
    EXPECT_EQ(TextOf(relationship), "<Participant1>[Doors.Front]");
}

TEST_F(gcRelationshipReferenceTest, TheRelationshipBlocksRoundTripAndRefuseOtherVersions)
{
    gcEntityRelationship entityRelationship(nullptr);
    Aim(entityRelationship, 1);
    // Differs from the initiator that a new relationship starts with, so an entity rule lost on
    // the way would show in the comparison.
    entityRelationship.SetEntity(gcDesiredEntityHelper(gcDesiredEntityHelper::kPlayer2, gcDesiredEntityHelper::kParent,
        gcDesiredEntityHelper::kOriginator));
    gcEntityRelationship entityRead(nullptr);
    ASSERT_TRUE(RoundTrip(entityRelationship, entityRead));
    EXPECT_EQ(entityRead.GetEntity(), entityRelationship.GetEntity());
    EXPECT_EQ(entityRead.GetRelationship().GetHelper(), entityRelationship.GetRelationship().GetHelper());

    gcEntityTemplateRelationship templateRelationship(nullptr);
    Aim(templateRelationship, 0);
    templateRelationship.SetTemplateRule(
        gcEntityTemplateRelationship::gcTemplateRule(cHandleT<gcEntityTemplate>(m_template)));
    gcEntityTemplateRelationship templateRead(nullptr);
    ASSERT_TRUE(RoundTrip(templateRelationship, templateRead));
    EXPECT_EQ(templateRead.GetTemplateRule(), templateRelationship.GetTemplateRule());
    EXPECT_EQ(templateRead.GetRelationship().GetHelper(), templateRelationship.GetRelationship().GetHelper());

    // Each level accepts its one version; another is skipped, the reader after it intact.
    const struct {
        unsigned int version;
        bool read;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    // Builds the entity relationship's block by hand to vary its version alone; the base part
    // inside is written as usual. Version 1 is read, while 0 and 2 are both refused.
    for (const auto& c : cases) {
        const std::string path = m_folder.Path("relationship.dat");
        const bool read = WriteThenReadInOuterBlock(
            path,
            [&](cFile& file) {
                cWriteBlock block(file, c.version);
                // The qualified name writes the base class's part alone; the entity's part follows
                // separately, in the order the reader expects.
                entityRelationship.gcObjectRelationship::Write(file);
                entityRelationship.GetEntity().Write(block);
            },
            [&](cFile& file) { return gcEntityRelationship(nullptr).Read(file, &m_pool); });
        EXPECT_EQ(read, c.read) << c.version;
    }
}

// The references put the entity's and the template's answers to a script: an entity has the
// template's sets and categories and its own values over the defaults; any other reference,
// and a reference that finds nothing, answers false, false and 0.
TEST_F(gcEntityRelationshipsTest, TheReferencesAnswerForTheEntityAndTemplateTheyFind)
{
    // Front has only a default and Back only an own value, so entity and template must answer
    // differently for Back.
    const gcEnumeration* const doors = MakeSet("Doors", {"Front", "Back"});
    const gcEnumeration* const windows = MakeLive<gcEnumeration>("Windows");
    gcTableTemplate* const front = MakeLive<gcTableTemplate>("Front Door");
    gcTableTemplate* const back = MakeLive<gcTableTemplate>("Back Door");
    SetDefault(0, 0, front);
    SetOwn(0, 1, back);
    m_template->GetCategories().SetSize(1, doors->Get(1));

    gcDesiredEntity entityRef(nullptr);
    entityRef.SetHelper(gcDesiredEntityHelper(cHandle(m_entity)));
    gcDesiredEntityTemplate templateRef(nullptr);
    templateRef.SetHelper(gcDesiredEntityTemplateHelper(cHandleT<gcEntityTemplate>(m_template)));
    gcDesiredEntity nothing(nullptr, gcDesiredEntityHelper::kNone);
    gcDesiredEntityTemplate noTemplate(nullptr);
    gcDesiredPoint point(nullptr);
    const gcEvent::gcStack frame(nullptr, m_params, m_data);

    const struct {
        const gcDesiredObject* reference;
        gcEnumEntryRef pair;
        // When true, the slot must yield a value; when false, it is enough that the template has
        // the set. For Back the template reference thus answers false to the first question and
        // true to the second.
        bool mustBeSet;
        bool has;
    } cases[] = {
        {&entityRef, doors->Get(0), true, true},   // the template's default
        {&entityRef, doors->Get(1), true, true},   // the entity's own value
        {&templateRef, doors->Get(0), true, true},
        {&templateRef, doors->Get(1), true, false}, // the entity's value is not the template's
        {&templateRef, doors->Get(1), false, true}, // but the set is there
        {&entityRef, windows->Get(0), false, false},
        {&nothing, doors->Get(0), false, false},
        {&noTemplate, doors->Get(0), false, false},
        {&point, doors->Get(0), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reference->HasRelationship(c.pair, c.mustBeSet), c.has)
            << RuleText(*c.reference) << " " << c.mustBeSet;
    }

    // The three arrays run in parallel: index i is one reference, whether it finds something, and
    // how many slots it delivers.
    const gcDesiredObject* const references[] = {&entityRef, &templateRef, &nothing, &noTemplate, &point};
    const bool found[] = {true, true, false, false, false};
    const int counts[] = {2, 2, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(references[i]->HasCategory(doors->Get(1)), found[i]) << RuleText(*references[i]);
        EXPECT_FALSE(references[i]->HasCategory(doors->Get(0))) << RuleText(*references[i]);
        cObject* out[3] = {};
        // The limit of 3 exceeds the two entries of Doors, so the count stops at 2; the template's
        // empty Back slot is included in it.
        EXPECT_EQ(references[i]->GetRelationships(cHandleT<gcEnumeration>(doors), 3, out), counts[i])
            << RuleText(*references[i]);
    }
    cObject* out[2] = {};
    ASSERT_EQ(entityRef.GetRelationships(cHandleT<gcEnumeration>(doors), 2, out), 2);
    EXPECT_EQ(out[0], front);
    EXPECT_EQ(out[1], back);
    // The array still holds the entity's answers, so the null in place 1 must have been written by
    // this call.
    ASSERT_EQ(templateRef.GetRelationships(cHandleT<gcEnumeration>(doors), 2, out), 2);
    EXPECT_EQ(out[1], nullptr);

    EXPECT_EQ(entityRef.GetLocalOnly(true), m_entity);
    // The entity gets client id 3 while the network scope below is opened with 1. GetLocalOnly
    // then refuses the entity, and the plain Get still finds it.
    m_entity->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(entityRef.GetLocalOnly(true), nullptr) << "controlled elsewhere";
    EXPECT_EQ(entityRef.Get(true), m_entity);
}

} // namespace
