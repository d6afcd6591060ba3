// Entity Play Sound: the sound it picks and plays on an entity's channel and the length it
// answers only when something plays, the channel it stops, the editor's stop rule, its
// listing, and its block in each version it reads, with the bound on the list.

#include "../entity/controller/ControllerTestSupport.h"
#include "EntityPlaySoundOldBlocks.h"

#include "gcKernel/action/gcDoEntityPlaySound.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/sound/eLumoSound.h"
#include "eRuntime/sound/eSoundDataMap.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using EntityPlaySound = gcDoEntityPlaySound;

// An active walker in the world, the initiator of the frame the statement runs in; the sound
// manager is not running, so nothing is heard and no slot keeps a new voice.
class gcDoEntityPlaySoundTest : public tControllerTest {
protected:
    // The entity is made active through the test access, because an inactive one plays nothing and
    // answers 0, which would hide the results the tests look for.
    gcDoEntityPlaySoundTest()
    {
        tEntityTestAccess::SetFlag(*entity, gcEntity::kActive, true);
        m_params.initiator = entity;
    }
    ~gcDoEntityPlaySoundTest() override { delete action; }

    // The length is set through its property, as there is no sound data behind it; it is the
    // number that the action answers when this sound plays.
    eSoundData* Sound(const char* name, float seconds)
    {
        eSoundData* const sound = MakeLive<eSoundDataMap>(name);
        eSoundData::Properties()->FindProperty("Length")->SetValue(*sound, cTimeValue::FromSeconds(seconds));
        return sound;
    }
    // An entry of action's list naming sound (none: an entry whose rule finds nothing).
    static void Add(EntityPlaySound& action, eSoundData* sound)
    {
        // The entry comes from the pool that holds the action it is added to, and that need not be
        // the fixture's own action, since the block tests fill several.
        gcDesiredSoundData* const entry = gcDesiredSoundData::New(cMemPool::GetPoolFromPtr(&action), &action);
        // The frame holds no temporary object, so a rule that asks for one resolves to nothing.
        // That differs from a null entry in the list, where there is no rule at all.
        entry->SetHelper(sound != nullptr ? gcDesiredSoundDataHelper(cHandleT<eSoundData>(sound))
                                          : gcDesiredSoundDataHelper(gcDesiredObjectHelper::kTempObject1));
        action.GetSounds().Add(entry);
    }
    // The channel is an operand and therefore a float, even though channels are whole numbers; the
    // action truncates it.
    float Run(float channel)
    {
        action->GetChannel() = tConstant::Make(&m_pool, channel);
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action->Evaluate();
    }
    std::string Text() const
    {
        // The returned string is a copy, so the buffer may end with the call.
        char line[gcText::kLineSize] = "";
        gcText text(line);
        action->GetText(text);
        return line;
    }

    gcEntity* entity = Spawn(MakeWalkerTemplate("Walker"), "Walker01");
    EntityPlaySound* action = EntityPlaySound::New(&m_pool, nullptr);
};

TEST_F(gcDoEntityPlaySoundTest, ASoundAnswersItsLengthOnlyWhereItPlays)
{
    Add(*action, Sound("Hiss", 2.5f));
    struct tCase {
        const char* what;
        float channel;
        bool active;
        float answer;
    };
    // Truncation goes toward zero, so -0.7 becomes channel 0 and is accepted, while -1.0 stays -1
    // and is refused. Channels run from 0 to 11, which makes 12 the first one too high. The length
    // is answered even though no sound manager runs, so it does not depend on a voice being heard.
    const tCase cases[] = {
        {"channel 0", 0.0f, true, 2.5f},
        {"-0.7 is channel 0", -0.7f, true, 2.5f},
        {"3.9 is channel 3", 3.9f, true, 2.5f},
        {"the last channel", 11.0f, true, 2.5f},
        {"past the entity's channels", 12.0f, true, 0.0f},
        {"a negative channel", -1.0f, true, 0.0f},
        {"an inactive entity", 0.0f, false, 0.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, in both directions, so that the result does not depend on the order
        // of the table.
        tEntityTestAccess::SetFlag(*entity, gcEntity::kActive, c.active);
        EXPECT_FLOAT_EQ(Run(c.channel), c.answer);
    }
}

TEST_F(gcDoEntityPlaySoundTest, NoEntityNoListOrAnEntryThatFindsNothingAnswersZero)
{
    EXPECT_EQ(Run(0.0f), 0.0f) << "an empty list";
    action->GetSounds().Add(nullptr);
    EXPECT_EQ(Run(0.0f), 0.0f) << "an empty entry";
    // The list is emptied between the checks so that it holds a single entry; with two, the draw
    // could pick the other one.
    action->GetSounds().RemoveAll();
    Add(*action, nullptr);
    EXPECT_EQ(Run(0.0f), 0.0f) << "an entry that does not resolve";
    action->GetSounds().RemoveAll();
    // The list is playable again, so the zero that follows is due to the missing entity.
    Add(*action, Sound("Hiss", 2.5f));
    m_params.initiator = nullptr;
    EXPECT_EQ(Run(0.0f), 0.0f) << "no entity";
}

TEST_F(gcDoEntityPlaySoundTest, TheDrawPicksEveryEntryAndNoneBeyond)
{
    for (const int count : {1, 3, 32}) {
        SCOPED_TRACE(count);
        // The lowest and the highest draw are the ends of the range: the first must give entry 0
        // and the second the last entry, not an index equal to the count.
        EXPECT_EQ(EntityPlaySound::PickIndex(0u, count), 0);
        EXPECT_EQ(EntityPlaySound::PickIndex(0xFFFFFFFFu, count), count - 1) << "the highest draw";
        // The 2^32 possible draws are split into equal shares, one per entry. Each entry is tried
        // with the middle of its share, away from the rounding at the borders: with three entries
        // the middle of the second share is 2147483648, which gives index 1.
        const double width = 4294967296.0 / count;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(EntityPlaySound::PickIndex(static_cast<uint32_t>(width * (i + 0.5)), count), i);
        }
    }
    Add(*action, Sound("Only", 1.5f));
    // Repeated because the action draws anew on each run, and with one entry no draw may change
    // the answer.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(Run(0.0f), 1.5f) << "one entry is always the pick";
    }
}

TEST_F(gcDoEntityPlaySoundTest, StopChannelStopsTheTruncatedChannelAndAnswersZero)
{
    const eSoundData* const sound = Sound("Hiss", 2.5f);
    // The voices keep a pointer to this matrix, so it is static and outlives them.
    static mOCS s_listener = mOCS::Identity();
    eLumoSound voices[2];
    for (eLumoSound& voice : voices) {
        voice.Precreate(sound, false, 0.0f, 0.0f, 0.0f, &s_listener, nullptr, nullptr, 0, 0.0f);
        // The slots are filled directly below, without the entity's own play path, so the
        // reference that goes with a slot is taken here by hand.
        voice.AddRef(entity);
    }
    tEntityTestAccess::Slot(*entity, 3) = eLumoSoundHandle(&voices[0]);
    tEntityTestAccess::Slot(*entity, 0) = eLumoSoundHandle(&voices[1]);
    action->SetStopChannel(true);
    // 3.9 stops channel 3. The voice in channel 0 has to survive this call, which shows that one
    // channel is stopped and not all of them.
    EXPECT_EQ(Run(3.9f), 0.0f);
    EXPECT_EQ(entity->GetSound(3).Get(), nullptr);
    EXPECT_EQ(entity->GetSound(0).Get(), &voices[1]);
    // The same truncation toward zero as for playing, so -0.7 stops channel 0.
    EXPECT_EQ(Run(-0.7f), 0.0f);
    EXPECT_EQ(entity->GetSound(0).Get(), nullptr);
    for (eLumoSound& voice : voices) {
        // Each stop gave back the one reference taken above. The voices are locals, so a reference
        // left over would outlast them.
        EXPECT_EQ(voice.GetRefCount(), 0);
    }
}

TEST_F(gcDoEntityPlaySoundTest, StopChannelEmptiesTheListAndHidesIt)
{
    const cPropertyGroup* const group = EntityPlaySound::Properties();
    std::string names;
    // Walking the records in order checks the names, their sequence and that there are no others,
    // which looking them up one by one would not.
    for (const cPropertyDesc* record = group->GetFirst(); record != nullptr; record = record->GetNext()) {
        names += std::string(record->GetName()) + ";";
    }
    EXPECT_EQ(names, "Entity;Channel;Stop Channel;Sounds;");
    const cPropertyDesc* const stop = group->FindProperty("Stop Channel");
    const cPropertyDesc* const sounds = group->FindProperty("Sounds");
    // The limit shown to the editor is the same constant that bounds the list when it is read.
    EXPECT_EQ(sounds->GetListParams().count, uint32_t {EntityPlaySound::kMaxSounds});
    for (const char* name : {"A", "B", "C"}) {
        Add(*action, Sound(name, 1.0f));
    }
    EXPECT_TRUE(sounds->IsApplicable(*action));
    ASSERT_TRUE(stop->SetValue(*action, true));
    // The list is emptied in response to the change notice, which follows the new value and can
    // therefore see that stopping is on.
    stop->NotifyChanged(*action);
    EXPECT_EQ(action->GetSounds().GetSize(), 0);
    EXPECT_FALSE(sounds->IsApplicable(*action));
    ASSERT_TRUE(stop->SetValue(*action, false));
    stop->NotifyChanged(*action);
    // The entries were removed and not just hidden, so switching the option off shows an empty
    // list again.
    EXPECT_EQ(action->GetSounds().GetSize(), 0) << "they do not come back";
    EXPECT_TRUE(sounds->IsApplicable(*action));
}

TEST_F(gcDoEntityPlaySoundTest, TheListingNamesTheSoundsAndTheChannel)
{
    Add(*action, Sound("Hiss", 1.0f));
    action->GetSounds().Add(nullptr);
    EXPECT_EQ(Text(), "<Initiator>.PlaySound( [ Hiss, <none> ], [ Channel = 0 ] )");
    action->GetChannel() = tConstant::Make(&m_pool, 2.0f);
    action->SetStopChannel(true);
    EXPECT_EQ(Text(), "<Initiator>.StopChannel( [ Channel = 2.000 ] )");
}

TEST_F(gcDoEntityPlaySoundTest, EachVersionFromThreeReadsAndWritesBackAsSevenWithoutItsOldOperands)
{
    eSoundData* const sounds[] = {Sound("Hiss", 1.0f), Sound("Drip", 1.0f)};
    // Fills the old action and the fresh one alike, so that any difference between their bytes
    // comes from the old operands. Version 3 gets the first sound alone.
    const auto fill = [&](EntityPlaySound& action, int count) {
        action.GetChannel() = tConstant::Make(&m_pool, 4.0f);
        action.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        for (int i = 0; i < count; ++i) {
            Add(action, sounds[i]);
        }
    };
    for (const unsigned int version : {7u, 6u, 5u, 4u, 3u}) {
        SCOPED_TRACE(version);
        const int count = version == 3 ? 1 : 2; // version 3 holds one sound
        auto* const old = new (&m_pool, __FILE__, __LINE__) tEntityPlaySoundOfVersion(nullptr, version);
        fill(*old, count);
        // Nines go into the array and an eight into the single value, so the checks below can tell
        // which old operand was read from where.
        for (gcDesiredValue& value : old->m_oldValues) {
            value = tConstant::Make(&m_pool, 9.0f);
        }
        old->m_oldValue = tConstant::Make(&m_pool, 8.0f);
        EntityPlaySound* const read = EntityPlaySound::New(&m_pool, nullptr);
        EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("old.dat"), [&](cFile& file) { old->Write(file); },
            [&](cFile& file) { return read->Read(file, &m_pool); }));
        ASSERT_EQ(read->GetSounds().GetSize(), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(read->GetSounds()[i]->GetHelper(), old->GetSounds()[i]->GetHelper());
        }
        // Versions 4 and 5 carry the array and versions 5 and 6 the single value, which is kept
        // one place behind the array. Version 5 thus reads 9 and 8, version 6 reads 0 and 8, and
        // versions 3 and 7 read 0 for both.
        EXPECT_EQ(read->GetRetiredValue(0).Evaluate(), version == 4 || version == 5 ? 9.0f : 0.0f);
        EXPECT_EQ(read->GetRetiredValue(EntityPlaySound::kRetiredValues).Evaluate(),
                  version == 5 || version == 6 ? 8.0f : 0.0f);

        EntityPlaySound* const current = EntityPlaySound::New(&m_pool, nullptr);
        // This action never had old operands, so equal bytes prove that the ones read above were
        // left out of the new block.
        fill(*current, count);
        const auto bytesOf = [&](const EntityPlaySound& action) {
            return WriteOuterBlock(m_folder.Path("back.dat"), [&](cWriteBlock& outer) { action.Write(outer.GetFile()); });
        };
        EXPECT_EQ(bytesOf(*read), bytesOf(*current)) << "written back as version 7, without the old operands";
        delete current;
        delete read;
        delete old;
    }
}

TEST_F(gcDoEntityPlaySoundTest, AListOfMoreThanThirtyTwoSoundsFailsTheReadAndLeavesNoneBehind)
{
    // 32 is the largest count accepted and 33 the first refused, so both sides of the limit are
    // tried.
    for (const int count : {EntityPlaySound::kMaxSounds, EntityPlaySound::kMaxSounds + 1}) {
        SCOPED_TRACE(count);
        EntityPlaySound* const many = EntityPlaySound::New(&m_pool, nullptr);
        for (int i = 0; i < count; ++i) {
            // Entries that resolve to nothing will do, as the sounds are not looked up by this
            // test and the count is what matters.
            Add(*many, nullptr);
        }
        EntityPlaySound* const read = EntityPlaySound::New(&m_pool, nullptr);
        // Made anew for each count, so that a message from one pass cannot satisfy the check of
        // the other.
        const LogCapture log;
        // Writing does not enforce the limit, so a list of 33 reaches the file and it is the read
        // that has to refuse it.
        const bool ok = WriteThenReadInOuterBlock(m_folder.Path("many.dat"), [&](cFile& file) { many->Write(file); },
            [&](cFile& file) { return read->Read(file, &m_pool); });
        EXPECT_EQ(ok, count == EntityPlaySound::kMaxSounds);
        // A refused list leaves nothing, not the first 32 entries, so a failed read never passes
        // for a shortened list.
        EXPECT_EQ(read->GetSounds().GetSize(), ok ? count : 0);
        EXPECT_EQ(log.Contains("more than the [32] a list holds"), !ok);
        delete read;
        delete many;
    }
}

} // namespace
