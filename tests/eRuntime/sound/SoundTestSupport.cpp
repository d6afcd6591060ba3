#include "SoundTestSupport.h"

#include "eRuntime/sound/eSoundLoadData.h"

#include "support/AdpcmTestData.h"
#include "support/AdpcmTestSupport.h"

#include "cFoundation/system/cTimeValue.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <unistd.h>

namespace SoundTest {

TestSound::TestSound(const SoundSpec& spec)
{
    // Every sample of every block at the level, as a wave file read back by the wave reader.
    adpcm::WaveLayout layout;
    layout.samplesPerSec = kRate;
    layout.samplesPerBlock = AdpcmTestData::SamplesPerBlock(1);
    const adpcm::Bytes data = AdpcmTestData::LevelBlocks({kLevelSample}, spec.blocks);
    const std::string path = (std::filesystem::temp_directory_path() /
        ("emberlake-level-" + std::to_string(getpid()) + "-" + spec.name + ".wav")).string();
    WriteFileBytes(path, adpcm::WaveWithData(layout, data, static_cast<uint32_t>(spec.blocks) * layout.samplesPerBlock));
    cTimeValue length;
    EXPECT_TRUE(eSoundLoadData(path.c_str(), &m_wave, &length, nullptr));
    std::filesystem::remove(path);

    m_sound.name = spec.name;
    m_sound.looping = spec.looping;
    m_sound.streamed = spec.streamed;
    m_sound.pauseWithGameplay = spec.pauseWithGameplay;
    m_sound.category = spec.category;
    m_sound.priority = spec.priority;
    m_sound.minVolume = spec.volume;
    m_sound.maxVolume = spec.volume;
    m_sound.minPitch = 0.0f;
    m_sound.maxPitch = 0.0f;
    m_sound.wave = &m_wave;
}

ChannelMeans MeansOf(const std::vector<float>& samples)
{
    const size_t frames = samples.size() / 2;
    double left = 0.0;
    double right = 0.0;
    for (size_t i = frames / 2; i < frames; ++i) {
        left += samples[2 * i];
        right += samples[2 * i + 1];
    }
    const double count = std::max<double>(1.0, static_cast<double>(frames - frames / 2));
    return {static_cast<float>(left / count), static_cast<float>(right / count)};
}

float PeakOf(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

int CountContaining(const LogCapture& log, const std::string& text)
{
    return static_cast<int>(std::count_if(log.Messages().begin(), log.Messages().end(),
        [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
}

void SoundMgrTest::SetUp()
{
    m_mgr.Create(kPoolSize);
    ASSERT_TRUE(m_mgr.IsCreated());
    ASSERT_NE(eLumoSoundMgr::s_audio, nullptr);
    m_capture = std::make_unique<osAudioCapture>(*eLumoSoundMgr::s_audio);
    // The manager outlives each test, and its volumes with it.
    m_mgr.SetListenerPos(mOCS::Identity());
    m_mgr.SetMasterVolume(1.0f);
    m_mgr.SetMusicVolume(1.0f);
    m_mgr.SetSfxVolume(1.0f);
    m_mgr.SetVoiceVolume(1.0f);
    Frame();
    m_capture->TakeSamples();
}

void SoundMgrTest::TearDown()
{
    m_capture.reset();
    m_mgr.Destroy();
}

void SoundMgrTest::Frame(float dt)
{
    m_mgr.Update(dt);
    m_mgr.WaitForFinish();
    EXPECT_TRUE(m_capture->Mix(static_cast<uint32_t>(dt * kRate)));
}

eSoundData* SoundMgrTest::Sound(const SoundSpec& spec)
{
    m_sounds.push_back(std::make_unique<TestSound>(spec));
    return m_sounds.back()->Get();
}

std::vector<float> SoundMgrTest::Play(float seconds)
{
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        Frame();
    }
    return m_capture->TakeSamples();
}

} // namespace SoundTest
