// Animation configs, their sets and custom animations: type records and properties, the
// stored blocks (empty events left out, other versions refused and stepped over), copies,
// the set fitted to its enumeration on reading, the set lookup, the names the editor shows.

#include "ScriptDataTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityCustomAnimationGroup.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/sound/eSoundDataMap.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using AnimationConfig = gcEntityAnimationConfig;

// Configs and sets built by a test are kept in m_owned and deleted with the fixture. MakeFilled
// and ExpectFilled are a pair: apart from the sound channel, what one sets the other checks after
// storing or copying, so a new field belongs in both.
class gcEntityAnimationConfigTest : public ScriptDataTest {
protected:
    ~gcEntityAnimationConfigTest() override
    {
        // Newest first, so an object goes before the ones it may have been built upon. This runs
        // ahead of the base class's destructor, so the base's members are still there.
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it) {
            delete *it;
        }
    }

    // For objects that nothing else holds. An event put into a config, or a config put into a set,
    // is left to its holder and not passed here.
    template <class T>
    T* Own(T* object)
    {
        m_owned.push_back(object);
        return object;
    }
    template <class T>
    T* Make()
    {
        return Own(T::New(&m_pool, nullptr));
    }

    // A config of walk with every field set: two sounds, a sound channel, flags, events with
    // one action on start and two timed events, the second null.
    AnimationConfig* MakeFilled()
    {
        AnimationConfig* const config = Make<AnimationConfig>();
        config->SetAnimation(cHandleT<eAnimation>(m_walk));
        // Both slots start as m_step, then the second becomes m_grunt, so that a swapped or
        // repeated sound is noticed.
        config->GetSounds().SetSize(2, cHandleT<eSoundData>(m_step));
        config->GetSounds()[1] = cHandleT<eSoundData>(m_grunt);
        config->GetSoundChannel().SetValue(gcValNumber::Make(&m_pool, 2.0f));
        config->SetFlag(AnimationConfig::kDisableGravity | AnimationConfig::kForceMeshrootRotation, true);
        config->SetEvents(gcAnimationEvents::New(&m_pool, config));
        config->GetEvents()->GetOnStarted().GetExpressions().AddExpression(tProbe::Make(&m_pool, 1));
        // Slot 1 is not set and stays null; an empty slot must come back as a slot and not shorten
        // the list.
        config->GetTimedEvents().SetSize(2);
        gcAnimationEvent* const timed = gcAnimationEvent::New(&m_pool, config);
        timed->SetTime(cTimeValue(900));
        timed->GetEvent().GetExpressions().AddExpression(tProbe::Make(&m_pool, 2));
        config->GetTimedEvents().Set(0, timed);
        return config;
    }

    void ExpectFilled(const AnimationConfig& config) const
    {
        EXPECT_EQ(config.GetAnimation().Get(), m_walk);
        ASSERT_EQ(config.GetSounds().GetSize(), 2);
        EXPECT_EQ(config.GetSounds()[0].Get(), m_step);
        EXPECT_EQ(config.GetSounds()[1].Get(), m_grunt);
        EXPECT_TRUE(config.GetFlag(AnimationConfig::kDisableGravity));
        EXPECT_TRUE(config.GetFlag(AnimationConfig::kForceMeshrootRotation));
        // The mask holds the other four flags, 2 + 8 + 4 + 16 = 30, which MakeFilled leaves off.
        EXPECT_FALSE(config.GetFlag(AnimationConfig::kDisableCollision | AnimationConfig::kDisableBlendingIn |
            AnimationConfig::kDisableBlendingOut | AnimationConfig::kForceMeshrootMovement));
        ASSERT_NE(config.GetEvents(), nullptr);
        EXPECT_FALSE(config.GetEvents()->GetOnStarted().IsEmpty());
        EXPECT_TRUE(config.GetEvents()->GetOnStopped().IsEmpty());
        ASSERT_EQ(config.GetTimedEvents().GetSize(), 2);
        ASSERT_NE(config.GetTimedEvent(0), nullptr);
        EXPECT_EQ(int {config.GetTimedEvent(0)->GetTime()}, 900);
        EXPECT_FALSE(config.GetTimedEvent(0)->GetEvent().IsEmpty());
        EXPECT_EQ(config.GetTimedEvent(1), nullptr);
    }

    gcEnumeration* MakeEnumeration(const char* name, int entries)
    {
        gcEnumeration* const enumeration = MakeLive<gcEnumeration>(name);
        AddEntries(*enumeration, entries);
        return enumeration;
    }
    void AddEntries(gcEnumeration& enumeration, int count)
    {
        for (int i = 0; i < count; ++i) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, &enumeration);
            // Names continue from the present size: three entries give Move0 to Move2, and two
            // more added later give Move3 and Move4. The reference that AddNew takes is not used
            // afterwards.
            entry->SetName(("Move" + std::to_string(enumeration.GetSize())).c_str());
            gcEnumEntryRef ref;
            enumeration.AddNew(entry, &ref);
        }
    }

    // Made anew for each test as the fixture is built. Configs refer to them by handle and the
    // checks compare addresses, so a read must find these same live objects again.
    eAnimation* m_walk = MakeLive<eAnimation>("Walk");
    eSoundData* m_step = MakeLive<eSoundDataMap>("Step");
    eSoundData* m_grunt = MakeLive<eSoundDataMap>("Grunt");

private:
    std::vector<cBase*> m_owned;
};

TEST_F(gcEntityAnimationConfigTest, TypeRecordsFlagsAndProperties)
{
    const struct {
        const cType* type;
        unsigned int id;
        const char* friendlyName;
        const char* folder;
        const char* extension;
        unsigned int flags;
    } types[] = {
        {AnimationConfig::Type(), 176, "Entity Animation Config", "", "", 0},
        {gcEntityAnimationConfigSet::Type(), 177, "Entity Animation Config Set", "", "", 0},
        {gcEntityCustomAnimation::Type(), 406, "Entity Custom Animation", "CustomAnimations", "can", 5},
        {gcEntityCustomAnimationGroup::Type(), 407, "EntityCustomAnimationGroup", "", "", 8},
    };
    for (const auto& row : types) {
        EXPECT_EQ(row.type->GetTypeId(), row.id);
        EXPECT_STREQ(row.type->GetFriendlyName(), row.friendlyName);
        // A null folder or extension is taken as "", since EXPECT_STREQ treats a null pointer and
        // an empty string as different.
        EXPECT_STREQ(row.type->GetDataDirectory() ? row.type->GetDataDirectory() : "", row.folder) << row.id;
        EXPECT_STREQ(row.type->GetFileExtension() ? row.type->GetFileExtension() : "", row.extension) << row.id;
        EXPECT_EQ(row.type->GetFlags(), row.flags) << row.id;
    }
    gcEntityCustomAnimationGroup* const group = Make<gcEntityCustomAnimationGroup>();
    EXPECT_EQ(group->GetManagedType(), gcEntityCustomAnimation::Type());
    EXPECT_STREQ(group->GetDataDirectory(), "CustomAnimations");
    EXPECT_STREQ(group->GetFileExtension(), "can");

    // The table keeps "Disable Blending In" (8) before "Disable Blending Out" (4).
    const cEnum* const flags = cGetEnum(AnimationConfig::kDisableGravity);
    EXPECT_STREQ(flags->GetName(), "Flags");
    const struct {
        const char* name;
        int value;
    } entries[] = {{"Disable Gravity", 1}, {"Disable Collision", 2}, {"Disable Blending In", 8},
        {"Disable Blending Out", 4}, {"Force Meshroot Movement", 16}, {"Force Meshroot Rotation", 32}};
    // Walks the linked entries in table order. The null check after the loop makes a seventh flag
    // fail as well as a missing one.
    const cEnum::cEntry* entry = flags->GetFirst();
    for (const auto& expected : entries) {
        ASSERT_NE(entry, nullptr) << expected.name;
        EXPECT_STREQ(entry->GetName(), expected.name);
        EXPECT_EQ(entry->GetValue(), expected.value) << expected.name;
        entry = entry->GetNext();
    }
    EXPECT_EQ(entry, nullptr);
    EXPECT_STREQ(flags->Find(AnimationConfig::kDisableBlendingIn)->GetDescription(),
                 "Disables animation transistion blending at the start of the animation.");

    const cPropertyGroup* const events = AnimationConfig::Properties();
    EXPECT_STREQ(events->GetName(), "Events");
    ASSERT_NE(events->GetParent(), nullptr);
    EXPECT_STREQ(events->GetParent()->GetName(), "General");
    EXPECT_EQ(events->GetParent()->GetParent(), cBase::Properties());
    const struct {
        const char* name;
        const char* description; // null: none
        bool list;
    } rows[] = {
        {"Animation", "The animation to play.", false},
        {"Sounds", "Sounds randomly picked to play at the start of an animation ( sound channel 0 ).", true},
        {"Sound Channel", "Sound channel on entity to use.", false},
        {"Flags", nullptr, false},
        {"Events", "OnStarted/OnUpdated/OnCompleted/OnStopped events.", false},
        {"Timed Events", "Frame-specific animation events.", true},
    };
    for (const auto& row : rows) {
        const cPropertyDesc* const desc = events->FindProperty(row.name);
        ASSERT_NE(desc, nullptr) << row.name;
        // "(none)" stands in for null on both sides, so a missing description matches only a row
        // that expects none.
        EXPECT_STREQ(desc->GetDescription() ? desc->GetDescription() : "(none)",
                     row.description ? row.description : "(none)");
        EXPECT_EQ(desc->IsList(), row.list) << row.name;
    }

    const cPropertyGroup* const setGroup = gcEntityAnimationConfigSet::Properties();
    EXPECT_EQ(setGroup->GetParent(), gcNamedSet::Properties());
    ASSERT_NE(setGroup->FindProperty("Animation Configs"), nullptr);
    EXPECT_TRUE(setGroup->FindProperty("Animation Configs")->IsList());
    const cPropertyGroup* const customGroup = gcEntityCustomAnimation::Properties();
    EXPECT_EQ(customGroup->GetParent(), cObject::Properties());
    EXPECT_NE(customGroup->FindProperty("Animation Config"), nullptr);
}

TEST_F(gcEntityAnimationConfigTest, AFilledConfigReadsBackAndCopiesDeeply)
{
    const AnimationConfig* const filled = MakeFilled();
    AnimationConfig* const read = Make<AnimationConfig>();
    ASSERT_TRUE(RoundTrip(*filled, *read));
    ExpectFilled(*read);
    ASSERT_NE(read->GetSoundChannel().GetValue(), nullptr);
    EXPECT_FLOAT_EQ(read->GetSoundChannel().Evaluate(), 2.0f);
    // The read made these objects itself and must name the config as their owner.
    EXPECT_EQ(read->GetEvents()->GetOwner(), read);
    EXPECT_EQ(read->GetTimedEvent(0)->GetOwner(), read);

    AnimationConfig* const copy = static_cast<AnimationConfig*>(Own(filled->Copy(&m_pool, nullptr)));
    ExpectFilled(*copy);
    // Same content at other addresses: sharing the events, a timed event or the channel's value
    // would tie the copy to its source.
    EXPECT_NE(copy->GetEvents(), filled->GetEvents());
    EXPECT_NE(copy->GetTimedEvent(0), filled->GetTimedEvent(0));
    EXPECT_NE(copy->GetSoundChannel().GetValue(), filled->GetSoundChannel().GetValue());

    std::vector<cBase*> visited;
    // The lambda captures nothing; the list reaches it through the context pointer instead.
    read->VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    for (const cBase* object : {static_cast<cBase*>(m_walk), static_cast<cBase*>(m_step), static_cast<cBase*>(m_grunt)}) {
        EXPECT_NE(std::find(visited.begin(), visited.end(), object), visited.end());
    }
}

TEST_F(gcEntityAnimationConfigTest, EventsWithoutActionsAreNotSaved)
{
    AnimationConfig* const config = Make<AnimationConfig>();
    // There is a holder, but none of its events has an action, so nothing is stored for it. The
    // read config ends with null even though it had a holder before.
    config->SetEvents(gcAnimationEvents::New(&m_pool, config));
    ASSERT_TRUE(config->GetEvents()->IsEmpty());
    AnimationConfig* const read = Make<AnimationConfig>();
    read->SetEvents(gcAnimationEvents::New(&m_pool, read)); // what was there is replaced
    ASSERT_TRUE(RoundTrip(*config, *read));
    EXPECT_EQ(read->GetEvents(), nullptr);

    // One action in the last of the four events is enough to have the holder stored. The same read
    // config is used again and goes from null back to a holder.
    config->GetEvents()->GetOnStopped().GetExpressions().AddExpression(tProbe::Make(&m_pool, 3));
    ASSERT_TRUE(RoundTrip(*config, *read));
    ASSERT_NE(read->GetEvents(), nullptr);
    EXPECT_FALSE(read->GetEvents()->GetOnStopped().IsEmpty());
}

TEST_F(gcEntityAnimationConfigTest, OtherVersionsAreRefusedAndTheNextBlockIsRead)
{
    const AnimationConfig* const filled = MakeFilled();
    // The neighbours of the accepted version, one older and one newer.
    for (const unsigned int version : {4u, 6u}) {
        const std::string path = m_folder.Path("config.dat");
        WriteDataFile(path, [&](cFile& file) {
            {
                // A block with the start of a config: base level, a null animation, zero sounds
                // and a flags word. The braces end it before the good block is written.
                // kDisableCollision is the trace it would leave if its flags were applied.
                cWriteBlock block(file, version);
                filled->cBase::Write(file);
                cHandleT<eAnimation>().Write(block);
                block.Write(0); // no sounds
                block.Write(uint32_t {AnimationConfig::kDisableCollision});
            }
            filled->Write(file);
        });
        AnimationConfig* const read = Make<AnimationConfig>();
        // Set beforehand so that the refused read can be seen to change nothing. The good read
        // then has to clear it, since ExpectFilled wants this flag off: flags are replaced, not
        // added to.
        read->SetFlag(AnimationConfig::kDisableBlendingIn, true);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_FALSE(read->Read(file, &m_pool)) << version;
        EXPECT_TRUE(read->GetFlag(AnimationConfig::kDisableBlendingIn)) << "a refused block leaves the config as it was";
        EXPECT_FALSE(read->GetFlag(AnimationConfig::kDisableCollision));
        ASSERT_TRUE(read->Read(file, &m_pool)) << version;
        ExpectFilled(*read);
    }
}

TEST_F(gcEntityAnimationConfigTest, NamesShownForTheConfigAndItsTimedEvents)
{
    AnimationConfig* const config = Make<AnimationConfig>();
    char name[cName::kTextSize] = "";
    config->GetName(name);
    EXPECT_STREQ(name, "<none>");
    config->SetAnimation(cHandleT<eAnimation>(m_walk));
    config->GetText(name);
    EXPECT_STREQ(name, "Walk");

    config->GetTimedEvents().SetSize(2);
    gcAnimationEvent* const event = gcAnimationEvent::New(&m_pool, config);
    event->SetTime(cTimeValue(900)); // 1.5 s
    config->GetTimedEvents().Set(1, event);
    const struct {
        int index;
        const char* name;
    } rows[] = {{0, "<none>"}, {1, "Time: 1.50s"}, {2, "<none>"}, {-1, "<none>"}};
    for (const auto& row : rows) {
        char label[64] = "";
        config->GetTimedEventName(row.index, label);
        EXPECT_STREQ(label, row.name) << row.index;
    }
    char label[64] = "#";
    config->GetTimedEventName(1, label);
    EXPECT_STREQ(label, "#Time: 1.50s") << "appended";
    char shown[cPropertyListParams::kLabelSize];
    // Reaches the same label through the property. shown is not initialised, so GetElementLabel
    // has to start the text itself before the appended name can come out right.
    ASSERT_TRUE(AnimationConfig::Properties()->FindProperty("Timed Events")->GetElementLabel(*config, 1, shown));
    EXPECT_STREQ(shown, "Time: 1.50s");
}

TEST_F(gcEntityAnimationConfigTest, ASetReadsBackWithOneSlotPerEntryOfItsEnumeration)
{
    gcEnumeration* const moves = MakeEnumeration("Moves", 3);
    gcEntityAnimationConfigSet* const set = Make<gcEntityAnimationConfigSet>();
    set->SetEnumeration(cHandleT<gcEnumeration>(moves));
    // Slot 1 is left null between two configs, so the positions have to be stored and not just the
    // configs.
    set->SetSize(3);
    set->SetObject(0, AnimationConfig::New(&m_pool, nullptr));
    set->SetObject(2, AnimationConfig::New(&m_pool, nullptr));
    set->GetObject(2)->SetAnimation(cHandleT<eAnimation>(m_walk));

    // Added after the set got its size, so three slots are stored while the enumeration has five
    // entries. Reading fits the set to five: 0 to 2 as stored, 3 and 4 null.
    AddEntries(*moves, 2); // grown since the set was made
    gcEntityAnimationConfigSet* const grown = Make<gcEntityAnimationConfigSet>();
    ASSERT_TRUE(RoundTrip(*set, *grown));
    ASSERT_EQ(grown->GetSize(), 5);
    EXPECT_NE(grown->GetConfig(0), nullptr);
    EXPECT_EQ(grown->GetConfig(1), nullptr);
    ASSERT_NE(grown->GetConfig(2), nullptr);
    EXPECT_EQ(grown->GetConfig(2)->GetAnimation().Get(), m_walk);
    EXPECT_EQ(grown->GetConfig(2)->GetOwner(), grown);
    EXPECT_EQ(grown->GetConfig(3), nullptr);
    // One past the end and -1 both give null, so a caller may look up an index without checking it
    // first.
    EXPECT_EQ(grown->GetConfig(5), nullptr);
    EXPECT_EQ(grown->GetConfig(-1), nullptr);

    // The other direction: four stored slots against two entries. The config in slot 3 has no
    // entry to belong to, yet the read as a whole must still succeed.
    gcEntityAnimationConfigSet* const shrunk = Make<gcEntityAnimationConfigSet>();
    shrunk->SetEnumeration(cHandleT<gcEnumeration>(MakeEnumeration("Two", 2)));
    shrunk->SetSize(4);
    shrunk->SetObject(3, AnimationConfig::New(&m_pool, nullptr));
    gcEntityAnimationConfigSet* const read = Make<gcEntityAnimationConfigSet>();
    ASSERT_TRUE(RoundTrip(*shrunk, *read));
    EXPECT_EQ(read->GetSize(), 2) << "the config beyond the entries is dropped";

    char name[cName::kTextSize] = "";
    read->GetName(name);
    EXPECT_STREQ(name, "Two");
    char label[cPropertyListParams::kLabelSize];
    // Slot 4 holds no config, yet its label is the name of entry 4: the label comes from the
    // enumeration.
    ASSERT_TRUE(gcEntityAnimationConfigSet::Properties()->FindProperty("Animation Configs")->GetElementLabel(*grown, 4, label));
    EXPECT_STREQ(label, "Move4");
}

TEST_F(gcEntityAnimationConfigTest, GetAnimationIndexFindsTheFirstSlotInSetThenSlotOrder)
{
    cBaseArrayT<gcEntityAnimationConfigSet> sets(nullptr);
    sets.SetSize(3); // set 0 stays null
    for (const int i : {1, 2}) {
        gcEntityAnimationConfigSet* const set = gcEntityAnimationConfigSet::New(&m_pool, nullptr);
        set->SetSize(3);
        sets.Set(i, set);
    }
    AnimationConfig* const shared = AnimationConfig::New(&m_pool, nullptr);
    // Same content as shared and other but another address. The lookup goes by address: compared
    // by content, all three would be found in slot 0 of set 1.
    AnimationConfig* const copy = static_cast<AnimationConfig*>(shared->Copy(&m_pool, nullptr));
    AnimationConfig* const other = AnimationConfig::New(&m_pool, nullptr);
    sets[1]->SetObject(0, other);
    sets[1]->SetObject(2, shared);
    sets[2]->SetObject(1, copy);
    const AnimationConfig* const absent = Make<AnimationConfig>();

    // The null row matters because set 0 and several slots are null; searching for null must fail
    // and not match one of them.
    const struct {
        const AnimationConfig* config;
        bool found;
        int set;
        int slot;
    } rows[] = {{shared, true, 1, 2}, {other, true, 1, 0}, {copy, true, 2, 1}, {absent, false, -1, -1},
        {nullptr, false, -1, -1}};
    for (const auto& row : rows) {
        // 7 is no valid result here, so -1 shows that both outputs are written on failure too.
        int set = 7;
        int slot = 7;
        EXPECT_EQ(gcEntityAnimationConfigSet::GetAnimationIndex(sets, row.config, &set, &slot), row.found);
        EXPECT_EQ(set, row.set);
        EXPECT_EQ(slot, row.slot);
    }
}

TEST_F(gcEntityAnimationConfigTest, ACustomAnimationOwnsItsConfigAndTakesItsAnimationsName)
{
    gcEntityCustomAnimation* const custom = Make<gcEntityCustomAnimation>();
    // The config exists right after construction, from the same pool and with the custom animation
    // as its owner; no further call has to create it.
    ASSERT_NE(custom->GetConfig(), nullptr);
    EXPECT_EQ(custom->GetConfig()->GetOwner(), custom);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(custom->GetConfig()), &m_pool);

    custom->Reset(&m_pool, false);
    EXPECT_STREQ(custom->GetName(), "") << "no animation, no name";
    custom->GetConfig()->SetAnimation(cHandleT<eAnimation>(m_walk));
    for (const bool full : {false, true}) {
        // Reset fills in a name only when there is none, so the name is cleared before each pass.
        // Otherwise the second pass would still see "Walk" from the first.
        custom->SetName("");
        custom->Reset(&m_pool, full);
        EXPECT_STREQ(custom->GetName(), "Walk") << full;
    }
    custom->SetName("Stroll");
    custom->Reset(&m_pool, true);
    EXPECT_STREQ(custom->GetName(), "Stroll");

    custom->GetConfig()->SetFlag(AnimationConfig::kDisableBlendingOut, true);
    gcEntityCustomAnimation* const read = Make<gcEntityCustomAnimation>();
    ASSERT_TRUE(RoundTrip(*custom, *read));
    ASSERT_NE(read->GetConfig(), nullptr);
    EXPECT_TRUE(read->GetConfig()->GetFlag(AnimationConfig::kDisableBlendingOut));
    EXPECT_EQ(read->GetConfig()->GetAnimation().Get(), m_walk);

    // copy already has a config of its own from Make. Assignment must bring over the contents
    // while the result still belongs to copy; taking custom's pointer would leave two objects with
    // one config.
    gcEntityCustomAnimation* const copy = Make<gcEntityCustomAnimation>();
    *copy = *custom;
    ASSERT_NE(copy->GetConfig(), nullptr);
    EXPECT_NE(copy->GetConfig(), custom->GetConfig());
    EXPECT_EQ(copy->GetConfig()->GetOwner(), copy);
    EXPECT_TRUE(copy->GetConfig()->GetFlag(AnimationConfig::kDisableBlendingOut));
}

} // namespace
