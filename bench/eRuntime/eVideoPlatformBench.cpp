// The cost of the engine's draw path (render-state setters and their caches, the device
// layer's bindings) against the fewest raw GL calls that draw the same: 100 batches, each
// switching blending, the depth function and the texture, of 100 small indexed draws,
// into a 16×16 back buffer. Both run in the one GL context of the platform's window and
// finish the GL work of each iteration, so queued work never piles up.

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/system/cCommandLine.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuTexture.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Main opens the device, builds the same small scene twice, once from engine resources and once
// from raw GL objects, and publishes both through global pointers that the benchmarks read. The
// two share their vertices, indices and texels, so they differ only in the calls that draw them.
// Each benchmark alternates two sets of state from batch to batch. Raw calls bypass the engine
// context's record of GL state, so that record is invalidated after them. Everything on the GPU
// has to be released before the device is closed.
constexpr int kSize = 16; // pixels of the target
constexpr int kBatches = 100;
constexpr int kDrawsPerBatch = 100;
constexpr int kQuads = 64; // in the vertex buffer; draws cycle through them
constexpr int kStride = 24; // bytes: x, y, z, w, u, v

// Quads of 2×2 pixels spread over the target, in Direct3D's clip space.
std::vector<float> MakeVertices()
{
    std::vector<float> vertices;
    for (int quad = 0; quad < kQuads; ++quad) {
        // The quads form an 8 × 8 grid filled row by row from the top left. Quad 9 is column 1,
        // row 1, so x = -0.75 and y = 0.75. A side of 0.25 is an eighth of the clip range, or 2 of
        // the 16 pixels.
        const float x = -1.0f + 2.0f * static_cast<float>(quad % 8) / 8.0f;
        const float y = 1.0f - 2.0f * static_cast<float>(quad / 8) / 8.0f;
        const float side = 2.0f / 8.0f;
        const float corners[4][2] = {{x, y}, {x + side, y}, {x + side, y - side}, {x, y - side}};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int corner = 0; corner < 4; ++corner) {
            // Six floats make one vertex of kStride bytes, with the texture coordinates starting
            // at byte 16. Both the engine's input layout and the raw attribute pointers depend on
            // this order.
            vertices.insert(vertices.end(), {corners[corner][0], corners[corner][1], 0.5f, 1.0f, uvs[corner][0],
                                                uvs[corner][1]});
        }
    }
    return vertices;
}

// One quad's two triangles, with indices counted from its first corner. Each draw picks its quad
// through the base vertex, so six indices serve all 64.
constexpr uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
// Alpha is the top byte: the first texel is opaque and the second about half transparent. The
// second is bound in the odd batches, where blending is on.
constexpr uint32_t kTexels[2] = {0xFF00FF00, 0x8000FF00};

// The position passes through unchanged. The raw vertex shader, by contrast, does its own
// conversion to GL's clip space.
constexpr const char* kVertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(location = TEXCOORD0) in vec2 inTexCoord;
vec4 vsMain()
{
    vTexCoord0 = vec4(inTexCoord, 0.0, 0.0);
    return inPosition;
}
)";
constexpr const char* kPixelSource = R"(uniform sampler2D image;
vec4 psMain()
{
    return texture(image, vTexCoord0.xy);
}
)";

// The engine's resources for the sequence.
struct EngineScene {
    std::unique_ptr<osGpuShader> vertexShader;
    std::unique_ptr<osGpuShader> pixelShader;
    std::unique_ptr<osGpuInputLayout> layout;
    std::unique_ptr<osGpuBuffer> vertices;
    std::unique_ptr<osGpuBuffer> indices;
    std::unique_ptr<osGpuTexture> textures[2];

    // Needs an open device, and main calls it under the device lock. It gives up early if a shader
    // is missing, because the input layout is created from the vertex shader.
    bool Make()
    {
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        vertexShader = device.CreateShader({"BenchVertex", osGpuStage::Vertex, "", kVertexSource, {}});
        pixelShader = device.CreateShader({"BenchPixel", osGpuStage::Pixel, "", kPixelSource, {{"image", 0, 0}}});
        if (vertexShader == nullptr || pixelShader == nullptr) {
            return false;
        }
        const osGpuInputElementDesc elements[] = {
            {"POSITION", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 0},
            {"TEXCOORD", 0, osGpuFormat::R32G32_FLOAT, 0, 16},
        };
        layout = device.CreateInputLayout(elements, 2, *vertexShader);
        const std::vector<float> data = MakeVertices();
        vertices = device.CreateBuffer(
            {static_cast<uint32_t>(data.size() * sizeof(float)), osGpuBind_VertexBuffer}, data.data());
        indices = device.CreateBuffer({sizeof(kIndices), osGpuBind_IndexBuffer}, kIndices);
        for (int i = 0; i < 2; ++i) {
            const osGpuSubresourceData texel {&kTexels[i], 4};
            textures[i] = device.CreateTexture2D({1, 1, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, &texel);
        }
        return layout != nullptr && vertices != nullptr && indices != nullptr && textures[1] != nullptr;
    }
};

// The raw GL objects for the same sequence.
struct RawScene {
    // Handles start at zero, which the GL delete calls ignore, so Free may run even if Make never
    // did.
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint buffers[2] = {};
    GLuint textures[2] = {};
    GLuint colour = 0;
    GLuint depth = 0;
    GLuint framebuffer = 0;

    // No compile status is read here: a shader that fails to compile makes the link fail, and Make
    // checks that.
    static GLuint Compile(GLenum stage, const char* source)
    {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    bool Make()
    {
        // Converts Direct3D clip space to GL's. Depth from 0 to w becomes -w to w, so the
        // vertices' z of 0.5 with w of 1 becomes 0, and y is negated.
        const GLuint vertex = Compile(GL_VERTEX_SHADER, R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 3) in vec2 texCoord;
out vec2 uv;
void main() { uv = texCoord; gl_Position = vec4(position.x, -position.y, 2.0 * position.z - position.w, position.w); }
)");
        const GLuint pixel = Compile(GL_FRAGMENT_SHADER, R"(#version 330 core
uniform sampler2D image;
in vec2 uv;
out vec4 colour;
void main() { colour = texture(image, uv); }
)");
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, pixel);
        glLinkProgram(program);
        // The shaders are only marked for deletion while attached, and go when the program is
        // deleted.
        glDeleteShader(vertex);
        glDeleteShader(pixel);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);

        const std::vector<float> data = MakeVertices();
        glGenVertexArrays(1, &vertexArray);
        // The vertex array records the attribute pointers and the index buffer binding made while
        // it is bound, so drawing later needs only this one bind.
        glBindVertexArray(vertexArray);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kIndices), kIndices, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kStride, nullptr);
        glEnableVertexAttribArray(3);
        // Location 3 matches the shader's texCoord, and 16 is a byte offset into the bound vertex
        // buffer, not an address.
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(16));
        glBindVertexArray(0);

        glGenTextures(2, textures);
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            // GL's default minifying filter expects mipmaps, and this texture has a single level.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            // This format and type read each value as a whole 32-bit word with alpha on top, the
            // same layout as the engine's B8G8R8A8 texture.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &kTexels[i]);
        }
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, kSize, kSize, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
            nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return linked == GL_TRUE && complete;
    }

    // The GL context must still be current, so main calls this under the lock and before
    // Uninitialize.
    void Free()
    {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &depth);
        glDeleteTextures(1, &colour);
        glDeleteTextures(2, textures);
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
    }
};

// Benchmark functions receive only their state, so the scenes reach them through these pointers.
// Main owns both scenes and sets the pointers before any benchmark runs.
EngineScene* g_engine = nullptr;
RawScene* g_raw = nullptr;

void BM_EnginePath(benchmark::State& state)
{
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    const osGpuViewport viewport {0, 0, kSize, kSize, 0, 1};
    osGpuBuffer* const vertexBuffers[] = {g_engine->vertices.get()};
    const uint32_t strides[] = {kStride};
    const uint32_t offsets[] = {0};
    for (auto _ : state) {
        eVideoPlatform::LockDevice(true);
        eVideoPlatform::SetDefaultRenderTarget();
        context.RSSetViewports(1, &viewport);
        context.IASetInputLayout(g_engine->layout.get());
        context.IASetVertexBuffers(0, 1, vertexBuffers, strides, offsets);
        context.IASetIndexBuffer(g_engine->indices.get(), osGpuFormat::R16_UINT, 0);
        context.VSSetShader(g_engine->vertexShader.get());
        context.PSSetShader(g_engine->pixelShader.get());
        for (int batch = 0; batch < kBatches; ++batch) {
            // Even batches draw opaque with LessEqual and texture 0, odd ones blend with Less and
            // texture 1. All three settings change at every batch, even from batch 99 to the next
            // iteration's batch 0, so no setter is handed the value it was given last.
            const int odd = batch & 1;
            eVideoPlatform::SetAlphaBlendEnable(odd != 0);
            eVideoPlatform::SetDepthFunc(odd != 0 ? osGpuComparison::Less : osGpuComparison::LessEqual);
            eVideoPlatform::BindTextureResource(0, g_engine->textures[odd].get());
            for (int draw = 0; draw < kDrawsPerBatch; ++draw) {
                // The base vertex is four times the quad's number: draw 70 wraps to quad 6 and
                // starts at vertex 24.
                eVideoPlatform::DrawIndexedPrimitive(osGpuTopology::TriangleList, (draw % kQuads) * 4, 6, 0, 2, true);
            }
        }
        glFinish();
        eVideoPlatform::LockDevice(false);
        // The draw counters are zeroed each iteration so that they do not build up over a long
        // run.
        eVideo::s_nDrawCalls = 0;
        eVideo::s_nRenderedStaticTris = 0;
    }
    // An item is one draw, 10,000 to an iteration, so the rates of the two benchmarks compare
    // directly.
    state.SetItemsProcessed(state.iterations() * kBatches * kDrawsPerBatch);
}

void BM_RawGl(benchmark::State& state)
{
    eVideoPlatform::LockDevice(true);
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, g_raw->framebuffer);
        glViewport(0, 0, kSize, kSize);
        glUseProgram(g_raw->program);
        glBindVertexArray(g_raw->vertexArray);
        glEnable(GL_DEPTH_TEST);
        // The engine's rasterizer never clips depth, it clamps it; llvmpipe draws far
        // slower so, and the peer must draw the same.
        glEnable(GL_DEPTH_CLAMP);
        // Source times one plus destination times zero: blending on or off writes the same colour,
        // so toggling it costs the state change without altering the picture.
        glBlendFunc(GL_ONE, GL_ZERO);
        // The sampler uniform is never set and so keeps its default of 0, which makes this the
        // unit it reads.
        glActiveTexture(GL_TEXTURE0);
        for (int batch = 0; batch < kBatches; ++batch) {
            const int odd = batch & 1;
            if (odd != 0) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
            glDepthFunc(odd != 0 ? GL_LESS : GL_LEQUAL);
            glBindTexture(GL_TEXTURE_2D, g_raw->textures[odd]);
            for (int draw = 0; draw < kDrawsPerBatch; ++draw) {
                // With an index buffer bound through the vertex array, the null pointer means
                // offset zero in that buffer.
                glDrawElementsBaseVertex(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, (draw % kQuads) * 4);
            }
        }
        glFinish();
    }
    // The engine's context set its GL state behind this loop's back.
    eVideoPlatform::GetDeviceContext()->InvalidateGlState();
    eVideoPlatform::LockDevice(false);
    state.SetItemsProcessed(state.iterations() * kBatches * kDrawsPerBatch);
}

BENCHMARK(BM_EnginePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawGl)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0); // no display needed; one may be chosen outside
    // The width and height match kSize, and the line must be set before the platform is
    // initialized.
    cSetCommandLine("bench /width 16 /height 16 /windowed");
    benchmark::Initialize(&argc, argv);
    if (!eVideoPlatform::Initialize(nullptr, nullptr, nullptr)) {
        return 1;
    }
    EngineScene engine;
    RawScene raw;
    eVideoPlatform::LockDevice(true);
    // If the engine's scene fails, the raw one is never built and its handles stay zero.
    const bool made = engine.Make() && raw.Make();
    // Building the raw scene bound buffers, textures and framebuffers that the engine's context
    // did not see.
    eVideoPlatform::GetDeviceContext()->InvalidateGlState();
    eVideoPlatform::LockDevice(false);
    g_engine = &engine;
    g_raw = &raw;
    if (made) {
        benchmark::RunSpecifiedBenchmarks();
    }
    eVideoPlatform::LockDevice(true);
    raw.Free();
    // Assigning an empty scene releases the engine's resources now. Left to the end of main, they
    // would be destroyed after Uninitialize had closed the device.
    engine = EngineScene();
    eVideoPlatform::LockDevice(false);
    eVideoPlatform::Uninitialize();
    benchmark::Shutdown();
    cSetCommandLine(nullptr);
    // Failing to build either scene gives a nonzero exit code, after the same teardown as a good
    // run.
    return made ? 0 : 1;
}
