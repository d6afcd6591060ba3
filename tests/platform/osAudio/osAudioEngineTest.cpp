/*
 * Checks the audio engine by listening to what it mixes: ADPCM blocks holding a constant level go
 * into source voices, through volume and output matrix to a stereo mastering voice, and out
 * through an osAudioCapture. Since the input is flat, the expected output is plain arithmetic on
 * level, volume and gain, compared as channel means and peaks. The engine tests share a fixture
 * that builds engine, mastering voice and capture in that order and takes the voices down first.
 * The last test needs no engine: it pushes SDL device events and counts what a listener is told.
 */
#include "osAudio/osAudioCallbacks.h"
#include "osAudio/osAudioCapture.h"
#include "osAudio/osAudioDeviceWatch.h"
#include "osAudio/osAudioEngine.h"
#include "osAudio/osAudioMasteringVoice.h"
#include "osAudio/osAudioSourceVoice.h"
#include "support/AdpcmTestData.h"
#include "support/MixTestSupport.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRate = 32000;
constexpr float kLevel = 0.25f;
// 16-bit full scale is 32768 and 0.25 * 32768 = 8192; change it together with kLevel, from which
// the expected means are computed.
constexpr int16_t kLevelSample = 8192; // kLevel of full scale

// The seven coefficient pairs of Microsoft ADPCM.
constexpr osAudioAdpcmCoef kCoefs[osAudio_AdpcmCoefCount] = {
    {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

osAudioAdpcmFormat AdpcmFormat(uint16_t channels)
{
    const uint16_t blockAlign = static_cast<uint16_t>(AdpcmTestData::kBlockAlignPerChannel * channels);
    const uint16_t samplesPerBlock = AdpcmTestData::SamplesPerBlock(channels);
    // The byte rate multiplies before it divides, so integer rounding costs only the final
    // fraction; even 32000 * 65535 fits in 32 bits. The 32 is the size of the ADPCM part behind
    // the common header: two 16-bit fields and seven pairs of 16-bit coefficients, 4 + 28 bytes.
    osAudioAdpcmFormat format {{osAudio_FormatAdpcm, channels, kRate, kRate * blockAlign / samplesPerBlock, blockAlign, 4,
                                   32},
        samplesPerBlock, osAudio_AdpcmCoefCount, {}};
    for (int i = 0; i < osAudio_AdpcmCoefCount; ++i) {
        format.coefs[i] = kCoefs[i];
    }
    return format;
}

// Counts stream and loop ends and ignores the other events. The counters are atomic so that the
// test can read them even if the callbacks arrive on another thread.
class CountingCallback : public osAudioVoiceCallback {
public:
    void OnVoiceProcessingPassStart(uint32_t) override {}
    void OnVoiceProcessingPassEnd() override {}
    void OnStreamEnd() override { ++streamEnds; }
    void OnBufferStart(void*) override {}
    void OnBufferEnd(void*) override {}
    void OnLoopEnd(void*) override { ++loopEnds; }
    void OnVoiceError(void*, uint32_t) override {}

    std::atomic<int> streamEnds {0};
    std::atomic<int> loopEnds {0};
};

using MixTest::ChannelMeans;
using MixTest::MeansOf;
using MixTest::PeakOf;

class osAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(osAudioCreate(&m_engine, 0, osAudio_DefaultProcessor), osAudioResult_Ok);
        ASSERT_EQ(m_engine->CreateMasteringVoice(&m_master, 2, kRate, 0, osAudioStreamCategory_GameEffects),
            osAudioResult_Ok);
        ASSERT_EQ(m_engine->StartEngine(), osAudioResult_Ok);
        m_capture = std::make_unique<osAudioCapture>(*m_engine);
    }

    void TearDown() override
    {
        // Source voices go first because they were created to send to m_master, and the engine
        // goes last because it made them all.
        for (osAudioSourceVoice* voice : m_voices) {
            voice->DestroyVoice();
        }
        m_capture.reset();
        // Null when SetUp stopped early, since TearDown still runs then, or when a test has
        // destroyed the object itself.
        if (m_master != nullptr) {
            m_master->DestroyVoice();
        }
        if (m_engine != nullptr) {
            m_engine->Release();
        }
    }

    // The voice stays listed in m_voices until TearDown, so a test may stop it but must not
    // destroy it. On failure the test is marked failed and null is returned, which callers check
    // before going on.
    osAudioSourceVoice* MakeVoice(uint16_t channels, osAudioVoiceCallback* callback = nullptr)
    {
        osAudioSourceVoice* voice = nullptr;
        EXPECT_EQ(m_engine->CreateSourceVoice(&voice, AdpcmFormat(channels), osAudio_VoiceUseFilter, 2.0f, callback,
                      m_master),
            osAudioResult_Ok);
        if (voice != nullptr) {
            m_voices.push_back(voice);
        }
        return voice;
    }

    // A buffer over data: one pass to its end, or looping forever.
    static osAudioBuffer BufferOver(const std::vector<uint8_t>& data, bool looping)
    {
        // The buffer holds only a pointer into data, so the vector has to outlive its playing. A
        // looping buffer carries no end-of-stream flag, which is why the loop test can expect no
        // stream end.
        return {looping ? 0u : osAudio_EndOfStream, static_cast<uint32_t>(data.size()), data.data(), 0, 0, 0, 0,
            looping ? osAudio_LoopInfinite : 0u, nullptr};
    }

    // Mixes the next stretch and returns just that: 0.2 s is 6400 frames, or 12800 floats over two
    // channels. The silence checks rely on earlier samples having been taken by earlier calls.
    std::vector<float> MixSeconds(float seconds)
    {
        EXPECT_TRUE(m_capture->Mix(static_cast<uint32_t>(seconds * kRate)));
        return m_capture->TakeSamples();
    }

    osAudioEngine* m_engine = nullptr;
    osAudioMasteringVoice* m_master = nullptr;
    std::unique_ptr<osAudioCapture> m_capture;
    std::vector<osAudioSourceVoice*> m_voices;
};

TEST_F(osAudioEngineTest, MasteringVoiceMixesTwoChannelsAtTheRateAsked)
{
    osAudioVoiceDetails details {};
    m_master->GetVoiceDetails(&details);
    EXPECT_EQ(details.inputChannels, 2u);
    EXPECT_EQ(details.inputSampleRate, kRate);
    EXPECT_EQ(m_capture->GetChannels(), 2u);
    EXPECT_GT(m_capture->GetFramesPerPass(), 0u);
}

TEST_F(osAudioEngineTest, CaptureMixesOnlyWhatIsAskedFor)
{
    const uint32_t pass = m_capture->GetFramesPerPass();
    // Whole passes are asked for so that the frame count can be compared exactly, without rounding
    // to a pass.
    ASSERT_TRUE(m_capture->Mix(pass * 3));
    EXPECT_EQ(m_capture->GetFramesMixed(), uint64_t(pass) * 3);
    EXPECT_EQ(m_capture->TakeSamples().size(), size_t(pass) * 3 * 2);
    EXPECT_EQ(PeakOf(MixSeconds(0.1f)), 0.0f) << "nothing plays";
}

// A mono voice through its output matrix and volume: the level lands in each channel by its gain.
TEST_F(osAudioEngineTest, MonoVoiceReachesEachChannelByItsGainAndVolume)
{
    struct Case {
        float volume;
        float leftGain;
        float rightGain;
    };
    // The last case, for example, expects 0.25 * 0.8 * 0.5 = 0.1 on the left and 0 on the right.
    const Case cases[] = {{1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.25f},
        {0.8f, 0.5f, 0.0f}};
    const std::vector<uint8_t> data = AdpcmTestData::LevelBlocks({kLevelSample}, 40);
    for (const Case& c : cases) {
        osAudioSourceVoice* const voice = MakeVoice(1);
        ASSERT_NE(voice, nullptr);
        const float matrix[2] = {c.leftGain, c.rightGain};
        ASSERT_EQ(voice->SetOutputMatrix(m_master, 1, 2, matrix), osAudioResult_Ok);
        ASSERT_EQ(voice->SetVolume(c.volume), osAudioResult_Ok);
        const osAudioBuffer buffer = BufferOver(data, true);
        ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), osAudioResult_Ok);
        ASSERT_EQ(voice->Start(), osAudioResult_Ok);
        const ChannelMeans means = MeansOf(MixSeconds(0.2f));
        EXPECT_NEAR(means.left, kLevel * c.volume * c.leftGain, 0.002f) << c.volume << " " << c.leftGain;
        EXPECT_NEAR(means.right, kLevel * c.volume * c.rightGain, 0.002f) << c.volume << " " << c.rightGain;
        // Voices of earlier cases live on until TearDown, so this one is silenced and 640 frames
        // are mixed and dropped; otherwise its level could add to the next case's means.
        voice->Stop();
        voice->FlushSourceBuffers();
        MixSeconds(0.02f);
    }
}

TEST_F(osAudioEngineTest, StereoVoiceKeepsItsChannelsApartWithADiagonalMatrix)
{
    osAudioSourceVoice* const voice = MakeVoice(2);
    ASSERT_NE(voice, nullptr);
    const float matrix[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    ASSERT_EQ(voice->SetOutputMatrix(m_master, 2, 2, matrix), osAudioResult_Ok);
    // Opposite signs make a swap or a leak between channels visible: left should be 0.25 and right
    // -0.25 * 0.5 = -0.125.
    const std::vector<uint8_t> data = AdpcmTestData::LevelBlocks({kLevelSample, -kLevelSample}, 40);
    const osAudioBuffer buffer = BufferOver(data, true);
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), osAudioResult_Ok);
    ASSERT_EQ(voice->Start(), osAudioResult_Ok);
    const ChannelMeans means = MeansOf(MixSeconds(0.2f));
    EXPECT_NEAR(means.left, kLevel, 0.002f);
    EXPECT_NEAR(means.right, -kLevel * 0.5f, 0.002f);
}

TEST_F(osAudioEngineTest, OneShotBufferEndsItsStreamAndFallsSilent)
{
    CountingCallback callback;
    osAudioSourceVoice* const voice = MakeVoice(1, &callback);
    ASSERT_NE(voice, nullptr);
    const std::vector<uint8_t> data = AdpcmTestData::LevelBlocks({kLevelSample}, 4); // 2000 frames
    const osAudioBuffer buffer = BufferOver(data, false);
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), osAudioResult_Ok);
    // The buffer counts as queued from its submission, before the voice has started.
    osAudioVoiceState state {};
    voice->GetState(&state);
    EXPECT_EQ(state.buffersQueued, 1u);
    ASSERT_EQ(voice->Start(), osAudioResult_Ok);
    // 0.2 s is 6400 frames, well past the buffer's 2000, so both the sound and its end fall within
    // this one mix.
    EXPECT_GT(PeakOf(MixSeconds(0.2f)), 0.2f);
    EXPECT_EQ(callback.streamEnds.load(), 1);
    voice->GetState(&state);
    EXPECT_EQ(state.buffersQueued, 0u);
    EXPECT_EQ(PeakOf(MixSeconds(0.1f)), 0.0f);
}

TEST_F(osAudioEngineTest, LoopingBufferPlaysOnUntilStoppedAndFlushed)
{
    CountingCallback callback;
    osAudioSourceVoice* const voice = MakeVoice(1, &callback);
    ASSERT_NE(voice, nullptr);
    const std::vector<uint8_t> data = AdpcmTestData::LevelBlocks({kLevelSample}, 4);
    const osAudioBuffer buffer = BufferOver(data, true);
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), osAudioResult_Ok);
    ASSERT_EQ(voice->Start(), osAudioResult_Ok);
    EXPECT_NEAR(MeansOf(MixSeconds(0.5f)).left, kLevel, 0.002f) << "eight times its length";
    EXPECT_EQ(callback.streamEnds.load(), 0);
    // 0.5 s is 16000 frames, eight passes over 2000; asking for seven leaves room for a last loop
    // end right at the edge of the mix.
    EXPECT_GE(callback.loopEnds.load(), 7);

    voice->Stop();
    // This short stretch is discarded so that the stop can take effect before silence is measured.
    MixSeconds(0.02f);
    EXPECT_EQ(PeakOf(MixSeconds(0.1f)), 0.0f);
    osAudioVoiceState state {};
    voice->GetState(&state);
    EXPECT_EQ(state.buffersQueued, 1u) << "a stopped voice keeps its buffer";
    voice->FlushSourceBuffers();
    MixSeconds(0.02f);
    voice->GetState(&state);
    EXPECT_EQ(state.buffersQueued, 0u);
}

TEST_F(osAudioEngineTest, ReleaseWithACaptureAttachedLetsTheMixerGo)
{
    // Destroys the mastering voice and engine while m_capture still exists, the reverse of
    // TearDown's order. Both pointers are cleared so that TearDown does not release them a second
    // time.
    m_master->DestroyVoice();
    m_master = nullptr;
    m_engine->Release();
    m_engine = nullptr;
    EXPECT_TRUE(m_capture->Mix(100)) << "a disowned capture waits for nothing";
}

class RecordingListener : public osAudioDeviceListener {
public:
    void OnDeviceAdded() override { ++added; }
    void OnDeviceRemoved() override { ++removed; }
    void OnDefaultDeviceChanged() override { ++defaultChanged; }

    int added = 0;
    int removed = 0;
    int defaultChanged = 0;
};

// The counts are read straight after each SDL_PushEvent with no event loop in between, so the
// watch has to tell its listener during the push itself.
TEST(osAudioDeviceWatchTest, LossOfAnOutputDeviceChangesTheDefault)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    RecordingListener listener;
    {
        osAudioDeviceWatch watch;
        watch.RegisterEndpointNotificationCallback(&listener);
        SDL_Event event {};
        event.type = SDL_AUDIODEVICEREMOVED;
        event.adevice.iscapture = 1;
        SDL_PushEvent(&event);
        EXPECT_EQ(listener.removed, 0) << "a capture device is not an output";
        event.adevice.iscapture = 0;
        SDL_PushEvent(&event);
        EXPECT_EQ(listener.removed, 1);
        EXPECT_EQ(listener.defaultChanged, 1);
        // iscapture is still 0 here, so this is an output device; adding one is reported but
        // leaves the default count at 1.
        event.type = SDL_AUDIODEVICEADDED;
        SDL_PushEvent(&event);
        EXPECT_EQ(listener.added, 1);
        EXPECT_EQ(listener.defaultChanged, 1);
    }
    // The inner scope has destroyed the watch without an explicit unregister, so this output
    // removal must not reach the listener.
    SDL_Event event {};
    event.type = SDL_AUDIODEVICEREMOVED;
    SDL_PushEvent(&event);
    EXPECT_EQ(listener.removed, 1) << "the watch ends with its owner";
    // The pushed events are still in SDL's queue, as nothing polled them; they are dropped so that
    // no later test sees them.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace
