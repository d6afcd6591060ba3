#pragma once

// gcConfig: the game's own configuration: the budgets of the game's memory pools, the sizes
// of the buffers profiles and save games are captured into, the four map presets derived
// from the map budgets, and the update-time scale. Owned by the game configuration
// (gcConfiguration); the newest one constructed is the one Get() returns until it is
// destroyed. Main thread only.

#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cEnum;

class gcConfig : public cReflected<gcConfig, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcConfig", .friendlyName = "GameFoundation Config", .id = 653};
    static constexpr unsigned int kVersion = 4; // of the stored block
    static constexpr unsigned int kOldestVersion = 1; // read still: no fire, sound or particle pools
    static constexpr uint32_t kBytesPerAudioSecond = 18432; // of the budgets' sound

    // The memory layout a map is made with; its data file's header names one.
    enum gcMapRegionPreset : int {
        kWithoutRegions = 0,
        kWithRegions = 1,
        kMinimal = 2,
        kMaximum = 3,
    };
    static constexpr int kNumPresets = 4;

    // The defaults; the presets computed from them. Becomes the configuration Get() returns.
    explicit gcConfig(cBase* owner);
    ~gcConfig() override;
    gcConfig& operator=(const gcConfig& source) = default;

    static gcConfig* Get() { return s_pInstance; }

    // A preset from a stored word (a map file's header): a word past the table is held to
    // its ends, so a damaged header cannot index past the presets.
    static gcMapRegionPreset PresetFromWord(uint32_t word);

    // Bytes of the map pools of preset (held to the table as PresetFromWord holds it).
    unsigned int GetMapPoolMainSize(gcMapRegionPreset preset) const;
    unsigned int GetMapPoolVideoSize(gcMapRegionPreset preset) const;
    unsigned int GetMapPoolAudioSize(gcMapRegionPreset preset) const;

    // Pool budgets: bytes, the audio ones seconds of sound.
    uint32_t GetGameMain() const { return m_nGameMain; }
    uint32_t GetGameVideo() const { return m_nGameVideo; }
    uint32_t GetGameAudio() const { return m_nGameAudio; }
    uint32_t GetLoadingMain() const { return m_nLoadingMain; }
    uint32_t GetLoadingVideo() const { return m_nLoadingVideo; }
    uint32_t GetLoadingAudio() const { return m_nLoadingAudio; }
    uint32_t GetMapMain() const { return m_nMapMain; }
    uint32_t GetMapVideo() const { return m_nMapVideo; }
    uint32_t GetMapAudio() const { return m_nMapAudio; }
    uint32_t GetRegion() const { return m_nRegion; }
    uint32_t GetDynamicInstances() const { return m_nDynamicInstances; }
    uint32_t GetFire1() const { return m_nFire1; }
    uint32_t GetFire2() const { return m_nFire2; }
    uint32_t GetSoundMgr() const { return m_nSoundMgr; }
    uint32_t GetParticles() const { return m_nParticles; }
    // Capture-buffer sizes, bytes.
    int32_t GetMapStateBufferSize() const { return m_nMapStateBufferSize; }
    int32_t GetRegionStateBufferSize() const { return m_nRegionStateBufferSize; }
    int32_t GetProfileBufferSize() const { return m_nProfileBufferSize; }

    // The largest scale the game sets (its "UpdateTimeScale" setting holds it to 0..1, a
    // reset makes it 1); a stored scale beyond it is refused.
    static constexpr float kMaxUpdateTimeScale = 1.0f;

    // The engine's update time times the scale, rounded half away from zero.
    static cTimeValue GetScaledUpdateTime() { return s_updateTimeScaled; }
    static float GetUpdateTimeScale() { return s_fUpdateTimeScale; }
    static void SetUpdateTimeScale(float scale);

    // With full, the base's reset first; then the presets are recomputed and the scale set
    // back to 1.0. The budgets keep their values.
    void Reset(cMemPool* pool, bool full) override;

    // The block: the twelve byte budgets are stored at half their size (the reader doubles
    // them), so a write and a read give back what was written; an odd budget loses its last
    // byte. Versions 1 to 4 are read, fields a version lacks keeping their values; another
    // version or a failing base block leaves the object as it was. Groups "Memory Pools",
    // "Memory Totals" and, the class's, "Capture Buffers".
    static const cFields& Fields();
    // After a read: Reset without the base's.
    bool OnRead(unsigned int version);

private:
    // Every configuration made becomes the one Get() returns; none is made as a copy.
    gcConfig(const gcConfig& source) = delete;

    // The table entry of preset, held to the table.
    static int PresetIndex(gcMapRegionPreset preset);
    void CalcPresetSizes();
    static void CalcScaledUpdateTime();

    // The four totals the editor shows.
    unsigned int GetTotalMainMemory() const;
    unsigned int GetTotalVideoMemory() const;
    unsigned int GetTotalAudioSeconds() const;
    unsigned int GetTotalMemory() const;

    uint32_t m_nGameMain; // bytes
    uint32_t m_nGameVideo; // bytes
    uint32_t m_nGameAudio; // seconds
    uint32_t m_nLoadingMain; // bytes, the loading screens' and cinematics' pools
    uint32_t m_nLoadingVideo;
    uint32_t m_nLoadingAudio; // seconds
    uint32_t m_nMapMain; // bytes, the input of the presets
    uint32_t m_nMapVideo;
    uint32_t m_nMapAudio; // seconds
    uint32_t m_nRegion; // bytes of each of a map's two region pools
    uint32_t m_nDynamicInstances; // bytes
    uint32_t m_nFire1; // bytes
    uint32_t m_nFire2;
    uint32_t m_nSoundMgr;
    uint32_t m_nParticles;
    int32_t m_nMapStateBufferSize; // bytes, 0 to 32768
    int32_t m_nRegionStateBufferSize; // bytes, 0 to 0x40000
    int32_t m_nProfileBufferSize; // bytes, 0 to 0x10000
    uint32_t m_presetMainSizes[kNumPresets]; // bytes, by preset
    uint32_t m_presetVideoSizes[kNumPresets];
    uint32_t m_presetAudioSizes[kNumPresets];

    static gcConfig* s_pInstance;
    static float s_fUpdateTimeScale;
    static cTimeValue s_updateTimeScaled;
};

// "MapPreset".
const cEnum* cGetEnum(gcConfig::gcMapRegionPreset);

extern template class cReflected<gcConfig, cBase>;
