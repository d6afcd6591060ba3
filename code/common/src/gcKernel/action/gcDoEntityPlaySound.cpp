/*
 * Plays one randomly chosen sound from a list on an entity's channel, or stops that channel.
 * Evaluate returns the length of the sound it started, or 0 when it stopped the channel or played
 * nothing. Turning on the stop flag empties the list, so the two modes don't hold data at the same
 * time after a change. Much of the rest keeps older saved data readable: single sounds become a
 * one-entry list, and retired values are read past and never written again.
 */
#include "gcKernel/action/gcDoEntityPlaySound.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/sound/eSoundData.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"

#include <algorithm>

template class cReflected<gcDoEntityPlaySound, gcAction>;

// Shown as entity, channel, stop channel, sounds; stored as channel, entity, sounds, (4 and
// 5) four operands, stop channel, (5 and 6) a flag and an operand.
const cFields& gcDoEntityPlaySound::Fields()
{
    using T = gcDoEntityPlaySound;
    constexpr auto M = &T::m_Sounds;
    // The two retired entries have no row to show but must stay, because older data still holds
    // bytes at those places. Their writers emit nothing, which is why their readers must consume
    // nothing for newer versions.
    static const cFieldTable<6> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "Entity to play sound on").StoredAt(1),
        cField<&T::m_Channel>(cPropertyKind_OwnedValue, "Channel", "Sound channel on entity to play use.").StoredAt(0),
        cField<&T::m_bStopChannel>(cPropertyKind_Bool, "Stop Channel", "Stop the specified channel")
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnStopChannelChanged>(); }),
        cField<M>(cPropertyDesc::ListAccessors<&T::SetOwned<M>, &T::GetOwned<M>, &T::GetOwnedCount<M>>(
                      cPropertyKind_SubObject, "Sounds", "Sound Effect to play", kMaxSounds)
                      .Accepts(gcDesiredSoundData::Type(), 1)
                      .ApplicableIf<&T::ShowsSounds>())
            .StoredAt(2)
            .ReadBy<&T::ReadSounds>(),
        cField<&T::m_RetiredValues>()
            .Since(4)
            .StoredAt(3)
            .ReadBy<&T::ReadRetiredValues>()
            .WriteBy<&T::WriteNothing<std::array<gcDesiredValue, kRetiredValues>>>(),
        cField<&T::m_RetiredValue>()
            .Since(5)
            .StoredAt(5)
            .ReadBy<&T::ReadRetiredValue>()
            .WriteBy<&T::WriteNothing<gcDesiredValue>>(),
    });
    return s_fields;
}

bool gcDoEntityPlaySound::ReadSounds(cBaseArrayT<gcDesiredSoundData>& sounds, cReadBlock& block)
{
    // Up to version 3 one bare sound was stored in place of a list, so it is wrapped in a list of
    // one.
    if (block.GetVersion() > 3) {
        return sounds.Read(block);
    }
    // The new sound is allocated from the pool that holds the list itself. It is added before it
    // is read, so the list already holds it if the read fails.
    cMemPool* const pool = cMemPool::GetPoolFromPtr(&sounds);
    sounds.RemoveAll();
    gcDesiredSoundData* const sound = gcDesiredSoundData::New(pool, sounds.GetOwner());
    sounds.Add(sound);
    return sound->Read(block.GetFile(), pool);
}

bool gcDoEntityPlaySound::ReadRetiredValues(std::array<gcDesiredValue, kRetiredValues>& values, cReadBlock& block)
{
    if (block.GetVersion() > 5) {
        return true;
    }
    bool read = true;
    for (gcDesiredValue& value : values) {
        // Read stands on the left of && so that it runs even after an earlier failure. The other
        // way round, short-circuiting would leave later values unread and shift everything after
        // them.
        read = value.Read(block) && read;
    }
    return read;
}

bool gcDoEntityPlaySound::ReadRetiredValue(gcDesiredValue& value, cReadBlock& block)
{
    if (block.GetVersion() > 6) {
        return true;
    }
    // The flag's value is not used, but it has to be consumed first or the operand would be read
    // from the wrong position.
    bool dropped = false; // a flag versions 5 and 6 stored after the stop channel
    block.Read(dropped);
    return value.Read(block);
}

bool gcDoEntityPlaySound::OnRead(unsigned int /*version*/)
{
    // A list of exactly kMaxSounds passes; one more makes the load fail.
    if (m_Sounds.GetSize() > kMaxSounds) {
        cLogError_("gcDoEntityPlaySound: [%i] sounds, more than the [%i] a list holds.", m_Sounds.GetSize(), kMaxSounds);
        return false;
    }
    return true;
}

void gcDoEntityPlaySound::SetStopChannel(bool stop)
{
    m_bStopChannel = stop;
    OnStopChannelChanged();
}

void gcDoEntityPlaySound::OnStopChannelChanged()
{
    // The sounds are removed for good: switching the flag off again leaves an empty list, and
    // Evaluate then plays nothing.
    if (m_bStopChannel) {
        m_Sounds.RemoveAll();
    }
}

int gcDoEntityPlaySound::PickIndex(uint32_t r, int count)
{
    const float unit = float(r) * kRandomToUnit;
    return std::min(static_cast<int>(unit * static_cast<float>(count)), count - 1);
}

float gcDoEntityPlaySound::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    const int channel = cTruncateToInt32(m_Channel.Evaluate());
    // Stopping is handled before the empty-list test, because a stop action normally has no
    // sounds.
    if (m_bStopChannel) {
        entity->StopSound(channel);
        return 0.0f;
    }
    if (m_Sounds.GetSize() == 0) {
        return 0.0f;
    }
    // The draw happens once. If it lands on an empty entry or an unresolved sound, nothing plays
    // and no other entry is tried.
    const gcDesiredSoundData* const entry = m_Sounds[PickIndex(cRand(), m_Sounds.GetSize())];
    const eSoundData* const sound = entry != nullptr ? entry->Get(false) : nullptr;
    if (sound == nullptr || !entity->PlaySoundA(channel, *sound)) {
        return 0.0f;
    }
    return sound->GetLengthInSeconds(1.0f);
}

void gcDoEntityPlaySound::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(m_bStopChannel ? ".StopChannel( " : ".PlaySound( ");
    // A play reads like ".PlaySound( [ a, b ], [ Channel = 1 ] )"; a stop leaves out the sound
    // list and keeps only the channel part.
    if (!m_bStopChannel) {
        out.Append("[ ");
        for (int i = 0; i < m_Sounds.GetSize(); ++i) {
            if (i > 0) {
                out.Append(", ");
            }
            if (const gcDesiredSoundData* const sound = m_Sounds[i]) {
                sound->GetText(out);
            } else {
                out.Append("<none>");
            }
        }
        out.Append(" ], ");
    }
    out.Append("[ Channel = ");
    m_Channel.GetText(out);
    out.Append(" ] )");
}
