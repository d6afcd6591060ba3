/*
 * Draws flat quads and other small shapes into a 64 by 64 colour target, then reads pixels back to
 * check what the context did. A typical test picks a program, sets state, clears or draws, and
 * judges the result with Pixel at chosen points or CountPixels over the target. State set on the
 * context stays in force for later calls, so the order of state changes, clears and draws within a
 * test is part of what it checks. Colours are 32-bit words with alpha in the top byte, then red,
 * green and blue, and pixel coordinates start at the top left.
 */
#include "GpuTestSupport.h"

#include "osGpu/osGpuProgram.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265f;

// Each channel within tolerance, where blending rounds.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance)
{
    // Compares byte by byte, because a difference of whole words misleads: 0x0100 and 0x00FF
    // differ by 1 as numbers but by 255 in their lowest channel.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance) << std::hex << "actual 0x" << actual << " expected 0x" << expected;
    }
}

class osGpuContextTest : public GpuTest {
protected:
    void TearDown() override
    {
        // The buffers go before the base class tears down, so their destructors run while the
        // fixture is still as the test left it.
        m_constants.clear();
        GpuTest::TearDown();
    }

    // Makes a constant buffer exactly as wide as the values, 4 bytes per float, and fills it
    // through a discarding map as a renderer would. Pass at least one value, since a buffer of
    // zero bytes is refused. The returned pointer is not owned by the caller and stays good until
    // TearDown.
    osGpuBuffer* MakeConstants(const std::vector<float>& values)
    {
        m_constants.push_back(Device().CreateBuffer({static_cast<uint32_t>(values.size() * 4), osGpuBind_ConstantBuffer}, nullptr));
        osGpuBuffer* buffer = m_constants.back().get();
        void* mapped = Context().Map(buffer, osGpuMap::WriteDiscard, 0, static_cast<uint32_t>(values.size() * 4));
        EXPECT_NE(mapped, nullptr);
        std::memcpy(mapped, values.data(), values.size() * 4);
        Context().Unmap(buffer);
        return buffer;
    }

    // Owns what MakeConstants hands out. The vector may reallocate as it grows, but the buffers
    // themselves do not move, so pointers returned earlier stay valid.
    std::vector<std::unique_ptr<osGpuBuffer>> m_constants;
};

} // namespace

TEST_F(osGpuContextTest, DrawsObeyScissorAndMasksWhileClearsCoverTheWholeTarget)
{
    UsePixelProgram(kColourPixelSource);
    SetRasterizer({.scissorEnable = true});
    // Left, top, right, bottom, with the last two exclusive: columns 8 to 15 and rows 4 to 11,
    // which is 8 by 8 pixels.
    const osGpuRect scissor = {8, 4, 16, 12};
    Context().RSSetScissorRects(1, &scissor);
    // With the alpha channel alone writable, a white quad over zeroed pixels gives 0xFF000000, so
    // one count checks both the scissor and the mask.
    SetBlend({.renderTargetWriteMask = osGpuColorWrite_Alpha});
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFF), osGpuTopology::TriangleList);
    EXPECT_EQ(CountPixels(0xFF000000), 8u * 8u);
    EXPECT_EQ(Pixel(8, 4), 0xFF000000u); // the scissor's top left is the target's top left
    EXPECT_EQ(Pixel(7, 4), 0u);

    // The scissor and the alpha-only mask are still set here on purpose. If the clear obeyed
    // either, pixels outside the rectangle or the colour channels would keep their old values.
    ClearColour(0xFF112233);
    EXPECT_EQ(CountPixels(0xFF112233), size_t {kSize} * kSize);
    // A depth clear ignores the depth write mask as a colour clear ignores the colour mask.
    SetDepth({.depthEnable = true, .depthWriteMask = osGpuDepthWrite::Zero, .depthFunc = osGpuComparison::Less});
    ClearDepth(0.25f);
    // Mask and scissor go back to their defaults so that depth alone can stop the next quad. At
    // 0.5 it fails Less against the cleared 0.25; had the clear been dropped along with depth
    // writes, green could appear.
    SetBlend({});
    SetRasterizer({});
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, kGreen), osGpuTopology::TriangleList);
    EXPECT_EQ(CountPixels(kGreen), 0u);
}

TEST_F(osGpuContextTest, ClipSpaceYIsUpAndClockwiseFacesAreFront)
{
    UsePixelProgram(kColourPixelSource);
    DrawVertices(Quad(0, 0, 16, 16, 0.5f, kRed), osGpuTopology::TriangleList);
    EXPECT_EQ(Pixel(2, 2), kRed);
    // A target flipped vertically would put the quad in rows 48 to 63, and this pixel would be
    // red.
    EXPECT_EQ(Pixel(2, 60), 0u);
    EXPECT_EQ(CountPixels(kRed), 16u * 16u);

    std::vector<GpuVertex> counterClockwise = Quad(32, 32, 48, 48, 0.5f, kGreen);
    // Reversing all six vertices turns the winding of both triangles while they cover the same
    // pixels, so whether they show depends on culling alone.
    std::reverse(counterClockwise.begin(), counterClockwise.end());
    DrawVertices(counterClockwise, osGpuTopology::TriangleList);
    EXPECT_EQ(CountPixels(kGreen), 0u);
    // The same vertices now count as front faces. Drawing them in full shows that the earlier miss
    // came from their winding and not from their positions.
    SetRasterizer({.frontCounterClockwise = true});
    DrawVertices(counterClockwise, osGpuTopology::TriangleList);
    EXPECT_EQ(CountPixels(kGreen), 16u * 16u);
}

TEST_F(osGpuContextTest, DepthFunctionsAtTheEndsOfTheRange)
{
    struct Case {
        float cleared;
        float z;
        osGpuComparison function;
        bool drawn;
    };
    // The first three rows sit exactly on the ends of the range, where a rounding or range error
    // shows. Clip z runs from 0 to 1 here: if z 0 were treated as lying in GL's own -1 to 1 range
    // it would land at depth 0.5 and fail LessEqual against a clear to 0.
    const Case cases[] = {
        {1.0f, 1.0f, osGpuComparison::LessEqual, true},
        {0.0f, 0.0f, osGpuComparison::LessEqual, true},
        {1.0f, 1.0f, osGpuComparison::Less, false},
        {0.5f, 0.25f, osGpuComparison::Less, true},
        {0.5f, 0.75f, osGpuComparison::LessEqual, false},
        {0.5f, 0.75f, osGpuComparison::Greater, true},
        {0.5f, 0.25f, osGpuComparison::Always, true},
    };
    UsePixelProgram(kColourPixelSource);
    for (const Case& c : cases) {
        // A case that passes leaves green pixels and its own depth behind, so both are reset
        // before the next one.
        ClearColour(0);
        ClearDepth(c.cleared);
        SetDepth({.depthEnable = true, .depthWriteMask = osGpuDepthWrite::All, .depthFunc = c.function});
        DrawVertices(Quad(0, 0, 64, 64, c.z, kGreen), osGpuTopology::TriangleList);
        EXPECT_EQ(CountPixels(kGreen), c.drawn ? size_t {kSize} * kSize : 0u)
            << "cleared " << c.cleared << " z " << c.z << " function " << static_cast<int>(c.function);
    }
}

// Draws through a read-only depth view are tested against it and leave it unchanged,
// whatever the depth-stencil state says; binding the writable view writes again.
TEST_F(osGpuContextTest, AReadOnlyDepthViewIsTestedButNeverWritten)
{
    // A second view of the depth texture the fixture already has a view of. Both views share one
    // set of depth values, so a write through either would show in the other.
    const std::unique_ptr<osGpuTarget> readOnly =
        Device().CreateDepthStencilView(m_depth.get(), osGpuDsv_ReadOnlyDepth);
    ASSERT_NE(readOnly, nullptr);
    EXPECT_TRUE(readOnly->IsReadOnlyDepth());
    EXPECT_FALSE(m_depthTarget->IsReadOnlyDepth());
    UsePixelProgram(kColourPixelSource);
    SetDepth({.depthEnable = true, .depthWriteMask = osGpuDepthWrite::All, .depthFunc = osGpuComparison::LessEqual});
    ClearColour(0);
    ClearDepth(0.5f);
    osGpuTarget* const colour[] = {m_colourTarget.get()};
    // The read-only view goes first and the writable one second, both from a depth of 0.5 and with
    // the same depth-stencil state, so the bound view is the one thing that differs.
    for (osGpuTarget* const depth : {readOnly.get(), m_depthTarget.get()}) {
        Context().OMSetRenderTargets(1, colour, depth);
        DrawVertices(Quad(0, 0, 64, 64, 0.75f, kGreen), osGpuTopology::TriangleList); // behind: hidden
        EXPECT_EQ(CountPixels(kGreen), 0u);
        // Passes, as 0.25 is nearer than 0.5, and covers the upper 32 of 64 rows. Colour is
        // written under both views; depth should change under the writable one alone.
        DrawVertices(Quad(0, 0, 64, 32, 0.25f, kGreen), osGpuTopology::TriangleList);
        EXPECT_EQ(CountPixels(kGreen), size_t {kSize} * kSize / 2);
        // Between the cleared depth and the quad's: drawn only where nothing was written.
        ClearColour(0);
        DrawVertices(Quad(0, 0, 64, 64, 0.4f, kGreen), osGpuTopology::TriangleList);
        // Under the read-only view depth is still 0.5 everywhere, so 0.4 passes on the whole
        // target. Under the writable view the upper half now holds 0.25, which hides 0.4, and just
        // the lower half is drawn.
        const bool written = !depth->IsReadOnlyDepth();
        EXPECT_EQ(CountPixels(kGreen), written ? size_t {kSize} * kSize / 2 : size_t {kSize} * kSize);
        ClearColour(0);
        ClearDepth(0.5f);
    }
}

TEST_F(osGpuContextTest, DepthClipOffClampsInsteadOfClipping)
{
    UsePixelProgram(kColourPixelSource);
    SetDepth({.depthEnable = true, .depthWriteMask = osGpuDepthWrite::All, .depthFunc = osGpuComparison::LessEqual});
    // Both values lie outside the 0 to 1 range, one past each end. Their order matters because
    // depth is written and not cleared between them: 1.5 clamps to 1 and leaves 1, which the later
    // 0 still passes. The other way round, the 0 left behind would reject the 1.
    for (const float z : {1.5f, -0.5f}) {
        ClearColour(0);
        SetRasterizer({.depthClipEnable = true});
        DrawVertices(Quad(0, 0, 64, 64, z, kGreen), osGpuTopology::TriangleList);
        EXPECT_EQ(CountPixels(kGreen), 0u) << z;
        // Without clipping the quad survives and its depth is clamped to the nearest end, so it
        // still has to pass the LessEqual test.
        SetRasterizer({.depthClipEnable = false});
        DrawVertices(Quad(0, 0, 64, 64, z, kGreen), osGpuTopology::TriangleList);
        EXPECT_EQ(CountPixels(kGreen), size_t {kSize} * kSize) << z;
    }
}

TEST_F(osGpuContextTest, AnEmptySlotReadsZeroAndAnOpaqueBlackTextureReadsOpaqueBlack)
{
    UsePixelProgram(kTexturePixelSource, {{"image", 0, 0}});
    // Grey in all four channels, so a zero pixel afterwards must have been written by the draw and
    // cannot be left over from a blank target.
    ClearColour(0x80808080);
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, 0), osGpuTopology::TriangleList);
    // Alpha is the telling channel. Plain GL samples an incomplete texture as opaque black,
    // 0xFF000000, whereas an empty slot here has to give zero in alpha too.
    EXPECT_EQ(Pixel(10, 10), 0u);

    // The same black that GL would give for a missing texture, this time as real content. It must
    // keep its alpha, so the empty-slot rule cannot be met by turning black texels into zero.
    const uint32_t black[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    const std::unique_ptr<osGpuTexture> texture = MakeTexture(osGpuFormat::R8G8B8A8_UNORM, 2, 2, black);
    osGpuTexture* const textures[] = {texture.get()};
    Context().PSSetShaderResources(0, 1, textures);
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, 0), osGpuTopology::TriangleList);
    EXPECT_EQ(Pixel(10, 10), 0xFF000000u);
}

TEST_F(osGpuContextTest, TexelBytesArriveInTheirFormatsOrderAndReadBackAsColourWords)
{
    struct Case {
        osGpuFormat format;
        uint32_t expected;
    };
    const Case cases[] = {
        {osGpuFormat::B8G8R8A8_UNORM, 0x44332211}, // bytes b, g, r, a
        {osGpuFormat::R8G8B8A8_UNORM, 0x44112233}, // bytes r, g, b, a
    };
    // Four different bytes, so any swap of channels changes the result. As B8G8R8A8 the 0x11 is
    // blue and lands in the low byte, giving 0x44332211; as R8G8B8A8 it is red and lands in the
    // third, giving 0x44112233.
    const uint8_t bytes[4] = {0x11, 0x22, 0x33, 0x44};
    UsePixelProgram(kTexturePixelSource, {{"image", 0, 0}});
    // Point filtering returns the texel as stored, which lets the comparison be exact.
    const osGpuSamplerDesc point = {.filter = osGpuFilter::MinMagMipPoint};
    const osGpuSamplerState* const samplers[] = {Device().CreateSamplerState(&point)};
    Context().PSSetSamplers(0, 1, samplers);
    for (const Case& c : cases) {
        const std::unique_ptr<osGpuTexture> texture = MakeTexture(c.format, 1, 1, bytes);
        osGpuTexture* const textures[] = {texture.get()};
        Context().PSSetShaderResources(0, 1, textures);
        DrawVertices(Quad(0, 0, 64, 64, 0.5f, 0), osGpuTopology::TriangleList);
        EXPECT_EQ(Pixel(5, 5), c.expected) << static_cast<int>(c.format);
    }
}

TEST_F(osGpuContextTest, AProgramReadsTheTextureSlotItsUnitNames)
{
    const uint32_t green = kGreen;
    // The unit names texture slot 1 while slot 0 stays empty. A program that read slot 0
    // regardless would draw zero instead of green.
    UsePixelProgram(kTexturePixelSource, {{"image", 1, 0}});
    // The colour word can be used directly as a texel: in memory its bytes run blue, green, red,
    // alpha, which is this format's order.
    const std::unique_ptr<osGpuTexture> texture = MakeTexture(osGpuFormat::B8G8R8A8_UNORM, 1, 1, &green);
    osGpuTexture* const textures[] = {texture.get()};
    Context().PSSetShaderResources(1, 1, textures);
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, 0), osGpuTopology::TriangleList);
    EXPECT_EQ(Pixel(5, 5), kGreen);
}

TEST_F(osGpuContextTest, IntegerAndColourInputsArriveExactly)
{
    // Positions take 16 bytes, the integers 8 and the colour 4. The element offsets 0, 16 and 24
    // below depend on this order, and the stride is the struct's 28 bytes.
    struct Vertex {
        float position[4];
        int16_t values[4];
        uint32_t colour; // an eColor word, so its bytes are b, g, r, a
    };
    // The integers must arrive unconverted: normalised or scaled values would miss the ivec4
    // comparison and turn the quad red. The colour element is declared as R8G8B8A8 although its
    // bytes start with blue, so x holds blue and z holds red, and the zyxw swizzle puts them back.
    const char* const vertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(location = NORMAL) in ivec4 inValues;
layout(location = COLOR) in vec4 inColour;
vec4 vsMain()
{
    bool exact = inValues == ivec4(-32768, 32767, -1, 1);
    vColor = exact ? inColour.zyxw : vec4(1.0, 0.0, 0.0, 1.0);
    return inPosition;
}
)";
    const osGpuShader* vertex = MakeShader(osGpuStage::Vertex, vertexSource);
    const osGpuShader* pixel = MakeShader(osGpuStage::Pixel, kColourPixelSource);
    const osGpuInputElementDesc elements[] = {
        {"POSITION", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 0},
        {"NORMAL", 0, osGpuFormat::R16G16B16A16_SINT, 0, 16},
        {"COLOR", 0, osGpuFormat::R8G8B8A8_UNORM, 0, 24},
    };
    const std::unique_ptr<osGpuInputLayout> layout = Device().CreateInputLayout(elements, 3, *vertex);
    ASSERT_NE(layout, nullptr);
    std::vector<Vertex> vertices;
    for (const GpuVertex& corner : Quad(0, 0, 64, 64, 0.5f, 0)) {
        // The extremes of a signed 16-bit value plus -1 and 1 catch errors of sign and range.
        // Corner positions come from the ordinary quad, but its colour is replaced by one whose
        // red, green and blue all differ.
        vertices.push_back({{corner.position[0], corner.position[1], corner.position[2], 1.0f}, {-32768, 32767, -1, 1}, 0xFF123456});
    }
    const std::unique_ptr<osGpuBuffer> buffer =
        Device().CreateBuffer({static_cast<uint32_t>(vertices.size() * sizeof(Vertex)), osGpuBind_VertexBuffer}, vertices.data());
    osGpuBuffer* const buffers[] = {buffer.get()};
    const uint32_t strides[] = {sizeof(Vertex)};
    const uint32_t offsets[] = {0};
    // Bound by hand because the vertex struct is not GpuVertex; stride and layout have to match
    // the struct above.
    Context().IASetVertexBuffers(0, 1, buffers, strides, offsets);
    Context().IASetInputLayout(layout.get());
    Context().VSSetShader(vertex);
    Context().PSSetShader(pixel);
    Context().Draw(static_cast<uint32_t>(vertices.size()), 0);
    EXPECT_EQ(CountPixels(0xFF123456), size_t {kSize} * kSize);
}

TEST_F(osGpuContextTest, ConstantsPastTheWrittenBytesReadZeroAndBindingsOutliveProgramSwitches)
{
    const char* const vertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(std140) uniform VSConstants { vec4 shift; };
vec4 vsMain()
{
    return inPosition + shift;
}
)";
    // The block is 32 bytes but its buffer is given 16, so second lies wholly past the written
    // data. Anything but zero there turns the output red.
    const char* const firstPixel = R"(layout(std140) uniform PSConstants { vec4 first; vec4 second; };
vec4 psMain()
{
    return second == vec4(0.0) ? first : vec4(1.0, 0.0, 0.0, 1.0);
}
)";
    const char* const swappedPixel = R"(layout(std140) uniform PSConstants { vec4 first; vec4 second; };
vec4 psMain()
{
    return second == vec4(0.0) ? vec4(first.wxy, 1.0) : vec4(1.0, 0.0, 0.0, 1.0);
}
)";
    // The vertex block moves the quad drawn on the left half over the right half.
    osGpuBuffer* const vertexConstants[] = {MakeConstants({1.0f, 0.0f, 0.0f, 0.0f})};
    osGpuBuffer* const pixelConstants[] = {MakeConstants({0.0f, 1.0f, 0.0f, 1.0f})}; // 16 of 32 bytes
    // Both stages use slot 0 and hold different data, so the two stages' slots must be kept apart.
    // The buffers are bound before any program is chosen, which must not matter either.
    Context().VSSetConstantBuffers(0, 1, vertexConstants);
    Context().PSSetConstantBuffers(0, 1, pixelConstants);
    UseProgram(vertexSource, firstPixel);
    BindVertices(Quad(0, 0, 32, 64, 0.5f, 0));
    Context().Draw(6, 0);
    EXPECT_EQ(CountPixels(kGreen), size_t {kSize} * kSize / 2);
    EXPECT_EQ(Pixel(40, 10), kGreen);

    // Just the pixel shader changes; constants, vertices and vertex shader are left as bound. With
    // first at (0, 1, 0, 1), the wxy swizzle gives red 1, green 0, blue 1, so magenta proves that
    // the new program reads the same buffer.
    Context().PSSetShader(MakeShader(osGpuStage::Pixel, swappedPixel));
    Context().Draw(6, 0);
    EXPECT_EQ(CountPixels(0xFFFF00FF), size_t {kSize} * kSize / 2);
    // Still blank on the left, so the vertex stage's shift also outlived the switch.
    EXPECT_EQ(Pixel(10, 10), 0u);
}

TEST_F(osGpuContextTest, BothBlendOperations)
{
    struct Case {
        osGpuBlendDesc blend;
        uint32_t destination;
        uint32_t source;
        uint32_t expected;
    };
    // Row one is ordinary transparency: source alpha 0x80 is about 0.502, so red becomes 0x80,
    // blue keeps 0x7F, and alpha is copied from the source by One and Zero. Row two takes the
    // source from the destination: 0xC0 less 0x40 is 0x80 and alpha 0xFF less 0 stays 0xFF. With
    // the operands the wrong way round the colours would clamp to 0.
    const Case cases[] = {
        {{true, osGpuBlend::SrcAlpha, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add, osGpuBlend::One, osGpuBlend::Zero,
             osGpuBlendOp::Add, osGpuColorWrite_All},
            kBlue, 0x80FF0000, 0x8080007F},
        {{true, osGpuBlend::One, osGpuBlend::One, osGpuBlendOp::RevSubtract, osGpuBlend::One, osGpuBlend::One,
             osGpuBlendOp::RevSubtract, osGpuColorWrite_All},
            0xFFC0C0C0, 0x00404040, 0xFF808080},
    };
    UsePixelProgram(kColourPixelSource);
    for (const Case& c : cases) {
        ClearColour(c.destination);
        SetBlend(c.blend);
        DrawVertices(Quad(0, 0, 64, 64, 0.5f, c.source), osGpuTopology::TriangleList);
        // Products such as 255 times 0.502 may round either way, so two steps per channel are
        // allowed.
        ExpectNear(Pixel(20, 20), c.expected, 2);
    }
}

TEST_F(osGpuContextTest, WriteMasksKeepTheChannelsTheyLeaveOut)
{
    struct Case {
        uint8_t mask;
        uint32_t expected;
    };
    // White over a zeroed target makes the result a picture of the mask: 0xFF in channels it
    // includes, 0x00 in those it leaves out.
    const Case cases[] = {
        {osGpuColorWrite_Alpha, 0xFF000000},
        {osGpuColorWrite_Red | osGpuColorWrite_Green | osGpuColorWrite_Blue, 0x00FFFFFF},
        {osGpuColorWrite_All, 0xFFFFFFFF},
    };
    UsePixelProgram(kColourPixelSource);
    for (const Case& c : cases) {
        ClearColour(0);
        SetBlend({.renderTargetWriteMask = c.mask});
        DrawVertices(Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFF), osGpuTopology::TriangleList);
        // The mask is widened to int so that a failure prints a number; a uint8_t would be
        // streamed as a character.
        EXPECT_EQ(Pixel(30, 30), c.expected) << int {c.mask};
    }
}

TEST_F(osGpuContextTest, IndexedDrawsAddTheBaseVertexAndStartAtTheFirstIndex)
{
    UsePixelProgram(kColourPixelSource);
    std::vector<GpuVertex> vertices = Quad(0, 0, 64, 64, 0.5f, kRed); // never indexed
    const std::vector<GpuVertex> green = Quad(0, 0, 64, 64, 0.5f, kGreen);
    vertices.insert(vertices.end(), green.begin(), green.end());
    BindVertices(vertices);
    // The three leading zeros are what the start index skips. The next six are 0 to 5, and the
    // base vertex of 6 moves them to vertices 6 to 11, the green quad.
    const uint16_t indices[] = {0, 0, 0, 0, 1, 2, 3, 4, 5};
    const std::unique_ptr<osGpuBuffer> indexBuffer = Device().CreateBuffer({sizeof(indices), osGpuBind_IndexBuffer}, indices);
    Context().IASetIndexBuffer(indexBuffer.get(), osGpuFormat::R16_UINT, 0);
    // Arguments are count, first index and base vertex. Without the base the quad would be red;
    // starting at index 0 would spend the first triangle on three equal vertices and leave half
    // the target undrawn.
    Context().DrawIndexed(6, 3, 6);
    EXPECT_EQ(CountPixels(kGreen), size_t {kSize} * kSize);
}

TEST_F(osGpuContextTest, AnIndexedStripIsCutAtAllOnes)
{
    UsePixelProgram(kColourPixelSource);
    // Culling is off so that the winding of a strip's triangles cannot decide the result.
    SetRasterizer({.cullMode = osGpuCull::None});
    // Two columns 16 pixels wide, at x 0 to 16 and 48 to 64, with a gap of 32 between them that
    // stays empty if the strip is cut.
    const std::vector<GpuVertex> vertices = {
        At(0, 0, 0.5f, kGreen), At(16, 0, 0.5f, kGreen), At(0, 64, 0.5f, kGreen), At(16, 64, 0.5f, kGreen),
        At(48, 0, 0.5f, kGreen), At(64, 0, 0.5f, kGreen), At(48, 64, 0.5f, kGreen), At(64, 64, 0.5f, kGreen),
    };
    BindVertices(vertices);
    const uint16_t indices[] = {0, 1, 2, 3, 0xFFFF, 4, 5, 6, 7};
    const std::unique_ptr<osGpuBuffer> indexBuffer = Device().CreateBuffer({sizeof(indices), osGpuBind_IndexBuffer}, indices);
    Context().IASetIndexBuffer(indexBuffer.get(), osGpuFormat::R16_UINT, 0);
    Context().IASetPrimitiveTopology(osGpuTopology::TriangleStrip);
    // The count of 9 includes the cut index itself, so 8 would lose the last vertex.
    Context().DrawIndexed(9, 0, 0);
    EXPECT_EQ(Pixel(8, 32), kGreen);
    EXPECT_EQ(Pixel(56, 32), kGreen);
    EXPECT_EQ(Pixel(32, 10), 0u);
    EXPECT_EQ(Pixel(32, 54), 0u);
    // The probes above test two points in the gap; the total catches a bridge anywhere in it. If
    // the cut were skipped, triangle 2, 3, 4 would cross the middle of the gap between those
    // points and raise the count above 2048.
    EXPECT_EQ(CountPixels(kGreen), 2u * 16u * 64u);
}

TEST_F(osGpuContextTest, AFiveVertexFanCoversThePentagon)
{
    UsePixelProgram(kColourPixelSource);
    std::vector<GpuVertex> pentagon;
    for (int corner = 0; corner < 5; ++corner) {
        // Starts at the top, since y grows downwards here, and steps 72 degrees at a time.
        const float angle = -kPi / 2.0f + static_cast<float>(corner) * 2.0f * kPi / 5.0f; // clockwise on screen
        pentagon.push_back(At(32.0f + 28.0f * std::cos(angle), 32.0f + 28.0f * std::sin(angle), 0.5f, kGreen));
    }
    // The centre of the last of the fan's three triangles, which a list of 5 never draws.
    auto lastTriangleCentre = [&pentagon]() {
        float x = 0.0f;
        float y = 0.0f;
        for (const int corner : {0, 3, 4}) {
            // Positions are in clip space, so this goes back to pixels, with y flipped, and adds a
            // third of each corner. Corners 0, 3 and 4 lie near (32, 4), (15.5, 54.7) and (5.4,
            // 23.3), so the centre truncates to pixel (17, 27).
            x += (pentagon[corner].position[0] + 1.0f) * 32.0f / 3.0f;
            y += (1.0f - pentagon[corner].position[1]) * 32.0f / 3.0f;
        }
        return std::make_pair(static_cast<int>(x), static_cast<int>(y));
    };
    const auto [x, y] = lastTriangleCentre();
    // Five vertices make one whole triangle in a list, 0, 1, 2 on the right-hand side; the two
    // left over draw nothing. The probe must be blank now so that green after the fan proves
    // something.
    DrawVertices(pentagon, osGpuTopology::TriangleList);
    EXPECT_EQ(Pixel(x, y), 0u);
    DrawVertices(pentagon, osGpuTopology::TriangleFan);
    EXPECT_EQ(Pixel(x, y), kGreen);
    EXPECT_EQ(Pixel(32, 32), kGreen);
    EXPECT_EQ(Pixel(32, 60), 0u); // below the bottom edge
}

TEST_F(osGpuContextTest, ACopyIgnoresTheScissor)
{
    UsePixelProgram(kColourPixelSource);
    SetRasterizer({.scissorEnable = true});
    // Small and still enabled when the copy runs; a copy that obeyed it would change 16 pixels at
    // most.
    const osGpuRect scissor = {0, 0, 4, 4};
    Context().RSSetScissorRects(1, &scissor);
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, kRed), osGpuTopology::TriangleList); // the scissor is applied
    // Made without initial data, so the clear through its own view is what gives it defined
    // contents.
    const std::unique_ptr<osGpuTexture> source = MakeTexture(osGpuFormat::B8G8R8A8_UNORM, kSize, kSize, nullptr);
    const std::unique_ptr<osGpuTarget> sourceTarget = Device().CreateRenderTargetView(source.get());
    const std::vector<float> blue = ColourOf(kBlue);
    Context().ClearRenderTargetView(sourceTarget.get(), blue.data());
    Context().CopyResource(m_colour.get(), source.get());
    // A full count also shows that the red corner drawn earlier was replaced.
    EXPECT_EQ(CountPixels(kBlue), size_t {kSize} * kSize);
}

TEST_F(osGpuContextTest, APairThatDoesNotLinkIsLoggedOnceAndDrawsNothing)
{
    // Each compiles, but the two stages disagree on the block they share.
    const char* const vertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(std140) uniform Shared { vec4 offset; };
vec4 vsMain()
{
    return inPosition + offset;
}
)";
    const char* const pixelSource = R"(layout(std140) uniform Shared { vec2 offset; };
vec4 psMain()
{
    return vec4(offset, 0.0, 1.0);
}
)";
    UseProgram(vertexSource, pixelSource);
    // Capture begins after both shaders are set, so the link message it expects has to come from a
    // draw: a pair is linked when first drawn with.
    const GpuLogCapture log;
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, kGreen), osGpuTopology::TriangleList);
    // The repeat checks that a failed pair is remembered, as a second attempt or message would
    // raise the counts below.
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, kGreen), osGpuTopology::TriangleList);
    EXPECT_EQ(log.CountContaining("do not link"), 1u);
    // One line in total, so neither draw may log anything beyond the link failure, such as a
    // complaint about drawing without a program.
    EXPECT_EQ(log.GetLines().size(), 1u);
    EXPECT_EQ(CountPixels(0), size_t {kSize} * kSize);
}

TEST_F(osGpuContextTest, TestProgramsLinkWithoutWarnings)
{
    // Opened before the first program is made, so messages from compiling count as well as those
    // from linking at the draws.
    const GpuLogCapture log;
    UsePixelProgram(kTexturePixelSource, {{"image", 0, 0}});
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, kGreen), osGpuTopology::TriangleList);
    UsePixelProgram(kColourPixelSource);
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, kGreen), osGpuTopology::TriangleList);
    // The first line is streamed only when the check fails, and then the list is not empty, so
    // front is valid.
    EXPECT_TRUE(log.GetLines().empty()) << log.GetLines().front();
    EXPECT_EQ(CountPixels(kGreen), size_t {kSize} * kSize);
}

TEST_F(osGpuContextTest, AProgramBindsEachStagesBlockToItsBindingAndReadsItsSize)
{
    const char* const vertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(std140) uniform VSConstants { vec4 localToProjection[4]; vec4 colour; };
vec4 vsMain()
{
    vColor = colour;
    return vec4(dot(localToProjection[0], inPosition), dot(localToProjection[1], inPosition),
        dot(localToProjection[2], inPosition), dot(localToProjection[3], inPosition));
}
)";
    const char* const pixelSource = R"(layout(std140) uniform PSConstants { vec4 tint; vec4 fog; };
vec4 psMain()
{
    return vColor * tint + fog;
}
)";
    const osGpuShader* vertex = MakeShader(osGpuStage::Vertex, vertexSource);
    const osGpuShader* pixel = MakeShader(osGpuStage::Pixel, pixelSource);
    // Built directly from the two shaders instead of through a draw, so that its GL name and block
    // sizes can be queried.
    const osGpuProgram program(*vertex, *pixel);
    ASSERT_TRUE(program.IsLinked());
    // Under std140 a vec4 takes 16 bytes: four for the array plus one make 80, and the pixel
    // block's two make 32. A name the program lacks gives 0, not an error.
    EXPECT_EQ(program.GetBlockSize("VSConstants"), 80u);
    EXPECT_EQ(program.GetBlockSize("PSConstants"), 32u);
    EXPECT_EQ(program.GetBlockSize("Missing"), 0u);
    const char* const blocks[] = {"VSConstants", "PSConstants"};
    // The loop index is both the place in the list and the binding expected: the vertex block at
    // 0, the pixel block at 1.
    for (GLuint binding = 0; binding < 2; ++binding) {
        // Preset to -1 so that a query that writes nothing cannot pass for binding 0.
        GLint bound = -1;
        glGetActiveUniformBlockiv(program.GetGlName(), glGetUniformBlockIndex(program.GetGlName(), blocks[binding]),
            GL_UNIFORM_BLOCK_BINDING, &bound);
        EXPECT_EQ(bound, static_cast<GLint>(binding)) << blocks[binding];
    }
}
