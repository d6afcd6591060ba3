#include "sample/SampleSoundWriter.h"

#include "sample/SampleLayout.h"

#include "support/AdpcmTestSupport.h"

#include "gcKernel/kernel/gcGame.h"

#include "eRuntime/sound/eSoundDataMap.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace sample {

namespace {

// The hiss: white noise less its rumble; the ambience: a deep rumble.
constexpr float kHissSmoothing = 0.6f;
constexpr float kRumbleSmoothing = 0.995f;
constexpr float kHissPeak = 9000.0f;
constexpr float kRumblePeak = 7000.0f;

// The samples of a wave of about seconds, in whole ADPCM blocks (the nearest count): a
// voice loops the last block whole, which a shorter wave pads with silence, and the length
// the sound stores is then seconds to half a block.
int SampleCount(float seconds)
{
    const int perBlock = adpcm::WaveLayout().samplesPerBlock;
    const long blocks = std::lround(seconds * static_cast<float>(kSoundRate) / static_cast<float>(perBlock));
    return static_cast<int>(blocks) * perBlock;
}

bool WriteBytes(const char* path, const adpcm::Bytes& bytes)
{
    if (!MakeFolderOf(path)) {
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        cLogError_("emSampleData: [%s] cannot be written.", path);
        return false;
    }
    return true;
}

} // namespace

SampleSoundWriter::SampleSoundWriter(gcGame& game, FactoryFiles& files) : SampleGameWriter(game, files) {}

bool SampleSoundWriter::AddSounds()
{
    return AddSound(guid::kHoseSound, kHoseSoundName,
               LoopedNoise(SampleCount(kHoseSoundSeconds), kHissSmoothing, true, kHissPeak))
        && AddSound(guid::kAmbientSound, kAmbientSoundName,
               LoopedNoise(SampleCount(kAmbientSoundSeconds), kRumbleSmoothing, false, kRumblePeak));
}

std::vector<int16_t> SampleSoundWriter::LoopedNoise(int count, float smoothing, bool highPass, float peak)
{
    std::vector<float> noise(static_cast<size_t>(std::max(count, 0)));
    uint32_t seed = 0x2545F491u;
    for (float& value : noise) {
        seed = seed * 1664525u + 1013904223u; // a fixed sequence: the same waves every run
        value = static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    // The low-pass runs round the loop twice and keeps the second round, which starts from
    // where the first ended: the end of the wave leads into its start.
    std::vector<float> filtered(noise.size());
    float low = 0.0f;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < noise.size(); ++i) {
            low += (1.0f - smoothing) * (noise[i] - low);
            filtered[i] = highPass ? noise[i] - low : low;
        }
    }
    float loudest = 0.0f;
    for (const float value : filtered) {
        loudest = std::max(loudest, std::fabs(value));
    }
    const float scale = loudest > 0.0f ? peak / loudest : 0.0f;
    std::vector<int16_t> samples;
    samples.reserve(filtered.size());
    for (const float value : filtered) {
        samples.push_back(static_cast<int16_t>(std::lround(std::clamp(value * scale, -32767.0f, 32767.0f))));
    }
    return samples;
}

bool SampleSoundWriter::AddSound(const cGUID& guid, const char* name, const std::vector<int16_t>& samples)
{
    eSoundDataMap* const sound = Add<eSoundDataMap>(gcGame::kSounds, guid, name);
    if (sound == nullptr) {
        return false;
    }
    // The object names its wave by its own name, inside the data folder's "WAVs".
    adpcm::WaveLayout layout;
    layout.samplesPerSec = kSoundRate;
    if (!WriteBytes(sound->GetFilename().Get(), adpcm::Wave(layout, samples))) {
        return false;
    }
    eSoundData::Properties()->FindProperty("Looping")->SetValue(*sound, true);
    sound->CreateData(); // the wave's length, which the object stores
    return true;
}

} // namespace sample
