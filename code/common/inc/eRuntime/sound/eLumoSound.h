#pragma once

// eLumoSound: one voice of the sound manager: a source voice of the audio layer playing one
// sound's samples (decoded from ADPCM at load), with its state machine, fades, random volume
// and pitch, pause and reference counts and, for 3D sounds, distance gain and left/right
// panning against the listener frame the manager shares. The manager owns its 80 voices for its whole life and
// recycles them. The worker steps a voice while the game stops, moves and references it, so
// every operation holds the voice's own lock; OnStreamEnd arrives on the mixer's thread and
// only raises a flag. A recycled voice counts one generation on, which is what the game's
// handles (eLumoSoundHandle) check.

#include "osAudio/osAudioCallbacks.h"
#include "osAudio/osAudioTypes.h"

#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/system/cLock.h"
#include "mAlgebra/mVec3.h"

#include <atomic>
#include <cstdint>

class eSoundData;
class gcEntity;
class mOCS;
class osAudioEngine;
class osAudioMasteringVoice;
class osAudioSourceVoice;

class eLumoSound : public osAudioVoiceCallback, public cMemPoolAllocated {
public:
    enum EState : int32_t {
        kState_Idle = -1,     // in a pool
        kState_Prepared = 0,  // by the play call
        kState_Created = 1,   // buffer submitted by the worker
        kState_Playing = 2,
        kState_Paused = 3,
        kState_Stopping = 4,  // fading out
        kState_Done = 5,
    };

    // An idle voice of the streamed pool (true) or the other pool.
    explicit eLumoSound(bool streamed = false);
    // Destroys the source voice.
    virtual ~eLumoSound();
    // A copy would share the source voice and the buffers, and both would destroy them.
    eLumoSound(const eLumoSound&) = delete;
    eLumoSound& operator=(const eLumoSound&) = delete;

    // Prepares the voice to play sound (on the requesting thread, before it is queued):
    // position x, y, z for a 3D sound, the shared listener frame, the engine and mastering
    // voice (no source voice without an engine), the start offset and the fade-in (seconds).
    void Precreate(const eSoundData* sound, bool is3D, float x, float y, float z, mOCS* listener,
        osAudioEngine* engine, osAudioMasteringVoice* masterVoice, int offset, float fadeIn);
    // State created and the prepared buffer submitted: the looping one for a looping sound.
    void Create();
    // One step of the state machine; dt in seconds (worker).
    void Update(float dt);
    // fade in seconds; 0 or less stops at once.
    void Stop(float fade);
    void Pause();
    // Takes one pause away (never below 0) and plays on when none is left.
    void Resume();
    // Back to rest: idle, source voice destroyed, the instance given back; one generation on.
    void Destroy();

    void SetPos(const mVec3& position);
    mVec3 GetPos() const;
    // Bus volume = busVolume; the source voice plays at volume × bus volume.
    void SetBusVolume(float busVolume);
    float GetBusVolume() const;
    float GetVolume() const;
    float GetPitch() const;
    int GetPriority() const;
    int GetOffset() const;
    const eSoundData* GetSoundData() const;
    gcEntity* GetEntity() const;

    void AddRef(gcEntity* entity);
    void Release();
    int GetRefCount() const;

    int GetPauseCount() const;
    void SetPauseCount(int count);
    bool IsPaused() const;
    void SetGameplaySoundsPaused(bool paused);
    // The sound's "Pause With Gameplay".
    bool IsPausedWithGameplay() const;

    bool IsValid() const;
    bool IsPlaying() const;
    bool IsStopping() const;
    bool IsDone() const;
    bool IsStreamed() const;
    EState GetState() const;
    // The left and right gains of the output matrix.
    float GetLeftGain() const;
    float GetRightGain() const;

    // Bumped each time the voice goes back to rest.
    uint32_t GetGeneration() const;
    // Held by the handles while they check the generation and act.
    const cLock& GetLock() const { return m_lock; }

    void OnVoiceProcessingPassStart(uint32_t) override {}
    void OnVoiceProcessingPassEnd() override {}
    // On the mixer's thread: only raises the stream-end flag.
    void OnStreamEnd() override;
    void OnBufferStart(void*) override {}
    void OnBufferEnd(void*) override {}
    void OnLoopEnd(void*) override {}
    void OnVoiceError(void*, uint32_t) override {}

private:
    void CreateSourceVoice();
    void FillBuffers();
    void InitSoundParams();
    void Play();
    void StopNow();
    void StopAndFlush();
    void ApplyVolume(float volume);
    void Update3DSound();
    void UpdateOutputMatrix();
    bool HasBuffersQueued() const;
    void CountInstance(bool add);

    mutable cLock m_lock;
    std::atomic<bool> m_streamEnd {false}; // raised by OnStreamEnd, taken by Update
    mVec3 m_position {0.0f, 0.0f, 0.0f};
    int32_t m_state = kState_Idle;
    int32_t m_pauseCount = 0;
    int32_t m_startOffset = 0;
    bool m_streamed;
    bool m_is3D = false;
    int32_t m_refCount = 0;
    int32_t m_priority = 0;
    float m_pitch = 1.0f;        // ratio, 2 ^ (semitones ÷ 12)
    float m_volume = 1.0f;       // 0 … 1
    float m_fadeLevel = 1.0f;    // 0 … 1
    float m_fadeInRate = 0.0f;   // fade level per second
    float m_fadeOutRate = 0.0f;  // volume per second
    float m_busVolume = 1.0f;    // category volume × master volume
    const eSoundData* m_sound = nullptr;
    gcEntity* m_entity = nullptr;
    bool m_stopRequested = false;
    bool m_gameplayPaused = false;
    bool m_counted = false;
    osAudioSourceVoice* m_sourceVoice = nullptr;
    float m_leftGain = 1.0f;
    float m_rightGain = 1.0f;
    osAudioEngine* m_engine = nullptr;
    osAudioMasteringVoice* m_masterVoice = nullptr;
    bool m_ended = false;
    osAudioBuffer m_oneShotBuffer {};
    osAudioBuffer m_loopingBuffer {};
    mOCS* m_listener = nullptr;
    float m_radiusSpan = 0.0f;   // outer radius − inner radius
    float m_currentVolume = 1.0f;
    uint32_t m_generation = 1;
};
