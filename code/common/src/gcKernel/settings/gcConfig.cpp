/*
 * Keeps the game's memory budgets and derives from them the map pool sizes for four presets, the
 * editor's totals and the scaled update time. The budgets are fields that the property table shows
 * and stores; the derived values are not stored, so the constructor, Reset and OnRead recompute
 * them. The time scale and its result are static and thus shared by all instances. The current
 * instance is the one last built by the constructor, until it is destroyed.
 */
#include "gcKernel/settings/gcConfig.h"

#include "nwLink/config/nwLinkConfig.h"

#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cSetPlatform.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <type_traits>

template class cReflected<gcConfig, cBase>;

gcConfig* gcConfig::s_pInstance = nullptr;
float gcConfig::s_fUpdateTimeScale = 1.0f;
// The engine's update time multiplied by the scale and rounded; stale until CalcScaledUpdateTime
// runs again after either changes.
cTimeValue gcConfig::s_updateTimeScaled = 0;

namespace {

constexpr uint32_t kMinimalMain = 133040;
constexpr uint32_t kMinimalVideo = 8192;
constexpr uint32_t kMinimalAudio = 8192;
constexpr uint32_t kMaximumMain = 33556400;
constexpr uint32_t kMaximumVideo = 0x2000000;
constexpr uint32_t kMaximumAudio = 0x2000000;
// The largest signed 32-bit value, used as the upper end of the editor's range for byte pools and
// totals.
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

// A byte budget is stored at half the pool; a damaged one read back saturates instead of
// wrapping.
void WriteByteBudget(const uint32_t& budget, cWriteBlock& block)
{
    // Halving drops the lowest bit, so an odd budget comes back one smaller: 5 is stored as 2 and
    // read as 4.
    block.Write(budget / 2u);
}

bool ReadByteBudget(uint32_t& budget, cReadBlock& block)
{
    uint32_t stored = 0;
    block.Read(stored);
    // Doubled in 64 bits so that the carry survives: a stored 0x80000000 gives 0x100000000 and is
    // held to 0xFFFFFFFF.
    const uint64_t doubled = uint64_t {stored} * 2u;
    budget = static_cast<uint32_t>(std::min<uint64_t>(doubled, std::numeric_limits<uint32_t>::max()));
    return true;
}

// Serves as the condition on the total rows, which are computed and cannot be edited.
bool NeverEditable(const cBase& /*object*/)
{
    return false;
}

} // namespace

// Pool sizes are in bytes, except the three audio ones, which are in seconds.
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
    // Has to follow the initialisers, because the tables are worked out from the map and region
    // budgets. The time scale is not touched here, whereas Reset puts it back to 1.
    CalcPresetSizes();
    CalcScaledUpdateTime();
    s_pInstance = this;
}

// A copy destroyed while the configuration lives must not take Get() with it.
gcConfig::~gcConfig()
{
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

// Turns a raw stored word into a preset; a number past the last one becomes kMaximum.
gcConfig::gcMapRegionPreset gcConfig::PresetFromWord(uint32_t word)
{
    return static_cast<gcMapRegionPreset>(std::min<uint32_t>(word, kMaximum));
}

// Clamps at both ends, so the three size getters below stay inside their tables whatever value was
// cast to the preset type.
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
    // The map's audio budget is in seconds, while the tables hold bytes.
    const uint32_t mapAudioBytes = m_nMapAudio * kBytesPerAudioSecond;
    // The columns follow the preset order: without regions, with regions, minimal, maximum. With
    // regions, two region pools come out of the map's main memory: the default 0x400000 less twice
    // 0x60000 leaves 0x340000.
    const uint32_t main[kNumPresets] = {m_nMapMain, m_nMapMain - 2u * m_nRegion, kMinimalMain, kMaximumMain};
    const uint32_t video[kNumPresets] = {m_nMapVideo, m_nMapVideo, kMinimalVideo, kMaximumVideo};
    const uint32_t audio[kNumPresets] = {mapAudioBytes, mapAudioBytes, kMinimalAudio, kMaximumAudio};
    std::copy(std::begin(main), std::end(main), m_presetMainSizes);
    std::copy(std::begin(video), std::end(video), m_presetVideoSizes);
    std::copy(std::begin(audio), std::end(audio), m_presetAudioSizes);
}

// Sets the scale for the whole program and refreshes the scaled time at once, so the two stay in
// step.
void gcConfig::SetUpdateTimeScale(float scale)
{
    s_fUpdateTimeScale = scale;
    CalcScaledUpdateTime();
}

// Halves go away from zero; a product past the tick range saturates.
void gcConfig::CalcScaledUpdateTime()
{
    const float product = static_cast<float>(static_cast<int>(eConfigBase::GetUpdateTime())) * s_fUpdateTimeScale;
    // The cast below drops the fraction, so half is added away from zero first: 12.5 becomes 13
    // and -2.5 becomes -3.
    const float rounded = product > 0.0f ? product + 0.5f : product - 0.5f;
    s_updateTimeScaled = cTruncateTo<int>(rounded);
}

// With full false the budgets are kept and just the derived values are renewed. Either way the
// time scale returns to 1, so a scale set earlier has to be set again.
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
    // The network's share is its pool plus two reliable buffers, or nothing while no network
    // configuration exists.
    const uint32_t networkBytes = network != nullptr ? static_cast<uint32_t>(network->GetGamespyMemPoolSize()) +
                                                           2u * static_cast<uint32_t>(network->GetReliableBufferSize())
                                                     : 0u;
    // The region pool counts twice, as it does in CalcPresetSizes. The sum is unsigned 32-bit and
    // would wrap past 4 GB.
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

// Calls Reset without the full flag, so the budgets just read stay and the tables are rebuilt from
// them.
bool gcConfig::OnRead(unsigned int /*version*/)
{
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

// The parameter has no name and no use but to pick this overload by its type. The table is built
// on the first call.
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

// A pool's size in the editor, stored at its place in the block.
template <auto M>
cField<M> PoolSize(const char* name, const char* description, uint32_t limit, int storedAt)
{
    return cField<M>(cPropertyKind_PoolSize, name, description)
        .Shown([&](cPropertyDesc& record) { record.Range(0.0, double(limit)); })
        .StoredAt(storedAt);
}

// A byte budget's pool size, stored at half.
template <auto M>
cField<M> ByteBudget(const char* name, const char* description, int storedAt)
{
    return PoolSize<M>(name, description, kPoolSizeLimit, storedAt)
        .template WriteBy<&WriteByteBudget>()
        .template ReadBy<&ReadByteBudget>();
}

// For sizes stored as they are, shown as plain integers with their own upper limit.
template <auto M>
cField<M> BufferSize(const char* name, const char* description, uint32_t limit, int storedAt)
{
    return cField<M>(cPropertyKind_Int, name, description)
        .Shown([&](cPropertyDesc& record) { record.Range(0.0, double(limit)); })
        .StoredAt(storedAt);
}

// Has a getter but no setter and no stored place, so a total is shown and never written to the
// block.
template <auto G>
cProperty Total(const char* name)
{
    return cProperty(cPropertyDesc::Accessors<nullptr, G>(cPropertyKind_PoolSize, name, "")
                         .Range(0.0, double(kPoolSizeLimit))
                         .template ApplicableIf<&NeverEditable>());
}

} // namespace

const cFields& gcConfig::Fields()
{
    using T = gcConfig;
    // The 24 rows include two group headings and four totals; the other 18 fill the stored places
    // 0 to 17 once each. Later pools took places 14 to 17 although they are shown before the
    // capture buffers at 11 to 13. A new field needs the next free place and its own Since
    // version, or older blocks would be read out of step.
    static const cFieldTable<24, 3> s_fields("Memory Pools", cBase::Properties(), {
        ByteBudget<&T::m_nGameMain>("Game Main", "Game Pool Main", 0),
        ByteBudget<&T::m_nGameVideo>("Game Video", "Game Pool Video", 1),
        PoolSize<&T::m_nGameAudio>("Game Audio", "Game Pool Audio", kAudioSecondsLimit, 2),
        ByteBudget<&T::m_nLoadingMain>("Loading/Cinematic Main", "Loading/Cinematic Main", 3),
        ByteBudget<&T::m_nLoadingVideo>("Loading/Cinematic Video", "Loading/Cinematic Video", 4),
        PoolSize<&T::m_nLoadingAudio>("Loading/Cinematic Audio", "Loading/Cinematic Audio", kAudioSecondsLimit, 5),
        ByteBudget<&T::m_nMapMain>("Map Main", "Map Pool Main", 6),
        ByteBudget<&T::m_nMapVideo>("Map Video", "Map Pool Video", 7),
        PoolSize<&T::m_nMapAudio>("Map Audio", "Map Pool Audio", kAudioSecondsLimit, 8),
        ByteBudget<&T::m_nRegion>("Region", "Region Pool", 9),
        ByteBudget<&T::m_nDynamicInstances>("Dynamic Instances", "Dynamic Instances Pool", 10),
        ByteBudget<&T::m_nFire1>("Fire 1", "Fire 1 Pool", 14).Since(2),
        ByteBudget<&T::m_nFire2>("Fire 2", "Fire 2 Pool", 15).Since(4),
        ByteBudget<&T::m_nSoundMgr>("Sound Mgr", "Sound Manager Pool", 16).Since(3),
        ByteBudget<&T::m_nParticles>("Particles", "Particles Pool", 17).Since(3),
        cGroupStart("Memory Totals"),
        Total<&T::GetTotalMainMemory>("Main Memory"),
        Total<&T::GetTotalVideoMemory>("Video Memory"),
        Total<&T::GetTotalAudioSeconds>("Audio Seconds"),
        Total<&T::GetTotalMemory>("All"),
        cGroupStart("Capture Buffers"),
        BufferSize<&T::m_nMapStateBufferSize>("Map State Buffer Size",
            "Size in bytes for profile save game variables and map capture buffer.", 32768, 11),
        BufferSize<&T::m_nRegionStateBufferSize>("Region State BufferSize",
            "Size in bytes of region state capture buffer.", 0x40000, 12),
        BufferSize<&T::m_nProfileBufferSize>("Profile Buffer Size", "Size in bytes of profile options buffer.",
            0x10000, 13),
    });
    return s_fields;
}
