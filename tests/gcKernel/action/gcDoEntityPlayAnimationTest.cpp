// Entity Play Animation: the config it finds by entry or custom animation and plays on the
// primary controller, the start offset it asks for, the one tick it answers when it finds
// its entity but plays nothing, the entity it leaves alone, the editor's type rule, its
// listing and the order of its stored block.

#include "../entity/controller/ControllerTestSupport.h"

#include "gcKernel/action/gcDoEntityPlayAnimation.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

using EntityPlayAnimation = gcDoEntityPlayAnimation;

// Drives one play-animation action against a walker spawned for each test and checks both what the
// action answers and what it leaves on the walker's primary controller. The fixture builds the
// enumeration, the animation and attack sets and the walker; a test then picks an entry or a
// custom animation, perhaps an offset, and evaluates the action inside a script frame whose
// parameters name the walker as initiator. The answer tells the cases apart: a remaining time in
// seconds, -1 for a looping animation, one tick when the entity is found but nothing plays, and 0
// when the action leaves the entity alone. The last tests leave playing aside and look at the
// properties, the listing and the stored block.
constexpr float kOneTick = 1.0f / 600.0f;

// A walker whose controller template holds one animation set for the enumeration "Moves":
// "Walk" (300 ticks), "Spin" (300 ticks, looping), "Pose" (a config without an animation)
// and "Rest" (no config); and an attack set, so that its controller keeps an attack record.
class gcDoEntityPlayAnimationTest : public tControllerTest {
protected:
    // The default member initializers have already run here, so the walker template and the action
    // exist. The template gets its sets before the walker is spawned, because the controller's
    // attack record depends on the attack set being there.
    gcDoEntityPlayAnimationTest()
    {
        moves = MakeLive<gcEnumeration>("Moves");
        for (gcEnumEntryRef* ref : {&walkEntry, &spinEntry, &poseEntry, &restEntry}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, moves);
            const char* const names[] = {"Walk", "Spin", "Pose", "Rest"};
            // The size before the insertion picks the name, so the first entry is "Walk" at size 0
            // and the last "Rest" at size 3. Naming after AddNew would shift every name by one and
            // index past the array on the last pass.
            entry->SetName(names[moves->GetSize()]);
            moves->AddNew(entry, ref);
        }
        gcEntityControllerTemplate& controllerTemplate = *walkerTemplate->GetControllers()[0];
        gcEntityAnimationConfigSet* const set = gcEntityAnimationConfigSet::New(m_scope.Pool(), &controllerTemplate);
        set->SetEnumeration(cHandleT<gcEnumeration>(moves));
        // One slot per entry, in the order of the enumeration: slot 0 is Walk, 1 Spin, 2 Pose.
        // Slot 3, for Rest, is never filled, which gives the case of an entry without a config.
        set->SetSize(4);
        controllerTemplate.GetAnimationSets().Add(set);
        walk = Config(*set, 0, Animation("Walk", 300, false));
        spin = Config(*set, 1, Animation("Spin", 300, true));
        Config(*set, 2, nullptr);
        gcEntityAttackSet* const attacks = gcEntityAttackSet::New(m_scope.Pool(), &controllerTemplate);
        attacks->SetSize(1);
        controllerTemplate.GetAttackSets().Add(attacks);
        punch = gcEntityAttack::New(m_scope.Pool(), attacks);
        // The attack needs no more than an animation of its own; it is there to be queued and then
        // cleared.
        punch->GetAnimationConfig().SetAnimation(cHandleT<eAnimation>(Animation("Punch", 200, false)));
        attacks->SetObject(0, punch);

        entity = Spawn(walkerTemplate, "Walker01");
        // The action plays on the primary controller, so one is chosen before the pointer to it is
        // kept for the checks.
        entity->SetPrimaryController(0, true);
        controller = entity->GetPrimaryController();
        m_params.initiator = entity;
    }
    // The action has no owner that would delete it. This body runs before the base class is torn
    // down, so what the base provides is still there.
    ~gcDoEntityPlayAnimationTest() override { delete action; }

    // Puts a new config in the given slot and returns it, so that a test can compare the queued
    // config by address. A null animation gives a config that exists but has nothing to play.
    gcEntityAnimationConfig* Config(gcEntityAnimationConfigSet& set, int slot, eAnimation* animation)
    {
        gcEntityAnimationConfig* const config = gcEntityAnimationConfig::New(m_scope.Pool(), &set);
        config->SetAnimation(cHandleT<eAnimation>(animation));
        set.SetObject(slot, config);
        return config;
    }
    // A custom animation whose config plays animation.
    gcEntityCustomAnimation* Custom(const char* name, eAnimation* animation)
    {
        gcEntityCustomAnimation* const custom = MakeLive<gcEntityCustomAnimation>(name);
        custom->GetConfig()->SetAnimation(cHandleT<eAnimation>(animation));
        return custom;
    }
    // Sets the type together with the reference, since the type decides which of the two
    // references the action follows.
    void PlayEntry(const gcEnumEntryRef& entry)
    {
        action->SetAnimationType(EntityPlayAnimation::kController);
        action->GetAnimation().SetHelper(gcDesiredEnumerationEntryHelper(entry));
    }
    // A null custom animation is allowed and makes an empty handle. The cast is needed because the
    // handle takes a mutable object while the tests hold theirs as const.
    void PlayCustom(const gcEntityCustomAnimation* custom)
    {
        action->SetAnimationType(EntityPlayAnimation::kCustom);
        action->GetCustomAnimation().SetHelper(
            gcDesiredCustomAnimationHelper(cHandleT<gcEntityCustomAnimation>(const_cast<gcEntityCustomAnimation*>(custom))));
    }
    // The offset is a fraction of the animation's length, not a time: 0.5 of 300 ticks starts at
    // tick 150.
    void SetOffset(float percent) { action->GetStartOffset() = tConstant::Make(&m_pool, percent); }
    // The action's answer in a frame whose initiator is the walker; nothing is left queued
    // from before.
    float Run()
    {
        // Empties the queue first, so that a config found there afterwards was put there by this
        // evaluation and not by an earlier case.
        controller->PlayAnimation(nullptr, cTimeValue(), false);
        // The frame has to be alive while the action is evaluated; without one the action finds no
        // entity and answers 0.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action->Evaluate();
    }
    std::string Text() const
    {
        // The text object writes into this buffer, and the return copies it into a string before
        // the buffer goes out of scope.
        char line[gcText::kLineSize] = "";
        gcText text(line);
        action->GetText(text);
        return line;
    }

    gcEntityTemplate* walkerTemplate = MakeWalkerTemplate("Walker");
    gcEnumeration* moves = nullptr;
    gcEnumEntryRef walkEntry;
    gcEnumEntryRef spinEntry;
    gcEnumEntryRef poseEntry;
    gcEnumEntryRef restEntry;
    gcEntityAnimationConfig* walk = nullptr;
    gcEntityAnimationConfig* spin = nullptr;
    gcEntityAttack* punch = nullptr;
    gcEntity* entity = nullptr;
    gcEntityController* controller = nullptr;
    EntityPlayAnimation* action = EntityPlayAnimation::New(&m_pool, nullptr);
};

TEST_F(gcDoEntityPlayAnimationTest, TheEntrysConfigIsQueuedAndTheAttackChainCleared)
{
    PlayEntry(walkEntry);
    controller->BeginAttack(punch, true);
    ASSERT_EQ(controller->GetAttackState()->m_pQueuedAttack, punch);
    // The frame is made by hand because Run calls PlayAnimation itself, and that call could clear
    // the queued attack before the action has had its turn.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    // Walk lasts 300 ticks and the ease-out takes 80 of them, which leaves 220 ticks at 600 to the
    // second.
    EXPECT_FLOAT_EQ(action->Evaluate(), 220.0f / 600.0f) << "its length less the ease-out";
    EXPECT_EQ(controller->GetNextAnimation(), walk);
    EXPECT_EQ(controller->GetAttackState()->m_pQueuedAttack, nullptr);
}

TEST_F(gcDoEntityPlayAnimationTest, TheStartOffsetIsAShareOfTheLengthHeldToOneOrMinusOneSecond)
{
    struct tCase {
        const char* what;
        bool looping;
        bool hasOffset;
        float percent;
        int start; // ticks
        float result; // seconds
    };
    // The answer is the length less the ease-out and less the start, not below zero: half gives
    // 220 - 150 = 70, and the end gives 220 - 300, held to 0. A share above 1 starts at the end,
    // and NaN counts as no offset. A negative share is not scaled: -0.5 gives a start of -600
    // ticks, not -150, and so 220 + 600 = 820. A looping animation answers -1 whatever its start.
    const tCase cases[] = {
        {"no offset", false, false, 0.0f, 0, 220.0f / 600.0f},
        {"zero", false, true, 0.0f, 0, 220.0f / 600.0f},
        {"half", false, true, 0.5f, 150, 70.0f / 600.0f},
        {"the end", false, true, 1.0f, 300, 0.0f},
        {"beyond the end", false, true, 1.5f, 300, 0.0f},
        {"NaN", false, true, std::numeric_limits<float>::quiet_NaN(), 0, 220.0f / 600.0f},
        {"negative", false, true, -0.5f, -600, 820.0f / 600.0f},
        {"negative, looping", true, true, -0.5f, -600, -1.0f},
        {"looping", true, true, 0.5f, 150, -1.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayEntry(c.looping ? spinEntry : walkEntry);
        if (c.hasOffset) {
            SetOffset(c.percent);
        } else {
            // The action is shared by all the cases, so the offset of the case before has to be
            // removed and not just left unset.
            action->GetStartOffset().Clear();
        }
        EXPECT_FLOAT_EQ(Run(), c.result);
        EXPECT_EQ(controller->GetNextAnimation(), c.looping ? spin : walk);
        EXPECT_EQ(int {controller->GetNextAnimationStart()}, c.start);
    }
}

TEST_F(gcDoEntityPlayAnimationTest, ACustomAnimationPlaysItsOwnConfig)
{
    const gcEntityCustomAnimation* const wave = Custom("Wave", Animation("Wave", 200, false));
    PlayCustom(wave);
    SetOffset(0.5f);
    // 200 ticks less the 80 of the ease-out leave 120, and the start at half the length takes
    // another 100.
    EXPECT_FLOAT_EQ(Run(), 20.0f / 600.0f);
    // Compared by address: what is queued is the config inside the custom animation, with no
    // animation set involved.
    EXPECT_EQ(controller->GetNextAnimation(), wave->GetConfig());
    EXPECT_EQ(int {controller->GetNextAnimationStart()}, 100);
}

TEST_F(gcDoEntityPlayAnimationTest, FindingTheEntityButNoAnimationAnswersOneTick)
{
    gcEnumeration* const other = MakeLive<gcEnumeration>("Other");
    gcEnumEntryRef otherEntry;
    // This entry is valid in its own enumeration, but the controller template has no animation set
    // for that enumeration.
    other->AddNew(gcEnumerationEntry::New(&m_pool, other), &otherEntry);
    const gcEntityCustomAnimation* const still = Custom("Still", nullptr);
    struct tCase {
        const char* what;
        std::function<void()> set;
    };
    // The lambdas hold references to the locals above and run later, one per pass of the loop,
    // just before the action is evaluated. The handle 0x7777 stands for an entry that "Moves" does
    // not hold.
    const tCase cases[] = {
        {"an entry of an enumeration without a set", [&] { PlayEntry(otherEntry); }},
        {"an entry the enumeration lacks",
            [&] { PlayEntry(gcEnumEntryRef(walkEntry.handle, cSubHandleT<gcEnumerationEntry>(0x7777u))); }},
        {"an empty entry", [&] { PlayEntry(gcEnumEntryRef()); }},
        {"an entry without a config", [&] { PlayEntry(restEntry); }},
        {"a config without an animation", [&] { PlayEntry(poseEntry); }},
        {"no custom animation", [&] { PlayCustom(nullptr); }},
        {"a custom animation without an animation", [&] { PlayCustom(still); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        // One tick and not 0: the entity was found, which sets these cases apart from those where
        // it was not.
        EXPECT_FLOAT_EQ(Run(), kOneTick);
        EXPECT_EQ(controller->GetNextAnimation(), nullptr);
    }

    // A template made with no controllers gives an entity that is found but has nothing to play
    // on. Run still resets the first walker's controller, which has no bearing on this case.
    gcEntity* const bare = Spawn(MakeWalkerTemplate("Bare", 0), "Bare01");
    ASSERT_EQ(bare->GetPrimaryController(), nullptr);
    m_params.initiator = bare;
    PlayEntry(walkEntry);
    EXPECT_FLOAT_EQ(Run(), kOneTick) << "no primary controller";
}

TEST_F(gcDoEntityPlayAnimationTest, AnEntityNotFoundOrControlledElsewhereAnswersZeroAndPlaysNothing)
{
    PlayEntry(walkEntry);
    // Run would open a frame, so its reset is repeated here and the action is evaluated without
    // one.
    controller->PlayAnimation(nullptr, cTimeValue(), false);
    EXPECT_EQ(action->Evaluate(), 0.0f) << "no script runs";

    m_params.initiator = nullptr;
    EXPECT_EQ(Run(), 0.0f);

    m_params.initiator = entity;
    // The walker is handed to client 3 and the process then acts as a networked client. The
    // assertion makes sure that this takes local control away; otherwise the zero below would
    // prove nothing.
    entity->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    ASSERT_FALSE(entity->IsLocallyControlled());
    EXPECT_EQ(Run(), 0.0f);
    // The entry is one that plays in the other tests, so an empty queue means that the action
    // turned the entity down.
    EXPECT_EQ(controller->GetNextAnimation(), nullptr);
}

TEST_F(gcDoEntityPlayAnimationTest, TheTypeShowsAndKeepsOnlyTheReferenceItUses)
{
    // Checked before anything is set: a new action starts with the controller type, which is why
    // the entry is the reference shown first.
    EXPECT_EQ(action->GetAnimationType(), EntityPlayAnimation::kController);
    const cPropertyGroup* const group = EntityPlayAnimation::Properties();
    EXPECT_STREQ(group->GetName(), "Animation");
    ASSERT_NE(group->GetParent(), nullptr);
    EXPECT_STREQ(group->GetParent()->GetName(), "General");
    EXPECT_NE(group->GetParent()->FindProperty("Entity"), nullptr);
    const cPropertyDesc* const type = group->FindProperty("Type");
    const cPropertyDesc* const animation = group->FindProperty("Animation");
    const cPropertyDesc* const custom = group->FindProperty("Custom Animation");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(type->GetEnum(), cGetEnum(EntityPlayAnimation::kController));
    EXPECT_TRUE(animation->IsApplicable(*action));
    EXPECT_FALSE(custom->IsApplicable(*action));

    PlayEntry(walkEntry);
    // The entry gets an offset operand too, to show that changing the type clears the whole
    // reference and not just its helper.
    action->GetAnimation().GetOffset() = tConstant::Make(&m_pool, 1.0f);
    ASSERT_TRUE(type->SetValue(*action, int32_t {EntityPlayAnimation::kCustom}));
    // Setting the value and reporting the change are two steps, as in the editor; the references
    // are checked once both are done.
    type->NotifyChanged(*action);
    EXPECT_TRUE(action->GetAnimation().IsEmpty()) << "the entry goes";
    EXPECT_EQ(action->GetAnimation().GetOffset().Get(), nullptr);
    EXPECT_FALSE(animation->IsApplicable(*action));
    EXPECT_TRUE(custom->IsApplicable(*action));

    // The custom animation needs nothing to play here, as just the reference to it is looked at.
    PlayCustom(Custom("Wave", nullptr));
    ASSERT_TRUE(type->SetValue(*action, int32_t {EntityPlayAnimation::kController}));
    type->NotifyChanged(*action);
    EXPECT_EQ(action->GetCustomAnimation().GetHelper(), gcDesiredCustomAnimationHelper()) << "the custom one goes";
    // Changing the type back does not restore the entry that was dropped by the first change.
    EXPECT_TRUE(action->GetAnimation().IsEmpty());
}

TEST_F(gcDoEntityPlayAnimationTest, TheListingNamesTheAnimationAndTheOffset)
{
    PlayEntry(walkEntry);
    EXPECT_EQ(Text(), "<Initiator>.PlayAnimation( Moves.Walk )");
    SetOffset(0.5f);
    // The offset part appears once there is an offset, as a fraction with three decimals and not
    // in ticks.
    EXPECT_EQ(Text(), "<Initiator>.PlayAnimation( Moves.Walk, offset[0.500] )");
    PlayCustom(Custom("Wave", nullptr));
    // The offset belongs to the action and not to either reference, so it is still listed after
    // the type has changed.
    EXPECT_EQ(Text(), "<Initiator>.PlayCustomAnimation( Wave, offset[0.500] )");
    action->GetStartOffset().Clear();
    PlayCustom(nullptr);
    EXPECT_EQ(Text(), "<Initiator>.PlayCustomAnimation( <none> )");
}

TEST_F(gcDoEntityPlayAnimationTest, ItsBlockHoldsEntityAnimationTypeCustomAnimationAndOffsetInThatOrderAndNoOlderBlockIsRead)
{
    gcDesiredEntity& entityRule = *gcDesiredEntity::New(&m_pool, nullptr);
    // The operands are given values that a new action does not have, so that a field skipped or
    // read from the wrong place shows up in the comparisons below.
    entityRule.SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
    gcDesiredEnumerationEntry& entry = *gcDesiredEnumerationEntry::New(&m_pool, nullptr);
    entry.SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam2,
        gcDesiredEnumerationEntryHelper::kLast));
    gcDesiredCustomAnimation& custom = *gcDesiredCustomAnimation::New(&m_pool, nullptr);
    custom.SetHelper(gcDesiredCustomAnimationHelper(gcDesiredObjectHelper::kTempObject2));
    gcDesiredValue offset(nullptr);
    offset = tConstant::Make(&m_pool, 0.25f);
    // Captured by reference below, so the same writer can later produce a block that differs in
    // nothing but its version.
    unsigned int version = EntityPlayAnimation::kVersion;
    // Writes the block field by field instead of calling the action's own Write, so that the order
    // is fixed here and a matching change to both Read and Write would still be noticed.
    const auto write = [&](cFile& file) {
        cWriteBlock block(file, version);
        // The qualified name bypasses the virtual call, so the base part alone is written and the
        // action's own fields follow by hand.
        static_cast<const gcAction&>(*action).gcAction::Write(file);
        entityRule.Write(file);
        entry.Write(file);
        block.Write(int32_t {EntityPlayAnimation::kCustom});
        custom.Write(file);
        offset.Write(block);
    };
    EntityPlayAnimation* const read = EntityPlayAnimation::New(&m_pool, nullptr);
    EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("play.dat"), write,
        [&](cFile& file) { return read->Read(file, &m_pool); }));
    EXPECT_EQ(read->GetEntity().GetHelper(), entityRule.GetHelper());
    EXPECT_EQ(read->GetAnimation().GetHelper(), entry.GetHelper());
    EXPECT_EQ(read->GetAnimationType(), EntityPlayAnimation::kCustom);
    EXPECT_EQ(read->GetCustomAnimation().GetHelper(), custom.GetHelper());
    EXPECT_FLOAT_EQ(read->GetStartOffset().Evaluate(), 0.25f);
    delete read;

    // The layout stays the same and the number alone drops by one, so the failed read comes from
    // the version check.
    version = EntityPlayAnimation::kVersion - 1;
    EntityPlayAnimation* const older = EntityPlayAnimation::New(&m_pool, nullptr);
    const LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("older.dat"), write,
        [&](cFile& file) { return older->Read(file, &m_pool); }))
        << "only version " << EntityPlayAnimation::kVersion << " is read";
    delete older;
    delete &custom;
    delete &entry;
    delete &entityRule;
}

} // namespace
