#pragma once

// Programs of the tests' own, made and bound under the device lock:
//   TestProgramPair  a vertex and a pixel program with the input layout of their vertices
//   PlanePrograms    draws eVertexPCT vertices of the screen plane (x, 0, z) in clip space,
//                    each in its vertex colour

#include "eRuntime/render/device/eVideoPlatform.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuShader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TestProgramPair {
public:
    // name names both programs ("<name>Vertex", "<name>Pixel"); the sources outlive the pair.
    TestProgramPair(const char* name, const char* vertexSource, const char* pixelSource,
                    std::vector<osGpuInputElementDesc> elements)
        : m_vertexName(std::string(name) + "Vertex"), m_pixelName(std::string(name) + "Pixel"), m_vertexSource(vertexSource), m_pixelSource(pixelSource), m_elements(std::move(elements))
    {
    }

    void Make()
    {
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        m_vertexShader = device.CreateShader({m_vertexName.c_str(), osGpuStage::Vertex, "", m_vertexSource, {}});
        m_pixelShader = device.CreateShader({m_pixelName.c_str(), osGpuStage::Pixel, "", m_pixelSource, {}});
        ASSERT_NE(m_vertexShader, nullptr);
        ASSERT_NE(m_pixelShader, nullptr);
        m_layout = device.CreateInputLayout(m_elements.data(), uint32_t(m_elements.size()), *m_vertexShader);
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
    std::string m_vertexName; // the programs keep their names
    std::string m_pixelName;
    const char* m_vertexSource;
    const char* m_pixelSource;
    std::vector<osGpuInputElementDesc> m_elements;
    std::unique_ptr<osGpuShader> m_vertexShader;
    std::unique_ptr<osGpuShader> m_pixelShader;
    std::unique_ptr<osGpuInputLayout> m_layout;
};

class PlanePrograms : public TestProgramPair {
public:
    PlanePrograms()
        : TestProgramPair("Plane", kVertexSource, kPixelSource,
                          {{"POSITION", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 0},
                           {"COLOR", 0, osGpuFormat::R8G8B8A8_UNORM, 0, 16}})
    {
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
};
