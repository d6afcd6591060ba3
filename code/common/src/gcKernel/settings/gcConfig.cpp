#include "gcKernel/settings/gcConfig.h"

#include "nwLink/config/nwLinkConfig.h"

#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cSetPlatform.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <type_traits>

template class cReflected<gcConfig, cBase>;

gcConfig* gcConfig::s_pInstance = nullptr;
float gcConfig::s_fUpdateTimeScale = 1.0f;
cTimeValue gcConfig::s_updateTimeScaled = 0;

namespace {

constexpr uint32_t kMinimalMain = 133040;
constexpr uint32_t kMinimalVideo = 8192;
constexpr uint32_t kMinimalAudio = 8192;
constexpr uint32_t kMaximumMain = 33556400;
constexpr uint32_t kMaximumVideo = 0x2000000;
constexpr uint32_t kMaximumAudio = 0x2000000;
constexpr uint32_t kPoolSizeLimit = 0x7FFFFFFF;
constexpr uint32_t kAudioSecondsLimit = 10000;
constexpr uint32_t kPhysicsOverhead = 0x13000; // bytes the main total adds for physics' own use

// Bytes of one second of sound on the platform, for the editor's total.
uint32_t BytesPerAudioSecond(unsigned int platform)
{
    switch (platform) {
    case 1:
        return 128;
    case 2:
    case 7:
        return 24840;
    case 3:
    case 4:
        return 12600;
    case 5:
        return 88200;
    case 6:
        return 25200;
    default:
        return gcConfig::kBytesPerAudioSecond;
    }
}

// A stored byte budget is half the pool; a damaged one saturates instead of wrapping.
uint32_t DoubledBudget(uint32_t stored)
{
    const uint64_t doubled = uint64_t {stored} * 2u;
    return static_cast<uint32_t>(std::min<uint64_t>(doubled, std::numeric_limits<uint32_t>::max()));
}

bool NeverEditable(const cBase& /*object*/)
{
    return false;
}

} // namespace

gcConfig::gcConfig(cBase* owner)
    : cReflected(owner)
    , m_nGameMain(0x300000)
    , m_nGameVideo(0x200000)
    , m_nGameAudio(100)
    , m_nLoadingMain(0x60000)
    , m_nLoadingVideo(0x60000)
    , m_nLoadingAudio(30)
    , m_nMapMain(0x400000)
    , m_nMapVideo(0xC00000)
    , m_nMapAudio(100)
    , m_nRegion(0x60000)
    , m_nDynamicInstances(0x60000)
    , m_nFire1(0x200000)
    , m_nFire2(0x200000)
    , m_nSoundMgr(0x100000)
    , m_nParticles(0x100000)
    , m_nMapStateBufferSize(16384)
    , m_nRegionStateBufferSize(0x18000)
    , m_nProfileBufferSize(4096)
    , m_presetMainSizes {}
    , m_presetVideoSizes {}
    , m_presetAudioSizes {}
{
    CalcPresetSizes();
    CalcScaledUpdateTime();
    s_pInstance = this;
}

gcConfig::gcConfig(const gcConfig& source) : cReflected(source.GetOwner())
{
    *this = source;
}

// A copy destroyed while the configuration lives must not take Get() with it.
gcConfig::~gcConfig()
{
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

gcConfig::gcMapRegionPreset gcConfig::PresetFromWord(uint32_t word)
{
    return static_cast<gcMapRegionPreset>(std::min<uint32_t>(word, kMaximum));
}

int gcConfig::PresetIndex(gcMapRegionPreset preset)
{
    return std::clamp(static_cast<int>(preset), static_cast<int>(kWithoutRegions), static_cast<int>(kMaximum));
}

unsigned int gcConfig::GetMapPoolMainSize(gcMapRegionPreset preset) const
{
    return m_presetMainSizes[PresetIndex(preset)];
}

unsigned int gcConfig::GetMapPoolVideoSize(gcMapRegionPreset preset) const
{
    return m_presetVideoSizes[PresetIndex(preset)];
}

unsigned int gcConfig::GetMapPoolAudioSize(gcMapRegionPreset preset) const
{
    return m_presetAudioSizes[PresetIndex(preset)];
}

// Unsigned 32-bit arithmetic throughout: a region budget past half the map's wraps, as the
// stored tables always have.
void gcConfig::CalcPresetSizes()
{
    const uint32_t mapAudioBytes = m_nMapAudio * kBytesPerAudioSecond;
    const uint32_t main[kNumPresets] = {m_nMapMain, m_nMapMain - 2u * m_nRegion, kMinimalMain, kMaximumMain};
    const uint32_t video[kNumPresets] = {m_nMapVideo, m_nMapVideo, kMinimalVideo, kMaximumVideo};
    const uint32_t audio[kNumPresets] = {mapAudioBytes, mapAudioBytes, kMinimalAudio, kMaximumAudio};
    std::copy(std::begin(main), std::end(main), m_presetMainSizes);
    std::copy(std::begin(video), std::end(video), m_presetVideoSizes);
    std::copy(std::begin(audio), std::end(audio), m_presetAudioSizes);
}

void gcConfig::SetUpdateTimeScale(float scale)
{
    s_fUpdateTimeScale = scale;
    CalcScaledUpdateTime();
}

// Halves go away from zero; a product past the tick range saturates.
void gcConfig::CalcScaledUpdateTime()
{
    const float product = static_cast<float>(static_cast<int>(eConfigBase::GetUpdateTime())) * s_fUpdateTimeScale;
    const float rounded = product > 0.0f ? product + 0.5f : product - 0.5f;
    s_updateTimeScaled = cTruncateTo<int>(rounded);
}

void gcConfig::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cReflected::Reset(pool, full);
    }
    CalcPresetSizes();
    s_fUpdateTimeScale = 1.0f;
    CalcScaledUpdateTime();
}

unsigned int gcConfig::GetTotalMainMemory() const
{
    const nwConfigBase* const network = nwConfigBase::Get();
    const uint32_t networkBytes = network != nullptr ? static_cast<uint32_t>(network->GetGamespyMemPoolSize()) +
                                                           2u * static_cast<uint32_t>(network->GetReliableBufferSize())
                                                     : 0u;
    return m_nGameMain + m_nLoadingMain + m_nMapMain + 2u * m_nRegion + m_nDynamicInstances + m_nFire1 + m_nFire2 +
           m_nSoundMgr + m_nParticles + static_cast<uint32_t>(m_nMapStateBufferSize) +
           static_cast<uint32_t>(m_nRegionStateBufferSize) + networkBytes + kPhysicsOverhead +
           static_cast<uint32_t>(eConfigBase::GetPhysicsMemPoolSize());
}

unsigned int gcConfig::GetTotalVideoMemory() const
{
    return m_nGameVideo + m_nLoadingVideo + m_nMapVideo;
}

unsigned int gcConfig::GetTotalAudioSeconds() const
{
    return m_nGameAudio + m_nLoadingAudio + m_nMapAudio;
}

unsigned int gcConfig::GetTotalMemory() const
{
    return GetTotalMainMemory() + GetTotalVideoMemory() +
           GetTotalAudioSeconds() * BytesPerAudioSecond(cGetCurrentPlatform());
}

template <class Self, class Visit>
void gcConfig::VisitStoredFields(Self& self, Visit&& visit)
{
    visit(self.m_nGameMain, true, 1);
    visit(self.m_nGameVideo, true, 1);
    visit(self.m_nGameAudio, false, 1);
    visit(self.m_nLoadingMain, true, 1);
    visit(self.m_nLoadingVideo, true, 1);
    visit(self.m_nLoadingAudio, false, 1);
    visit(self.m_nMapMain, true, 1);
    visit(self.m_nMapVideo, true, 1);
    visit(self.m_nMapAudio, false, 1);
    visit(self.m_nRegion, true, 1);
    visit(self.m_nDynamicInstances, true, 1);
    visit(self.m_nMapStateBufferSize, false, 1);
    visit(self.m_nRegionStateBufferSize, false, 1);
    visit(self.m_nProfileBufferSize, false, 1);
    visit(self.m_nFire1, true, 2);
    visit(self.m_nFire2, true, 4);
    visit(self.m_nSoundMgr, true, 3);
    visit(self.m_nParticles, true, 3);
}

void gcConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        VisitStoredFields(*this, [&](const auto& field, bool isByteBudget, unsigned int /*since*/) {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, uint32_t>) {
                block.Write(isByteBudget ? field / 2u : field);
            } else {
                block.Write(field);
            }
        });
    });
}

// The block is read into a copy, taken only when the whole of it was good. A field the
// version lacks keeps its value as it is.
bool gcConfig::Read(cFile& file, cMemPool* pool)
{
    gcConfig staged(*this);
    if (!ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
            const unsigned int version = block.GetVersion();
            VisitStoredFields(staged, [&](auto& field, bool isByteBudget, unsigned int since) {
                if (version >= since) {
                    block.Read(field);
                    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, uint32_t>) {
                        field = isByteBudget ? DoubledBudget(field) : field;
                    }
                }
            });
            return true;
        })) {
        return false;
    }
    *this = staged;
    Reset(pool, false);
    return true;
}

const cEnum* cGetEnum(gcConfig::gcMapRegionPreset)
{
    static const cEnumTable s_table("MapPreset", {
        {"Without Regions", gcConfig::kWithoutRegions},
        {"With Regions", gcConfig::kWithRegions},
        {"Minimal", gcConfig::kMinimal},
        {"Maximum", gcConfig::kMaximum},
    });
    return &s_table;
}

namespace {

template <auto M>
cPropertyDesc PoolSize(const char* name, const char* description, uint32_t limit)
{
    return cPropertyDesc::Field<M>(cPropertyKind_PoolSize, name, description).Range(0.0, double(limit));
}

template <auto G>
cPropertyDesc Total(const char* name)
{
    return cPropertyDesc::Accessors<nullptr, G>(cPropertyKind_PoolSize, name, "")
        .Range(0.0, double(kPoolSizeLimit))
        .template ApplicableIf<&NeverEditable>();
}

} // namespace

const cPropertyGroup* gcConfig::Properties()
{
    static const cPropertyTable s_pools("Memory Pools", cBase::Properties(), {
        PoolSize<&gcConfig::m_nGameMain>("Game Main", "Game Pool Main", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nGameVideo>("Game Video", "Game Pool Video", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nGameAudio>("Game Audio", "Game Pool Audio", kAudioSecondsLimit),
        PoolSize<&gcConfig::m_nLoadingMain>("Loading/Cinematic Main", "Loading/Cinematic Main", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nLoadingVideo>("Loading/Cinematic Video", "Loading/Cinematic Video", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nLoadingAudio>("Loading/Cinematic Audio", "Loading/Cinematic Audio", kAudioSecondsLimit),
        PoolSize<&gcConfig::m_nMapMain>("Map Main", "Map Pool Main", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nMapVideo>("Map Video", "Map Pool Video", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nMapAudio>("Map Audio", "Map Pool Audio", kAudioSecondsLimit),
        PoolSize<&gcConfig::m_nRegion>("Region", "Region Pool", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nDynamicInstances>("Dynamic Instances", "Dynamic Instances Pool", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nFire1>("Fire 1", "Fire 1 Pool", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nFire2>("Fire 2", "Fire 2 Pool", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nSoundMgr>("Sound Mgr", "Sound Manager Pool", kPoolSizeLimit),
        PoolSize<&gcConfig::m_nParticles>("Particles", "Particles Pool", kPoolSizeLimit),
    });
    static const cPropertyTable s_totals("Memory Totals", &s_pools, {
        Total<&gcConfig::GetTotalMainMemory>("Main Memory"),
        Total<&gcConfig::GetTotalVideoMemory>("Video Memory"),
        Total<&gcConfig::GetTotalAudioSeconds>("Audio Seconds"),
        Total<&gcConfig::GetTotalMemory>("All"),
    });
    static const cPropertyTable s_buffers("Capture Buffers", &s_totals, {
        cPropertyDesc::Field<&gcConfig::m_nMapStateBufferSize>(cPropertyKind_Int, "Map State Buffer Size",
            "Size in bytes for profile save game variables and map capture buffer.")
            .Range(0.0, 32768.0),
        cPropertyDesc::Field<&gcConfig::m_nRegionStateBufferSize>(cPropertyKind_Int, "Region State BufferSize",
            "Size in bytes of region state capture buffer.")
            .Range(0.0, double(0x40000)),
        cPropertyDesc::Field<&gcConfig::m_nProfileBufferSize>(cPropertyKind_Int, "Profile Buffer Size",
            "Size in bytes of profile options buffer.")
            .Range(0.0, double(0x10000)),
    });
    return &s_buffers;
}
