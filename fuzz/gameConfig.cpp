// The game configuration: the bytes as the configuration's own data file, loaded as start-up
// and then a game reload load it, and then as a file of blocks holding, in a row, the game's
// budgets, a map's lighting settings and each network configuration, each read twice. Bad
// versions, members of the wrong class and damaged budgets must fail the read or be held to
// what the objects allow; whatever loads must answer the game's queries (the presets by any
// header word, the scaled update time), and nothing may stay behind once the objects are
// deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcConfiguration.h"
#include "gcKernel/settings/gcLightingConfig.h"

#include "nwLink/config/nwLinkConfig.h"

#include "cFoundation/text/cStr.h"
#include "cFoundation/text/cString.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

void Query(const gcConfig& config)
{
    for (const uint32_t word : {0u, 1u, 2u, 3u, 4u, 0xFFFFFFFFu}) {
        const gcConfig::gcMapRegionPreset preset = gcConfig::PresetFromWord(word);
        config.GetMapPoolMainSize(preset);
        config.GetMapPoolVideoSize(preset);
        config.GetMapPoolAudioSize(preset);
    }
    gcConfig::GetScaledUpdateTime();
}

void Query(const nwConfigBase& config)
{
    cStrLength(config.GetGamespyTitleName());
    cStrLength(config.GetGamespySecretKey());
    config.GetMemPoolSize();
}

void Query(const nwConfigPSP& config)
{
    Query(static_cast<const nwConfigBase&>(config));
    cStrLength(config.GetDevSSID());
    cStrLength(config.GetDevSSID_Key());
}

void Query(const gcLightingConfig& config)
{
    config.GetQuality();
}

// The input as the configuration file the game loads at start-up.
void LoadAsConfigurationFile(const uint8_t* data, size_t size)
{
    if (gcConfiguration::Create() == nullptr) {
        return;
    }
    cStr name;
    gcConfiguration::Get()->GetFilename(&name);
    std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
    {
        std::ofstream out(name.Get(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // As start-up loads it, then as a game reload loads it again in its place (one that does
    // not load falls back to the defaults).
    for (bool (*const load)() : {&gcConfiguration::Initialize, &gcConfiguration::LoadPlatform}) {
        load();
        if (const gcConfig* const config = gcConfig::Get()) {
            Query(*config);
        }
        if (const nwConfigBase* const network = nwConfigBase::Get()) {
            Query(*network);
        }
    }
    gcConfiguration::Uninitialize();
}

template <class Config>
void ReadAndQuery(Config* config, cFile& file, cMemPool* pool)
{
    fuzz::ReadTwiceAndDelete(config, file, pool, [](const Config& read) { Query(read); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz gameConfig", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    if (size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    LoadAsConfigurationFile(data, size);
    scope.ReadInput("input.cfg", data, size, [&](cFile& file) {
        ReadAndQuery(gcConfig::New(pool, nullptr), file, pool);
        ReadAndQuery(gcLightingConfig::New(pool, nullptr), file, pool);
        ReadAndQuery(nwConfigBase::New(pool, nullptr), file, pool);
        ReadAndQuery(nwConfigPS2::New(pool, nullptr), file, pool);
        ReadAndQuery(nwConfigPSP::New(pool, nullptr), file, pool);
    });
    return 0;
}
