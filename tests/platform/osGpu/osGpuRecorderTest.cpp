/*
 * Checks a device that runs without GL and hands the calls on its context and swap chain to a
 * recorder, which keeps them as lines of text. The fixture ties a fresh device to a fresh
 * recorder. A test then makes its calls as on a real device and looks at the lines, which name
 * resources by their ids.
 */
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuRecorder.h"
#include "osGpu/osGpuSwapChain.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class osGpuRecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_device = osGpuDevice::CreateRecording(m_recorder, 64, 64);
        ASSERT_NE(m_device, nullptr);
        EXPECT_FALSE(m_device->HasGl());
    }

    // Declared before the device, so it is destroyed after it: the device was made to write into
    // it.
    osGpuRecorder m_recorder;
    std::unique_ptr<osGpuDevice> m_device;
};

} // namespace

TEST_F(osGpuRecorderTest, RecordsEveryCallInOrderWithoutGl)
{
    osGpuContext& context = m_device->GetImmediateContext();
    osGpuTexture* backBuffer = m_device->GetSwapChain().GetBuffer(0);
    const std::unique_ptr<osGpuTarget> target = m_device->CreateRenderTargetView(backBuffer);
    const std::unique_ptr<osGpuTexture> copy =
        m_device->CreateTexture2D({64, 64, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, nullptr);
    const osGpuBlendDesc additive = {.blendEnable = true, .destBlend = osGpuBlend::One};
    const osGpuBlendState* blend = m_device->CreateBlendState(&additive);
    osGpuTarget* const targets[] = {target.get()};

    context.OMSetRenderTargets(1, targets, nullptr);
    context.OMSetBlendState(blend, nullptr, 0xFFFFFFFF);
    context.IASetPrimitiveTopology(osGpuTopology::TriangleFan);
    context.Draw(5, 0);
    context.CopyResource(copy.get(), backBuffer);
    EXPECT_EQ(m_device->GetSwapChain().Present(1, osGpuPresent_Test), osGpuResult_Ok);
    EXPECT_EQ(m_device->GetSwapChain().Present(1, 0), osGpuResult_Ok);

    const auto id = [](const osGpuResource* resource) { return std::to_string(resource->GetId()); };
    // Making the view, the texture and the blend state adds no line. Arguments stand as numbers:
    // TriangleFan is 6, the null third argument of OMSetRenderTargets is 0, and the test flag of
    // Present is 1.
    const std::vector<std::string> expected = {
        "OMSetRenderTargets 1 " + id(target.get()) + " 0",
        "OMSetBlendState " + id(blend),
        "IASetPrimitiveTopology 6",
        "Draw 5 0",
        "CopyResource " + id(copy.get()) + " " + id(backBuffer),
        "Present 1 1",
        "Present 1 0",
    };
    EXPECT_EQ(m_recorder.GetRecords(), expected);
}

TEST_F(osGpuRecorderTest, StaleObjectsAreCountedWithoutGl)
{
    const std::unique_ptr<osGpuTexture> texture =
        m_device->CreateTexture2D({4, 4, osGpuFormat::R8G8B8A8_UNORM, osGpuBind_ShaderResource}, nullptr);
    // The texture was made before the loss, so binding it afterwards is one stale use.
    m_device->SimulateLoss();
    osGpuTexture* const textures[] = {texture.get()};
    m_device->GetImmediateContext().PSSetShaderResources(0, 1, textures);
    EXPECT_EQ(m_device->GetStaleUses(), 1u);
    EXPECT_EQ(m_recorder.GetRecords().size(), 1u); // still recorded: the call was made
}
