#pragma once

// Programs for pixel tests that draw eVertexPCT vertices of the screen plane (x, 0, z) in
// clip space, each in its vertex colour. Made and bound under the device lock.

#include "eRuntime/render/device/eVideoPlatform.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuShader.h"

#include <gtest/gtest.h>

#include <memory>

class PlanePrograms {
public:
    void Make()
    {
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        m_vertexShader = device.CreateShader({"PlaneVertex", osGpuStage::Vertex, "", kVertexSource, {}});
        m_pixelShader = device.CreateShader({"PlanePixel", osGpuStage::Pixel, "", kPixelSource, {}});
        ASSERT_NE(m_vertexShader, nullptr);
        ASSERT_NE(m_pixelShader, nullptr);
        const osGpuInputElementDesc elements[] = {
            {"POSITION", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 0},
            {"COLOR", 0, osGpuFormat::R8G8B8A8_UNORM, 0, 16},
        };
        m_layout = device.CreateInputLayout(elements, 2, *m_vertexShader);
        ASSERT_NE(m_layout, nullptr);
    }

    void Reset()
    {
        m_layout.reset();
        m_pixelShader.reset();
        m_vertexShader.reset();
    }

    void Bind() const
    {
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        context.IASetInputLayout(m_layout.get());
        context.VSSetShader(m_vertexShader.get());
        context.PSSetShader(m_pixelShader.get());
    }

private:
    static constexpr const char* kVertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(location = COLOR) in vec4 inColour;
vec4 vsMain()
{
    vColor = inColour.bgra;
    return vec4(inPosition.x, inPosition.z, 0.5, 1.0);
}
)";
    static constexpr const char* kPixelSource = R"(vec4 psMain()
{
    return vColor;
}
)";

    std::unique_ptr<osGpuShader> m_vertexShader;
    std::unique_ptr<osGpuShader> m_pixelShader;
    std::unique_ptr<osGpuInputLayout> m_layout;
};
