/*
 * Compares two ways of playing an ADPCM wave: as blocks that the audio layer decodes while mixing,
 * and as the 16-bit samples that eSoundLoadData decoded into the record. Load writes a wave file
 * and loads it; PlayBlocks and PlayDecoded then describe the same record in two formats and send
 * it through PlayOnce, which makes a voice, mixes and returns the captured output. Both share one
 * mastering voice and one capture, so they run one after the other. A second test checks that a
 * failed load leaves the record as it was.
 */
#include "eRuntime/sound/eAdpcmDecoder.h"

#include "eRuntime/sound/eSoundLoadData.h"
#include "eRuntime/sound/eSoundWaveData.h"

#include "support/AdpcmTestSupport.h"
#include "support/DataFileTestSupport.h"
#include "support/MixTestSupport.h"

#include "cFoundation/system/cTimeValue.h"
#include "osAudio/osAudioCapture.h"
#include "osAudio/osAudioEngine.h"
#include "osAudio/osAudioMasteringVoice.h"
#include "osAudio/osAudioSourceVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Waves at another rate, such as 22050, are resampled on their way into the mix.
constexpr uint32_t kDecoderMixRate = 32000;

// One mono block of samplesPerBlock frames with the given header and every code the same.
adpcm::Bytes HandMadeMonoBlock(uint8_t predictor, int16_t delta, int16_t sample1, int16_t sample2,
                               uint16_t samplesPerBlock, uint8_t code)
{
    // A 7-byte header: the predictor, then the step and two samples of 16 bits each. The casts
    // keep the bit pattern of negative values, so a step of -32768 is stored as 0x8000.
    adpcm::Bytes block {predictor};
    adpcm::AppendU16(block, static_cast<uint16_t>(delta));
    adpcm::AppendU16(block, static_cast<uint16_t>(sample1));
    adpcm::AppendU16(block, static_cast<uint16_t>(sample2));
    // The header already holds two frames, and each byte after it holds two 4-bit codes. For 500
    // frames that is 249 bytes, 256 with the header.
    block.insert(block.end(), (samplesPerBlock - 2u) / 2u, static_cast<uint8_t>(code << 4 | code));
    return block;
}

// Two channels of different tones and levels, so a swapped or shared channel shows.
adpcm::Samples TwoTones(size_t frames, uint32_t rate)
{
    const adpcm::Samples left = adpcm::Sine(frames, 1, static_cast<int>(rate), 440.0, 9000.0);
    const adpcm::Samples right = adpcm::Sine(frames, 1, static_cast<int>(rate), 650.0, 3000.0);
    adpcm::Samples both;
    for (size_t i = 0; i < frames; ++i) {
        both.push_back(left[i]);
        both.push_back(right[i]);
    }
    return both;
}

// Full-scale square waves: the encoder's steps grow large and decoded samples clip.
adpcm::Samples LoudSquare(size_t frames)
{
    adpcm::Samples samples;
    for (size_t i = 0; i < frames; ++i) {
        // 23 samples high, then 23 low: at 32000 that is a tone of about 696 Hz.
        samples.push_back((i / 23) % 2 == 0 ? 32767 : -32768);
    }
    return samples;
}

// An engine mixing into a capture at the manager's rate, and waves loaded as the game loads them.
class eAdpcmDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT that fails leaves SetUp early, with the later pointers still null; TearDown
        // checks for that.
        ASSERT_EQ(osAudioCreate(&m_engine, 0, osAudio_DefaultProcessor), osAudioResult_Ok);
        ASSERT_EQ(m_engine->CreateMasteringVoice(&m_master, 2, kDecoderMixRate, 0, osAudioStreamCategory_GameEffects),
                  osAudioResult_Ok);
        ASSERT_EQ(m_engine->StartEngine(), osAudioResult_Ok);
        m_capture = std::make_unique<osAudioCapture>(*m_engine);
    }

    void TearDown() override
    {
        m_capture.reset();
        if (m_master != nullptr) {
            m_master->DestroyVoice();
        }
        if (m_engine != nullptr) {
            m_engine->Release();
        }
    }

    bool Load(const adpcm::WaveLayout& layout, const adpcm::Bytes& data, eSoundWaveData& record)
    {
        const std::string path = m_folder.Path("decoded.wav");
        // The frame count is given as 0, and the tests still expect whole blocks times the frames
        // in each, so the count has to come from the data.
        WriteFileBytes(path, adpcm::WaveWithData(layout, data, 0));
        cTimeValue length;
        return eSoundLoadData(path.c_str(), &record, &length, nullptr);
    }

    // What a voice made by create plays of one pass through buffer, and a little after it.
    std::vector<float> PlayOnce(const std::function<osAudioResult(osAudioSourceVoice**)>& create,
                                const uint8_t* data, uint32_t bytes, uint32_t frames, uint32_t rate)
    {
        osAudioSourceVoice* voice = nullptr;
        EXPECT_EQ(create(&voice), osAudioResult_Ok);
        if (voice == nullptr) {
            return {};
        }
        // The buffer only points at data, so the record behind it has to outlive the mixing below.
        const osAudioBuffer buffer {osAudio_EndOfStream, bytes, data, 0, 0, 0, 0, 0, nullptr};
        EXPECT_EQ(voice->SubmitSourceBuffer(&buffer), osAudioResult_Ok);
        EXPECT_EQ(voice->Start(), osAudioResult_Ok);
        // Output frames for the whole wave plus 1000 for the tail: 6000 frames at 22050 give 8707
        // + 1000. The product is taken in 64 bits, as 32 would overflow from 134218 frames up.
        EXPECT_TRUE(m_capture->Mix(static_cast<uint32_t>(uint64_t {frames} * kDecoderMixRate / rate) + 1000));
        voice->DestroyVoice();
        return m_capture->TakeSamples();
    }

    // The record's ADPCM block played by the layer's own decoder.
    std::vector<float> PlayBlocks(const eSoundWaveData& record)
    {
        const eWaveFormat& f = record.GetFormat();
        osAudioAdpcmFormat format {{f.formatTag, f.channels, f.samplesPerSec, f.avgBytesPerSec, f.blockAlign,
                                       f.bitsPerSample, f.extraSize},
            record.GetSamplesPerBlock(), osAudio_AdpcmCoefCount, {}};
        // The layer gets its coefficients through the format, so it is handed eSoundWaveData's
        // table.
        for (int i = 0; i < osAudio_AdpcmCoefCount; ++i) {
            format.coefs[i] = {eSoundWaveData::kAdpcmCoefficients[i].coef1, eSoundWaveData::kAdpcmCoefficients[i].coef2};
        }
        return PlayOnce([&](osAudioSourceVoice** out) {
            return m_engine->CreateSourceVoice(out, format, osAudio_VoiceUseFilter, 2.0f, nullptr, m_master);
        }, record.GetData(), record.GetDataSize(), record.GetPcmFrames(), f.samplesPerSec);
    }

    // The record's decoded samples played as 16-bit PCM.
    std::vector<float> PlayDecoded(const eSoundWaveData& record)
    {
        const eWaveFormat& f = record.GetFormat();
        // 16-bit samples take 2 bytes a frame in mono and 4 in stereo. The voice below is created
        // with the same arguments as in PlayBlocks except for the format, so a difference in the
        // output comes from the decoding.
        const uint16_t frameBytes = static_cast<uint16_t>(f.channels * 2);
        const osAudioWaveFormat format {osAudio_FormatPcm, f.channels, f.samplesPerSec, f.samplesPerSec * frameBytes,
            frameBytes, 16, 0};
        return PlayOnce([&](osAudioSourceVoice** out) {
            return m_engine->CreateSourceVoice(out, format, osAudio_VoiceUseFilter, 2.0f, nullptr, m_master);
        }, reinterpret_cast<const uint8_t*>(record.GetPcmSamples()), record.GetPcmSize(), record.GetPcmFrames(),
            f.samplesPerSec);
    }

    TemporaryDataFolder m_folder;
    osAudioEngine* m_engine = nullptr;
    osAudioMasteringVoice* m_master = nullptr;
    std::unique_ptr<osAudioCapture> m_capture;
};

// The samples decoded at load must play exactly as the blocks did when the mixer decoded
// them: every output sample the same, for each layout, rate and the decoder's edge cases.
TEST_F(eAdpcmDecoderTest, DecodedSamplesPlayExactlyAsTheBlocksDo)
{
    struct Case {
        const char* what;
        uint16_t channels;
        uint32_t rate;
        uint16_t samplesPerBlock;
        adpcm::Bytes data;
    };
    const auto encoded = [](const adpcm::Samples& samples, int channels, int samplesPerBlock) {
        return adpcm::Encode(samples, channels, samplesPerBlock);
    };
    adpcm::Bytes shortLast = encoded(adpcm::Sine(3000, 1, 32000, 300.0, 7000.0), 1, 500);
    shortLast.insert(shortLast.end(), shortLast.begin(), shortLast.begin() + 100);
    // ADPCM code 8 triples the step, so 0x7000 (28672) becomes 86016 at the first code, more than
    // 16 bits hold. The second block starts from a smaller step and grows it with code 7.
    adpcm::Bytes wrappingSteps = HandMadeMonoBlock(0, 0x7000, 0, 0, 500, 8);
    const adpcm::Bytes growing = HandMadeMonoBlock(5, 3000, 20000, -20000, 500, 7);
    wrappingSteps.insert(wrappingSteps.end(), growing.begin(), growing.end());
    // The first six cases vary frames per block, rate and channels; the last four push the decoder
    // to its limits.
    const Case cases[] = {
        {"mono, 500 frames a block", 1, 32000, 500, encoded(adpcm::Sine(8000, 1, 32000, 440.0, 6000.0), 1, 500)},
        {"mono, 1012 frames a block", 1, 32000, 1012, encoded(adpcm::Sine(8000, 1, 32000, 523.0, 6000.0), 1, 1012)},
        {"mono, 2036 frames a block", 1, 32000, 2036, encoded(adpcm::Sine(8000, 1, 32000, 220.0, 9000.0), 1, 2036)},
        {"mono at 22050, resampled", 1, 22050, 500, encoded(adpcm::Sine(6000, 1, 22050, 440.0, 6000.0), 1, 500)},
        {"stereo, 1012 frames a block", 2, 32000, 1012, encoded(TwoTones(8000, 32000), 2, 1012)},
        {"stereo at 22050, resampled", 2, 22050, 500, encoded(TwoTones(5000, 22050), 2, 500)},
        {"full-scale square, clipped", 1, 32000, 500, encoded(LoudSquare(6000), 1, 500)},
        {"steps past 16 bits", 1, 32000, 500, wrappingSteps},
        {"a negative step", 1, 32000, 500, HandMadeMonoBlock(1, -32768, 100, 50, 500, 3)},
        {"a short last block", 1, 32000, 500, shortLast},
    };
    for (const Case& c : cases) {
        adpcm::WaveLayout layout;
        layout.channels = c.channels;
        layout.samplesPerSec = c.rate;
        layout.samplesPerBlock = c.samplesPerBlock;
        eSoundWaveData record;
        ASSERT_TRUE(Load(layout, c.data, record)) << c.what;
        // The division drops a partial block: in the last case 6 blocks of 256 bytes and 100 bytes
        // more are 1636 bytes, which count as 6 blocks or 3000 frames.
        ASSERT_EQ(record.GetPcmFrames(), c.data.size() / layout.GetBlockAlign() * c.samplesPerBlock) << c.what;
        const std::vector<float> blocks = PlayBlocks(record);
        const std::vector<float> decoded = PlayDecoded(record);
        ASSERT_EQ(decoded.size(), blocks.size()) << c.what;
        size_t differing = 0;
        size_t first = decoded.size();
        for (size_t i = 0; i < decoded.size(); ++i) {
            if (decoded[i] != blocks[i]) {
                first = std::min(first, i);
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0u) << c.what << ": first at output sample " << first;
        // Two silent outputs would also match, so the blocks have to be heard.
        EXPECT_GT(MixTest::PeakOf(blocks), 0.0f) << c.what << " plays";
    }
}

// Blocks the decoder cannot read fail the load, logged, and the record keeps what it held.
TEST_F(eAdpcmDecoderTest, UndecodableBlocksFailTheLoad)
{
    struct Case {
        const char* what;
        uint16_t samplesPerBlock;
        adpcm::Bytes data;
        const char* logged;
    };
    adpcm::Bytes lateBadPredictor = adpcm::Encode(adpcm::Sine(1500, 1, 32000, 440.0, 6000.0), 1, 500);
    // 1500 frames make blocks 0, 1 and 2, and the first byte of a block is its predictor. Two good
    // blocks come before the bad one, so a load that replaced the record's samples as it went
    // would be caught.
    lateBadPredictor[2 * adpcm::BlockAlign(1, 500)] = 7;
    // A mono block holds two frames in its header and two in each byte after it, so its count is
    // even and 501 cannot be met.
    const Case cases[] = {
        {"a predictor past the table", 500, HandMadeMonoBlock(7, 16, 0, 0, 500, 0), "names predictor 7"},
        {"a bad predictor in the last block", 500, lateBadPredictor, "block 2 names predictor 7"},
        {"mono blocks of an odd frame count", 501, HandMadeMonoBlock(0, 16, 0, 0, 502, 0), "cannot hold 501 frames"},
    };
    adpcm::WaveLayout good;
    good.samplesPerSec = 32000;
    for (const Case& c : cases) {
        eSoundWaveData record;
        ASSERT_TRUE(Load(good, adpcm::Encode(adpcm::Sine(1000, 1, 32000, 440.0, 3000.0), 1, 500), record));
        const std::vector<int16_t> before(record.GetPcmSamples(), record.GetPcmSamples() + record.GetPcmFrames());
        adpcm::WaveLayout layout = good;
        layout.samplesPerBlock = c.samplesPerBlock;
        // Made after the good load, so it holds just the messages of the failing one.
        const LogCapture log;
        EXPECT_FALSE(Load(layout, c.data, record)) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_TRUE(log.Contains("Unable to load WAV file")) << c.what;
        // Fatal on a mismatch, because the next check reads before.size() samples from the record.
        ASSERT_EQ(record.GetPcmFrames(), before.size()) << c.what;
        EXPECT_EQ(std::vector<int16_t>(record.GetPcmSamples(), record.GetPcmSamples() + before.size()), before)
            << c.what;
        // In the last case the failing wave asked for 501, which must not have reached the record.
        EXPECT_EQ(record.GetSamplesPerBlock(), 500) << c.what;
    }
}

} // namespace
