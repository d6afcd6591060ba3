/*
 * Packs a controller's state into a bit stream and applies it at the receiver: attacks,
 * animations, time scale and dampening as one replicated group, and position, angles and velocity
 * through a separate pair of methods. The stream carries no field names, so a reader has to take
 * the same fields in the same order and widths as its writer, even where it can't use a value.
 * Presence bits tell which optional parts follow. The attack state goes before the animations,
 * because an animation can be sent as that of the current attack, which the reader looks up in
 * what it has just read.
 */
#include "gcKernel/entity/controller/gcEntityController.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"
#include "gcKernel/entity/controller/gcEntityCustomAttack.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/model/eDynamicModel.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>

namespace {

// Updates between two sends of the controller's group.
constexpr int kReplicationInterval = 1;

// A sequence goes out modulo 8.
constexpr int kSequenceBits = 3;
// Keeps the low three bits, so a sequence of 7 goes out as 7 and the next one, 8, as 0.
constexpr unsigned int kSequenceMask = (1u << kSequenceBits) - 1u;
// Play times and start offsets, ticks.
constexpr int kTimeBits = 16;
constexpr int kMaxStreamedTime = (1 << kTimeBits) - 1;
// Set and entry indexes of an animation or attack.
constexpr int kSetBits = 5;
// These widths allow set indexes 0 to 31 and entry indexes 0 to 63. FitsStream tests for that
// before WriteIndexes casts and writes them.
constexpr int kEntryBits = 6;
constexpr int kClosedChainBits = gcEntityAttackState::kNumChains;

constexpr int kTimeScaleIntBits = 3;
constexpr int kTimeScaleFracBits = 8;
constexpr int kDampeningIntBits = 2;
constexpr int kDampeningFracBits = 8;
constexpr int kPositionIntBits = 14;
constexpr int kPositionFracBits = 11;
constexpr int kAngleIntBits = 9;
// Two fraction bits give angles a step of 0.25, while the 11 of a position give 1/2048. Both ends
// have to use the same widths.
constexpr int kAngleFracBits = 2;
constexpr int kVelocityIntBits = 12;
constexpr int kVelocityFracBits = 10;

// The update time scale sent for a controller without a common state.
constexpr float kDefaultTimeScale = 1.0f;

// A time the stream's field can hold: negative ones go as 0, longer ones as the longest.
unsigned int StreamedTime(cTimeValue time)
{
    return static_cast<unsigned int>(std::clamp(int {time}, 0, kMaxStreamedTime));
}

cTimeValue ReadTime(cInStream& in)
{
    unsigned int time = 0;
    in.Read(time, kTimeBits, true);
    return cTimeValue(static_cast<int>(time));
}

// Set and entry indexes where the stream's fields hold them.
bool FitsStream(int set, int entry)
{
    return set >= 0 && set < (1 << kSetBits) && entry >= 0 && entry < (1 << kEntryBits);
}

void WriteIndexes(cOutStream& out, int set, int entry)
{
    out.Write(static_cast<unsigned int>(set), kSetBits, true);
    out.Write(static_cast<unsigned int>(entry), kEntryBits, true);
}

// The set of sets named by the stream's next set index; null when the local template has no
// such set. outEntry takes the entry index that follows.
template <class S>
const S* ReadIndexes(cInStream& in, const cBaseArrayT<S>& sets, int* outEntry)
{
    // Both indexes are read before the set is looked up, so the stream stays in step even when the
    // set doesn't exist here. The entry isn't checked against the set; that is left to the set's
    // own lookup.
    unsigned int set = 0;
    unsigned int entry = 0;
    in.Read(set, kSetBits, true);
    in.Read(entry, kEntryBits, true);
    *outEntry = static_cast<int>(entry);
    return static_cast<int>(set) < sets.GetSize() ? sets[static_cast<int>(set)] : nullptr;
}

// The stand-alone custom object owning object, when its owner is exactly a C.
template <class C>
const C* CustomOwner(const cBase& object)
{
    // A class derived from C doesn't count as a match, and a null result sends the caller on to
    // the set indexes.
    const cBase* const owner = object.GetOwner();
    return owner != nullptr && owner->IsExactlyA(C::Type()) ? static_cast<const C*>(owner) : nullptr;
}

template <class C>
const C* ReadCustom(cInStream& in)
{
    // The handle may name an object that can't be found here, so callers test the result for null
    // before asking for its config.
    cHandleT<C> handle;
    handle.Read(in);
    return handle.Get();
}

// The current attack's animation config; null without a record or a current attack.
const gcEntityAnimationConfig* CurrentAttackConfig(const gcEntityAttackState* attack)
{
    return attack != nullptr && attack->m_pAttack != nullptr ? &attack->m_pAttack->GetAnimationConfig() : nullptr;
}

} // namespace

// ---- The controller's group ----

// Sender and receiver hold the same templates: a controller without one has nothing to send.
void gcEntityController::Replicate(gcReplicationVisitor* visitor)
{
    if (m_pTemplate == nullptr) {
        return;
    }
    const bool full = visitor->IsFullReplication();
    visitor->ReplicateGroup(&m_replication, kReplicationInterval,
        [&](cOutStream& out) { WriteReplicated(out, full); },
        [&](cInStream& in) { ReadReplicated(in, full); });
}

void gcEntityController::WriteReplicated(cOutStream& out, bool full) const
{
    // Outside a full update, a controller that isn't the current one sends a single false bit, and
    // the reader then leaves its state untouched.
    const bool active = full || IsCurrentController();
    out.Write(active);
    if (!active) {
        return;
    }
    if (full) {
        m_stateInfo[gcEntityControllerTemplate::kLowLevel].Write(out);
        m_stateInfo[gcEntityControllerTemplate::kHighLevel].Write(out);
    }
    // When this bit is false the reader keeps its own attack state as it is, rather than clearing
    // it.
    out.Write(m_pAttackState != nullptr);
    if (m_pAttackState != nullptr) {
        WriteAttackState(out, full, m_pTemplate->GetAttackSets(), *m_pAttackState);
    }
    WriteCurrentAnimation(out);
    if (full) {
        out.Write(m_pNextAnimation != nullptr);
        if (m_pNextAnimation != nullptr) {
            out.Write(StreamedTime(m_tNextAnimationStart), kTimeBits, true);
            WriteAnimation(out, m_pNextAnimation, m_pTemplate->GetAnimationSets(), m_pAttackState);
        }
    }
    WriteTimeScaleAndDampening(out);
}

// The play time changes every frame: it is left out of the checksum, so that it alone never
// makes the group look changed.
void gcEntityController::WriteCurrentAnimation(cOutStream& out) const
{
    out.Write(m_pCurrentAnimation != nullptr);
    if (m_pCurrentAnimation == nullptr) {
        return;
    }
    // The sequence lets the receiver notice that the same animation was started again, which the
    // config alone couldn't show.
    out.Write(m_nAnimSequence & kSequenceMask, kSequenceBits, true);
    const gcEntity* const entity = GetEntity();
    const eModelAnimationState* const state = entity != nullptr ? entity->GetModel().GetAnimationState() : nullptr;
    const bool checksummed = out.PauseCRC();
    out.Write(StreamedTime(state != nullptr ? state->GetTime() : cTimeValue()), kTimeBits, true);
    // The value PauseCRC returned is handed back instead of a plain true, so a checksum that was
    // already off before this method stays off.
    out.EnableCRC(checksummed);
    WriteAnimation(out, m_pCurrentAnimation, m_pTemplate->GetAnimationSets(), m_pAttackState);
}

void gcEntityController::WriteTimeScaleAndDampening(cOutStream& out) const
{
    const gcEntityControllerCommonState* const common = GetCommonState();
    out.Write(common != nullptr ? common->m_fDesiredUpdateTimeScale : kDefaultTimeScale, kTimeScaleIntBits,
              kTimeScaleFracBits, true);
    for (int i = 0; i < 3; ++i) {
        // An axis costs one bit while its dampening equals the template's exactly; otherwise the
        // value follows the bit. Without a common state the bits are all true.
        const bool asTemplate = common == nullptr || common->m_rotDampening[i] == m_pTemplate->GetRotDampening()[i];
        out.Write(asTemplate);
        if (!asTemplate) {
            out.Write(common->m_rotDampening[i], kDampeningIntBits, kDampeningFracBits, true);
        }
    }
}

void gcEntityController::ReadReplicated(cInStream& in, bool full)
{
    bool active = false;
    in.Read(active);
    if (!active) {
        return;
    }
    if (full) {
        m_stateInfo[gcEntityControllerTemplate::kLowLevel].Read(in);
        m_stateInfo[gcEntityControllerTemplate::kHighLevel].Read(in);
    }
    bool hasAttack = false;
    in.Read(hasAttack);
    if (hasAttack) {
        // Read even when the local attack state is null, because its bits lie ahead of the
        // animations. It also has to be applied first for ReadAnimation to resolve an animation of
        // the current attack.
        ReadAttackState(in, full, m_pTemplate->GetAttackSets(), m_pAttackState);
    }
    ReadCurrentAnimation(in, full);
    if (full) {
        bool hasNext = false;
        in.Read(hasNext);
        // The start time precedes the animation in the stream, so these two statements can't
        // change places. With no next animation both members are reset.
        m_tNextAnimationStart = hasNext ? ReadTime(in) : cTimeValue();
        m_pNextAnimation = hasNext ? ReadAnimation(in, m_pTemplate->GetAnimationSets(), m_pAttackState) : nullptr;
    }
    ReadTimeScaleAndDampening(in);
}

void gcEntityController::ReadCurrentAnimation(cInStream& in, bool full)
{
    gcEntity* const entity = GetEntity();
    const bool primary = IsCurrentController();
    bool hasCurrent = false;
    in.Read(hasCurrent);
    if (!hasCurrent) {
        m_pCurrentAnimation = nullptr;
        if (primary) {
            entity->GetModel().ResetAnimationState();
        }
        return;
    }
    unsigned int sequence = 0;
    in.Read(sequence, kSequenceBits, true);
    const cTimeValue time = ReadTime(in);
    const gcEntityAnimationConfig* const config = ReadAnimation(in, m_pTemplate->GetAnimationSets(), m_pAttackState);
    // For a controller that isn't current, the fields have been read to keep the stream in step,
    // but of them only the sequence is kept.
    if (primary) {
        FollowCurrentAnimation(*entity, config, time, sequence, full);
    }
    // Stored last, because FollowCurrentAnimation compares the incoming sequence with the one from
    // the previous update.
    m_nAnimSequence = static_cast<uint8_t>(sequence);
}

// The primary controller takes the sender's current animation: at once on a full update,
// else queued when it is another one or was started again (its sequence moved on).
void gcEntityController::FollowCurrentAnimation(gcEntity& entity, const gcEntityAnimationConfig* config,
                                                cTimeValue time, unsigned int sequence, bool full)
{
    eDynamicModel& model = entity.GetModel();
    // A full update starts from a clean animation state and plays from the sender's time, without
    // looking at what was running before.
    if (full) {
        model.ResetAnimationState();
        if (config != nullptr) {
            model.PlayAnimation(config->GetAnimation(), time);
        }
        m_pCurrentAnimation = config;
        return;
    }
    // The sender has an animation, but it couldn't be resolved here; playback stops rather than
    // going on with the old one.
    if (m_pCurrentAnimation != nullptr && config == nullptr) {
        model.ResetAnimationState();
        m_pCurrentAnimation = nullptr;
        return;
    }
    // The local 7 against an incoming 0 counts as a restart. Since sequences wrap at 8, exactly
    // eight starts of one animation between two updates would go unnoticed.
    const bool restarted = sequence != (m_nAnimSequence & kSequenceMask);
    // With no animation on either side nothing is played, even if the sequence has moved on.
    if ((m_pCurrentAnimation != nullptr || config != nullptr) && (restarted || config != m_pCurrentAnimation)) {
        PlayAnimation(config, time, true);
    }
}

void gcEntityController::ReadTimeScaleAndDampening(cInStream& in)
{
    gcEntityControllerCommonState* const common = GetCommonState();
    float timeScale = kDefaultTimeScale;
    in.Read(timeScale, kTimeScaleIntBits, kTimeScaleFracBits, true);
    if (common != nullptr) {
        common->m_fDesiredUpdateTimeScale = timeScale;
    }
    for (int i = 0; i < 3; ++i) {
        bool asTemplate = true;
        in.Read(asTemplate);
        if (asTemplate) {
            continue;
        }
        float dampening = 0.0f;
        in.Read(dampening, kDampeningIntBits, kDampeningFracBits, true);
        // Tested after the read, so a controller without a common state still consumes the value.
        if (common != nullptr) {
            common->m_rotDampening[i] = dampening;
        }
    }
}

// ---- Movement ----

void gcEntityController::WriteMovement(cOutStream& stream, bool /*full*/) const
{
    const gcEntity* const entity = GetEntity();
    const mOCS frame = entity != nullptr ? entity->GetModel().GetLocalToWorld() : mOCS::Identity();
    float angles[3] = {};
    frame.basis.GetHPR(&angles[0], &angles[1], &angles[2]);
    const gcEntityControllerCommonState* const common = GetCommonState();
    const mVec3 velocity = common != nullptr ? common->m_velocity : mVec3 {0.0f, 0.0f, 0.0f};
    // Passes x as the start of three floats, which relies on x, y and z lying next to each other
    // in mVec3.
    stream.Write(3, &frame.origin.x, kPositionIntBits, kPositionFracBits, false);
    stream.Write(3, angles, kAngleIntBits, kAngleFracBits, true);
    stream.Write(3, &velocity.x, kVelocityIntBits, kVelocityFracBits, true);
}

// All nine values are read before the entity or common state is looked at, so a missing one loses
// its part of the update but not the place in the stream. The basis is rebuilt from the streamed
// angles, and the entity snaps there rather than easing.
void gcEntityController::ReadMovement(cInStream& stream, bool /*full*/)
{
    mOCS frame = mOCS::Identity();
    float angles[3] = {};
    mVec3 velocity {0.0f, 0.0f, 0.0f};
    stream.Read(3, &frame.origin.x, kPositionIntBits, kPositionFracBits, false);
    stream.Read(3, angles, kAngleIntBits, kAngleFracBits, true);
    stream.Read(3, &velocity.x, kVelocityIntBits, kVelocityFracBits, true);
    if (gcEntityControllerCommonState* const common = GetCommonState()) {
        common->m_velocity = velocity;
    }
    frame.basis.SetHPR(angles[0], angles[1], angles[2]);
    if (gcEntity* const entity = GetEntity()) {
        entity->SnapTo(frame, false);
    }
}

// ---- Animations and attacks on the stream ----

void gcEntityController::WriteAnimation(cOutStream& stream, const gcEntityAnimationConfig* config,
                                        const cBaseArrayT<gcEntityAnimationConfigSet>& sets,
                                        const gcEntityAttackState* attack)
{
    // Tries three forms in turn, with a bit for each: a handle to a custom animation, indexes into
    // the template's sets, or a mark for the current attack's own animation. A null config, or one
    // that fits none of them, comes out as three false bits and is read back as null.
    const gcEntityCustomAnimation* const custom =
        config != nullptr ? CustomOwner<gcEntityCustomAnimation>(*config) : nullptr;
    stream.Write(custom != nullptr);
    if (custom != nullptr) {
        cHandle(custom).Write(stream);
        return;
    }
    int set = -1;
    int entry = -1;
    const bool inSets = config != nullptr && gcEntityAnimationConfigSet::GetAnimationIndex(sets, config, &set, &entry)
                        && FitsStream(set, entry);
    stream.Write(inSets);
    if (inSets) {
        WriteIndexes(stream, set, entry);
        return;
    }
    // The null test matters: CurrentAttackConfig is null without a current attack, and two nulls
    // would compare equal and send a true bit.
    stream.Write(config != nullptr && config == CurrentAttackConfig(attack));
}

const gcEntityAnimationConfig* gcEntityController::ReadAnimation(cInStream& stream,
                                                                 const cBaseArrayT<gcEntityAnimationConfigSet>& sets,
                                                                 const gcEntityAttackState* attack)
{
    bool custom = false;
    stream.Read(custom);
    if (custom) {
        const gcEntityCustomAnimation* const animation = ReadCustom<gcEntityCustomAnimation>(stream);
        return animation != nullptr ? animation->GetConfig() : nullptr;
    }
    bool inSets = false;
    stream.Read(inSets);
    if (inSets) {
        int entry = -1;
        const gcEntityAnimationConfigSet* const set = ReadIndexes(stream, sets, &entry);
        return set != nullptr ? set->GetConfig(entry) : nullptr;
    }
    bool ofAttack = false;
    stream.Read(ofAttack);
    // The attack is the receiver's own, so this gives the sender's animation only after the
    // matching attack state has been read.
    return ofAttack ? CurrentAttackConfig(attack) : nullptr;
}

void gcEntityController::WriteAttack(cOutStream& stream, const cBaseArrayT<gcEntityAttackSet>& sets,
                                     const gcEntityAttack* attack)
{
    stream.Write(attack != nullptr);
    if (attack == nullptr) {
        return;
    }
    // A custom attack goes as a handle, others as set indexes. One found in no set, or with
    // indexes too large for the fields, is still marked as present but ends with a false bit,
    // which ReadAttack turns into null.
    const gcEntityCustomAttack* const custom = CustomOwner<gcEntityCustomAttack>(*attack);
    stream.Write(custom != nullptr);
    if (custom != nullptr) {
        cHandle(custom).Write(stream);
        return;
    }
    int set = -1;
    int entry = -1;
    const bool inSets = gcEntityAttackSet::GetAttackIndex(sets, attack, &set, &entry) && FitsStream(set, entry);
    stream.Write(inSets);
    if (inSets) {
        WriteIndexes(stream, set, entry);
    }
}

const gcEntityAttack* gcEntityController::ReadAttack(cInStream& stream, const cBaseArrayT<gcEntityAttackSet>& sets)
{
    bool present = false;
    stream.Read(present);
    if (!present) {
        return nullptr;
    }
    bool custom = false;
    stream.Read(custom);
    if (custom) {
        const gcEntityCustomAttack* const attack = ReadCustom<gcEntityCustomAttack>(stream);
        return attack != nullptr ? attack->GetConfig() : nullptr;
    }
    bool inSets = false;
    stream.Read(inSets);
    if (!inSets) {
        return nullptr;
    }
    int entry = -1;
    const gcEntityAttackSet* const set = ReadIndexes(stream, sets, &entry);
    return set != nullptr ? set->GetAttack(entry) : nullptr;
}

void gcEntityController::WriteAttackState(cOutStream& stream, bool full, const cBaseArrayT<gcEntityAttackSet>& sets,
                                          const gcEntityAttackState& attack)
{
    WriteAttack(stream, sets, attack.m_pAttack);
    WriteAttack(stream, sets, attack.m_pQueuedAttack);
    // The current and queued attacks go out in both kinds of update; the chain attacks and their
    // closed bits go out in full ones only.
    if (!full) {
        return;
    }
    for (const gcEntityAttack* const chain : attack.m_pChain) {
        WriteAttack(stream, sets, chain);
    }
    // The mask keeps one bit for each chain, so three chains would give 7. The shift needs fewer
    // than 32 chains to be defined.
    stream.Write(attack.m_nClosedChains & ((1u << kClosedChainBits) - 1u), kClosedChainBits, false);
}

void gcEntityController::ReadAttackState(cInStream& stream, bool full, const cBaseArrayT<gcEntityAttackSet>& sets,
                                         gcEntityAttackState* attack)
{
    const gcEntityAttack* const current = ReadAttack(stream, sets);
    const gcEntityAttack* const queued = ReadAttack(stream, sets);
    if (attack != nullptr) {
        attack->m_pAttack = current;
        attack->m_pQueuedAttack = queued;
    }
    if (!full) {
        return;
    }
    // Chains go into a local array first, so that their bits are consumed even with no attack
    // state to fill. The writer loops over m_pChain itself, so that array and kNumChains have to
    // agree in length.
    const gcEntityAttack* chains[gcEntityAttackState::kNumChains] = {};
    for (const gcEntityAttack*& chain : chains) {
        chain = ReadAttack(stream, sets);
    }
    unsigned int closed = 0;
    stream.Read(closed, kClosedChainBits, false);
    if (attack != nullptr) {
        std::copy(std::begin(chains), std::end(chains), attack->m_pChain);
        attack->m_nClosedChains = closed;
    }
}
