// Entity Play Partial Body Animation: the config it finds by entry or custom animation in the
// partial body controller of its slot and plays there, the start offset it shares with Entity
// Play Animation, the one tick it answers when it finds its entity but plays nothing, the
// entity it plays on whoever controls it, the editor's type rule, its listing and the order of
// its stored block.

#include "PartialBodyActionTestSupport.h"

#include "gcKernel/action/gcDoEntityPlayPartialBodyAnimation.h"
#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using PlayPartialBodyAnimation = gcDoEntityPlayPartialBodyAnimation;

// Runs the partial body version of the play action on a walker whose base fixture supplies the
// slots, the gestures and the controller `body`. The constructor points the action at the upper
// slot, the helpers choose an entry or a custom animation, and Play empties the body's queue
// before it evaluates, so what is queued afterwards comes from that evaluation. The timing matches
// the primary controller's action, but the outcome also depends on the slot, and an entity
// controlled elsewhere is played on all the same. The remaining tests cover the property rule, the
// listing and the stored block, which has one more field for the controller.
class gcDoEntityPlayPartialBodyAnimationTest : public tPartialBodyActionTest {
protected:
    // The upper slot is the one `body` serves, so a test that says nothing about slots has a
    // controller to play on.
    gcDoEntityPlayPartialBodyAnimationTest() { Choose(action->GetController(), upper); }
    // The action belongs to the fixture alone and is deleted before the base class goes.
    ~gcDoEntityPlayPartialBodyAnimationTest() override { delete action; }

    // Takes an index into the gestures, such as kWave. A pair that is not among them, for the
    // failing cases, goes to PlayPair directly.
    void PlayEntry(int entry) { PlayPair(gestures->Get(entry)); }
    void PlayPair(const gcEnumEntryRef& pair)
    {
        // The type comes from the enumeration of the other play action, as both actions use the
        // same one.
        action->SetAnimationType(gcDoEntityPlayAnimation::kController);
        Choose(action->GetAnimation(), pair);
    }
    // Null is accepted and leaves the action with the custom type but an empty reference.
    void PlayCustom(gcEntityCustomAnimation* custom)
    {
        action->SetAnimationType(gcDoEntityPlayAnimation::kCustom);
        action->GetCustomAnimation().SetHelper(
            gcDesiredCustomAnimationHelper(cHandleT<gcEntityCustomAnimation>(custom)));
    }
    // The config belongs to the custom animation, and a null animation leaves that config with
    // nothing to play.
    gcEntityCustomAnimation* Custom(const char* name, eAnimation* animation)
    {
        gcEntityCustomAnimation* const custom = MakeLive<gcEntityCustomAnimation>(name);
        custom->GetConfig()->SetAnimation(cHandleT<eAnimation>(animation));
        return custom;
    }
    // The answer, with nothing queued from before.
    float Play()
    {
        // This clears the slot's controller, not the primary one, because that is where the action
        // queues its config.
        body->PlayAnimation(nullptr, cTimeValue(), false);
        return Run(*action);
    }

    PlayPartialBodyAnimation* action = PlayPartialBodyAnimation::New(&m_pool, nullptr);
};

TEST_F(gcDoEntityPlayPartialBodyAnimationTest, TheEntrysConfigIsQueuedOnTheSlotsControllerFromTheStartOffset)
{
    // An attack is queued before the first case, and the assertion below proves it, so that
    // finding it gone after the loop means something.
    body->BeginAttack(attacks[kWave], true);
    ASSERT_EQ(body->GetAttackState()->m_pQueuedAttack, attacks[kWave]);
    struct tCase {
        const char* what;
        int entry;
        bool hasOffset;
        float percent;
        int start; // ticks
        float result; // seconds
    };
    // Wave is 300 ticks with an ease-out of 80: with no offset 220 remain, from the half 220 - 150
    // = 70, and beyond the end the start stays at 300 and the answer at 0. The negative share
    // starts 600 ticks early, which gives 820. Spin loops and answers -1, yet its start is still
    // worked out as 150.
    const tCase cases[] = {
        {"no offset", kWave, false, 0.0f, 0, 220.0f / 600.0f},
        {"half", kWave, true, 0.5f, 150, 70.0f / 600.0f},
        {"beyond the end", kWave, true, 1.5f, 300, 0.0f},
        {"negative", kWave, true, -0.5f, -600, 820.0f / 600.0f},
        {"looping", kSpin, true, 0.5f, 150, -1.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayEntry(c.entry);
        if (c.hasOffset) {
            action->GetStartOffset() = tConstant::Make(&m_pool, c.percent);
        } else {
            // Needed as the cases share one action, which would otherwise keep the last constant
            // it was given.
            action->GetStartOffset().Clear();
        }
        EXPECT_FLOAT_EQ(Play(), c.result);
        EXPECT_EQ(body->GetNextAnimation(), c.entry == kWave ? wave : spin);
        EXPECT_EQ(int {body->GetNextAnimationStart()}, c.start);
    }
    EXPECT_EQ(body->GetAttackState()->m_pQueuedAttack, nullptr) << "playing clears the attack chain";

    gcEntityCustomAnimation* const nod = Custom("Nod", Animation("Nod", 200, false));
    PlayCustom(nod);
    // The last case left an offset of one half; with it the answer would be 20 ticks and not the
    // 120 that remain of 200 after the ease-out.
    action->GetStartOffset().Clear();
    EXPECT_FLOAT_EQ(Play(), 120.0f / 600.0f);
    EXPECT_EQ(body->GetNextAnimation(), nod->GetConfig());
}

TEST_F(gcDoEntityPlayPartialBodyAnimationTest, FindingTheEntityButNoControllerOrAnimationAnswersOneTick)
{
    struct tCase {
        const char* what;
        std::function<void()> set;
    };
    // The first two cases choose an entry that does play and then spoil the slot, so that the slot
    // alone is at fault. The others keep the slot and spoil the animation. `upper` serves there as
    // a valid entry of the slots' enumeration, for which there is no animation set.
    const tCase cases[] = {
        {"another slot", [&] {
            PlayEntry(kWave);
            Choose(action->GetController(), lower);
        }},
        {"no slot", [&] {
            PlayEntry(kWave);
            Choose(action->GetController(), gcEnumEntryRef());
        }},
        {"an entry the enumeration lacks",
            [&] { PlayPair(gcEnumEntryRef(gestures->Get(0).handle, cSubHandleT<gcEnumerationEntry>(0x7777u))); }},
        {"an entry of an enumeration without a set", [&] { PlayPair(upper); }},
        {"an entry without a config", [&] { PlayEntry(kRest); }},
        {"a config without an animation", [&] { PlayEntry(kPose); }},
        {"no custom animation", [&] { PlayCustom(nullptr); }},
        {"a custom animation without an animation", [&] { PlayCustom(Custom("Still", nullptr)); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The slot is put back before each case, since the first two change it and the later ones
        // would then fail for the wrong reason.
        Choose(action->GetController(), upper);
        c.set();
        // The answer is one tick for a missing controller just as for a missing animation, so a
        // script cannot tell the two apart by it.
        EXPECT_FLOAT_EQ(Play(), kOneTick);
        EXPECT_EQ(body->GetNextAnimation(), nullptr);
    }
}

TEST_F(gcDoEntityPlayPartialBodyAnimationTest, AnEntityControlledElsewherePlaysAndNoEntityAnswersZero)
{
    PlayEntry(kWave);
    // With this client id and the networked client state below, the primary controller's action
    // answers 0. The partial body action does not ask who controls the entity.
    body->GetEntity()->SetNetClientId(3, nwConnectionHandle());
    {
        // The braces end the network state before the next check, so the zero below comes from the
        // missing initiator alone.
        const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
        ASSERT_FALSE(body->GetEntity()->IsLocallyControlled());
        EXPECT_FLOAT_EQ(Play(), 220.0f / 600.0f);
        EXPECT_EQ(body->GetNextAnimation(), wave);
    }
    m_params.initiator = nullptr;
    EXPECT_EQ(Play(), 0.0f);
    // Play itself emptied the queue that still held the wave, and with no entity nothing was put
    // back.
    EXPECT_EQ(body->GetNextAnimation(), nullptr);
}

TEST_F(gcDoEntityPlayPartialBodyAnimationTest, TheTypeShowsAndKeepsOnlyTheReferenceItUses)
{
    const cPropertyGroup* const group = PlayPartialBodyAnimation::Properties();
    EXPECT_STREQ(group->GetName(), "Animation");
    ASSERT_NE(group->GetParent(), nullptr);
    EXPECT_STREQ(group->GetParent()->GetName(), "General");
    EXPECT_NE(group->GetParent()->FindProperty("Entity"), nullptr);
    // The slot sits beside the entity in the parent group, outside the part that the type shows
    // and hides.
    EXPECT_NE(group->GetParent()->FindProperty("Controller"), nullptr);
    const cPropertyDesc* const type = group->FindProperty("Type");
    const cPropertyDesc* const animation = group->FindProperty("Animation");
    const cPropertyDesc* const custom = group->FindProperty("Custom Animation");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(custom, nullptr);
    // The enumeration is looked up by name here, which also pins the name under which it is
    // registered.
    EXPECT_STREQ(type->GetEnum()->GetName(), "AnimationType");
    EXPECT_TRUE(animation->IsApplicable(*action));
    EXPECT_FALSE(custom->IsApplicable(*action));

    PlayEntry(kWave);
    // An operand on the entry, so that the change of type has more than the helper to clear.
    action->GetAnimation().GetOffset() = tConstant::Make(&m_pool, 1.0f);
    ASSERT_TRUE(type->SetValue(*action, int32_t {gcDoEntityPlayAnimation::kCustom}));
    type->NotifyChanged(*action);
    EXPECT_TRUE(action->GetAnimation().IsEmpty()) << "the entry goes";
    EXPECT_EQ(action->GetAnimation().GetOffset().Get(), nullptr);
    EXPECT_TRUE(custom->IsApplicable(*action));

    PlayCustom(Custom("Nod", nullptr));
    ASSERT_TRUE(type->SetValue(*action, int32_t {gcDoEntityPlayAnimation::kController}));
    type->NotifyChanged(*action);
    // An emptied reference equals a default-made helper, which is how the check recognises it.
    EXPECT_EQ(action->GetCustomAnimation().GetHelper(), gcDesiredCustomAnimationHelper()) << "the custom one goes";
    EXPECT_TRUE(action->GetAnimation().IsEmpty());
}

TEST_F(gcDoEntityPlayPartialBodyAnimationTest, TheListingNamesTheControllerTheAnimationAndTheOffset)
{
    PlayEntry(kWave);
    // The slot is listed first and then the gesture, both as enumeration and entry; without an
    // offset nothing follows them.
    EXPECT_EQ(Text(*action), "<Initiator>.PlayPartialBodyAnimation( Slots.Upper, Gestures.Wave )");
    action->GetStartOffset() = tConstant::Make(&m_pool, 0.5f);
    PlayCustom(Custom("Nod", nullptr));
    // The type changes the name of the statement as well as its operand, while the slot and the
    // offset are listed in the same way for both.
    EXPECT_EQ(Text(*action), "<Initiator>.PlayPartialBodyCustomAnimation( Slots.Upper, Nod, offset[0.500] )");
}

TEST_F(gcDoEntityPlayPartialBodyAnimationTest, ItsBlockHoldsEntityControllerAnimationTypeCustomAnimationAndOffsetAndNoOlderBlockIsRead)
{
    gcDesiredEntity& entityRule = *gcDesiredEntity::New(&m_pool, nullptr);
    entityRule.SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
    gcDesiredEnumerationEntry& controller = *gcDesiredEnumerationEntry::New(&m_pool, nullptr);
    // The two enumeration operands follow each other in the block and have the same type, so they
    // are given different parameters and different entries. Were they read in the wrong order,
    // both comparisons would fail.
    controller.SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam1,
        gcDesiredEnumerationEntryHelper::kFirst));
    gcDesiredEnumerationEntry& entry = *gcDesiredEnumerationEntry::New(&m_pool, nullptr);
    entry.SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam2,
        gcDesiredEnumerationEntryHelper::kLast));
    gcDesiredCustomAnimation& custom = *gcDesiredCustomAnimation::New(&m_pool, nullptr);
    custom.SetHelper(gcDesiredCustomAnimationHelper(gcDesiredObjectHelper::kTempObject2));
    gcDesiredValue offset(nullptr);
    offset = tConstant::Make(&m_pool, 0.25f);
    // Not const, and captured by reference, as the writer is used again further down with a lower
    // number.
    unsigned int version = PlayPartialBodyAnimation::kVersion;
    // Spells out the expected layout by hand, so the read is held against this order and not
    // against whatever the action's own Write does.
    const auto write = [&](cFile& file) {
        cWriteBlock block(file, version);
        // Calls the base class's Write without virtual dispatch; the derived one would write its
        // own fields here and they would then appear twice.
        static_cast<const gcAction&>(*action).gcAction::Write(file);
        entityRule.Write(file);
        controller.Write(file);
        entry.Write(file);
        block.Write(int32_t {gcDoEntityPlayAnimation::kCustom});
        custom.Write(file);
        offset.Write(block);
    };
    PlayPartialBodyAnimation* const read = PlayPartialBodyAnimation::New(&m_pool, nullptr);
    EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("play.dat"), write,
        [&](cFile& file) { return read->Read(file, &m_pool); }));
    EXPECT_EQ(read->GetEntity().GetHelper(), entityRule.GetHelper());
    EXPECT_EQ(read->GetController().GetHelper(), controller.GetHelper());
    EXPECT_EQ(read->GetAnimation().GetHelper(), entry.GetHelper());
    EXPECT_EQ(read->GetAnimationType(), gcDoEntityPlayAnimation::kCustom);
    EXPECT_EQ(read->GetCustomAnimation().GetHelper(), custom.GetHelper());
    EXPECT_FLOAT_EQ(read->GetStartOffset().Evaluate(), 0.25f);
    delete read;

    // One version less with the same fields, so nothing but the number can make the read fail.
    version = PlayPartialBodyAnimation::kVersion - 1;
    PlayPartialBodyAnimation* const older = PlayPartialBodyAnimation::New(&m_pool, nullptr);
    const LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("older.dat"), write,
        [&](cFile& file) { return older->Read(file, &m_pool); }));
    // These came from New and have no owner, so they are deleted by hand; the offset is a plain
    // local and cleans up after itself.
    delete older;
    delete &custom;
    delete &entry;
    delete &controller;
    delete &entityRule;
}

} // namespace
