#pragma once

// eLumoSoundMgr: plays the game's sounds. Every request of the game becomes a command record
// in a bounded queue; a worker thread (this object) drains the queue and ends when it is
// empty, and Update starts it again each frame. The worker owns the playing voices and steps
// them; the main thread only takes a voice from the pools and prepares it before it queues
// the play. One instance, g_LumoSoundMgr, built when the library loads and created by the
// game for each pass of its restart loop. Locks: the queue lock around the queue and its
// counts, the pool lock around the free lists, the active-data lock around the active table,
// each voice's own lock around the voice, and s_MemLock around the sound pool's memory.

#include "eRuntime/sound/eLumoSound.h"
#include "eRuntime/sound/eAudioPoolId.h"
#include "eRuntime/sound/eLumoSoundHandle.h"

#include "cFoundation/container/cList.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cGUID.h"
#include "cFoundation/system/cLock.h"
#include "cFoundation/system/cThread.h"
#include "mAlgebra/mOCS.h"
#include "osAudio/osAudioCallbacks.h"

#include <atomic>
#include <chrono>
#include <cstdint>

class eSoundData;
class osAudioDeviceWatch;
class osAudioEngine;
class osAudioMasteringVoice;

// Told by the audio engine of a critical error: logs it and marks the engine for a restart.
class AudioEngineCallbacks : public osAudioEngineCallback {
public:
    void OnProcessingPassStart() override {}
    void OnProcessingPassEnd() override {}
    void OnCriticalError(uint32_t error) override;
};

// Told of changes of the output devices: a new default device marks the engine for a restart.
class AudioDeviceListener : public osAudioDeviceListener {
public:
    void OnDeviceAdded() override {}
    void OnDeviceRemoved() override {}
    void OnDefaultDeviceChanged() override;
};

class eLumoSoundMgr : public cThread {
public:
    enum ECmd : int32_t {
        kCmd_None = -1,
        kCmd_Create = 0,
        kCmd_Destroy = 1,
        kCmd_OnMapEnded = 2,
        kCmd_OnMapStarted = 3,
        kCmd_PauseAll = 4,
        kCmd_PauseGameplaySounds = 5,
        kCmd_PlaySound = 6,
        kCmd_ResumeAll = 7,
        kCmd_ResumeGameplaySounds = 8,
        kCmd_StopAll = 9,
        kCmd_StopSound = 10,
        kCmd_SetListenerPos = 11,
        kCmd_SetMasterVolume = 12,
        kCmd_SetMusicVolume = 13,
        kCmd_SetSfxVolume = 14,
        kCmd_SetVoiceVolume = 15,
        kCmd_UpdateSounds = 16,
        kCmd_UseRemoteSpeaker = 17,
        kCmd_Count = 18,
    };

    // The listener frame: position, then its second axis, then its third axis.
    struct SCmdSetListenerPos {
        float pos[3];
        float yAxis[3];
        float zAxis[3];
    };

    struct SCmd {
        ECmd cmd = kCmd_None;
        union {
            float value;            // a volume or the time step, seconds
            bool flag;              // use remote speaker
            eLumoSound* voice;      // play
            struct {
                const eSoundData* sound;
                float fade;         // seconds
            } stop;
            SCmdSetListenerPos listener;
        } args {};
    };

    static constexpr int kMaxCommands = 1024;
    static constexpr int kStreamedVoices = 16;
    static constexpr int kNonstreamedVoices = 64;
    static constexpr int kVoices = kStreamedVoices + kNonstreamedVoices;
    static constexpr int kStreamedLimit = 4;     // streamed voices playing at once
    static constexpr int kNonstreamedLimit = 20; // other voices playing at once

    eLumoSoundMgr();
    ~eLumoSoundMgr() override;

    // The audio engine and the voice pools, with poolSize bytes of sound memory.
    void Create(int poolSize);
    void Destroy();
    // dt in seconds.
    void Update(float dt);

    // Each takes a voice and queues its play; when none is free the sound's dropped flag is
    // set and outHandle is left as it was. outHandle may be null.
    void PlaySound(const eSoundData* sound, const mVec3& position, float fadeIn, eLumoSoundHandle* outHandle,
        int offset);
    void PlaySound(const eSoundData* sound, float fadeIn, eLumoSoundHandle* outHandle, int offset);
    void StopSound(const eSoundData* sound, float fade);
    void StopAll();
    void PauseAll();
    void PauseGameplaySounds();
    void ResumeAll();
    void ResumeGameplaySounds();
    void OnMapStarted();
    // Returns once every voice is back in the pools.
    void OnMapEnded();

    void SetListenerPos(const mOCS& frame);
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSfxVolume(float volume);
    void SetVoiceVolume(float volume);
    float GetMasterVolume() const { return m_masterVolume; }
    float GetMusicVolume() const { return m_musicVolume; }
    float GetSfxVolume() const { return m_sfxVolume; }
    float GetVoiceVolume() const { return m_voiceVolume; }
    void UseRemoteSpeaker(bool use);
    bool IsUsingRemoteSpeaker() const { return m_useRemoteSpeaker; }
    bool IsGameplaySoundsPaused() const { return m_gameplaySoundsPaused; }
    bool IsCreated() const { return m_created; }

    bool HasActiveInstance(const eSoundData& sound) const;
    const eSoundData* GetSoundData(bool streamed, int n) const;
    int GetStreamedSoundDataCount() const;
    int GetNonstreamedSoundDataCount() const;
    static int GetStreamedSoundDataMaxCount() { return kStreamedLimit; }
    static int GetNonstreamedSoundDataMaxCount() { return kNonstreamedLimit; }

    int GetCmdCurCount() const;
    int GetCmdMaxCount() const;
    int GetCmdCur() const { return m_curCmd; }
    int GetCmdPrev() const { return m_prevCmd; }

    // The identity the game registers the sound pool under.
    static cGUID GetAudioPoolId() { return kAudioPoolId; }

    // Appends a command. Refused (nothing queued) while the manager has no queue, before
    // Create and after Destroy.
    void AddCmd(const SCmd& cmd);
    void AddCmd(ECmd cmd);
    void AddCmd(ECmd cmd, float value);
    void AddCmd(ECmd cmd, bool flag);

    static osAudioEngine* s_audio;
    static osAudioMasteringVoice* s_masterVoice;
    static mOCS listenerPos;
    static cDynamicMemPool s_Pool;
    static cLock s_MemLock;
    static AudioEngineCallbacks s_audioEngineCallbacks;
    static AudioDeviceListener s_audioDeviceListener;
    static std::atomic<int32_t> s_audioErrorRestart;
    static std::chrono::steady_clock::time_point _lastTick;

protected:
    void Run() override;

    void ThreadCreate() {}
    void ThreadDestroy() {}
    void ThreadOnMapStarted() {}
    void ThreadPlaySound(eLumoSound* voice);
    void ThreadStopSound(const eSoundData* sound, float fade);
    void ThreadStopAll();
    void ThreadPauseAll();
    void ThreadResumeAll();
    void ThreadPauseGameplaySounds();
    void ThreadResumeGameplaySounds();
    void ThreadOnMapEnded();
    void ThreadUpdateSounds(float dt);
    void ThreadSetListenerPos(const SCmdSetListenerPos& frame);
    void ThreadSetMasterVolume(float volume);
    void ThreadSetMusicVolume(float volume);
    void ThreadSetSfxVolume(float volume);
    void ThreadSetVoiceVolume(float volume);
    void ThreadUseRemoteSpeaker(bool use);
    void ThreadAddActiveSoundData(const eSoundData* sound);
    void ThreadRemoveActiveSoundData(const eSoundData* sound);

    eLumoSound* AllocSound(bool streamed);
    void FreeSound(eLumoSound* voice);
    // Starts the worker, or makes it run once more when it is running.
    void StartIfNotRunning();

private:
    using VoiceList = cList<eLumoSound*>;
    using CmdList = cList<SCmd>;

    void XAudio_Init();
    void XAudio_Release();
    bool BuildPools(int poolSize);
    void ReleasePools();

    // Appends under the queue lock; the command's place in the order of all commands queued.
    uint64_t Queue(const SCmd& cmd);
    // Runs the worker until it has executed the command of that place.
    void RunUntilExecuted(uint64_t ticket);
    bool TakeCmd(SCmd* outCmd);
    void Execute(const SCmd& cmd);
    void LogQueue() const;
    bool HasQueue() const;

    void PlayPrepared(const eSoundData* sound, bool is3D, const mVec3& position, float fadeIn,
        eLumoSoundHandle* outHandle, int offset, const char* format);
    void StartVoice(eLumoSound* voice);
    eLumoSound* FindVoiceToCut(bool streamed, int priority) const;
    void ReturnToPool(eLumoSound* voice);
    float GetCategoryVolume(int category) const;
    void ApplyBusVolumes(bool allCategories, int category);
    void SetGameplayMarks(bool paused);
    void LogVoicesInUse(bool streamed) const;
    int CountActive(bool streamed) const;

    VoiceList::cNodePool m_playingNodes;
    VoiceList m_playing;                 // the worker's alone
    VoiceList::cNodePool m_freeStreamedNodes;
    VoiceList::cNodePool m_freeNonstreamedNodes;
    VoiceList m_freeStreamed;            // pool lock
    VoiceList m_freeNonstreamed;         // pool lock
    int32_t m_streamedInUse = 0;         // pool lock
    int32_t m_nonstreamedInUse = 0;      // pool lock
    cLock m_poolLock;
    std::atomic<float> m_masterVolume {1.0f};
    std::atomic<float> m_musicVolume {1.0f};
    std::atomic<float> m_sfxVolume {1.0f};
    std::atomic<float> m_voiceVolume {1.0f};
    std::atomic<bool> m_useRemoteSpeaker {true};
    std::atomic<bool> m_created {false};
    CmdList::cNodePool m_cmdNodes;
    CmdList m_cmds;                      // queue lock
    bool m_hasQueue = false;             // queue lock: the queue exists, from Create to Destroy
    uint64_t m_cmdsQueued = 0;           // queue lock
    uint64_t m_cmdsExecuted = 0;         // queue lock
    mutable cLock m_queueLock;
    const eSoundData* m_activeSoundData[kVoices] = {}; // active-data lock
    int m_activeCount = 0;               // active-data lock
    mutable cLock m_activeDataLock;
    std::atomic<bool> m_gameplaySoundsPaused {false};
    std::atomic<int32_t> m_curCmd {kCmd_None};
    std::atomic<int32_t> m_prevCmd {kCmd_None};
    // Every voice of the pools, made by Create: the in-use ones are found here without
    // walking the worker's list.
    eLumoSound* m_voices[kVoices] = {};

    static osAudioDeviceWatch s_deviceWatch;
};

extern eLumoSoundMgr g_LumoSoundMgr;
