#pragma once

// eSoundData: the reflected base of sound assets: the wave file it names (its name is the
// wave's base name in "WAVs"), how the sound plays (volume and pitch ranges, looping,
// streaming, 3D radii, instance limit, priority, category, pausing) and, at run time, the
// decoded wave (eSoundWaveData, owned, in the sound memory pool of the pool that holds the
// asset; a copy holds a record of its own) and the counters the voices keep. Read and
// decoded on the loader thread; the sound worker reads the settings and the wave and moves the
// counters while voices play; the game reads the counters.

#include "eRuntime/system/ePlatformWriteTable.h"

#include "cFoundation/io/cFilename.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/system/cTimeValue.h"

#include <atomic>
#include <cstdint>

class cEnum;
class eSoundWaveData;

class eSoundData : public cReflected<eSoundData, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSoundData", .friendlyName = "SoundBase", .id = 38,
        .dataDirectory = "Sounds", .fileExtension = "snd", .flags = 5, .isAbstract = true};
    static constexpr unsigned int kVersion = 10; // of the sound's own block
    static constexpr unsigned int kOldestVersion = 2;
    // Platform and language ids of the file-name operations that name no folder.
    static constexpr unsigned int kNoPlatform = 12;
    static constexpr cLanguage::cLanguages kNoLanguage = static_cast<cLanguage::cLanguages>(12);

    // Which category volume applies and which group pauses the sound.
    enum ECat : int32_t {
        kCatMusic = 0,
        kCatSFX = 1,
        kCatVO = 2,
    };
    static constexpr int kNumCategories = 3;

    explicit eSoundData(cBase* owner);
    // Frees the wave data.
    ~eSoundData() override;
    // Every field and counter; the wave is copied into a record of this sound's own in its
    // sound memory pool (none without that pool), never shared with the source.
    eSoundData& operator=(const eSoundData& source);

    // Versions 2 to 10; false, with the block skipped and the sound unchanged past its
    // object part, for another version, a category beyond the table, a bad platform chunk or
    // (logged) a name holding a folder separator.
    static const cFields& Fields();
    // Decodes the wave of a sound read (CreateData).
    bool OnRead(unsigned int version);

    // "<data>/WAVs/<name>.wav"; empty for a name that names no wave (NamesWave).
    cFilename GetFilename() const;
    // The name is a wave's title: not empty, and without a folder separator that would lead
    // the wave's path out of "WAVs" (a name from data is never a path).
    bool NamesWave() const;
    // Names the sound after the file's title, then decodes it.
    void SetFilename(cFilename path);
    // "WAVs/[<language>/][<platform>/]<name>.wav"; kNoPlatform and kNoLanguage name no folder.
    cFilename GetRelativeFilename(unsigned int platform, cLanguage::cLanguages language) const;
    // The folder name of a platform id; null for ids beyond the platforms.
    static const char* GetPlatformFolder(unsigned int platform);

    // The wave: in the current platform's folder when the sound is platform-specific, in the
    // current voice language's when its wave was found there.
    void GetExternalDependency(int index, cFilename* out) const override;
    int GetNumExternalDependencies() const override { return NamesWave() ? 1 : 0; }

    // The length at a pitch factor (2 plays twice as fast).
    cTimeValue GetLength(float pitch) const;
    float GetLengthInSeconds(float pitch) const;

    // Decodes the wave of the current platform and voice language into the sound memory pool;
    // without that pool nothing is decoded, nor (logged) for a name that names no wave.
    virtual void CreateData();
    // Frees the wave data.
    void PlatformFree();
    // Playing on the controller's speaker: no pitch range, not looping, streamed, paused
    // with gameplay; then decodes again.
    void SetController();
    // The game's voice-over lines answer true.
    virtual bool IsVoiceOver() const { return false; }


    float GetMinVolume() const { return m_fMinVolume; }
    float GetMaxVolume() const { return m_fMaxVolume; }
    float GetMinPitchSemitone() const { return m_fMinPitchSemitone; }
    float GetMaxPitchSemitone() const { return m_fMaxPitchSemitone; }
    bool IsLooping() const { return m_bLooping; }
    bool IsStreamed() const { return m_bStreamed; }
    float GetOuterRadius() const { return m_fOuterRadius; }
    float GetInnerRadius() const { return m_fInnerRadius; }
    uint8_t GetMaxInstances() const { return m_nMaxInstances; }
    const eSoundWaveData* GetWaveData() const { return m_pWaveData; }
    int32_t GetPriority() const { return m_nPriority; }
    ECat GetCategory() const { return m_eCategory; }
    bool PausesWithGameplay() const { return m_bPauseWithGameplay; }
    bool PlaysOnController() const { return m_bPlayOnController; }
    cTimeValue GetStoredLength() const { return m_length; }

    // Voices of this sound started and not yet released; kept by the voices.
    int32_t GetInstanceCount() const { return m_nInstanceCount.load(); }
    void AddInstance() { ++m_nInstanceCount; }
    void RemoveInstance() { --m_nInstanceCount; }
    // The last play request found no voice or was cut; kept by the manager.
    bool WasDropped() const { return m_bDropped.load(); }
    void SetDropped(bool dropped) { m_bDropped = dropped; }

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eSoundData> s_platformWrite;

private:
    // The stored settings, read whole before any of them is taken.
    struct eSettings {
        cTimeValue length;
        float minVolume, maxVolume, minPitchSemitone, maxPitchSemitone;
        bool looping, streamed;
        float outerRadius, innerRadius;
        uint8_t maxInstances;
        int32_t priority;
        ECat category;
        bool pauseWithGameplay, playOnController;
    };
    eSettings GetSettings() const;
    void SetSettings(const eSettings& settings);
    // The fields of a block of version into settings; false (logged) for a bad category.
    static bool ReadSettings(cReadBlock& block, eSettings& settings);
    // The settings and the platform chunk after them; the settings are taken once the
    // chunk and the name pass.
    void WriteSound(cWriteBlock& block) const;
    bool ReadSound(cReadBlock& block);

    bool IsNotPlayOnController() const { return !m_bPlayOnController; }
    // The name holds a folder separator.
    bool NameLeavesWaveFolder() const;
    bool IsNotStreamed() const { return !m_bStreamed; }
    // The pool the holding pool names for sound data; null when none.
    cMemPool* FindSoundPool() const;
    // The first of the wave's language and platform variants that exists; marks the sound
    // when the one found lies in a language folder.
    cFilename FindWaveFile();

    float m_fMinVolume = 1.0f; // 0 to 1
    float m_fMaxVolume = 1.0f;
    float m_fMinPitchSemitone = -2.0f;
    float m_fMaxPitchSemitone = 2.0f;
    bool m_bLooping = false;
    bool m_bStreamed = false; // plays from the streamed voice pool
    float m_fOuterRadius = 10.0f; // metres: silent beyond
    float m_fInnerRadius = 2.5f; // metres: full volume within
    uint8_t m_nMaxInstances = 0; // 0: no limit
    eSoundWaveData* m_pWaveData = nullptr; // owned, in the sound memory pool
    int32_t m_nPriority = 0; // bigger is more important
    ECat m_eCategory = kCatSFX;
    bool m_bPauseWithGameplay = true;
    bool m_bPlayOnController = false;
    std::atomic<int32_t> m_nInstanceCount = 0;
    std::atomic<bool> m_bDropped = false;
    cTimeValue m_length; // of the decoded wave
};

const cEnum* cGetEnum(eSoundData::ECat);

extern template class cReflected<eSoundData, cObject>;
