// A primary controller's network state: its group between a sender and a receiver of the
// same template, the animation and attack references on the stream and what a receiver
// makes of ones it cannot find, and the base movement.

#include "ControllerTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"
#include "gcKernel/entity/controller/gcEntityCustomAttack.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/model/eDynamicModel.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <functional>
#include <vector>

namespace {

// Size in bytes of the buffers that carry a controller's whole network state or its movement. The
// reader is told the same size, so it could run past the written part without reaching the end.
constexpr int kControllerStreamBytes = 4096;

// One network pass over a controller's group, for no connection (so every pass sends).
struct tPacket {
    // Parentheses make 4096 zero bytes, where braces would be taken as a list of elements. The
    // zeros after the written part matter, because the checksum test compares two packets' whole
    // buffers.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kControllerStreamBytes);
    // Counted in bits, not bytes, as is the reader's offset that Read compares with it.
    int bits = 0;
    unsigned int crc = 0;

    // Runs the controller's own Replicate with a writing visitor and keeps the buffer, the length
    // in bits and the checksum, so that a test can read the packet, measure it or compare it with
    // another one.
    static tPacket Write(gcEntityController& controller, bool full)
    {
        tPacket packet;
        cOutStream out(packet.bytes.data(), kControllerStreamBytes, true);
        // The mode is NetWriteDelta for full updates too. What tells the two kinds apart is the
        // full flag handed to SetNetStream.
        gcReplicationVisitor visitor(gcReplicationVisitor::NetWriteDelta);
        visitor.SetNetStream(&out, nwConnectionHandle(), full, false);
        controller.Replicate(&visitor);
        // Checked before the offset and checksum are taken, since those of a stream that ran out
        // of room would not describe the whole state.
        EXPECT_FALSE(out.HasBufferOverflowed());
        packet.bits = out.GetCurrentOffset();
        packet.crc = out.GetCRC();
        return packet;
    }
    // The packet does not record whether it was written as a full update, so the caller must pass
    // the same flag as to Write. A wrong one makes the reader expect other fields.
    void Read(gcEntityController& controller, bool full) const
    {
        cInStream in(bytes.data(), kControllerStreamBytes);
        gcReplicationVisitor visitor(gcReplicationVisitor::NetRead);
        visitor.SetNetStream(&in, nwConnectionHandle(), full, false);
        controller.Replicate(&visitor);
        // The stream was opened over the whole buffer, so this comparison is what catches a reader
        // that takes too few or too many bits.
        EXPECT_EQ(in.GetCurrentOffset(), bits) << "the reader takes what the writer wrote";
    }
    // From sender to receiver.
    static void Send(gcEntityController& sender, gcEntityController& receiver, bool full)
    {
        Write(sender, full).Read(receiver, full);
    }
};

// Two walkers of one template of two controllers, sender and receiver, the first
// controller primary. The first controller's template holds an animation set of a looping
// walk and a jump, and an attack set of a punch and a kick; a custom animation (a wave) and
// a custom attack (a slam) stand alone. Animations of 20-tick frames.
class gcEntityControllerReplicationTest : public tControllerTest {
protected:
    // walkerTemplate is already set here, because the default member initializers below run before
    // this body. The sets go into the template first and both entities are spawned from it
    // afterwards, so a set and entry number mean the same object on both sides.
    gcEntityControllerReplicationTest()
    {
        gcEntityControllerTemplate& controllerTemplate = *walkerTemplate->GetControllers()[0];
        gcEntityAnimationConfigSet* const animations =
            gcEntityAnimationConfigSet::New(m_scope.Pool(), &controllerTemplate);
        // The size comes first because the slots are then filled by index: walk goes to 0 and jump
        // to 1.
        animations->SetSize(2);
        controllerTemplate.GetAnimationSets().Add(animations);
        walk = AddConfig(*animations, 0, "Walk", 300, true);
        jump = AddConfig(*animations, 1, "Jump", 300, false);
        gcEntityAttackSet* const attacks = gcEntityAttackSet::New(m_scope.Pool(), &controllerTemplate);
        attacks->SetSize(2);
        controllerTemplate.GetAttackSets().Add(attacks);
        // Slot 0 becomes punch and slot 1 kick. Both get an animation of the same name and length,
        // so the tests tell them apart by pointer.
        for (int i = 0; i < 2; ++i) {
            gcEntityAttack* const attack = gcEntityAttack::New(m_scope.Pool(), attacks);
            attack->GetAnimationConfig().SetAnimation(cHandleT<eAnimation>(Animation("Strike", 200, false)));
            attacks->SetObject(i, attack);
            (i == 0 ? punch : kick) = attack;
        }
        // The wave is put in no animation set, so its config can cross the stream only through the
        // custom object's handle. The slam below is likewise in no attack set.
        waveAnimation = MakeLive<gcEntityCustomAnimation>("Wave");
        MarkLoaded(*waveAnimation);
        waveAnimation->GetConfig()->SetAnimation(cHandleT<eAnimation>(Animation("Wave", 300, false)));
        wave = waveAnimation->GetConfig();
        slamAttack = MakeLive<gcEntityCustomAttack>("Slam");
        MarkLoaded(*slamAttack);
        slam = slamAttack->GetConfig();

        sender = Spawn(walkerTemplate, "Sender");
        receiver = Spawn(walkerTemplate, "Receiver");
        // Primary() dereferences the primary controller without a check, so an entity used with it
        // needs this call first.
        for (gcEntity* const entity : {sender, receiver}) {
            entity->SetPrimaryController(0, true);
        }
    }

    // The slot must lie within the size already given to the set. It is also the entry number by
    // which the config is named on the stream.
    gcEntityAnimationConfig* AddConfig(gcEntityAnimationConfigSet& set, int slot, const char* name, int length,
                                       bool looping)
    {
        gcEntityAnimationConfig* const config = gcEntityAnimationConfig::New(m_scope.Pool(), &set);
        config->SetAnimation(cHandleT<eAnimation>(Animation(name, length, looping)));
        set.SetObject(slot, config);
        return config;
    }
    static gcEntityController& Primary(const gcEntity* entity) { return *entity->GetPrimaryController(); }
    // Gives write access to the live record even through a const entity, so tests set attack
    // fields directly instead of playing an attack. The entity must have a primary controller with
    // an attack state.
    static gcEntityAttackState& Attack(const gcEntity* entity) { return *Primary(entity).GetAttackState(); }
    // The sender's controller starts config from start at its next animation step.
    void Play(const gcEntityAnimationConfig* config, int start = 0)
    {
        // This call just queues the config. The step on the next line makes it the current one and
        // raises the animation sequence by one, so seven calls of Play on a new sender leave it at
        // 7.
        Primary(sender).PlayAnimation(config, cTimeValue(start), false);
        tControllerAccess::HandleNextAnimation(Primary(sender), cTimeValue(20));
    }
    const gcEntityTemplate& Template() const { return *walkerTemplate; }
    const cBaseArrayT<gcEntityAnimationConfigSet>& AnimationSets() const
    {
        return walkerTemplate->GetControllers()[0]->GetAnimationSets();
    }
    const cBaseArrayT<gcEntityAttackSet>& AttackSets() const
    {
        return walkerTemplate->GetControllers()[0]->GetAttackSets();
    }

    // The two controllers are needed for the first test: controller 0 is made primary, which
    // leaves controller 1 as one that is not.
    gcEntityTemplate* walkerTemplate = MakeWalkerTemplate("Walker", 2);
    const gcEntityAnimationConfig* walk = nullptr;
    const gcEntityAnimationConfig* jump = nullptr;
    const gcEntityAnimationConfig* wave = nullptr;
    const gcEntityAttack* punch = nullptr;
    const gcEntityAttack* kick = nullptr;
    const gcEntityAttack* slam = nullptr;
    gcEntityCustomAnimation* waveAnimation = nullptr;
    gcEntityCustomAttack* slamAttack = nullptr;
    gcEntity* sender = nullptr;
    gcEntity* receiver = nullptr;
};

TEST_F(gcEntityControllerReplicationTest, OnlyTheActiveFormIsSentForAControllerThatIsNotPrimaryBetweenFullUpdates)
{
    // The fixture made controller 0 primary, so this one takes the short path between full
    // updates.
    gcEntityController& second = *sender->GetController(1);
    const tPacket delta = tPacket::Write(second, false);
    EXPECT_EQ(delta.bits, 2) << "the group's presence bit and one 0 bit";
    cInStream in(delta.bytes.data(), kControllerStreamBytes);
    // Both start as the opposite of what is expected, so a read that left them untouched would
    // fail the checks below.
    bool present = false;
    bool active = true;
    in.Read(present);
    in.Read(active);
    EXPECT_TRUE(present);
    EXPECT_FALSE(active);

    EXPECT_GT(tPacket::Write(second, true).bits, 2) << "a full update sends every controller";
    EXPECT_GT(tPacket::Write(Primary(sender), false).bits, 2) << "the primary one sends between full updates";
}

// A full update: the sender's current animation (from a set) with its play time, the next
// one (a custom animation) with its start, and the whole attack record.
TEST_F(gcEntityControllerReplicationTest, AFullUpdateBringsTheAnimationsAndTheAttackRecordAcross)
{
    // Played and stepped, so jump is the sender's current animation with a play time of 60 and a
    // sequence of 1.
    Play(jump, 60);
    // No animation step follows, so wave stays queued as the next animation with its start of 30
    // and does not replace jump.
    Primary(sender).PlayAnimation(wave, cTimeValue(30), false);
    gcEntityAttackState& attack = Attack(sender);
    // The record is filled by hand with different attacks, so a mix-up of fields would show. The
    // kick and punch come from the set, while the slam has to cross as a custom object. The second
    // chain link stays null and must arrive so.
    attack.m_pAttack = kick;
    attack.m_pQueuedAttack = slam;
    attack.m_pChain[0] = punch;
    attack.m_nClosedChains = 2;

    tPacket::Send(Primary(sender), Primary(receiver), true);
    const gcEntityController& far = Primary(receiver);
    EXPECT_EQ(far.GetCurrentAnimation(), jump);
    const eModelAnimationState* const state = receiver->GetModel().GetAnimationState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetAnimation(), jump->GetAnimation());
    EXPECT_EQ(int {state->GetTime()}, 60);
    EXPECT_EQ(far.GetAnimSequence(), 1);
    EXPECT_EQ(far.GetNextAnimation(), wave);
    EXPECT_EQ(int {far.GetNextAnimationStart()}, 30);
    const gcEntityAttackState& farAttack = Attack(receiver);
    EXPECT_EQ(farAttack.m_pAttack, kick);
    EXPECT_EQ(farAttack.m_pQueuedAttack, slam);
    EXPECT_EQ(farAttack.m_pChain[0], punch);
    EXPECT_EQ(farAttack.m_pChain[1], nullptr);
    EXPECT_EQ(farAttack.m_nClosedChains, 2u);
}

// Between full updates the receiver's primary controller queues what the sender plays when it
// is another config or was started again, and drops what the sender no longer plays.
TEST_F(gcEntityControllerReplicationTest, BetweenFullUpdatesTheReceiverFollowsTheSendersAnimation)
{
    gcEntityController& far = Primary(receiver);
    // Seven starts bring the sequence to 7, the last value before it wraps on the receiver. The
    // eighth start below leaves the sender at 8 and the receiver at 0, as 8 modulo 8.
    for (int i = 0; i < 7; ++i) {
        Play(jump);
    }
    // The full update gives the receiver jump as its current animation with sequence 7, the state
    // that the later partial updates are compared with.
    tPacket::Send(Primary(sender), far, true);
    ASSERT_EQ(far.GetAnimSequence(), 7);

    tPacket::Send(Primary(sender), far, false);
    EXPECT_EQ(far.GetNextAnimation(), nullptr) << "the same start of the same config";

    Play(jump);
    ASSERT_EQ(Primary(sender).GetAnimSequence(), 8);
    // The sender has no attack, so a receiver that still holds one afterwards has not followed it.
    Attack(receiver).m_pAttack = punch;
    tPacket::Send(Primary(sender), far, false);
    EXPECT_EQ(far.GetNextAnimation(), jump) << "a sequence wrapped to 0 still starts it again";
    EXPECT_EQ(far.GetAnimSequence(), 0);
    EXPECT_EQ(Attack(receiver).m_pAttack, nullptr) << "and the attack part is cleared";

    // The receiver has merely queued jump. This step makes it current, so that the next packet is
    // compared with jump as the animation playing.
    tControllerAccess::HandleNextAnimation(far, cTimeValue(20));
    Play(walk);
    tPacket::Send(Primary(sender), far, false);
    EXPECT_EQ(far.GetNextAnimation(), walk) << "another config";

    tControllerAccess::HandleNextAnimation(far, cTimeValue(20));
    // This config has no parent set and belongs to no custom object, so no form of reference fits
    // it and it goes as none. It shares jump's animation, which shows that the config is what
    // counts and not the animation it holds.
    gcEntityAnimationConfig* const loose = gcEntityAnimationConfig::New(m_scope.Pool(), nullptr);
    loose->SetAnimation(jump->GetAnimation());
    Play(loose);
    tPacket::Send(Primary(sender), far, false);
    // The drop takes effect while the packet is read. No animation step is needed, unlike when a
    // new config is queued.
    EXPECT_EQ(far.GetCurrentAnimation(), nullptr) << "a config the stream cannot name";
    EXPECT_EQ(receiver->GetModel().GetAnimationState(), nullptr);

    // Brings the receiver back to a playing state, as otherwise the drop checked next would
    // already have happened.
    Play(walk);
    tPacket::Send(Primary(sender), far, false);
    tControllerAccess::HandleNextAnimation(far, cTimeValue(20));
    ASSERT_EQ(far.GetCurrentAnimation(), walk);
    gcEntity* const idle = Spawn(walkerTemplate, "Idle");
    // Without this the packet would hold just the two bits of a controller that is not primary,
    // and Primary() would have nothing to return.
    idle->SetPrimaryController(0, true);
    tPacket::Send(Primary(idle), far, false);
    EXPECT_EQ(far.GetCurrentAnimation(), nullptr) << "a sender that plays nothing";
    EXPECT_EQ(receiver->GetModel().GetAnimationState(), nullptr);
    delete loose;
}

TEST_F(gcEntityControllerReplicationTest, BetweenFullUpdatesOnlyTheCurrentAndQueuedAttacksCross)
{
    Attack(sender).m_pAttack = punch;
    Attack(sender).m_pQueuedAttack = kick;
    // The sender's second chain link and the receiver's own first link and closed count differ on
    // purpose. If the chain crossed, slam and the 1 would be overwritten and kick would turn up in
    // the second link.
    Attack(sender).m_pChain[1] = kick;
    Attack(receiver).m_pChain[0] = slam;
    Attack(receiver).m_nClosedChains = 1;
    tPacket::Send(Primary(sender), Primary(receiver), false);
    const gcEntityAttackState& far = Attack(receiver);
    EXPECT_EQ(far.m_pAttack, punch);
    EXPECT_EQ(far.m_pQueuedAttack, kick);
    EXPECT_EQ(far.m_pChain[0], slam);
    EXPECT_EQ(far.m_pChain[1], nullptr);
    EXPECT_EQ(far.m_nClosedChains, 1u);
}

// The play time changes every frame and is left out of the checksum; the sequence is not.
TEST_F(gcEntityControllerReplicationTest, ThePlayTimeAloneLeavesTheChecksumAsItWas)
{
    Play(jump, 20);
    const tPacket first = tPacket::Write(Primary(sender), false);
    // The time is moved behind the controller's back through a const_cast, so no new start is
    // counted and the sequence stays as it was.
    const_cast<eModelAnimationState*>(sender->GetModel().GetAnimationState())->SetTime(cTimeValue(140));
    const tPacket moved = tPacket::Write(Primary(sender), false);
    EXPECT_NE(first.bytes, moved.bytes);
    EXPECT_EQ(first.crc, moved.crc);
    // Starts at 140, the time the last packet already carried, so the checksum can differ through
    // the sequence and not through the time.
    Play(jump, 140);
    EXPECT_NE(tPacket::Write(Primary(sender), false).crc, moved.crc) << "started again";
}

// Sender and receiver hold the same templates; a stream from elsewhere may still name sets,
// entries and forms the receiver cannot give. Each such reference reads as null, the stream
// read as far as its writer wrote.
TEST_F(gcEntityControllerReplicationTest, AReferenceTheReceiverCannotFindArrivesAsNull)
{
    cStaticMemPool pool {"Stray", 64 * 1024, 0};
    gcEntityCustomAnimation* const stray = gcEntityCustomAnimation::New(&pool, nullptr); // not in the table
    // Left without a current attack, for the last row below. The row before it passes no record at
    // all, and both must read as null.
    gcEntityAttackState record;
    const struct {
        const char* what;
        std::function<void(cOutStream&)> write;
        const gcEntityAttackState* attack;
    } animations[] = {
        {"a set beyond the template's",
         [](cOutStream& out) {
             // A leading 0 says that it is not a custom object and the 1 that a set entry follows:
             // 5 bits of set, then 6 bits of entry. The template has one animation set, so 3 names
             // none.
             out.Write(false);
             out.Write(true);
             out.Write(3u, 5, true);
             out.Write(0u, 6, true);
         },
         nullptr},
        {"an entry beyond the set's",
         [](cOutStream& out) {
             out.Write(false);
             out.Write(true);
             out.Write(0u, 5, true);
             // The largest value that 6 bits hold, while set 0 has just the entries 0 and 1.
             out.Write(63u, 6, true);
         },
         nullptr},
        {"a custom animation that does not resolve",
         [&](cOutStream& out) {
             out.Write(true);
             cHandle(stray).Write(out);
         },
         nullptr},
        {"the current attack's without a record",
         [](cOutStream& out) {
             // Two 0 bits rule out a custom object and a set entry. The 1 then stands for the
             // config of the current attack, which the reader must look up in the record it was
             // given.
             out.Write(false);
             out.Write(false);
             out.Write(true);
         },
         nullptr},
        {"the current attack's without a current attack",
         [](cOutStream& out) {
             out.Write(false);
             out.Write(false);
             out.Write(true);
         },
         &record},
    };
    for (const auto& c : animations) {
        std::vector<uint8_t> bytes(64);
        cOutStream out(bytes.data(), 64, false);
        c.write(out);
        cInStream in(bytes.data(), 64);
        EXPECT_EQ(gcEntityController::ReadAnimation(in, AnimationSets(), c.attack), nullptr) << c.what;
        // Even a reference that comes to nothing must use up its bits, or whatever follows it on
        // the stream would be read from the wrong place.
        EXPECT_EQ(in.GetCurrentOffset(), out.GetCurrentOffset()) << c.what;
    }

    // The first index past the end in each case: the template has one attack set, number 0, with
    // the entries 0 and 1.
    const struct {
        const char* what;
        unsigned int set;
        unsigned int entry;
    } attacks[] = {{"a set beyond the template's", 1, 0}, {"an entry beyond the set's", 0, 2}};
    for (const auto& c : attacks) {
        std::vector<uint8_t> bytes(64);
        cOutStream out(bytes.data(), 64, false);
        out.Write(true);
        out.Write(false);
        out.Write(true);
        out.Write(c.set, 5, true);
        out.Write(c.entry, 6, true);
        cInStream in(bytes.data(), 64);
        EXPECT_EQ(gcEntityController::ReadAttack(in, AttackSets()), nullptr) << c.what;
        EXPECT_EQ(in.GetCurrentOffset(), out.GetCurrentOffset()) << c.what;
    }
    // The object lies in the local pool, which is destroyed when the test ends, so it has to go
    // before that.
    delete stray;
}

// Each form of reference read back as what was written: a custom object's handle, set and
// entry, the current attack's config; one the sets cannot name, or whose indexes do not fit
// their fields, goes as none.
TEST_F(gcEntityControllerReplicationTest, ReferencesCrossAsCustomObjectsSetEntriesOrTheCurrentAttacksConfig)
{
    gcEntityAttackState record;
    // The same record is given to writer and reader. That lets kick's own config cross as the
    // current attack's, while punch's config, which is in no set and not current, reads back as
    // null.
    record.m_pAttack = kick;
    gcEntityAnimationConfigSet* const wide = gcEntityAnimationConfigSet::New(m_scope.Pool(), nullptr);
    wide->SetSize(70);
    gcEntityAnimationConfig* const far = gcEntityAnimationConfig::New(m_scope.Pool(), wide);
    // Entry 65 does not fit the 6-bit field, whose largest value is 63. Cut to 6 bits it would be
    // 65 - 64 = 1, and slot 1 is filled so that such a cut would return a wrong config instead of
    // passing as null.
    wide->SetObject(65, far);
    wide->SetObject(1, gcEntityAnimationConfig::New(m_scope.Pool(), wide)); // where 65 cut to 6 bits lands
    cBaseArrayT<gcEntityAnimationConfigSet> wideSets {nullptr};
    wideSets.Add(wide);
    const struct {
        const gcEntityAnimationConfig* config;
        const cBaseArrayT<gcEntityAnimationConfigSet>& sets;
        const gcEntityAnimationConfig* expected;
    } animations[] = {
        {jump, AnimationSets(), jump},
        {wave, AnimationSets(), wave},
        {&kick->GetAnimationConfig(), AnimationSets(), &kick->GetAnimationConfig()},
        {&punch->GetAnimationConfig(), AnimationSets(), nullptr},
        {far, wideSets, nullptr},
        {nullptr, AnimationSets(), nullptr},
    };
    for (const auto& c : animations) {
        std::vector<uint8_t> bytes(64);
        cOutStream out(bytes.data(), 64, false);
        gcEntityController::WriteAnimation(out, c.config, c.sets, &record);
        cInStream in(bytes.data(), 64);
        // c is a reference into the array, so the pointer difference is the row's index and names
        // the failing case.
        EXPECT_EQ(gcEntityController::ReadAnimation(in, c.sets, &record), c.expected) << int(&c - animations);
        EXPECT_EQ(in.GetCurrentOffset(), out.GetCurrentOffset()) << int(&c - animations);
    }
    // The cast gives the list one element type. A bare nullptr beside the two pointers would leave
    // the loop's type impossible to deduce.
    for (const gcEntityAttack* const attack : {kick, slam, static_cast<const gcEntityAttack*>(nullptr)}) {
        std::vector<uint8_t> bytes(64);
        cOutStream out(bytes.data(), 64, false);
        gcEntityController::WriteAttack(out, AttackSets(), attack);
        cInStream in(bytes.data(), 64);
        EXPECT_EQ(gcEntityController::ReadAttack(in, AttackSets()), attack);
        EXPECT_EQ(in.GetCurrentOffset(), out.GetCurrentOffset());
    }
}

TEST_F(gcEntityControllerReplicationTest, TheTimeScaleAndTheDampeningThatDiffersFromTheTemplateCross)
{
    gcEntityControllerCommonState& common = *sender->GetCommonControllerState();
    common.m_fDesiredUpdateTimeScale = 0.5f;
    common.m_rotDampening.y = 0.25f;
    gcEntityControllerCommonState& far = *receiver->GetCommonControllerState();
    // The receiver is given values of its own, so a component that was not sent can be told from
    // one that was. Just y was changed on the sender, so y becomes 0.25 and x and z stay 0.5.
    far.m_rotDampening = mVec3 {0.5f, 0.5f, 0.5f};
    tPacket::Write(Primary(sender), false).Read(Primary(receiver), false);
    EXPECT_EQ(far.m_fDesiredUpdateTimeScale, 0.5f);
    EXPECT_EQ(far.m_rotDampening.x, 0.5f) << "as the template's: the receiver keeps its own";
    EXPECT_EQ(far.m_rotDampening.y, 0.25f);
    EXPECT_EQ(far.m_rotDampening.z, 0.5f);
}

TEST_F(gcEntityControllerReplicationTest, TheMovementSnapsTheReceiverToThePlaceAnglesAndVelocitySent)
{
    mOCS frame = mOCS::Identity();
    frame.basis.SetHPR(90.0f, 10.0f, -5.0f);
    frame.origin = mVec3 {12.5f, -3.25f, 100.0f};
    sender->SnapTo(frame, true);
    sender->GetCommonControllerState()->m_velocity = mVec3 {1.5f, 0.0f, -2.0f};

    std::vector<uint8_t> bytes(kControllerStreamBytes);
    cOutStream out(bytes.data(), kControllerStreamBytes, false);
    Primary(sender).WriteMovement(out, true);
    // 75 bits in three fields of 25, 36 in three of 12 and 48 for the velocity make 159. A
    // velocity component that is not zero takes 23 bits and a zero one 2.
    EXPECT_EQ(out.GetCurrentOffset(), 3 * 25 + 3 * 12 + (23 + 2 + 23)) << "the velocity's 0 goes short";
    cInStream in(bytes.data(), kControllerStreamBytes);
    Primary(receiver).ReadMovement(in, true);
    EXPECT_EQ(in.GetCurrentOffset(), out.GetCurrentOffset());

    const mOCS& placed = receiver->GetLocalToWorld();
    EXPECT_NEAR(placed.origin.x, 12.5f, 1e-3f);
    EXPECT_NEAR(placed.origin.y, -3.25f, 1e-3f);
    EXPECT_NEAR(placed.origin.z, 100.0f, 1e-3f);
    float h = 0.0f;
    float p = 0.0f;
    float r = 0.0f;
    placed.basis.GetHPR(&h, &p, &r);
    // Angles are rounded on the stream: 12 bits over a full turn give steps of 360 / 4096, about
    // 0.09 degrees, so the tolerance is wider than for the origin.
    EXPECT_NEAR(h, 90.0f, 0.25f);
    EXPECT_NEAR(p, 10.0f, 0.25f);
    EXPECT_NEAR(r, -5.0f, 0.25f);
    const mVec3& velocity = receiver->GetCommonControllerState()->m_velocity;
    // Compared exactly, unlike the origin and the angles, so these two values must come through
    // the stream without rounding.
    EXPECT_EQ(velocity.x, 1.5f);
    EXPECT_EQ(velocity.z, -2.0f);
}

} // namespace
