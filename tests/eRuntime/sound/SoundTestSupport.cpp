/*
 * Builds sounds of a constant level and runs the sound manager one frame at a time, so a test can
 * predict the output. A TestSound writes a wave to a temporary folder and has it decoded before
 * the folder goes. SoundMgrTest creates the manager and attaches a capture to its audio engine;
 * from then on Frame moves things along: update, wait, mix. The fixture owns the sounds it hands
 * out, so they go after TearDown has destroyed the manager.
 */
#include "SoundTestSupport.h"

#include "support/AdpcmTestData.h"
#include "support/AdpcmTestSupport.h"
#include "support/ConfigTestSupport.h"

#include "eRuntime/sound/eAudioPoolId.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace SoundTest {

namespace {

// The sounds of every test live in one pool, which names another for their samples.
struct SoundPools {
    // Both pools exist by the time this body runs, since members are built before it.
    SoundPools() { objects.SetValue(kAudioPoolId, &samples); }
    cDynamicMemPool objects {"SoundTestObjects", 1 << 20, 0};
    cDynamicMemPool samples {"SoundTestSamples", 8 << 20, 0};
};

cMemPool* ObjectPool()
{
    static SoundPools s_pools;
    return &s_pools.objects;
}

} // namespace

TestSound::TestSound(const SoundSettings& settings) : m_sound(eSoundDataMap::New(ObjectPool(), nullptr))
{
    SetProperty(*m_sound, "Looping", settings.looping);
    SetProperty(*m_sound, "Streamed", settings.streamed);
    SetProperty(*m_sound, "Pause With Gameplay", settings.pauseWithGameplay);
    SetProperty(*m_sound, "Category", int32_t {settings.category});
    SetProperty(*m_sound, "Priority", int32_t {settings.priority});
    // An equal minimum and maximum, here and for the pitch, leave no range, so the output level
    // can be worked out from settings.volume.
    SetProperty(*m_sound, "Min Volume", settings.volume);
    SetProperty(*m_sound, "Max Volume", settings.volume);
    SetProperty(*m_sound, "Min Pitch Semitone", 0.0f);
    SetProperty(*m_sound, "Max Pitch Semitone", 0.0f);

    // Every sample of every block at the level, or every frame of the wave, in "WAVs" of a
    // data folder that lasts while the wave is decoded.
    const TemporaryDataFolder folder;
    adpcm::WaveLayout layout;
    layout.samplesPerSec = kRate;
    layout.samplesPerBlock = AdpcmTestData::SamplesPerBlock(1);
    std::filesystem::create_directories(folder.Path("WAVs"));
    const std::string path = folder.Path(std::string("WAVs/") + settings.name + ".wav");
    if (settings.frames > 0) {
        WriteFileBytes(path, adpcm::Wave(layout, adpcm::Samples(static_cast<size_t>(settings.frames), kLevelSample)));
    } else {
        // The default 40 blocks of 500 frames make 20000 frames, 0.625 s at kRate.
        const adpcm::Bytes data = AdpcmTestData::LevelBlocks({kLevelSample}, settings.blocks);
        WriteFileBytes(path, adpcm::WaveWithData(layout, data, static_cast<uint32_t>(settings.blocks) * layout.samplesPerBlock));
    }
    m_sound->SetFilename(cFilename("%s", path.c_str()));
    EXPECT_NE(m_sound->GetWaveData(), nullptr) << settings.name;
}

TestSound::~TestSound()
{
    delete m_sound;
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
    // Drops the output of the first frame, so a test starts with an empty capture.
    m_capture->TakeSamples();
}

void SoundMgrTest::TearDown()
{
    // The capture was made from the manager's engine, so it has to go first.
    m_capture.reset();
    m_mgr.Destroy();
}

void SoundMgrTest::Frame(float dt)
{
    m_mgr.Update(dt);
    m_mgr.WaitForFinish();
    // At the default dt, 0.02 s times 32000 gives 640 frames of output.
    EXPECT_TRUE(m_capture->Mix(static_cast<uint32_t>(dt * kRate)));
}

eSoundData* SoundMgrTest::Sound(const SoundSettings& settings)
{
    m_sounds.push_back(std::make_unique<TestSound>(settings));
    return m_sounds.back()->Get();
}

std::vector<float> SoundMgrTest::Play(float seconds)
{
    // Rounded, because a quotient just under a whole number would lose a frame if it were cut off;
    // 0.5 s makes 25 frames.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        Frame();
    }
    return m_capture->TakeSamples();
}

} // namespace SoundTest
