// The frame capture: the request's text, and the swap chain writing the requested present of
// its back buffer as a PNG, counting only the presents that show.

#include "GpuTestSupport.h"

#include "osGpu/osGpuFrameCapture.h"
#include "osGpu/osGpuSwapChain.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Parse takes numbers separated by commas, then a colon and a path. Each number must be at least 1
// and larger than the one before, so "3,3" and "5,4" fail, and signs, spaces and empty entries are
// refused too. 18446744073709551615 is the largest uint64_t; one more does not fit and is refused.
TEST(osGpuFrameCaptureParseTest, RisingFramesFromOneAndAPathAreTakenAndAnythingElseIsRefused)
{
    struct Case {
        const char* text;
        bool taken;
        std::vector<uint64_t> frames;
        const char* path;
    };
    const Case cases[] = {
        {"3:frame.png", true, {3}, "frame.png"},
        {"120:/tmp/a:b.png", true, {120}, "/tmp/a:b.png"}, // the first colon ends the frames
        {"18446744073709551615:x", true, {18446744073709551615u}, "x"},
        {"1,90,150:f.png", true, {1, 90, 150}, "f.png"},
        {"18446744073709551616:x", false, {}, ""},
        {"0:frame.png", false, {}, ""},
        {"3:", false, {}, ""},
        {"3", false, {}, ""},
        {":frame.png", false, {}, ""},
        {"-3:frame.png", false, {}, ""},
        {"+3:frame.png", false, {}, ""},
        {" 3:frame.png", false, {}, ""},
        {"3 :frame.png", false, {}, ""},
        {"", false, {}, ""},
        {"3,3:f.png", false, {}, ""}, // not rising
        {"5,4:f.png", false, {}, ""},
        {"3,:f.png", false, {}, ""},
        {",3:f.png", false, {}, ""},
        {"3,0:f.png", false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both outputs start empty for each case, so the empty values expected of a refused text
        // show that Parse left nothing half read in them, such as the 3 of "3,0".
        std::vector<uint64_t> frames;
        std::string path;
        EXPECT_EQ(osGpuFrameCapture::Parse(c.text, &frames, &path), c.taken);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(path, c.path);
    }
}

TEST(osGpuFrameCaptureParseTest, ARequestHoldsAtMostItsLimitOfFrames)
{
    std::string text;
    for (size_t frame = 1; frame <= osGpuFrameCapture::kMaxFrames; ++frame) {
        // The text ends in a comma: the accepted request cuts it off, the refused one uses it to
        // append one number more.
        text += std::to_string(frame) + ",";
    }
    std::vector<uint64_t> frames;
    std::string path;
    EXPECT_TRUE(osGpuFrameCapture::Parse((text.substr(0, text.size() - 1) + ":f.png").c_str(), &frames, &path));
    EXPECT_EQ(frames.size(), osGpuFrameCapture::kMaxFrames);
    frames.clear();
    // 999 must lie above kMaxFrames, or the text would be refused for not rising instead of for
    // its length.
    EXPECT_FALSE(osGpuFrameCapture::Parse((text + "999:f.png").c_str(), &frames, &path));
    EXPECT_TRUE(frames.empty());
}

TEST(osGpuFrameCaptureParseTest, EachOfSeveralFramesIsWrittenBesideTheNamedFile)
{
    struct Case {
        const char* path;
        size_t nFrames;
        const char* written;
    };
    // The frame asked about is 90 in each case. With several frames "-90" goes before the
    // extension, or at the end where the file name has none.
    const Case cases[] = {
        {"out/shot.png", 1, "out/shot.png"},
        {"out/shot.png", 2, "out/shot-90.png"},
        {"out.d/shot", 2, "out.d/shot-90"}, // a dot of a folder is no extension
        {"shot", 3, "shot-90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(osGpuFrameCapture::PathOf(c.path, c.nFrames, 90), c.written);
    }
}

TEST(osGpuFrameCaptureParseTest, ARelativePathIsTakenFromTheStartFolder)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* resolved;
    };
    const Case cases[] = {
        {"shot.png", "/home/player/game", "/home/player/game/shot.png"},
        {"out/shot.png", "/home/player", "/home/player/out/shot.png"},
        {"../shot.png", "/home/player/game", "/home/player/game/../shot.png"},
        {"/tmp/shot.png", "/home/player", "/tmp/shot.png"}, // absolute: as it is
        {"shot.png", "", "shot.png"}, // no start folder known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(osGpuFrameCapture::Resolve(c.path, c.folder), c.resolved);
    }
    EXPECT_EQ(osGpuFrameCapture::GetStartFolder(), std::filesystem::current_path().string())
        << "this program never changes its folder";
}

// A device made with EMBERLAKE_CAPTURE set to request; the variable goes again at the end.
class osGpuFrameCaptureTest : public GpuTest {
protected:
    void SetUpWithRequest(const std::string& request)
    {
        // The variable is set just while the base makes the device, so the request has to be read
        // during that set-up; a device made later in the process does not see it.
        setenv(osGpuFrameCapture::kVariable, request.c_str(), 1);
        GpuTest::SetUp();
        unsetenv(osGpuFrameCapture::kVariable);
    }
    // Empty so that the framework does not make a device before the request is known; a test must
    // call SetUpWithRequest before it uses the device.
    void SetUp() override {}
    void TearDown() override { EndRun(); }

    // The device goes, as at the end of the game; once.
    void EndRun()
    {
        // A test may call EndRun itself to see what the end logs; TearDown then calls it again,
        // and the base's TearDown must not run twice.
        if (m_ended) {
            return;
        }
        m_ended = true;
        // The view is let go while its device still exists.
        m_backBufferTarget.reset();
        GpuTest::TearDown();
    }

    // The back buffer cleared to word, then presented.
    void PresentColour(uint32_t word, uint32_t flags = 0)
    {
        osGpuSwapChain& swapChain = Device().GetSwapChain();
        m_backBufferTarget = Device().CreateRenderTargetView(swapChain.GetBuffer(0));
        ASSERT_NE(m_backBufferTarget, nullptr);
        const std::vector<float> rgba = ColourOf(word);
        Context().ClearRenderTargetView(m_backBufferTarget.get(), rgba.data());
        EXPECT_EQ(swapChain.Present(0, flags), osGpuResult_Ok);
    }

    const std::string m_path = (std::filesystem::temp_directory_path() / "capture.png").string();
    std::unique_ptr<osGpuTarget> m_backBufferTarget;
    bool m_ended = false;
};

// The image's pixels as 0x00RRGGBB words, top row first; empty when it does not load.
std::vector<uint32_t> LoadImage(const std::string& path, int* outWidth, int* outHeight)
{
    int channels = 0;
    stbi_uc* const bytes = stbi_load(path.c_str(), outWidth, outHeight, &channels, 3);
    std::vector<uint32_t> pixels;
    if (bytes == nullptr) {
        return pixels;
    }
    for (int i = 0; i < *outWidth * *outHeight; ++i) {
        const stbi_uc* const p = bytes + 3 * i;
        // Bytes 0x80, 0x40, 0xC0 become 0x8040C0. Alpha is gone, so the tests compare with words
        // that lack the 0xFF on top.
        pixels.push_back(uint32_t {p[0]} << 16 | uint32_t {p[1]} << 8 | p[2]);
    }
    stbi_image_free(bytes);
    return pixels;
}

} // namespace

TEST_F(osGpuFrameCaptureTest, TheRequestedPresentIsWrittenAndTestPresentsAreNotCounted)
{
    SetUpWithRequest("2:" + m_path);
    // A fatal failure inside SetUpWithRequest does not stop the test body, so it is asked for
    // here.
    ASSERT_FALSE(HasFatalFailure());
    PresentColour(0xFF102030);
    PresentColour(0xFF405060, osGpuPresent_Test);
    EXPECT_FALSE(std::filesystem::exists(m_path));
    PresentColour(0xFF8040C0); // the second that shows
    // A present after the requested one must not overwrite the image.
    PresentColour(0xFF00FF00);
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> pixels = LoadImage(m_path, &width, &height);
    // These checks come first because the count below would also hold for an image without pixels,
    // 0 equal to 0.
    ASSERT_EQ(width, int(kSize));
    ASSERT_EQ(height, int(kSize));
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x8040C0u), std::ptrdiff_t(pixels.size()));
}

TEST_F(osGpuFrameCaptureTest, SeveralRequestedPresentsAreEachWrittenToTheirOwnFile)
{
    SetUpWithRequest("1,3:" + m_path);
    ASSERT_FALSE(HasFatalFailure());
    const uint32_t colours[] = {0xFF102030, 0xFF405060, 0xFF8040C0, 0xFF00FF00};
    for (const uint32_t colour : colours) {
        PresentColour(colour);
    }
    for (const auto& [frame, colour] : {std::pair {1, 0x102030u}, std::pair {3, 0x8040C0u}}) {
        // The 2 is the number of frames in the request: it makes PathOf give the numbered names,
        // here capture-1.png and capture-3.png.
        const std::string path = osGpuFrameCapture::PathOf(m_path, 2, uint64_t(frame));
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> pixels = LoadImage(path, &width, &height);
        ASSERT_FALSE(pixels.empty()) << path;
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), colour), std::ptrdiff_t(pixels.size())) << path;
        std::filesystem::remove(path);
    }
    EXPECT_FALSE(std::filesystem::exists(osGpuFrameCapture::PathOf(m_path, 2, 2)));
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(osGpuFrameCaptureTest, FramesTheRunEndsBeforeAreReportedAtItsEnd)
{
    SetUpWithRequest("1,5,9:" + m_path);
    ASSERT_FALSE(HasFatalFailure());
    PresentColour(0xFF102030);
    PresentColour(0xFF405060);
    // Starts after the presents, so it holds what the end of the run logs. Frame 1 was reached, 5
    // and 9 were not: 2 frames, from frame 5 on.
    const GpuLogCapture log;
    // Called here and not left to TearDown, because log is gone by then.
    EndRun();
    EXPECT_EQ(log.CountContaining("the run ended after 2 presented frames; 2 asked for from frame 5 on were not written"),
              1u);
    std::filesystem::remove(osGpuFrameCapture::PathOf(m_path, 3, 1));
}

TEST_F(osGpuFrameCaptureTest, ARunThatReachesEveryFrameReportsNothingAtItsEnd)
{
    SetUpWithRequest("1:" + m_path);
    ASSERT_FALSE(HasFatalFailure());
    PresentColour(0xFF102030);
    const GpuLogCapture log;
    EndRun();
    EXPECT_TRUE(log.GetLines().empty());
    std::filesystem::remove(m_path);
}

TEST_F(osGpuFrameCaptureTest, ARequestThatDoesNotReadIsLoggedAndCapturesNothing)
{
    // Begins before the set-up, since the refusal is logged while the device is made.
    const GpuLogCapture log;
    SetUpWithRequest("first:" + m_path);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(log.CountContaining("no frame is captured"), 1u);
    PresentColour(0xFF102030);
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(osGpuFrameCaptureTest, AnImageThatCannotBeWrittenIsLogged)
{
    // The folders named below m_path do not exist, so the file cannot be opened. PresentColour
    // still expects osGpuResult_Ok: a failed write is logged and does not fail the present.
    SetUpWithRequest("1:" + m_path + "/no/such/folder/frame.png");
    ASSERT_FALSE(HasFatalFailure());
    const GpuLogCapture log;
    PresentColour(0xFF102030);
    EXPECT_EQ(log.CountContaining("could not be written"), 1u);
}
