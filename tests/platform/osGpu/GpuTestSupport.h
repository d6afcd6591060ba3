#pragma once

// Support for the device layer's tests: a 64×64 device in a hidden offscreen window with
// a colour and a depth target bound, the small programs the pixel tests draw with, and
// helpers that draw vertex lists and read the colour target back as eColor words.

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"

#include "cFoundation/system/cLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

// Position in Direct3D's clip space, colour and texture coordinate, all float4.
struct GpuVertex {
    float position[4];
    float colour[4];
    float texCoord[4];
};

// The vertex program every pixel test uses unless it needs its own inputs.
extern const char* const kPassVertexSource;
extern const char* const kColourPixelSource;
extern const char* const kTexturePixelSource; // samples "image" at texture and sampler slot 0

// Collects warnings and errors logged while it lives.
class GpuLogCapture {
public:
    GpuLogCapture();
    ~GpuLogCapture();
    GpuLogCapture(const GpuLogCapture&) = delete;
    GpuLogCapture& operator=(const GpuLogCapture&) = delete;

    const std::vector<std::string>& GetLines() const { return m_lines; }
    size_t CountContaining(const char* text) const;

private:
    static void Collect(void* user, cLogType kind, const char* text);

    std::vector<std::string> m_lines;
    cLogCallback m_previous;
};

// Opaque primaries as eColor words.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// The 4 floats of an eColor word (0xAARRGGBB).
std::vector<float> ColourOf(uint32_t word);

// The rectangle of pixel edges x0..x1, y0..y1 (top row 0) at depth z as two triangles,
// clockwise on screen, texture coordinates running 0..1 over it.
std::vector<GpuVertex> Quad(float x0, float y0, float x1, float y1, float z, uint32_t colour);
// The clip-space position of a point in pixel units of the 64×64 target.
GpuVertex At(float x, float y, float z, uint32_t colour);

class GpuTest : public testing::Test {
public:
    static constexpr uint32_t kSize = 64;

protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the 64×64 colour and depth targets, binds them with a viewport over them,
    // turns depth testing off (tests of depth turn it on) and clears to 0 and depth 1.
    void MakeTargets();

    osGpuDevice& Device() { return *m_device; }
    osGpuContext& Context() { return m_device->GetImmediateContext(); }

    // Compiles source for stage; fails the test when it does not compile.
    const osGpuShader* MakeShader(osGpuStage stage, const char* source, std::vector<osGpuTextureUnit> units = {});
    // Binds the two programs and a layout of GpuVertex for the vertex program's inputs.
    void UseProgram(const char* vertexSource, const char* pixelSource, std::vector<osGpuTextureUnit> units = {});
    // The same with the pass-through vertex program.
    void UsePixelProgram(const char* pixelSource, std::vector<osGpuTextureUnit> units = {})
    {
        UseProgram(kPassVertexSource, pixelSource, std::move(units));
    }
    // Uploads vertices into the test's vertex buffer and binds it at slot 0.
    void BindVertices(const std::vector<GpuVertex>& vertices);
    void DrawVertices(const std::vector<GpuVertex>& vertices, osGpuTopology topology);
    void ClearColour(uint32_t word);
    void ClearDepth(float depth);
    void SetRasterizer(const osGpuRasterizerDesc& desc);
    void SetBlend(const osGpuBlendDesc& desc);
    void SetDepth(const osGpuDepthStencilDesc& desc);

    std::vector<uint32_t> Pixels();
    uint32_t Pixel(int x, int y) { return Pixels()[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)]; }
    // Pixels of the whole target that equal word.
    size_t CountPixels(uint32_t word);

    std::unique_ptr<osGpuTexture> MakeTexture(osGpuFormat format, uint32_t width, uint32_t height, const void* pixels);

    SDL_Window* m_window = nullptr;
    std::unique_ptr<osGpuDevice> m_device;
    std::unique_ptr<osGpuTexture> m_colour;
    std::unique_ptr<osGpuTexture> m_depth;
    std::unique_ptr<osGpuTarget> m_colourTarget;
    std::unique_ptr<osGpuTarget> m_depthTarget;
    std::vector<std::unique_ptr<osGpuShader>> m_shaders;
    std::unique_ptr<osGpuInputLayout> m_layout;
    std::unique_ptr<osGpuBuffer> m_vertices;
};
