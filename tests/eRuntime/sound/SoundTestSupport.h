#pragma once

// What the sound tests share: sounds whose samples hold one level, a running manager whose
// mix is paced and read back, and counting the log lines it writes.

#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/sound/eSoundDataMap.h"

#include "support/DataFileTestSupport.h"
#include "support/MixTestSupport.h"

#include "osAudio/osAudioCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SoundTest {

constexpr uint32_t kRate = 32000;
constexpr int16_t kLevelSample = 8192;
constexpr float kLevel = 0.25f; // kLevelSample of full scale
constexpr float kFrame = 1.0f / 50.0f; // seconds

struct SoundSettings {
    const char* name = "Level";
    bool looping = true;
    bool streamed = false;
    bool pauseWithGameplay = true;
    int category = eSoundData::kCatSFX;
    int priority = 0;
    float volume = 1.0f; // min and max
    int blocks = 40;     // of 500 frames
    // Above 0: in place of the blocks, a wave of that many frames at the level, as many blocks
    // as they take with the last one padded with silence.
    int frames = 0;
};

// A sound asset named after settings.name, its wave decoded into a sound pool of the tests.
class TestSound {
public:
    explicit TestSound(const SoundSettings& settings);
    ~TestSound();
    TestSound(const TestSound&) = delete;
    TestSound& operator=(const TestSound&) = delete;

    eSoundData* Get() { return m_sound; }
    const eSoundData* operator->() const { return m_sound; }

private:
    eSoundDataMap* m_sound;
};

using MixTest::ChannelMeans;
using MixTest::MeansOf;
using MixTest::PeakOf;

// How many of the captured messages hold text.
int CountContaining(const LogCapture& log, const std::string& text);

// g_LumoSoundMgr created for the test, its output paced by a capture.
class SoundMgrTest : public ::testing::Test {
protected:
    static constexpr int kPoolSize = 1 << 20;

    void SetUp() override;
    void TearDown() override;

    // One frame of the game: Update, the worker's run, then the frame's worth of output.
    void Frame(float dt = kFrame);
    // Frames for seconds; the output of the whole stretch.
    std::vector<float> Play(float seconds);
    // A sound that lasts until the manager is destroyed, so no queued command outlives it.
    eSoundData* Sound(const SoundSettings& settings);

    eLumoSoundMgr& m_mgr = g_LumoSoundMgr;
    std::unique_ptr<osAudioCapture> m_capture;

private:
    std::vector<std::unique_ptr<TestSound>> m_sounds;
};

} // namespace SoundTest
