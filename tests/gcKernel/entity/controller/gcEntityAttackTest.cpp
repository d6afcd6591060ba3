// The attack data: the attack, its helpers, the attack set and the custom attack with its
// group: type records and properties, stored blocks with the older attack block, copies,
// and where an attack sits among a template's sets.

#include "../../ScriptDataTestSupport.h"
#include "../../script/EventLogTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackHelper.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityCustomAttack.h"
#include "gcKernel/entity/controller/gcEntityCustomAttackGroup.h"

#include "eRuntime/anim/eAnimation.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <string>

namespace {

// Checks the data side of attacks: registered types, property tables, stored blocks, copies and
// the lookup of an attack among sets. The fixture makes a filled attack, writes a version-5 block
// field by field, and compares attacks in two layers: the helpers, and the fields that version 5
// stored. The round-trip, old-version and set tests send a filled attack through a file and hand
// the result to that same comparison, which fits only attacks filled this way. Event hooks use a
// static log that the fixture empties when it ends.
class gcEntityAttackTest : public ScriptDataTest {
protected:
    ~gcEntityAttackTest() override { tEventLog::s_lines.clear(); }

    gcEntityAttackHelper* MakeHelper(const char* node, float radius, bool searchAttached)
    {
        gcEntityAttackHelper* const helper = gcEntityAttackHelper::New(&m_pool, nullptr);
        helper->SetNode(cName(node));
        helper->SetRadius(radius);
        helper->SetSearchAttached(searchAttached);
        return helper;
    }

    // An attack in the pool with every field away from its default, the version-6 ones too.
    gcEntityAttack* MakeFilledAttack()
    {
        gcEntityAttack* const attack = gcEntityAttack::New(&m_pool, nullptr);
        attack->GetAnimationConfig().SetAnimation(cHandleT<eAnimation>(m_animation));
        attack->GetAnimationConfig().SetFlag(gcEntityAnimationConfig::kDisableGravity, true);
        attack->SetCollideWindow(cTimeValue(66), cTimeValue(120));
        attack->SetSurfaceMask(0x0Fu);
        // The two helpers differ in node, radius and search flag, so a read or copy that swapped
        // them would be noticed.
        attack->GetHelpers().Add(MakeHelper("Hand", 0.4f, true));
        attack->GetHelpers().Add(MakeHelper("", 0.2f, false));
        tEventLog::Into(attack->GetOnHit(), "hit");
        attack->SetHitSoftSurfaces(true);
        attack->SetGenerateSurfaceTouch(true);
        attack->GetSurfaceParameter().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam2,
                                                                                gcDesiredEnumerationEntryHelper::kFirst));
        return attack;
    }

    // The attack's version-5 block, as that version stored it, then a word after it.
    void WriteVersion5(const std::string& path, const gcEntityAttack& source)
    {
        // The order of the writes is the stored layout: base part, animation config, the two
        // times, helpers, event, mask. The reader takes them in the same order, so moving a write
        // here would put values into the wrong fields. The two surface switches and the surface
        // parameter are left out because version 5 did not store them.
        WriteDataFile(path, [&](cFile& file) {
            {
                cWriteBlock block(file, 5);
                // The qualified call writes the base part alone. A plain Write would go to the
                // attack's own one and store the current layout.
                source.cBase::Write(file);
                source.GetAnimationConfig().Write(file);
                source.GetStartCollide().Write(block);
                source.GetStopCollide().Write(block);
                source.GetHelpers().Write(block);
                source.GetOnHit().Write(file);
                cBitmask(source.GetSurfaceMask()).Write(block);
            }
            cWriteBlock after(file, 1);
            after.Write(0x5EEDu);
        });
    }

    static void ExpectSameHelpers(const gcEntityAttack& read, const gcEntityAttack& source)
    {
        // An ASSERT leaves only this function, so the caller carries on with its other checks.
        // Here it keeps the loop from reading past the end of a shorter list.
        ASSERT_EQ(read.GetHelpers().GetSize(), source.GetHelpers().GetSize());
        for (int i = 0; i < source.GetHelpers().GetSize(); ++i) {
            const gcEntityAttackHelper* const a = read.GetHelpers()[i];
            const gcEntityAttackHelper* const b = source.GetHelpers()[i];
            ASSERT_NE(a, nullptr);
            EXPECT_NE(a, b); // a copy of its own
            EXPECT_EQ(a->GetOwner(), &read);
            EXPECT_STREQ(a->GetNode().Get(), b->GetNode().Get());
            EXPECT_FLOAT_EQ(a->GetRadius(), b->GetRadius());
            EXPECT_EQ(a->SearchesAttached(), b->SearchesAttached());
        }
    }

    // Every field but the version-6 ones, which reads of version 5 leave.
    static void ExpectSameVersion5Fields(const gcEntityAttack& read, const gcEntityAttack& source)
    {
        // The animation is a shared resource, so both attacks must refer to the very same object,
        // whereas their helpers must be separate ones.
        EXPECT_EQ(read.GetAnimationConfig().GetAnimation().Get(), source.GetAnimationConfig().GetAnimation().Get());
        // Tested against true and not against source, so source has to come from MakeFilledAttack.
        // The same goes for the hit event below, which is only checked for not being empty.
        EXPECT_TRUE(read.GetAnimationConfig().GetFlag(gcEntityAnimationConfig::kDisableGravity));
        EXPECT_EQ(int {read.GetStartCollide()}, int {source.GetStartCollide()});
        EXPECT_EQ(int {read.GetStopCollide()}, int {source.GetStopCollide()});
        EXPECT_EQ(read.GetSurfaceMask(), source.GetSurfaceMask());
        EXPECT_FALSE(read.GetOnHit().IsEmpty());
        ExpectSameHelpers(read, source);
    }

    eAnimation* m_animation = MakeLive<eAnimation>("Swipe");
};

TEST_F(gcEntityAttackTest, TypeRecordsDefaultsAndProperties)
{
    // Ids and most flags are written out as numbers, so a change to a type's registration fails
    // here. The set's flags are compared with those of gcNamedSet instead and may change along
    // with them.
    const struct {
        const cType* type;
        unsigned int id;
        const char* friendlyName;
        unsigned int flags;
    } types[] = {
        {gcEntityAttack::Type(), 324, "Entity Attack", 0},
        {gcEntityAttackHelper::Type(), 325, "Entity Attack Helper", 0},
        {gcEntityAttackSet::Type(), 327, "Entity Attack Set", gcNamedSet::Type()->GetFlags()},
        {gcEntityCustomAttack::Type(), 461, "Entity Custom Attack", 5},
        {gcEntityCustomAttackGroup::Type(), 462, "EntityCustomAttackGroup", 8},
    };
    for (const auto& t : types) {
        EXPECT_EQ(t.type->GetTypeId(), t.id) << t.friendlyName;
        EXPECT_STREQ(t.type->GetFriendlyName(), t.friendlyName);
        EXPECT_EQ(t.type->GetFlags(), t.flags) << t.friendlyName;
        EXPECT_FALSE(t.type->IsAbstract()) << t.friendlyName;
    }
    EXPECT_STREQ(gcEntityCustomAttack::Type()->GetDataDirectory(), "CustomAttacks");
    EXPECT_STREQ(gcEntityCustomAttack::Type()->GetFileExtension(), "cat");
    gcEntityCustomAttackGroup* const group = gcEntityCustomAttackGroup::New(&m_pool, nullptr);
    EXPECT_EQ(group->GetManagedType(), gcEntityCustomAttack::Type());
    EXPECT_STREQ(group->GetDataDirectory(), "CustomAttacks");
    delete group;

    gcEntityAttack* const attack = gcEntityAttack::New(&m_pool, nullptr);
    EXPECT_EQ(attack->GetSurfaceMask(), 0xFFFFFFFFu);
    EXPECT_EQ(int {attack->GetStartCollide()}, 0);
    EXPECT_FALSE(attack->HitsSoftSurfaces());
    EXPECT_FALSE(attack->GeneratesSurfaceTouch());
    EXPECT_TRUE(attack->GetSurfaceParameter().IsEmpty());
    EXPECT_STREQ(attack->GetOnHit().GetEventName(), "OnHit");
    EXPECT_EQ(attack->GetAnimationConfig().GetOwner(), attack);

    const struct {
        const char* name;
        const char* description;
    } rows[] = {
        {"Animation", "Animation played during this attack."},
        {"Surface Mask To Hit", "Collision Mask"},
        {"Start Collide Time", "Time when collisions will start being tested for."},
        {"Stop Collide Time", "Time when collisions will stop being tested for."},
        {"Attack Helpers", "Node names and radii of helpers used to query collisions."},
        {"On attack hit", "Event will be called when attack collides with other entities"},
        {"Hit Soft Surfaces", "If checked, the attack will hit surfaces marked as soft."},
        {"Generate Surface Touch", "If checked, generate a surface Touch event"},
        {"Surface Parameter", "Enumeration to pass into surface Touch event"},
    };
    const cPropertyGroup* const general = gcEntityAttack::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cBase::Properties());
    // The rows are matched to the chain of descriptors one by one, so their order counts as well
    // as their texts. The null check after the loop makes a property added without a row fail too.
    const cPropertyDesc* desc = general->GetFirst();
    for (const auto& row : rows) {
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetName(), row.name);
        EXPECT_STREQ(desc->GetDescription(), row.description);
        desc = desc->GetNext();
    }
    EXPECT_EQ(desc, nullptr);
    const cPropertyDesc* const start = general->FindProperty("Start Collide Time");
    ASSERT_NE(start->GetParams(), nullptr);
    EXPECT_EQ(start->GetParams()->maximum, 10.0);
    const cPropertyDesc* const parameter = general->FindProperty("Surface Parameter");
    // The parameter applies only while touch events are switched on, so the same descriptor
    // answers differently for the same attack once the switch is set.
    EXPECT_FALSE(parameter->IsApplicable(*attack));
    attack->SetGenerateSurfaceTouch(true);
    EXPECT_TRUE(parameter->IsApplicable(*attack));
    attack->GetHelpers().Add(MakeHelper("Hand", 0.3f, false));
    gcEntityAttackHelper* helper = nullptr;
    EXPECT_TRUE(general->FindProperty("Attack Helpers")->GetValue(*attack, helper, 0));
    EXPECT_EQ(helper, attack->GetHelpers()[0]);

    const gcEntityAttackHelper defaults(nullptr);
    EXPECT_TRUE(defaults.GetNode().IsEmpty());
    EXPECT_FLOAT_EQ(defaults.GetRadius(), 0.1f);
    EXPECT_FALSE(defaults.SearchesAttached());
    const cPropertyGroup* const helperGroup = gcEntityAttackHelper::Properties();
    EXPECT_STREQ(helperGroup->FindProperty("Node")->GetDescription(), "Case-sensitive node name to use for attack helper.");
    EXPECT_STREQ(helperGroup->FindProperty("Radius")->GetDescription(), "Size of sphere used for collision testing.");
    EXPECT_EQ(helperGroup->FindProperty("Radius")->GetParams()->maximum, 10.0);
    EXPECT_STREQ(helperGroup->FindProperty("Search Attached Entities")->GetDescription(),
                 "Search only active attached entities for attack helper");
    delete attack;
}

TEST_F(gcEntityAttackTest, AnAttackRoundTripsAndCopiesEveryField)
{
    gcEntityAttack* const source = MakeFilledAttack();
    gcEntityAttack* const read = gcEntityAttack::New(&m_pool, nullptr);
    gcEntityAttack* const copy = gcEntityAttack::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*source, *read));
    *copy = *source;
    // The fields were carried over in two ways, through a stored block and by assignment. Running
    // the same checks on both shows up a field that either one leaves out.
    for (const gcEntityAttack* attack : {read, copy}) {
        ExpectSameVersion5Fields(*attack, *source);
        EXPECT_TRUE(attack->HitsSoftSurfaces());
        EXPECT_TRUE(attack->GeneratesSurfaceTouch());
        EXPECT_EQ(attack->GetSurfaceParameter().GetHelper(), source->GetSurfaceParameter().GetHelper());
    }
    delete copy;
    delete read;
    delete source;
}

TEST_F(gcEntityAttackTest, AVersion5AttackKeepsTheSurfaceTouchDefaultsAndOtherVersionsAreRefused)
{
    gcEntityAttack* const source = MakeFilledAttack();
    const std::string path = m_folder.Path("attack.dat");
    WriteVersion5(path, *source);
    gcEntityAttack* const read = gcEntityAttack::New(&m_pool, nullptr);
    {
        // The inner scope destroys this cFile before the loop below writes to the same path again.
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_TRUE(read->Read(file, &m_pool));
    }
    ExpectSameVersion5Fields(*read, *source);
    // The object was new before the read, so the fields that version 5 does not touch still have
    // their defaults, although source has both switches on.
    EXPECT_FALSE(read->HitsSoftSurfaces());
    EXPECT_FALSE(read->GeneratesSurfaceTouch());
    EXPECT_TRUE(read->GetSurfaceParameter().IsEmpty());

    // Versions 4 and 7 of the attack and 1 and 3 of the helper: refused, the block stepped over.
    const struct {
        cBase* object;
        unsigned int version;
    } refused[] = {{read, 4}, {read, 7}, {source->GetHelpers()[0], 1}, {source->GetHelpers()[0], 3}};
    // The versions lie just outside the accepted ones: 4 and 7 around 5 and 6 for the attack, 1
    // and 3 around 2 for the helper.
    for (const auto& r : refused) {
        WriteDataFile(path, [&](cFile& file) {
            {
                cWriteBlock block(file, r.version);
                // The version alone decides the refusal, so this value only gives the reader
                // something to step over.
                block.Write(1.0f);
            }
            cWriteBlock after(file, 1);
            after.Write(0x5EEDu);
        });
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        const LogCapture log;
        EXPECT_FALSE(r.object->Read(file, &m_pool)) << r.object->GetType()->GetName() << " " << r.version;
        EXPECT_TRUE(log.Contains(r.object->GetType()->GetName()));
        // This block opens at whatever position the refused read left behind. The marker comes
        // back only if the whole refused block was skipped; stopping inside it would put this
        // reader on the wrong bytes.
        cReadBlock after(file, 1, false);
        unsigned int word = 0;
        after.Read(word);
        EXPECT_EQ(word, 0x5EEDu);
    }
    delete read;
    delete source;
}

TEST_F(gcEntityAttackTest, AnAttackSetHoldsOneAttackPerEntryAndFindsWhereAnAttackSits)
{
    gcEnumeration* const moves = MakeLive<gcEnumeration>("Moves");
    for (const char* name : {"Jab", "Kick", "Sweep"}) {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, moves);
        entry->SetName(name);
        gcEnumEntryRef ref;
        moves->AddNew(entry, &ref);
    }
    cBaseArrayT<gcEntityAttackSet> sets(nullptr);
    // The filled set is placed behind an empty one and a null entry, so the search has to pass
    // both before it can report set 2.
    sets.Add(gcEntityAttackSet::New(&m_pool, nullptr));
    sets.Add(nullptr);
    sets.Add(gcEntityAttackSet::New(&m_pool, nullptr));
    gcEntityAttackSet& set = *sets[2];
    set.SetEnumeration(cHandleT<gcEnumeration>(moves));
    // Two slots against three entries make a set that is shorter than its enumeration. The read
    // grows it to 3 and keeps the attack in slot 1.
    set.SetSize(2);
    gcEntityAttack* const kick = MakeFilledAttack();
    set.SetObject(1, kick);

    gcEntityAttackSet* const read = gcEntityAttackSet::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(set, *read));
    EXPECT_EQ(read->GetSize(), 3); // fitted to the enumeration's entries
    EXPECT_EQ(read->GetAttack(0), nullptr);
    ASSERT_NE(read->GetAttack(1), nullptr);
    ExpectSameVersion5Fields(*read->GetAttack(1), *kick);
    // Index 3 equals the size and is one past the end; like -1, it gives null instead of reading
    // outside the list.
    EXPECT_EQ(read->GetAttack(3), nullptr);
    EXPECT_EQ(read->GetAttack(-1), nullptr);
    delete read;

    const struct {
        const gcEntityAttack* attack;
        bool found;
        int set;
        int slot;
    } cases[] = {{kick, true, 2, 1}, {nullptr, false, -1, -1}};
    // Searching for null finds nothing, although slot 0 of the filled set is null: an empty slot
    // does not count as a match.
    for (const auto& c : cases) {
        // 7 is neither an expected index nor the -1 of a failed search, so a result that was left
        // unwritten shows up.
        int setIndex = 7;
        int slot = 7;
        EXPECT_EQ(gcEntityAttackSet::GetAttackIndex(sets, c.attack, &setIndex, &slot), c.found);
        EXPECT_EQ(setIndex, c.set);
        EXPECT_EQ(slot, c.slot);
    }
    gcEntityAttack* const stranger = gcEntityAttack::New(&m_pool, nullptr);
    int setIndex = 0;
    int slot = 0;
    EXPECT_FALSE(gcEntityAttackSet::GetAttackIndex(sets, stranger, &setIndex, &slot));
    EXPECT_EQ(setIndex, -1);
    delete stranger;
}

TEST_F(gcEntityAttackTest, ACustomAttackOwnsItsAttackAndTakesItsAnimationsName)
{
    gcEntityCustomAttack* const custom = gcEntityCustomAttack::New(&m_pool, nullptr);
    ASSERT_NE(custom->GetConfig(), nullptr);
    EXPECT_EQ(custom->GetConfig()->GetOwner(), custom);
    EXPECT_EQ(custom->GetProperties()->FindProperty("Attack Config")->GetKind(), cPropertyKind_SubObject);

    // Reset fills in a name only when there is none. It has nothing to take while the animation is
    // missing, then takes "Swipe" from the clip, and leaves the name alone once SetName has chosen
    // one.
    custom->Reset(&m_pool, false);
    EXPECT_STREQ(custom->GetName(), ""); // no animation yet
    custom->GetConfig()->GetAnimationConfig().SetAnimation(cHandleT<eAnimation>(m_animation));
    custom->GetConfig()->SetCollideWindow(cTimeValue(30), cTimeValue(90));
    custom->Reset(&m_pool, false);
    EXPECT_STREQ(custom->GetName(), "Swipe");
    custom->SetName("Haymaker");
    custom->Reset(&m_pool, false);
    EXPECT_STREQ(custom->GetName(), "Haymaker"); // a name is kept

    gcEntityCustomAttack* const read = gcEntityCustomAttack::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*custom, *read));
    ASSERT_NE(read->GetConfig(), nullptr);
    // A new custom attack comes with a config of its own, so finding one proves little. The stop
    // time of 90 shows that the stored content was read into it.
    EXPECT_EQ(int {read->GetConfig()->GetStopCollide()}, 90);
    EXPECT_EQ(read->GetConfig()->GetAnimationConfig().GetAnimation().Get(), m_animation);
    delete read;
    delete custom;
}

} // namespace
