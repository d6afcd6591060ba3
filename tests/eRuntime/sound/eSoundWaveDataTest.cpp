/*
 * Checks what a record holds after a wave file is loaded into it, how copies and failed loads
 * treat that data, and how the static resampler turns one rate into another. The loading tests
 * encode a sine with the ADPCM fixture, write it to a temporary folder, pass the path to
 * eSoundLoadData and compare the record with the fixture's own encoded bytes and decoded samples.
 * The resampling tests work on plain arrays and need no file. The last test checks the fixture's
 * encoder against its decoder, since the loading tests take their expected values from both.
 */
#include "eRuntime/sound/eSoundWaveData.h"

#include "eRuntime/sound/eSoundLoadData.h"

#include "support/AdpcmTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cTimeValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

class eSoundWaveDataTest : public ::testing::Test {
protected:
    // Every call writes the same "sound.wav", so a second call in one test replaces the first
    // wave. The layout's channels and samples per block decide how the samples are encoded, so a
    // test that encodes its own expected bytes must use the same values.
    std::string PutWave(const adpcm::WaveLayout& layout, const adpcm::Samples& samples)
    {
        const std::string path = m_folder.Path("sound.wav");
        WriteFileBytes(path, adpcm::Wave(layout, samples));
        return path;
    }

    TemporaryDataFolder m_folder;
};

TEST_F(eSoundWaveDataTest, LoadDataTakesTheFormatTheBlockAndTheLength)
{
    adpcm::WaveLayout layout;
    layout.channels = 2;
    layout.samplesPerBlock = 1012;
    const adpcm::Samples samples = adpcm::Sine(44100, 2, 22050, 440.0, 6000.0);
    const Bytes data = adpcm::Encode(samples, 2, 1012);
    eSoundWaveData record;
    // Comes back in ticks of 1/600 s and counts whole blocks, padding included: 44528 frames give
    // 1211 ticks, where the wave's own 44100 would give 1200.
    cTimeValue length;
    ASSERT_TRUE(eSoundLoadData(PutWave(layout, samples).c_str(), &record, &length, nullptr));
    ASSERT_TRUE(record.HasSamples());
    // Sizes are asserted before memcmp, which would otherwise read past the shorter buffer.
    ASSERT_EQ(record.GetDataSize(), data.size());
    EXPECT_EQ(std::memcmp(record.GetData(), data.data(), data.size()), 0);
    EXPECT_EQ(record.GetFormat().channels, 2);
    EXPECT_EQ(record.GetFormat().blockAlign, 1024);
    EXPECT_EQ(record.GetSamplesPerBlock(), 1012);
    // Counts two 4-bit codes a byte over the whole chunk, block headers included: 44 * 1024 =
    // 45056 bytes give 45056 stereo frames, more than the 44528 that decode.
    EXPECT_EQ(record.GetSampleFrames(), data.size() * 8 / (4 * 2));
    // The wave's 44100 frames of the 44 blocks' 44528: the last block's padding is not played.
    adpcm::Samples decoded = adpcm::Decode(data, 2, 1012);
    // Samples are interleaved, so a length in frames is multiplied by the two channels.
    decoded.resize(44100 * 2);
    ASSERT_EQ(record.GetPcmFrames(), 44100u);
    EXPECT_EQ(adpcm::Samples(record.GetPcmSamples(), record.GetPcmSamples() + decoded.size()), decoded);
    // 44 blocks of 1012 frames at 22050 per second: 2.02 s, not 2 ms.
    EXPECT_EQ(static_cast<int>(length), 44 * 1012 * 600 / 22050);
}

TEST_F(eSoundWaveDataTest, FailedLoadLeavesRecordAndLengthAsTheyWere)
{
    adpcm::WaveLayout layout;
    eSoundWaveData record;
    cTimeValue length;
    ASSERT_TRUE(eSoundLoadData(PutWave(layout, adpcm::Sine(1000, 1, 22050, 440.0, 1000.0)).c_str(), &record,
                               &length, nullptr));
    // Taken after a good load, so the failing loads below have real contents to disturb.
    const eSoundWaveData before = record;
    const cTimeValue lengthBefore = length;
    const std::string pcm = m_folder.Path("pcm.wav");
    // A wave that exists but holds PCM, so the loop covers a refused format as well as a file that
    // cannot be opened.
    WriteFileBytes(pcm, adpcm::PcmWave(adpcm::Sine(1000, 1, 22050, 440.0, 1000.0), 1, 22050, 22));
    for (const std::string& path : {m_folder.Path("missing.wav"), pcm}) {
        const LogCapture log;
        EXPECT_FALSE(eSoundLoadData(path.c_str(), &record, &length, nullptr)) << path;
        EXPECT_TRUE(log.Contains("Unable to load WAV file: " + path)) << path;
        EXPECT_EQ(static_cast<int>(length), static_cast<int>(lengthBefore));
        ASSERT_EQ(record.GetDataSize(), before.GetDataSize());
        EXPECT_EQ(std::memcmp(record.GetData(), before.GetData(), before.GetDataSize()), 0);
    }
}

// Each record frees its own block, so a copy must hold a block of its own that outlives
// the record it was copied from.
TEST_F(eSoundWaveDataTest, CopiesOwnTheirBlocks)
{
    cDynamicMemPool pool("eSoundWaveDataTest", 64 * 1024, 0);
    // Made with new so that it can be destroyed in the middle of the test, while both copies are
    // still in use.
    eSoundWaveData* const source = new (&pool, __FILE__, __LINE__) eSoundWaveData;
    ASSERT_NE(source, nullptr);
    cTimeValue length;
    ASSERT_TRUE(eSoundLoadData(PutWave({}, adpcm::Sine(2000, 1, 22050, 440.0, 3000.0)).c_str(), source, &length,
                               nullptr));
    // Expected values are kept in vectors because the source is gone by the time the copies are
    // compared. Using the frame count as the sample count below holds for mono alone.
    const Bytes bytes(source->GetData(), source->GetData() + source->GetDataSize());
    const std::vector<int16_t> pcm(source->GetPcmSamples(), source->GetPcmSamples() + source->GetPcmFrames());
    ASSERT_EQ(pcm.size(), 2000u); // four whole blocks
    const eSoundWaveData constructed(*source);
    // Built empty first so that the assignment operator runs, not the copy constructor used above.
    eSoundWaveData assigned;
    assigned = *source;
    assigned = assigned; // keeps its block
    // From here a copy that shared the source's block would point at freed memory.
    delete source;
    // The cast gives both list elements one type; otherwise the list's type could not be deduced
    // from a const and a non-const pointer.
    for (const eSoundWaveData* copy : {&constructed, static_cast<const eSoundWaveData*>(&assigned)}) {
        ASSERT_EQ(copy->GetDataSize(), bytes.size());
        EXPECT_EQ(std::memcmp(copy->GetData(), bytes.data(), bytes.size()), 0);
        ASSERT_EQ(copy->GetPcmFrames(), pcm.size());
        EXPECT_EQ(std::vector<int16_t>(copy->GetPcmSamples(), copy->GetPcmSamples() + pcm.size()), pcm);
        EXPECT_EQ(copy->GetSamplesPerBlock(), 500);
        EXPECT_EQ(copy->GetFormat().samplesPerSec, 22050u);
    }
    // Assigning an empty record over a full one must leave no samples or sizes behind.
    eSoundWaveData empty;
    assigned = empty;
    EXPECT_FALSE(assigned.HasSamples());
    EXPECT_EQ(assigned.GetDataSize(), 0u);
    EXPECT_EQ(assigned.GetPcmSamples(), nullptr);
    EXPECT_EQ(assigned.GetPcmSize(), 0u);
}

// Of the four blocks' 2000 frames the record plays the wave's own, as its "fact" chunk
// counts them; a count it cannot take plays every frame of the blocks.
TEST_F(eSoundWaveDataTest, TheFactCountLeavesTheLastBlocksPaddingOut)
{
    // 1700 frames need four blocks of 500, so the last block ends in 300 frames of padding.
    const adpcm::Samples samples = adpcm::Sine(1700, 1, 22050, 440.0, 3000.0);
    const Bytes data = adpcm::Encode(samples, 1, 500);
    // The count is stored low byte first: 0x06A4 is 1700.
    const Bytes count = {0xA4, 0x06, 0, 0}; // 1700
    struct Case {
        const char* what;
        const Bytes* fact;
        uint32_t frames;
    };
    // 0x1388, more than the 2000 frames the blocks hold.
    const Bytes past = {0x88, 0x13, 0, 0}; // 5000
    const Bytes zero = {0, 0, 0, 0};
    const Bytes shortChunk = {0xA4, 0x06, 0};
    const Case cases[] = {
        {"the wave's count", &count, 1700},
        {"no fact chunk", nullptr, 2000},
        {"a count past the blocks", &past, 2000},
        {"a count of 0", &zero, 2000},
        {"a chunk too short for a count", &shortChunk, 2000},
    };
    const adpcm::Samples decoded = adpcm::Decode(data, 1, 500);
    for (const Case& c : cases) {
        const std::string path = m_folder.Path("fact.wav");
        WriteFileBytes(path, adpcm::RiffWave("WAVE", adpcm::FormatChunk({}), c.fact, data));
        eSoundWaveData record;
        cTimeValue length;
        ASSERT_TRUE(eSoundLoadData(path.c_str(), &record, &length, nullptr)) << c.what;
        ASSERT_EQ(record.GetPcmFrames(), c.frames) << c.what;
        EXPECT_EQ(adpcm::Samples(record.GetPcmSamples(), record.GetPcmSamples() + c.frames),
                  adpcm::Samples(decoded.begin(), decoded.begin() + c.frames)) << c.what;
        // A mono block of 500 samples takes 7 header bytes and 249 bytes of codes, so four take
        // 1024 bytes and give 2048. The fact count does not change this figure.
        EXPECT_EQ(record.GetSampleFrames(), 2048u) << c.what << ": two a byte of the whole data chunk";
    }
}

TEST_F(eSoundWaveDataTest, FreeSamplesEmptiesTheRecord)
{
    eSoundWaveData record;
    cTimeValue length;
    ASSERT_TRUE(eSoundLoadData(PutWave({}, adpcm::Sine(600, 1, 22050, 440.0, 3000.0)).c_str(), &record, &length,
                               nullptr));
    record.FreeSamples();
    EXPECT_FALSE(record.HasSamples());
    EXPECT_EQ(record.GetDataSize(), 0u);
    EXPECT_EQ(record.GetPcmSamples(), nullptr);
    EXPECT_EQ(record.GetPcmFrames(), 0u);
}

// Passes the room in count and gets back the number of samples written. The room suits rates up to
// doubled; the 0x7777 filler shows up in the result if count claims more than was written.
std::vector<short> Resampled(const std::vector<short>& source, double from, double to)
{
    std::vector<short> out(2 * source.size() + 2, 0x7777);
    int count = static_cast<int>(out.size());
    EXPECT_TRUE(eSoundWaveData::Resample(source.data(), from, static_cast<int>(source.size()), out.data(), to, &count));
    out.resize(static_cast<size_t>(count));
    return out;
}

// Each output is the weighted sum of the samples under its window divided by the window's width.
// The first is (300 + 300) / 1.5 = 400, and the others are 800, 1300 and 1700.
TEST(eSoundWaveDataResampleTest, BoxFilterWeighsTheSamplesEachWindowCovers)
{
    const std::vector<short> source = {300, 600, 900, 1200, 1500, 1800};
    // Ratio 1.5: windows 0-1.5, 1.5-3, 3-4.5, 4.5-6.
    EXPECT_EQ(Resampled(source, 33075.0, 22050.0),
              (std::vector<short> {static_cast<short>((300 + 600 * 0.5) / 1.5), static_cast<short>((600 * 0.5 + 900) / 1.5),
                                   static_cast<short>((1200 + 1500 * 0.5) / 1.5), static_cast<short>((1500 * 0.5 + 1800) / 1.5)}));
    // At equal rates each window covers exactly one sample, so the source comes back unchanged.
    EXPECT_EQ(Resampled(source, 22050.0, 22050.0), source);
}

// Windows narrower than one sample keep its level: a box filter does not amplify.
TEST(eSoundWaveDataResampleTest, UpsamplingKeepsTheLevel)
{
    // At ratio 0.5 a window covers half a sample: 1000 * 0.5 / 0.5 is 1000 again, and four samples
    // become eight.
    const std::vector<short> out = Resampled({1000, 1000, 2000, 2000}, 11025.0, 22050.0);
    EXPECT_EQ(out, (std::vector<short> {1000, 1000, 1000, 1000, 2000, 2000, 2000, 2000}));
}

// Equal rates still go through the clamp, so -32768 comes out as -32767.
TEST(eSoundWaveDataResampleTest, OutputIsClampedToTheSymmetricRange)
{
    EXPECT_EQ(Resampled({-32768, -32768}, 1.0, 1.0), (std::vector<short> {-32767, -32767}));
}

// A refusal returns false, logs one message and leaves both count and the destination untouched.
TEST(eSoundWaveDataResampleTest, RefusesWhatItCannotFilter)
{
    const std::vector<short> source(100, 5);
    struct Case {
        const char* what;
        double from;
        double to;
        int count;
        // Both the destination's real size and the value handed in through count.
        int room;
    };
    // The ratio must stay below 2, so exactly 2 is refused. Doubling the rate of 100 samples needs
    // room for 200, so 199 is one short. A NaN rate compares false with everything, so a test for
    // rates of zero or less would not catch it.
    const Case cases[] = {
        {"ratio 2", 44100.0, 22050.0, 100, 100},
        {"ratio above 2", 48000.0, 8000.0, 100, 100},
        {"zero source rate", 0.0, 22050.0, 100, 200},
        {"zero destination rate", 22050.0, 0.0, 100, 200},
        {"negative rate", -22050.0, 22050.0, 100, 200},
        {"not a number", std::nan(""), 22050.0, 100, 200},
        {"negative count", 22050.0, 22050.0, -1, 200},
        {"destination too small", 22050.0, 44100.0, 100, 199},
    };
    for (const Case& c : cases) {
        std::vector<short> out(static_cast<size_t>(c.room), 0x7777);
        int count = c.room;
        const LogCapture log;
        EXPECT_FALSE(eSoundWaveData::Resample(source.data(), c.from, c.count, out.data(), c.to, &count)) << c.what;
        EXPECT_EQ(log.Messages().size(), 1u) << c.what;
        EXPECT_EQ(count, c.room) << c.what;
        EXPECT_EQ(out, std::vector<short>(static_cast<size_t>(c.room), 0x7777)) << c.what;
    }
    // Rates, source and room are acceptable here, so the null pointers are what is refused: first
    // the destination, then the count as well.
    const LogCapture log;
    int count = 200;
    EXPECT_FALSE(eSoundWaveData::Resample(source.data(), 1.0, 100, nullptr, 1.0, &count));
    EXPECT_FALSE(eSoundWaveData::Resample(source.data(), 1.0, 100, nullptr, 1.0, nullptr));
}

// The fixture encoder's files decode to what was encoded, so tests of what voices play can
// compare against the samples they started from.
TEST(AdpcmTestSupportTest, EncodedSamplesDecodeCloseToTheOriginal)
{
    for (const int channels : {1, 2}) {
        const adpcm::Samples samples = adpcm::Sine(3000, channels, 22050, 440.0, 8000.0);
        const adpcm::Samples decoded = adpcm::Decode(adpcm::Encode(samples, channels, 500), channels, 500);
        ASSERT_EQ(decoded.size(), samples.size()); // 3000 frames are six whole blocks
        // ADPCM is lossy, so the mean absolute difference is bounded instead of asking for equal
        // samples; 200 is 2.5% of the sine's 8000 amplitude.
        double error = 0.0;
        for (size_t i = 0; i < samples.size(); ++i) {
            error += std::abs(decoded[i] - samples[i]);
        }
        EXPECT_LT(error / static_cast<double>(samples.size()), 200.0) << channels;
    }
}

} // namespace
