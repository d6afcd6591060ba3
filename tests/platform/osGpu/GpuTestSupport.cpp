/*
 * Gives the device tests a small drawing stage: a hidden window, a device, bound colour and depth
 * targets, and shortcuts to compile programs, draw vertices and read pixels back. Colours enter as
 * 0xAARRGGBB words, become floats for clears and vertices, and are compared as words again after
 * reading. The fixture owns the shaders, layout, vertex buffer and targets it binds, and gives
 * them up before the device and the window. A separate log capture gathers warnings and errors
 * while it lives.
 */
#include "GpuTestSupport.h"

#include <SDL2/SDL.h>

#include <algorithm>

// Not a whole GLSL program: POSITION, vColor, vTexCoord0 and the entry point that calls vsMain are
// not defined in it, so it compiles only with what CreateShader puts around it.
const char* const kPassVertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(location = COLOR) in vec4 inColour;
layout(location = TEXCOORD0) in vec4 inTexCoord;
vec4 vsMain()
{
    vColor = inColour;
    vTexCoord0 = inTexCoord;
    return inPosition;
}
)";

const char* const kColourPixelSource = R"(vec4 psMain()
{
    return vColor;
}
)";

const char* const kTexturePixelSource = R"(uniform sampler2D image;
vec4 psMain()
{
    return texture(image, vTexCoord0.xy);
}
)";

// m_lines is declared before m_previous and so already exists when this initializer installs the
// callback; a message may arrive at once.
GpuLogCapture::GpuLogCapture()
    : m_previous(cLogSetCallback(&GpuLogCapture::Collect, this))
{
}

GpuLogCapture::~GpuLogCapture()
{
    cLogSetCallback(m_previous, nullptr);
}

// Counts lines, not occurrences: a line holding text twice adds one.
size_t GpuLogCapture::CountContaining(const char* text) const
{
    size_t count = 0;
    for (const std::string& line : m_lines) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

void GpuLogCapture::Collect(void* user, cLogType kind, const char* text)
{
    if (kind == cLogType_Warning || kind == cLogType_Error) {
        static_cast<GpuLogCapture*>(user)->m_lines.push_back(text);
    }
}

// Reorders the word to red, green, blue, alpha, each divided by 255: 0xFF00FF00 gives {0, 1, 0,
// 1}.
std::vector<float> ColourOf(uint32_t word)
{
    auto channel = [word](int shift) { return static_cast<float>((word >> shift) & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

// With half = 32, pixel (0, 0) maps to (-1, 1), (32, 32) to (0, 0) and (64, 64) to (1, -1); y is
// flipped because pixel rows run down and clip space runs up. As w is 1, the perspective divide
// changes nothing.
GpuVertex At(float x, float y, float z, uint32_t colour)
{
    const std::vector<float> rgba = ColourOf(colour);
    const float half = GpuTest::kSize / 2.0f;
    return {{x / half - 1.0f, 1.0f - y / half, z, 1.0f}, {rgba[0], rgba[1], rgba[2], rgba[3]}, {0.0f, 0.0f, 0.0f, 0.0f}};
}

std::vector<GpuVertex> Quad(float x0, float y0, float x1, float y1, float z, uint32_t colour)
{
    // At leaves texture coordinates at 0, so only the corners on the right or bottom edge need a 1
    // set.
    GpuVertex topLeft = At(x0, y0, z, colour);
    GpuVertex topRight = At(x1, y0, z, colour);
    GpuVertex bottomRight = At(x1, y1, z, colour);
    GpuVertex bottomLeft = At(x0, y1, z, colour);
    topRight.texCoord[0] = 1.0f;
    bottomRight.texCoord[0] = 1.0f;
    bottomRight.texCoord[1] = 1.0f;
    bottomLeft.texCoord[1] = 1.0f;
    return {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft};
}

void GpuTest::SetUp()
{
    // Video is started by the first test that needs it and left running by TearDown, so later
    // tests skip this.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // Has to precede SDL_CreateWindow, because an OpenGL window takes its attributes when it is
    // created.
    osGpuDevice::PrepareWindow();
    m_window = SDL_CreateWindow("osGpuTests", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(m_window, nullptr) << SDL_GetError();
    m_device = osGpuDevice::Create(m_window, kSize, kSize);
    ASSERT_NE(m_device, nullptr);
    MakeTargets();
}

void GpuTest::MakeTargets()
{
    // The views go before the textures they were made on are replaced, so this can also be called
    // again in the middle of a test.
    m_colourTarget.reset();
    m_depthTarget.reset();
    m_colour = MakeTexture(osGpuFormat::B8G8R8A8_UNORM, kSize, kSize, nullptr);
    // Typeless with both bind flags, so a test can write the texture as depth and also sample it.
    const osGpuTextureDesc depthDesc = {kSize, kSize, osGpuFormat::R24G8_TYPELESS, osGpuBind_DepthStencil | osGpuBind_ShaderResource};
    m_depth = Device().CreateTexture2D(depthDesc, nullptr);
    m_colourTarget = Device().CreateRenderTargetView(m_colour.get());
    m_depthTarget = Device().CreateDepthStencilView(m_depth.get());
    ASSERT_NE(m_colourTarget, nullptr);
    ASSERT_NE(m_depthTarget, nullptr);
    osGpuTarget* const colourTargets[] = {m_colourTarget.get()};
    Context().OMSetRenderTargets(1, colourTargets, m_depthTarget.get());
    const osGpuViewport viewport = {0.0f, 0.0f, float {kSize}, float {kSize}, 0.0f, 1.0f};
    Context().RSSetViewports(1, &viewport);
    Context().IASetPrimitiveTopology(osGpuTopology::TriangleList);
    SetDepth({.depthEnable = false});
    ClearColour(0);
    ClearDepth(1.0f);
}

void GpuTest::TearDown()
{
    // A test may have given up the context, which is taken back here before the GPU objects are
    // released. The device is null when SetUp failed early.
    if (m_device != nullptr && !m_device->HoldsContext()) {
        m_device->Acquire();
    }
    m_vertices.reset();
    m_layout.reset();
    m_shaders.clear();
    m_colourTarget.reset();
    m_depthTarget.reset();
    m_colour.reset();
    m_depth.reset();
    m_device.reset();
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
}

// The shader belongs to m_shaders until TearDown. Later calls may grow the vector, but that moves
// only the owning pointers, so shaders returned earlier stay where they are. A failed compile is
// recorded with its source and returns null.
const osGpuShader* GpuTest::MakeShader(osGpuStage stage, const char* source, std::vector<osGpuTextureUnit> units)
{
    const osGpuShaderSource shaderSource = {"test", stage, "", source, std::move(units)};
    std::unique_ptr<osGpuShader> shader = Device().CreateShader(shaderSource);
    EXPECT_NE(shader, nullptr) << source;
    m_shaders.push_back(std::move(shader));
    return m_shaders.back().get();
}

void GpuTest::UseProgram(const char* vertexSource, const char* pixelSource, std::vector<osGpuTextureUnit> units)
{
    const osGpuShader* vertex = MakeShader(osGpuStage::Vertex, vertexSource);
    const osGpuShader* pixel = MakeShader(osGpuStage::Pixel, pixelSource, std::move(units));
    ASSERT_NE(vertex, nullptr);
    // Offsets follow GpuVertex: three groups of four 4-byte floats at 0, 16 and 32, 48 bytes in
    // all. Change them together with the struct.
    const osGpuInputElementDesc elements[] = {
        {"POSITION", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 0},
        {"COLOR", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 16},
        {"TEXCOORD", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 32},
    };
    m_layout = Device().CreateInputLayout(elements, 3, *vertex);
    ASSERT_NE(m_layout, nullptr);
    Context().IASetInputLayout(m_layout.get());
    Context().VSSetShader(vertex);
    Context().PSSetShader(pixel);
}

void GpuTest::BindVertices(const std::vector<GpuVertex>& vertices)
{
    const uint32_t bytes = static_cast<uint32_t>(vertices.size() * sizeof(GpuVertex));
    // Replaces the buffer of the previous call, so one vertex list is held at a time; a Quad takes
    // 6 * 48 = 288 bytes.
    m_vertices = Device().CreateBuffer({bytes, osGpuBind_VertexBuffer}, vertices.data());
    ASSERT_NE(m_vertices, nullptr);
    osGpuBuffer* const buffers[] = {m_vertices.get()};
    const uint32_t strides[] = {sizeof(GpuVertex)};
    const uint32_t offsets[] = {0};
    Context().IASetVertexBuffers(0, 1, buffers, strides, offsets);
}

void GpuTest::DrawVertices(const std::vector<GpuVertex>& vertices, osGpuTopology topology)
{
    BindVertices(vertices);
    Context().IASetPrimitiveTopology(topology);
    Context().Draw(static_cast<uint32_t>(vertices.size()), 0);
}

void GpuTest::ClearColour(uint32_t word)
{
    const std::vector<float> rgba = ColourOf(word);
    Context().ClearRenderTargetView(m_colourTarget.get(), rgba.data());
}

void GpuTest::ClearDepth(float depth)
{
    // Just the depth flag is passed, so the stencil value 0 is not asked to be written.
    Context().ClearDepthStencilView(m_depthTarget.get(), osGpuClear_Depth, depth, 0);
}

void GpuTest::SetRasterizer(const osGpuRasterizerDesc& desc)
{
    Context().RSSetState(Device().CreateRasterizerState(&desc));
}

void GpuTest::SetBlend(const osGpuBlendDesc& desc)
{
    Context().OMSetBlendState(Device().CreateBlendState(&desc), nullptr, 0xFFFFFFFF);
}

void GpuTest::SetDepth(const osGpuDepthStencilDesc& desc)
{
    Context().OMSetDepthStencilState(Device().CreateDepthStencilState(&desc), 0);
}

// Reads the whole target back on each call, and Pixel goes through here too, so a test checking
// many points should keep the returned vector.
std::vector<uint32_t> GpuTest::Pixels()
{
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(Context().ReadPixels(*m_colour, &pixels));
    return pixels;
}

// The match is exact and includes alpha; right after MakeTargets, CountPixels(0) should give 64 *
// 64 = 4096.
size_t GpuTest::CountPixels(uint32_t word)
{
    const std::vector<uint32_t> pixels = Pixels();
    return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), word));
}

std::unique_ptr<osGpuTexture> GpuTest::MakeTexture(osGpuFormat format, uint32_t width, uint32_t height, const void* pixels)
{
    const osGpuTextureDesc desc = {width, height, format, osGpuBind_ShaderResource | osGpuBind_RenderTarget};
    // The row pitch assumes tightly packed 4-byte texels, 256 bytes for a row of 64, so pixels may
    // be given only for formats of that size. With null pixels the texture is created without
    // initial data.
    const osGpuSubresourceData data = {pixels, width * 4};
    std::unique_ptr<osGpuTexture> texture = Device().CreateTexture2D(desc, pixels != nullptr ? &data : nullptr);
    EXPECT_NE(texture, nullptr);
    return texture;
}
