#include "eRuntime/sound/eWaveFile.h"

#include "support/AdpcmTestSupport.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class eWaveFileTest : public ::testing::Test {
protected:
    // Writes bytes as "name.wav" in the data folder; its path.
    std::string Put(const Bytes& bytes, const std::string& name = "sound.wav")
    {
        const std::string path = m_folder.Path(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    TemporaryDataFolder m_folder;
};

TEST_F(eWaveFileTest, OpenReadsTheFormatAndTheDataChunk)
{
    adpcm::WaveLayout layout;
    layout.samplesPerBlock = 1012;
    const adpcm::Samples samples = adpcm::Sine(3000, 1, 22050, 440.0, 8000.0);
    const Bytes data = adpcm::Encode(samples, 1, 1012);
    eWaveFile file;
    ASSERT_TRUE(file.Open(Put(adpcm::WaveWithData(layout, data, 3000)).c_str()));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetFormat().formatTag, 2);
    EXPECT_EQ(file.GetChannels(), 1u);
    EXPECT_EQ(file.GetFrequency(), 22050u);
    EXPECT_EQ(file.GetBitsPerSample(), 4u);
    EXPECT_EQ(file.GetSamplesPerBlock(), 1012u);
    EXPECT_EQ(file.GetFormat().extraSize, 32);
    // Block sizes come from the samples per block: 1010 codes of 4 bits and a 7-byte header.
    EXPECT_EQ(file.GetFormat().blockAlign, 512);
    EXPECT_EQ(file.GetFormat().avgBytesPerSec, 11155u); // 22050 * 512 / 1012 in integers
    ASSERT_EQ(file.GetSize(), data.size());
    EXPECT_EQ(std::memcmp(file.GetData(), data.data(), data.size()), 0);
    EXPECT_TRUE(file.HasReadData());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetData(), nullptr);
}

TEST_F(eWaveFileTest, StereoBlocksHoldBothChannels)
{
    adpcm::WaveLayout layout;
    layout.channels = 2;
    layout.samplesPerBlock = 500;
    eWaveFile file;
    ASSERT_TRUE(file.Open(Put(adpcm::Wave(layout, adpcm::Sine(1001, 2, 22050, 300.0, 5000.0))).c_str()));
    EXPECT_EQ(file.GetFormat().blockAlign, 2 * 7 + 498); // two headers, 2 * 498 codes of 4 bits
    EXPECT_EQ(file.GetSize(), 3u * (2 * 7 + 498)); // 1001 frames take three blocks
}

// The file's own block align and rate fields do not matter: they are worked out again.
TEST_F(eWaveFileTest, BlockSizesAreRecomputedFromSamplesPerBlock)
{
    adpcm::WaveLayout layout;
    layout.samplesPerBlock = 1012;
    Bytes bytes = adpcm::Wave(layout, adpcm::Sine(1012, 1, 22050, 440.0, 1000.0));
    constexpr size_t kBlockAlignAt = 12 + 8 + 12; // RIFF header and form type, fmt header
    bytes[kBlockAlignAt] = 0x34;
    bytes[kBlockAlignAt + 1] = 0x12;
    eWaveFile file;
    ASSERT_TRUE(file.Open(Put(bytes).c_str()));
    EXPECT_EQ(file.GetFormat().blockAlign, 512);
}

// The playing time counts every sample of the blocks at the file's rate, in ticks of 1/600 s.
TEST_F(eWaveFileTest, LengthIsThePlayingTime)
{
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t samplesPerBlock;
        size_t frames;
    };
    const Case cases[] = {
        {1, 22050, 1012, 22050 * 3}, // 66 blocks of 1012 samples: 1817 ticks
        {2, 44100, 500, 44100}, // 89 blocks of 500 frames: 605 ticks
        {1, 11025, 2, 11025}, // header-only blocks of two samples
    };
    for (const Case& c : cases) {
        adpcm::WaveLayout layout;
        layout.channels = c.channels;
        layout.samplesPerSec = c.rate;
        layout.samplesPerBlock = c.samplesPerBlock;
        const size_t blocks = (c.frames + c.samplesPerBlock - 1) / c.samplesPerBlock;
        const int expected = static_cast<int>(blocks * c.samplesPerBlock * 600 / c.rate);
        eWaveFile file;
        ASSERT_TRUE(file.Open(Put(adpcm::Wave(layout, adpcm::Sine(c.frames, c.channels, c.rate, 200.0, 3000.0))).c_str()));
        EXPECT_EQ(static_cast<int>(file.GetLength()), expected) << c.samplesPerBlock;
        // Within the silence that pads the last block of the true time.
        EXPECT_NEAR(static_cast<int>(file.GetLength()), c.frames * 600.0 / c.rate, c.samplesPerBlock * 600.0 / c.rate)
            << c.samplesPerBlock;
    }
}

TEST_F(eWaveFileTest, LengthCountsTheSamplesOfAShortLastBlock)
{
    adpcm::WaveLayout layout;
    layout.samplesPerBlock = 1012;
    layout.samplesPerSec = 1200;
    Bytes data = adpcm::Encode(adpcm::Sine(2024, 1, 1200, 50.0, 2000.0), 1, 1012);
    data.resize(512 + 7 + 59); // a second block of 2 + 118 samples
    eWaveFile file;
    ASSERT_TRUE(file.Open(Put(adpcm::WaveWithData(layout, data, 1132)).c_str()));
    EXPECT_EQ(static_cast<int>(file.GetLength()), (1012 + 120) / 2);
}

TEST_F(eWaveFileTest, SeekPlacesReadsInTheDataChunk)
{
    adpcm::WaveLayout layout;
    Bytes data(1000);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(i * 7);
    }
    eWaveFile file;
    ASSERT_TRUE(file.Open(Put(adpcm::WaveWithData(layout, data, 1996)).c_str()));
    ASSERT_EQ(file.GetSize(), 1000u);
    ASSERT_TRUE(file.Seek(100));
    EXPECT_TRUE(file.HasReadData()); // 900 bytes left
    unsigned char read[4] = {};
    ASSERT_EQ(file.Read(read, 4), 4);
    EXPECT_EQ(read[0], data[100]);
    EXPECT_EQ(read[3], data[103]);
    ASSERT_TRUE(file.Seek(1000));
    EXPECT_FALSE(file.HasReadData());
    EXPECT_FALSE(file.Seek(1001)); // past the chunk nothing is left to read
    EXPECT_FALSE(file.Seek(-1));
    EXPECT_FALSE(file.HasReadData());
    EXPECT_EQ(file.Read(nullptr, 4), 0);
    EXPECT_EQ(file.Read(read, 0), 0);
    EXPECT_EQ(file.Write(read, 4), 0);
    EXPECT_TRUE(file.Create("other.wav"));
}

TEST_F(eWaveFileTest, ClosedFileReadsNothing)
{
    eWaveFile file;
    unsigned char read[4] = {};
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.Read(read, 4), 0);
    EXPECT_FALSE(file.Seek(0));
    EXPECT_EQ(static_cast<int>(file.GetLength()), 0);
    EXPECT_FALSE(file.Open(""));
    EXPECT_FALSE(file.Open(nullptr));
    EXPECT_FALSE(file.Open(m_folder.Path("missing.wav").c_str()));
}

// Files the voices could not play, or that lie about their sizes, are refused; those that
// look like sound but are not what the voices take say why.
TEST_F(eWaveFileTest, RefusesFilesItCannotPlay)
{
    const adpcm::Samples samples = adpcm::Sine(600, 1, 22050, 440.0, 4000.0);
    // What the data chunk holds does not matter here.
    const auto wave = [&](auto change) {
        adpcm::WaveLayout layout;
        change(layout);
        return adpcm::WaveWithData(layout, Bytes(512, 0x11), 1000);
    };
    Bytes notRiff = wave([](adpcm::WaveLayout&) {});
    notRiff[0] = 'X';
    Bytes shortFormat = adpcm::RiffWave("WAVE", Bytes(21, 1), nullptr, Bytes(10));
    Bytes noData = adpcm::RiffWave("WAVE", adpcm::FormatChunk({}), nullptr, Bytes());
    noData.resize(noData.size() - 8); // drop the data chunk's header
    noData[4] = static_cast<uint8_t>(noData.size() - 8);
    Bytes dataPastEnd = wave([](adpcm::WaveLayout&) {});
    dataPastEnd[dataPastEnd.size() - 512 - 4] += 2; // the data chunk's size
    Bytes riffPastEnd = wave([](adpcm::WaveLayout&) {});
    riffPastEnd[4] = static_cast<uint8_t>(riffPastEnd[4] + 2);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* logged; // null: refused without a message of the reader's own
    };
    const Case cases[] = {
        {"not RIFF", notRiff, nullptr},
        {"form type", wave([](adpcm::WaveLayout& l) { l.formType = "AVI "; }), nullptr},
        {"short format chunk", shortFormat, nullptr},
        {"no data chunk", noData, nullptr},
        {"data past the end", dataPastEnd, nullptr},
        {"RIFF past the end", riffPastEnd, nullptr},
        {"PCM, short format", adpcm::PcmWave(samples, 1, 22050, 0), nullptr},
        {"PCM, long format", adpcm::PcmWave(samples, 1, 22050, 22), "is not 4-bit ADPCM (format 1, 16 bits)"},
        {"16-bit ADPCM", wave([](adpcm::WaveLayout& l) { l.bitsPerSample = 16; }), "is not 4-bit ADPCM"},
        {"no samples per block", wave([](adpcm::WaveLayout& l) { l.samplesPerBlock = 0; }), "0 samples per block"},
        {"one sample per block", wave([](adpcm::WaveLayout& l) { l.samplesPerBlock = 1; }), "1 samples per block"},
        {"no channels", wave([](adpcm::WaveLayout& l) { l.channels = 0; }), "has 0 channels"},
        {"three channels", wave([](adpcm::WaveLayout& l) { l.channels = 3; }), "has 3 channels"},
        {"no rate", wave([](adpcm::WaveLayout& l) { l.samplesPerSec = 0; }), "0 samples per second"},
        {"block too big", wave([](adpcm::WaveLayout& l) { l.channels = 2; l.samplesPerBlock = 65535; }),
         "blocks of 65535 samples do not fit"},
        {"rate too big", wave([](adpcm::WaveLayout& l) { l.samplesPerSec = 0xFFFFFFFFu; l.samplesPerBlock = 2; }),
         "blocks of 2 samples do not fit"},
    };
    for (const Case& c : cases) {
        const LogCapture log;
        eWaveFile file;
        EXPECT_FALSE(file.Open(Put(c.bytes).c_str())) << c.what;
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        } else {
            EXPECT_TRUE(log.Messages().empty()) << c.what << ": " << log.Messages()[0];
        }
        EXPECT_EQ(file.GetSize(), 0u) << c.what;
        EXPECT_EQ(file.GetData(), nullptr) << c.what;
        file.Close();
    }
}

// Chunks the reader does not know are stepped over, odd sizes with their pad byte.
TEST_F(eWaveFileTest, SkipsOtherChunks)
{
    adpcm::WaveLayout layout;
    const Bytes data = adpcm::Encode(adpcm::Sine(500, 1, 22050, 440.0, 4000.0), 1, 500);
    Bytes odd = {1, 2, 3};
    Bytes bytes = adpcm::RiffWave("WAVE", adpcm::FormatChunk(layout), &odd, data);
    eWaveFile file;
    ASSERT_TRUE(file.Open(Put(bytes).c_str()));
    ASSERT_EQ(file.GetSize(), data.size());
    EXPECT_EQ(std::memcmp(file.GetData(), data.data(), data.size()), 0);
}

} // namespace
