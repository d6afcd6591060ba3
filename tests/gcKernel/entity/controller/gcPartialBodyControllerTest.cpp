// The partial body controller: animations queued and started on its slot with its weight and
// events, the sequence of its requests, the slot checked against the model template, its
// attacks on its own record, forgetting configs of a pool that goes, its template's block,
// and a replication round trip.

#include "PartialControllerTestSupport.h"
#include "support/ConfigTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/script/gcEnumeration.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eModelAnimationState.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tLog = std::vector<std::string>;

// Fixture for one body template on slot 1 with one animation set. The set, and the attack set a
// test may add, use the same enumeration, so entry 0 is the wave and entry 1 the idle in both. A
// test that changes the template does so before it spawns a body, or resets the body afterwards.
class gcPartialBodyControllerTest : public tPartialControllerTest {
protected:
    // Not slot 0, so that a controller ignoring its template's slot would be caught playing on the
    // wrong one.
    static constexpr int kSlot = 1;
    static constexpr int kWave = 0; // entries of the set
    static constexpr int kIdle = 1;

    // The template already exists here, as its member initializer runs before this body.
    gcPartialBodyControllerTest()
    {
        m_bodyTemplate->SetSlot(kSlot);
        m_names = MakeLive<gcEnumeration>("Gestures");
        // The order matters: the first name becomes entry 0 and the second entry 1, which must
        // agree with kWave and kIdle used to fill the set below.
        for (const char* name : {"Wave", "Idle"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, m_names);
            entry->SetName(name);
            gcEnumEntryRef ref;
            m_names->AddNew(entry, &ref);
        }
        // One animation ends and the other loops. The sequence tests need both kinds, since a
        // request for the looping one is not counted.
        m_waveAnimation = MakeAnimation("Wave", false);
        m_idleAnimation = MakeAnimation("Idle", true);
        gcEntityAnimationConfigSet* const set = gcEntityAnimationConfigSet::New(m_scope.Pool(), m_bodyTemplate);
        set->SetEnumeration(cHandleT<gcEnumeration>(m_names));
        set->SetSize(2);
        m_wave = gcEntityAnimationConfig::New(m_scope.Pool(), set);
        m_wave->SetAnimation(cHandleT<eAnimation>(m_waveAnimation));
        m_idle = gcEntityAnimationConfig::New(m_scope.Pool(), set);
        m_idle->SetAnimation(cHandleT<eAnimation>(m_idleAnimation));
        // The lookup by enumeration entry expects each config at the index of its entry, so a
        // config at the wrong index would be found under the wrong name.
        set->SetObject(kWave, m_wave);
        set->SetObject(kIdle, m_idle);
        m_bodyTemplate->GetAnimationSets().Add(set);
    }

    // A partial body animation of 100 ticks.
    eAnimation* MakeAnimation(const char* name, bool looping)
    {
        eAnimation* const animation = MakeLive<eAnimation>(name);
        // Six frames have five gaps of 20 ticks between them, so the length is 5 * 20 = 100 ticks
        // and not 120.
        animation->SetFrameLength(cTimeValue(20));
        animation->SetNumFrames(6);
        SetProperty(*animation, "Looping", looping);
        SetProperty(*animation, "Partial Body", true);
        return animation;
    }
    // An attack set of two attacks, both playing the wave.
    void AddAttacks()
    {
        // Kept out of the constructor because one test needs a template without attacks. Call it
        // before spawning: a body has an attack record only if its template had attack sets when
        // the body was set up.
        gcEntityAttackSet* const set = gcEntityAttackSet::New(m_scope.Pool(), m_bodyTemplate);
        set->SetEnumeration(cHandleT<gcEnumeration>(m_names));
        set->SetSize(2);
        for (int i = 0; i < 2; ++i) {
            gcEntityAttack* const attack = gcEntityAttack::New(m_scope.Pool(), set);
            // Both attacks play the same animation, but each has a config of its own. The tests
            // tell them apart by the config's address.
            attack->GetAnimationConfig().SetAnimation(cHandleT<eAnimation>(m_waveAnimation));
            set->SetObject(i, attack);
            m_attacks[i] = attack;
        }
        m_bodyTemplate->GetAttackSets().Add(set);
    }
    // Spawns and switches on in one go. The test of bad slots calls Spawn itself, because it has
    // to open its log capture before the first activation.
    gcPartialBodyController* SpawnActive(const char* name)
    {
        gcPartialBodyController* const body = Spawn<gcPartialBodyController>(m_bodyTemplate, name);
        body->Activate(true);
        return body;
    }
    // Asks the model and not the controller, so the tests see what really plays. Null means that
    // nothing plays on the slot.
    static eModelAnimationState* Slot(gcPartialBodyController& body, int slot = kSlot)
    {
        return body.GetEntity()->GetModel().GetPartialAnimationState(slot);
    }
    // Gives the config a stop event whose only step writes the tag to the log that TakeLog reads.
    // Call it before the config is played.
    void LogOnStopped(gcEntityAnimationConfig& config, const char* tag)
    {
        gcAnimationEvents* const events = gcAnimationEvents::New(m_scope.Pool(), &config);
        tStep* const step = tStep::New(&m_pool, nullptr);
        step->tag = tag;
        events->GetOnStopped().GetExpressions().AddExpression(step);
        config.SetEvents(events);
    }

    gcPartialBodyControllerTemplate* m_bodyTemplate = AddPartialTemplate<gcPartialBodyControllerTemplate>("Waver");
    gcEnumeration* m_names = nullptr;
    eAnimation* m_waveAnimation = nullptr;
    eAnimation* m_idleAnimation = nullptr;
    gcEntityAnimationConfig* m_wave = nullptr;
    gcEntityAnimationConfig* m_idle = nullptr;
    // Null until AddAttacks runs. The index is also the enumeration entry of the attack.
    const gcEntityAttack* m_attacks[2] = {};
};

TEST_F(gcPartialBodyControllerTest, AQueuedAnimationStartsOnTheSlotWithTheControllersWeight)
{
    gcPartialBodyController* const body = SpawnActive("Waver01");
    // A quarter is exact in binary, so the weight can be compared below without a tolerance.
    body->SetWeight(0.25f);
    // PlayAnimation only puts the config in the queue. The next Update moves it from next to
    // current and starts it on the model, which is why the slot is checked on both sides of that
    // call.
    body->PlayAnimation(m_wave, cTimeValue(), false);
    EXPECT_EQ(Slot(*body), nullptr) << "nothing plays before the update";
    body->Update(cTimeValue(20));
    eModelAnimationState* const state = Slot(*body);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetAnimation().Get(), m_waveAnimation);
    EXPECT_EQ(state->GetWeight(), 0.25f);
    EXPECT_EQ(body->GetCurrentAnimation(), m_wave);
    EXPECT_EQ(body->GetNextAnimation(), nullptr);
    EXPECT_EQ(Slot(*body, 0), nullptr) << "the other slot is not touched";

    // A blend of 1 right after the start shows that the config's flag reached the model's state.
    // Each test has a fixture of its own, so the changed config does not affect the others.
    m_idle->SetFlag(gcEntityAnimationConfig::kDisableBlendingIn, true);
    body->PlayAnimation(m_idle, cTimeValue(), false);
    body->Update(cTimeValue(20));
    EXPECT_EQ(Slot(*body)->GetAnimation().Get(), m_idleAnimation);
    EXPECT_EQ(Slot(*body)->GetBlend(), 1.0f) << "no blending in";
}

TEST_F(gcPartialBodyControllerTest, PlayAnimationCountsOtherNonLoopingRequestsAndAnswersTheTimeLeft)
{
    // The times in the table are worked out from this blend-out of 80 ticks. If the constant
    // changes, this line fails first and points to the cause.
    ASSERT_EQ(int {eAnimation::easeOutTime}, 80);
    gcPartialBodyController* const body = SpawnActive("Waver01");
    // Made without an owner, so the test has to delete it. The last row queues null first, so the
    // body no longer holds the pointer by then.
    gcEntityAnimationConfig* const unblended = gcEntityAnimationConfig::New(m_scope.Pool(), nullptr);
    unblended->SetAnimation(cHandleT<eAnimation>(m_waveAnimation));
    unblended->SetFlag(gcEntityAnimationConfig::kDisableBlendingOut, true);
    struct tCase {
        const gcEntityAnimationConfig* config;
        int start;
        int timeLeft;
        unsigned int sequence;
        int keptStart;
    };
    // The rows build on each other, as one body takes all the requests. The first leaves 100 - 80
    // = 20 ticks and counts 1. The looping idle leaves the count alone. The unblended wave has no
    // blend-out to subtract, so 100 - 30 = 70 remain, and as another non-looping config it raises
    // the count to 2. Null empties the queue and keeps the count.
    const tCase cases[] = {
        {m_wave, 0, 20, 1, 0}, // 100 less the blend-out
        {m_wave, 30, 0, 1, 0}, // the queued config again: no count, the first start stays
        {m_idle, 10, -600, 1, 10}, // looping
        {unblended, 30, 70, 2, 30},
        {nullptr, 0, 0, 2, 0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(int {body->PlayAnimation(c.config, cTimeValue(c.start), false)}, c.timeLeft);
        EXPECT_EQ(body->GetAnimSequence(), c.sequence);
        EXPECT_EQ(body->GetNextAnimation(), c.config);
        EXPECT_EQ(int {body->GetNextAnimationStart()}, c.keptStart);
    }
    delete unblended;
}

TEST_F(gcPartialBodyControllerTest, ASlotBeyondTheModelTemplatesSlotsIsLoggedAtEachActivationAndPlaysNothing)
{
    // The first index past the end, one far past it and one below zero, so both ends of the range
    // are tried.
    for (const int slot : {kPartialSlots, 10, -1}) {
        SCOPED_TRACE(slot);
        m_bodyTemplate->SetSlot(slot);
        gcPartialBodyController* const body = Spawn<gcPartialBodyController>(m_bodyTemplate, "Waver01");
        // Opened before the first activation, so that the messages of both rounds are counted.
        const LogCapture log;
        for (int activation = 0; activation < 2; ++activation) {
            body->Activate(true);
            body->Activate(false);
        }
        const std::string expected = "[Waver01]'s partial body controller slot # [" + std::to_string(slot)
                                     + "] is invalid. ModelTemplate: [Body Model]. Increase count on model template.";
        // Two activations give two messages, so the check is repeated at each one and switching
        // off adds no message.
        EXPECT_EQ(std::count(log.Messages().begin(), log.Messages().end(), expected), 2);
        // A third activation after the count, to show that the body accepts requests and updates
        // without playing them.
        body->Activate(true);
        body->PlayAnimation(m_wave, cTimeValue(), false);
        body->Update(cTimeValue(20));
        body->PostUpdateFinal();
        EXPECT_EQ(body->GetCurrentAnimation(), nullptr);
        // Looks at all the valid slots, since a bad number must not be turned into a neighbouring
        // good one.
        for (int i = 0; i < kPartialSlots; ++i) {
            EXPECT_EQ(Slot(*body, i), nullptr) << i;
        }
    }
}

TEST_F(gcPartialBodyControllerTest, DeactivatingStopsTheAnimationWithItsEvent)
{
    LogOnStopped(*m_wave, "wave stopped");
    gcPartialBodyController* const body = SpawnActive("Waver01");
    body->PlayAnimation(m_wave, cTimeValue(), false);
    body->Update(cTimeValue(20));
    // Now one config plays and another waits, so switching off has to clear both.
    body->PlayAnimation(m_idle, cTimeValue(), false);
    // Drops what was logged so far, so that the next TakeLog returns only what the deactivation
    // caused.
    TakeLog();
    body->Activate(false);
    EXPECT_EQ(TakeLog(), tLog {"wave stopped"});
    EXPECT_EQ(body->GetCurrentAnimation(), nullptr);
    EXPECT_EQ(body->GetNextAnimation(), nullptr);
}

TEST_F(gcPartialBodyControllerTest, WithoutAttackSetsThereIsNoRecordAndAttacksDoNothing)
{
    gcPartialBodyController* const body = SpawnActive("Waver01");
    EXPECT_EQ(body->GetAttackState(), nullptr);
    // Belongs to no set and no owner, so it is deleted by hand at the end.
    gcEntityAttack* const attack = gcEntityAttack::New(m_scope.Pool(), nullptr);
    // The answer is 1 when no attack begins. Force makes no difference here, because there is no
    // record to put the attack in.
    EXPECT_EQ(int {body->BeginAttack(attack, true)}, 1);
    body->ChainAttack(attack, 0);
    body->CancelAttack(0);
    EXPECT_FALSE(body->IsAttackActive());
    EXPECT_EQ(body->GetNextAnimation(), nullptr);
    delete attack;
}

TEST_F(gcPartialBodyControllerTest, AttacksBeginChainAndCancelOnTheBodysOwnRecord)
{
    AddAttacks();
    gcPartialBodyController* const body = SpawnActive("Waver01");
    gcEntityAttackState* const record = body->GetAttackState();
    ASSERT_NE(record, nullptr);
    // The attack's wave lasts 100 ticks less 80 of blend-out, so 20 are left. The attack is only
    // queued at this point and becomes the running one when its animation starts.
    EXPECT_EQ(int {body->BeginAttack(m_attacks[0], false)}, 20);
    EXPECT_EQ(record->m_pQueuedAttack, m_attacks[0]);
    EXPECT_EQ(body->GetNextAnimation(), &m_attacks[0]->GetAnimationConfig());

    record->m_pAttack = m_attacks[0]; // as its animation started
    EXPECT_EQ(int {body->BeginAttack(m_attacks[1], false)}, 1);
    EXPECT_EQ(record->m_pAttack, m_attacks[0]) << "a running attack stays without force";
    // The order matters: branch 1 is closed before anything is chained to it, so the chain request
    // for it is refused while the one for branch 0 is taken.
    body->CancelAttack(1);
    body->ChainAttack(m_attacks[1], 1);
    body->ChainAttack(m_attacks[1], 0);
    EXPECT_EQ(record->m_pChain[1], nullptr) << "a cancelled branch stays closed";
    EXPECT_EQ(record->m_pChain[0], m_attacks[1]);
    EXPECT_TRUE(body->IsAttackActive());

    // A forced attack starts the record afresh: the running attack is cleared, the new one is
    // queued, and the branch closed above is open again.
    EXPECT_EQ(int {body->BeginAttack(m_attacks[1], true)}, 20) << "with force it replaces the running attack";
    EXPECT_EQ(body->GetNextAnimation(), &m_attacks[1]->GetAnimationConfig());
    EXPECT_EQ(record->m_pAttack, nullptr);
    EXPECT_EQ(record->m_pQueuedAttack, m_attacks[1]);
    EXPECT_EQ(record->m_nClosedChains, 0u);

    // Emptying the template does not touch the body by itself; the reset brings the record in
    // line. The pointer in record must not be used after that.
    m_bodyTemplate->GetAttackSets().RemoveAll();
    body->Reset(m_scope.Pool(), true);
    EXPECT_EQ(body->GetAttackState(), nullptr) << "the record follows the template";
}

TEST_F(gcPartialBodyControllerTest, ConfigsOfAPoolThatGoesAreForgotten)
{
    cDynamicMemPool going("Gestures Pool", 64 * 1024, 0);
    gcEntityAnimationConfig* const config = gcEntityAnimationConfig::New(&going, nullptr);
    config->SetAnimation(cHandleT<eAnimation>(m_idleAnimation));
    gcPartialBodyController* const body = SpawnActive("Waver01");
    body->PlayAnimation(config, cTimeValue(), false);
    // Makes the doomed config the current one. The wave from another pool then waits behind it, so
    // the test can tell which of the two is dropped.
    body->Update(cTimeValue(20));
    body->PlayAnimation(m_wave, cTimeValue(), false);
    {
        // The inner scope closes this capture before the next one opens, so each sees only its own
        // messages.
        const LogCapture log;
        body->OnMemPoolReset(&m_pool, 0);
        EXPECT_TRUE(log.Messages().empty()) << "the other pool's config stays";
    }
    const LogCapture log;
    // Only the pointer into this pool is cleared. The queued wave stays, so the body can go on
    // with it.
    body->OnMemPoolReset(&going, 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string> {
        "MemPool [Gestures Pool] containing Partial Animation Config for entity [Waver01] is being deleted."});
    EXPECT_EQ(body->GetCurrentAnimation(), nullptr);
    EXPECT_EQ(body->GetNextAnimation(), m_wave);
    // Freed while its pool still exists, as the pool is destroyed at the end of this scope.
    delete config;
}

TEST_F(gcPartialBodyControllerTest, TheTemplateFindsAnEntrysConfigAndAttackInTheFirstSetOfItsEnumeration)
{
    AddAttacks();
    // A second set for the same enumeration with another config for the wave. It comes later in
    // the list, so the lookup must never return it.
    gcEntityAnimationConfigSet* const later = gcEntityAnimationConfigSet::New(m_scope.Pool(), m_bodyTemplate);
    later->SetEnumeration(cHandleT<gcEnumeration>(m_names));
    later->SetSize(2);
    later->SetObject(kWave, gcEntityAnimationConfig::New(m_scope.Pool(), later));
    m_bodyTemplate->GetAnimationSets().Add(later);
    gcEnumeration* const other = MakeLive<gcEnumeration>("Other");
    gcEnumEntryRef otherEntry;
    // An entry that is valid in its own enumeration, but no set of the template refers to that
    // enumeration.
    other->AddNew(gcEnumerationEntry::New(&m_pool, other), &otherEntry);
    const gcEnumEntryRef wave = m_names->Get(kWave);
    struct tCase {
        const char* what;
        gcEnumEntryRef name;
        const gcEntityAnimationConfig* config;
        const gcEntityAttack* attack;
    };
    // The failing rows break the reference in different places: a known enumeration with an id it
    // lacks, an enumeration that no set uses, and no reference at all. Each gives null for the
    // config and for the attack.
    const tCase cases[] = {
        {"the first set's slot", wave, m_wave, m_attacks[kWave]},
        {"another slot", m_names->Get(kIdle), m_idle, m_attacks[kIdle]},
        {"an id the enumeration does not hold", gcEnumEntryRef(wave.handle, cSubHandleT<gcEnumerationEntry>(0x7FFFu)),
            nullptr, nullptr},
        {"an enumeration without a set", otherEntry, nullptr, nullptr},
        {"the empty pair", gcEnumEntryRef(), nullptr, nullptr},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_bodyTemplate->GetAnimation(c.name), c.config);
        EXPECT_EQ(m_bodyTemplate->GetAttack(c.name), c.attack);
    }
}

TEST_F(gcPartialBodyControllerTest, TheTemplateStoresItsSetsAndSlot)
{
    AddAttacks();
    // A separate owner, so that reading back leaves the template being compared untouched.
    gcEntityTemplate* const holder = m_scope.MakeTemplate("Holder", 0);
    gcPartialBodyControllerTemplate* const read = gcPartialBodyControllerTemplate::New(m_scope.Pool(), holder);
    ASSERT_TRUE(RoundTrip(*m_bodyTemplate, *read));
    EXPECT_EQ(read->GetSlot(), kSlot);
    ASSERT_EQ(read->GetAnimationSets().GetSize(), 1);
    ASSERT_EQ(read->GetAttackSets().GetSize(), 1);
    EXPECT_EQ(read->GetAnimationSets()[0]->GetSize(), 2);
    // Reading makes new configs, so the pointer differs from m_wave and only the animation it
    // refers to can be compared.
    EXPECT_EQ(read->GetAnimationSets()[0]->GetConfig(kWave)->GetAnimation(), cHandleT<eAnimation>(m_waveAnimation));
    EXPECT_NE(read->GetAttackSets()[0]->GetAttack(1), nullptr);
    // It was not added to the holder's controllers, so the test deletes it.
    delete read;
}

TEST_F(gcPartialBodyControllerTest, TheCurrentAnimationItsWeightAndSequenceCrossTheStream)
{
    gcPartialBodyController* const sender = SpawnActive("Waver01");
    gcPartialBodyController* const receiver = SpawnActive("Waver02");
    sender->SetWeight(0.5f);
    sender->PlayAnimation(m_wave, cTimeValue(), false);
    sender->Update(cTimeValue(20));
    // Stays in the queue without an update, so the stream has to carry both a current and a next
    // config. The idle loops and is not counted, which leaves the sequence at 1.
    sender->PlayAnimation(m_idle, cTimeValue(), false);
    Replicate(*sender, *receiver);
    EXPECT_EQ(receiver->GetCurrentAnimation(), m_wave);
    EXPECT_EQ(receiver->GetNextAnimation(), m_idle);
    EXPECT_EQ(receiver->GetWeight(), 0.5f);
    EXPECT_EQ(receiver->GetAnimSequence(), 1u);
    // The receiver was never updated, so whatever plays on its slot was started by the replication
    // itself.
    ASSERT_NE(Slot(*receiver), nullptr);
    EXPECT_EQ(Slot(*receiver)->GetAnimation().Get(), m_waveAnimation);
    EXPECT_EQ(Slot(*receiver)->GetTime(), Slot(*sender)->GetTime());
}

// After a full update, an incremental one requests the sender's config when it or the
// sequence differs from the receiver's.
TEST_F(gcPartialBodyControllerTest, AnIncrementalUpdateRequestsAnotherConfigOrSequence)
{
    gcPartialBodyController* const sender = SpawnActive("Waver01");
    gcPartialBodyController* const receiver = SpawnActive("Waver02");
    sender->PlayAnimation(m_wave, cTimeValue(), false);
    sender->Update(cTimeValue(20));
    // The full update brings the receiver level with the sender. The incremental ones below have
    // to start from such a known state.
    SendNet(*sender, *receiver, true);
    ASSERT_EQ(receiver->GetCurrentAnimation(), m_wave);

    SendNet(*sender, *receiver, false);
    EXPECT_EQ(receiver->GetNextAnimation(), nullptr) << "nothing differs";

    sender->PlayAnimation(m_idle, cTimeValue(), false);
    sender->Update(cTimeValue(20));
    SendNet(*sender, *receiver, false);
    EXPECT_EQ(receiver->GetNextAnimation(), m_idle) << "another config";
    // Moves the idle from next to current, so that a next config found later must come from a
    // later message.
    receiver->Update(cTimeValue(20));

    sender->PlayAnimation(m_wave, cTimeValue(), false);
    sender->Update(cTimeValue(20));
    // The idle in between makes the following wave differ from the queued config, so it is
    // counted. The sender's count runs 1 for the first wave, 2 for the second and 3 for this last
    // one.
    sender->PlayAnimation(m_idle, cTimeValue(), false);
    sender->PlayAnimation(m_wave, cTimeValue(), false);
    sender->Update(cTimeValue(20));
    ASSERT_EQ(sender->GetAnimSequence(), 3u);
    // The receiver now plays the wave by its own request. Its config agrees with the sender's, so
    // only the sequence is left to cause a new request.
    receiver->PlayAnimation(m_wave, cTimeValue(), false);
    receiver->Update(cTimeValue(20));
    SendNet(*sender, *receiver, false);
    EXPECT_EQ(receiver->GetNextAnimation(), m_wave) << "the same config under another sequence";
    EXPECT_EQ(receiver->GetAnimSequence(), 3u);
}

TEST_F(gcPartialBodyControllerTest, ACopyHasAnAttackRecordOfItsOwn)
{
    AddAttacks();
    gcPartialBodyController* const body = SpawnActive("Waver01");
    body->BeginAttack(m_attacks[0], false);
    body->SetWeight(0.75f);
    // Made for the same entity, and it takes the template, the queue and the weight from the
    // assignment that follows.
    gcPartialBodyController* const copy = gcPartialBodyController::New(m_scope.Pool(), body->GetEntity());
    *copy = *body;
    ASSERT_NE(copy->GetAttackState(), nullptr);
    // Two records with equal content. If the copy shared the pointer, deleting it would leave the
    // body with a freed record.
    EXPECT_NE(copy->GetAttackState(), body->GetAttackState());
    EXPECT_EQ(copy->GetAttackState()->m_pQueuedAttack, m_attacks[0]);
    EXPECT_EQ(copy->GetNextAnimation(), &m_attacks[0]->GetAnimationConfig());
    EXPECT_EQ(copy->GetWeight(), 0.75f);
    delete copy; // frees its own record only
    EXPECT_EQ(body->GetAttackState()->m_pQueuedAttack, m_attacks[0]);
}

} // namespace
