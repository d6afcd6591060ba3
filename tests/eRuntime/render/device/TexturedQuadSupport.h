#pragma once

// A quad over the whole back buffer that samples pixel stage 0 at texture coordinates 0 to 1
// (top left 0, 0), or at what another vertex program makes of them: its programs, layout
// and buffers. Made, drawn and destroyed on the thread
// that holds the device lock.

#include "eRuntime/render/device/eVideoPlatform.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuShader.h"

#include <memory>

class TexturedQuad {
public:
    // False when the device refuses any part. vertexSource reads POSITION and TEXCOORD0 as
    // the default one does.
    bool Make(const char* vertexSource = kVertexSource)
    {
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        m_vertexShader = device.CreateShader({"QuadVertex", osGpuStage::Vertex, "", vertexSource, {}});
        m_pixelShader = device.CreateShader({"QuadPixel", osGpuStage::Pixel, "", kPixelSource, {{"image", 0, 0}}});
        if (m_vertexShader == nullptr || m_pixelShader == nullptr) {
            return false;
        }
        const osGpuInputElementDesc elements[] = {
            {"POSITION", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 0},
            {"TEXCOORD", 0, osGpuFormat::R32G32_FLOAT, 0, 16},
        };
        m_layout = device.CreateInputLayout(elements, 2, *m_vertexShader);
        // Corners in Direct3D's clip space, each with a texture coordinate: x, y, z, w, u, v.
        const float vertices[] = {
            -1, 1, 0.5f, 1, 0, 0, //
            1, 1, 0.5f, 1, 1, 0, //
            1, -1, 0.5f, 1, 1, 1, //
            -1, -1, 0.5f, 1, 0, 1, //
        };
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        m_vertices = device.CreateBuffer({sizeof(vertices), osGpuBind_VertexBuffer}, vertices);
        m_indices = device.CreateBuffer({sizeof(indices), osGpuBind_IndexBuffer}, indices);
        return m_layout != nullptr && m_vertices != nullptr && m_indices != nullptr;
    }

    void Reset()
    {
        m_indices.reset();
        m_vertices.reset();
        m_layout.reset();
        m_pixelShader.reset();
        m_vertexShader.reset();
    }

    // Binds the quad and draws it through the platform with what stage 0 holds.
    void Draw() const
    {
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        context.IASetInputLayout(m_layout.get());
        osGpuBuffer* const buffers[] = {m_vertices.get()};
        const uint32_t strides[] = {24};
        const uint32_t offsets[] = {0};
        context.IASetVertexBuffers(0, 1, buffers, strides, offsets);
        context.IASetIndexBuffer(m_indices.get(), osGpuFormat::R16_UINT, 0);
        context.VSSetShader(m_vertexShader.get());
        context.PSSetShader(m_pixelShader.get());
        eVideoPlatform::DrawIndexedPrimitive(osGpuTopology::TriangleList, 0, 6, 0, 2, true);
    }

private:
    static constexpr const char* kVertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(location = TEXCOORD0) in vec2 inTexCoord;
vec4 vsMain()
{
    vTexCoord0 = vec4(inTexCoord, 0.0, 0.0);
    return inPosition;
}
)";
    static constexpr const char* kPixelSource = R"(uniform sampler2D image;
vec4 psMain()
{
    return texture(image, vTexCoord0.xy);
}
)";

    std::unique_ptr<osGpuShader> m_vertexShader;
    std::unique_ptr<osGpuShader> m_pixelShader;
    std::unique_ptr<osGpuInputLayout> m_layout;
    std::unique_ptr<osGpuBuffer> m_vertices;
    std::unique_ptr<osGpuBuffer> m_indices;
};
