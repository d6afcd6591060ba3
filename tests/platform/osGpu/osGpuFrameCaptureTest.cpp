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

namespace {

TEST(osGpuFrameCaptureParseTest, AFrameFromOneAndAPathAreTakenAndAnythingElseIsRefused)
{
    struct Case {
        const char* text;
        bool taken;
        uint64_t frame;
        const char* path;
    };
    const Case cases[] = {
        {"3:frame.png", true, 3, "frame.png"},
        {"120:/tmp/a:b.png", true, 120, "/tmp/a:b.png"}, // the first colon ends the frame
        {"18446744073709551615:x", true, 18446744073709551615u, "x"},
        {"18446744073709551616:x", false, 0, ""},
        {"0:frame.png", false, 0, ""},
        {"3:", false, 0, ""},
        {"3", false, 0, ""},
        {":frame.png", false, 0, ""},
        {"-3:frame.png", false, 0, ""},
        {"+3:frame.png", false, 0, ""},
        {" 3:frame.png", false, 0, ""},
        {"3 :frame.png", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint64_t frame = 0;
        std::string path;
        EXPECT_EQ(osGpuFrameCapture::Parse(c.text, &frame, &path), c.taken);
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(path, c.path);
    }
}

// A device made with EMBERLAKE_CAPTURE set to request; the variable goes again at the end.
class osGpuFrameCaptureTest : public GpuTest {
protected:
    void SetUpWithRequest(const std::string& request)
    {
        setenv(osGpuFrameCapture::kVariable, request.c_str(), 1);
        GpuTest::SetUp();
        unsetenv(osGpuFrameCapture::kVariable);
    }
    void SetUp() override {}
    void TearDown() override
    {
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
        pixels.push_back(uint32_t {p[0]} << 16 | uint32_t {p[1]} << 8 | p[2]);
    }
    stbi_image_free(bytes);
    return pixels;
}

} // namespace

TEST_F(osGpuFrameCaptureTest, TheRequestedPresentIsWrittenAndTestPresentsAreNotCounted)
{
    SetUpWithRequest("2:" + m_path);
    ASSERT_FALSE(HasFatalFailure());
    PresentColour(0xFF102030);
    PresentColour(0xFF405060, osGpuPresent_Test);
    EXPECT_FALSE(std::filesystem::exists(m_path));
    PresentColour(0xFF8040C0); // the second that shows
    PresentColour(0xFF00FF00);
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> pixels = LoadImage(m_path, &width, &height);
    ASSERT_EQ(width, int(kSize));
    ASSERT_EQ(height, int(kSize));
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x8040C0u), std::ptrdiff_t(pixels.size()));
}

TEST_F(osGpuFrameCaptureTest, ARequestThatDoesNotReadIsLoggedAndCapturesNothing)
{
    const GpuLogCapture log;
    SetUpWithRequest("first:" + m_path);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(log.CountContaining("no frame is captured"), 1u);
    PresentColour(0xFF102030);
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(osGpuFrameCaptureTest, AnImageThatCannotBeWrittenIsLogged)
{
    SetUpWithRequest("1:" + m_path + "/no/such/folder/frame.png");
    ASSERT_FALSE(HasFatalFailure());
    const GpuLogCapture log;
    PresentColour(0xFF102030);
    EXPECT_EQ(log.CountContaining("could not be written"), 1u);
}
