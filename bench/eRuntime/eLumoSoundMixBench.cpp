// The cost of playing sound: 32 looping ADPCM voices (decoded at load, before the clock
// starts) mixed through the voices and the audio layer into memory for 60 s of output,
// against libsndfile decoding the same files (written by the tests' ADPCM encoder) alone.
// Both report the processor time they take (every thread of the process, the mixer's
// included) per second of output; the mixer is paced by the layer's capture, so it runs as
// fast as it can and never waits for a sound card. What decoding at load costs is measured
// apart: the 32 waves loaded as the game loads them, against libsndfile reading them whole.

#include "eRuntime/sound/eAudioPoolId.h"
#include "eRuntime/sound/eLumoSound.h"
#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/sound/eSoundLoadData.h"
#include "eRuntime/sound/eSoundDataMap.h"
#include "eRuntime/sound/eSoundWaveData.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cTimeValue.h"
#include "osAudio/osAudioCapture.h"

#include "support/AdpcmTestSupport.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kVoices = 32;
constexpr int kRate = 32000;
constexpr float kWaveSeconds = 2.0f;
constexpr float kOutputSeconds = 60.0f;
constexpr int kFramesPerStep = kRate / 50; // one game frame of output

double ProcessSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// 32 mono ADPCM waves of different tones with samplesPerBlock frames a block, written by the
// fixture encoder into "WAVs" of a data folder.
class Waves {
public:
    explicit Waves(int samplesPerBlock)
    {
        m_folder = std::filesystem::temp_directory_path() /
            ("emberlake-bench-" + std::to_string(getpid()) + "-" + std::to_string(samplesPerBlock));
        std::filesystem::create_directories(m_folder / "WAVs");
        cFile::SetDataDirectory(m_folder.c_str());
        adpcm::WaveLayout layout;
        layout.samplesPerSec = kRate;
        layout.samplesPerBlock = static_cast<uint16_t>(samplesPerBlock);
        const size_t frames = static_cast<size_t>(kWaveSeconds * kRate);
        for (int v = 0; v < kVoices; ++v) {
            const double frequency = 110.0 * std::pow(2.0, v / 12.0);
            std::ofstream out(Path(v), std::ios::binary);
            const adpcm::Bytes bytes = adpcm::Wave(layout, adpcm::Sine(frames, 1, kRate, frequency, 6000.0));
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    ~Waves()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    Waves(const Waves&) = delete;
    Waves& operator=(const Waves&) = delete;

    std::string Path(int v) const { return (m_folder / "WAVs" / ("tone" + std::to_string(v) + ".wav")).string(); }

private:
    std::filesystem::path m_folder;
};

// The mix reaches the capture, never a sound card.
void UseNoSoundCard()
{
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    setenv("SDL_DISKAUDIODELAY", "0", 0);
}

void BM_EngineMix32Voices(benchmark::State& state)
{
    UseNoSoundCard();
    const Waves waves(static_cast<int>(state.range(0)));
    cDynamicMemPool objects {"BenchSoundObjects", 4 << 20, 0};
    cDynamicMemPool samples {"BenchSoundSamples", 16 << 20, 0};
    objects.SetValue(kAudioPoolId, &samples);
    std::vector<eSoundDataMap*> sounds;
    for (int v = 0; v < kVoices; ++v) {
        eSoundDataMap* const sound = eSoundDataMap::New(&objects, nullptr);
        const cPropertyGroup* const properties = sound->GetProperties();
        properties->FindProperty("Looping")->SetValue(*sound, true);
        sound->SetFilename(cFilename("%s", waves.Path(v).c_str()));
        sounds.push_back(sound);
    }
    eLumoSoundMgr& mgr = g_LumoSoundMgr;
    mgr.Create(1 << 20);
    if (eLumoSoundMgr::s_audio == nullptr || !sounds.back()->GetWaveData()->HasSamples()) {
        state.SkipWithError("no audio engine or no waves");
        mgr.Destroy();
        return;
    }
    double cpu = 0.0;
    {
        osAudioCapture capture(*eLumoSoundMgr::s_audio, false);
        std::vector<eLumoSound*> voices;
        for (int v = 0; v < kVoices; ++v) {
            eLumoSound* const voice = new (&objects, __FILE__, __LINE__) eLumoSound(false);
            // Half of them placed around the listener, so the 3D update is paid for too.
            voice->Precreate(sounds[static_cast<size_t>(v)], (v % 2) == 0, float(v % 5) - 2.0f, 3.0f, 0.0f,
                &eLumoSoundMgr::listenerPos, eLumoSoundMgr::s_audio, eLumoSoundMgr::s_masterVoice, 0, 0.0f);
            voice->Create();
            voice->Update(0.0f);
            voices.push_back(voice);
        }
        const int steps = static_cast<int>(kOutputSeconds * kRate / kFramesPerStep);
        for (auto _ : state) {
            const double start = ProcessSeconds();
            for (int step = 0; step < steps; ++step) {
                for (eLumoSound* voice : voices) {
                    voice->Update(static_cast<float>(kFramesPerStep) / kRate);
                }
                capture.Mix(kFramesPerStep);
            }
            cpu += ProcessSeconds() - start;
        }
        for (eLumoSound* voice : voices) {
            delete voice;
        }
    }
    mgr.Destroy();
    for (eSoundDataMap* sound : sounds) {
        delete sound;
    }
    const double outputSeconds = kOutputSeconds * static_cast<double>(state.iterations());
    state.counters["cpu_per_output_s"] = cpu / outputSeconds;
}

void BM_LibsndfileDecode32Files(benchmark::State& state)
{
    const Waves waves(static_cast<int>(state.range(0)));
    std::vector<SNDFILE*> files;
    for (int v = 0; v < kVoices; ++v) {
        SF_INFO info {};
        files.push_back(sf_open(waves.Path(v).c_str(), SFM_READ, &info));
        if (files.back() == nullptr) {
            state.SkipWithError("a wave would not open");
            return;
        }
    }
    std::vector<float> buffer(kFramesPerStep);
    const int steps = static_cast<int>(kOutputSeconds * kRate / kFramesPerStep);
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ProcessSeconds();
        for (int step = 0; step < steps; ++step) {
            for (SNDFILE* file : files) {
                sf_count_t got = sf_readf_float(file, buffer.data(), kFramesPerStep);
                if (got < kFramesPerStep) {
                    // Looping, as the voices do.
                    sf_seek(file, 0, SEEK_SET);
                    got += sf_readf_float(file, buffer.data() + got, kFramesPerStep - got);
                }
                benchmark::DoNotOptimize(buffer.data());
            }
        }
        cpu += ProcessSeconds() - start;
    }
    for (SNDFILE* file : files) {
        sf_close(file);
    }
    const double outputSeconds = kOutputSeconds * static_cast<double>(state.iterations());
    state.counters["cpu_per_output_s"] = cpu / outputSeconds;
}

// Loading: each wave read and decoded whole, as the loader does once per sound.
void BM_EngineLoad32Waves(benchmark::State& state)
{
    const Waves waves(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (int v = 0; v < kVoices; ++v) {
            eSoundWaveData record;
            cTimeValue length;
            if (!eSoundLoadData(waves.Path(v).c_str(), &record, &length, nullptr)) {
                state.SkipWithError("a wave would not load");
                return;
            }
            benchmark::DoNotOptimize(record.GetPcmSamples());
        }
    }
}

void BM_LibsndfileRead32Files(benchmark::State& state)
{
    const Waves waves(static_cast<int>(state.range(0)));
    std::vector<short> samples(static_cast<size_t>(kWaveSeconds * kRate) + 4096);
    for (auto _ : state) {
        for (int v = 0; v < kVoices; ++v) {
            SF_INFO info {};
            SNDFILE* const file = sf_open(waves.Path(v).c_str(), SFM_READ, &info);
            if (file == nullptr) {
                state.SkipWithError("a wave would not open");
                return;
            }
            benchmark::DoNotOptimize(sf_readf_short(file, samples.data(), static_cast<sf_count_t>(samples.size())));
            sf_close(file);
        }
    }
}

// Samples per block: 1012 is what a 512-byte block holds, the usual size for mono waves at
// these rates. The waves are decoded once at load, so the size should no longer weigh on the
// mix; when the mixer decoded the blocks itself it decoded a whole one for every pass.
BENCHMARK(BM_EngineMix32Voices)->Arg(500)->Arg(1012)->Arg(2036)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_LibsndfileDecode32Files)->Arg(500)->Arg(1012)->Arg(2036)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_EngineLoad32Waves)->Arg(500)->Arg(1012)->Arg(2036)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibsndfileRead32Files)->Arg(500)->Arg(1012)->Arg(2036)->Unit(benchmark::kMillisecond);

} // namespace
