#pragma once

// eLumoSoundHandle: the game's hold on a voice it started: the voice and the generation it
// had when it was handed out. Once the manager recycles the voice (the sound ended and was
// released, or the map ended) the generations differ and every call misses, so a stale hold
// never stops, moves or keeps another sound. A plain value; any thread, since each call holds
// the voice's lock while it checks and acts.

#include <cstdint>

class eLumoSound;
class gcEntity;
class mVec3;

class eLumoSoundHandle {
public:
    eLumoSoundHandle() = default;
    explicit eLumoSoundHandle(eLumoSound* voice);

    // Each is false, and does nothing, once the voice is no longer the one handed out.
    bool Stop(float fade) const;
    bool SetPos(const mVec3& position) const;
    bool AddRef(gcEntity* entity) const;
    bool Release() const;

    // The voice still plays the sound handed out (in any state but idle).
    bool IsValid() const;
    bool IsPlaying() const;
    bool IsDone() const;
    // The voice while it is still the one handed out, else null. Only for the worker's own
    // thread or tests: the pointer goes stale as soon as the voice is recycled.
    eLumoSound* Get() const;
    void Reset() { *this = eLumoSoundHandle(); }

private:
    template <class Action>
    bool WithVoice(Action action) const;

    eLumoSound* m_voice = nullptr;
    uint32_t m_generation = 0; // voices start at 1, so a handle of nothing never matches
};
