/*
 * Refers to a pooled voice by pointer plus the generation it had when the handle was made. The
 * methods go through WithVoice, which locks the voice and runs the action if the generation still
 * matches, so a handle kept after its voice was recycled misses and returns false.
 */
#include "eRuntime/sound/eLumoSoundHandle.h"

#include "eRuntime/sound/eLumoSound.h"

eLumoSoundHandle::eLumoSoundHandle(eLumoSound* voice)
    : m_voice(voice), m_generation(voice != nullptr ? voice->GetGeneration() : 0)
{
}

template <class Action>
bool eLumoSoundHandle::WithVoice(Action action) const
{
    if (m_voice == nullptr) {
        return false;
    }
    // Held through both check and action, because ThreadUpdateSounds retires a voice under this
    // same lock.
    const cAutoLock hold(m_voice->GetLock());
    if (m_voice->GetGeneration() != m_generation || !m_voice->IsValid()) {
        return false;
    }
    return action(*m_voice);
}

bool eLumoSoundHandle::Stop(float fade) const
{
    return WithVoice([fade](eLumoSound& voice) { voice.Stop(fade); return true; });
}

bool eLumoSoundHandle::SetPos(const mVec3& position) const
{
    return WithVoice([&position](eLumoSound& voice) { voice.SetPos(position); return true; });
}

bool eLumoSoundHandle::AddRef(gcEntity* entity) const
{
    return WithVoice([entity](eLumoSound& voice) { voice.AddRef(entity); return true; });
}

bool eLumoSoundHandle::Release() const
{
    return WithVoice([](eLumoSound& voice) { voice.Release(); return true; });
}

bool eLumoSoundHandle::IsValid() const
{
    return WithVoice([](eLumoSound&) { return true; });
}

bool eLumoSoundHandle::IsPlaying() const
{
    return WithVoice([](eLumoSound& voice) { return voice.IsPlaying(); });
}

// False on a miss too, so false alone does not mean the sound is still going.
bool eLumoSoundHandle::IsDone() const
{
    return WithVoice([](eLumoSound& voice) { return voice.IsDone(); });
}

// The lock is released before the pointer is returned, so the match holds just for the moment of
// the call.
eLumoSound* eLumoSoundHandle::Get() const
{
    eLumoSound* found = nullptr;
    WithVoice([&found](eLumoSound& voice) { found = &voice; return true; });
    return found;
}
