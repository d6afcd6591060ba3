/*
 * Checks how the device makes, shares, refuses and loses objects, and how its GL context passes
 * between threads. Most tests call a creation or mapping method and then look at the returned
 * pointer, the captured log, the count of stale uses or the pixels of a follow-up draw. The
 * fixture holds the context when a test starts, so tests that release it take it back before they
 * end. After a loss, older objects still exist but are no longer current, and drawing again needs
 * new ones.
 */
#include "GpuTestSupport.h"

#include "osGpu/osGpuSwapChain.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <thread>

namespace {

class osGpuDeviceTest : public GpuTest {
protected:
    // Equal descriptions give one object, another description another, null the
    // defaults, and a loss a fresh object.
    template <class Desc, class Create>
    void ExpectSharing(Create create, const Desc& other)
    {
        const Desc defaults;
        // The pointers are plain ones that nobody here frees, so the device keeps ownership of its
        // state objects.
        const auto* first = create(&defaults);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(create(&defaults), first);
        EXPECT_EQ(create(nullptr), first);
        EXPECT_NE(create(&other), first);
        EXPECT_EQ(create(&other), create(&other));
        // The older object is still read after this, so a loss must leave it allocated and merely
        // mark it as not current. That also keeps its address from being reused, which makes the
        // comparison of pointers meaningful.
        Device().SimulateLoss();
        const auto* remade = create(&defaults);
        EXPECT_NE(remade, first);
        EXPECT_TRUE(remade->IsCurrent());
        EXPECT_FALSE(first->IsCurrent());
    }

    // Draws a quad with the pass-through program, reading texture in slot 0.
    void DrawTextured(osGpuTexture* texture)
    {
        // Expects a program and a buffer of six vertices to be bound already; it sets just the
        // texture and the topology.
        osGpuTexture* const textures[] = {texture};
        Context().PSSetShaderResources(0, 1, textures);
        Context().IASetPrimitiveTopology(osGpuTopology::TriangleList);
        Context().Draw(6, 0);
    }
};

} // namespace

TEST_F(osGpuDeviceTest, RunsOnACoreContextWithDepthAndStencilOnTheSoftwareRasteriser)
{
    // epoxy reports the version as ten times the major number plus the minor, so 33 means GL 3.3.
    EXPECT_GE(epoxy_gl_version(), 33);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    int depth = 0;
    int stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);
    // llvmpipe is Mesa's software rasteriser. The adapter line is added to the failure message to
    // show which driver was picked instead.
    EXPECT_NE(Device().GetAdapterLine().find("llvmpipe"), std::string::npos) << Device().GetAdapterLine();
    EXPECT_TRUE(Device().IsSoftware());
}

TEST_F(osGpuDeviceTest, EqualDescriptionsShareOneStateObject)
{
    // Each call ends in a simulated loss, so the later ones also check that a device which has
    // been lost goes on making and sharing objects.
    ExpectSharing([this](const osGpuBlendDesc* desc) { return Device().CreateBlendState(desc); },
        osGpuBlendDesc {.blendEnable = true});
    ExpectSharing([this](const osGpuRasterizerDesc* desc) { return Device().CreateRasterizerState(desc); },
        osGpuRasterizerDesc {.cullMode = osGpuCull::None});
    ExpectSharing([this](const osGpuDepthStencilDesc* desc) { return Device().CreateDepthStencilState(desc); },
        osGpuDepthStencilDesc {.depthFunc = osGpuComparison::LessEqual});
    ExpectSharing([this](const osGpuSamplerDesc* desc) { return Device().CreateSamplerState(desc); },
        osGpuSamplerDesc {.addressU = osGpuAddress::Wrap});
}

TEST_F(osGpuDeviceTest, BadDescriptionsMakeNothing)
{
    const GpuLogCapture log;
    // In turn: no bytes at all, two uses in one buffer, a use that buffers do not offer, and a
    // constant buffer 16 bytes over the limit.
    const osGpuBufferDesc buffers[] = {
        {0, osGpuBind_VertexBuffer},
        {16, osGpuBind_VertexBuffer | osGpuBind_IndexBuffer},
        {16, osGpuBind_ShaderResource},
        {osGpuBuffer::kConstantStorage + 16, osGpuBind_ConstantBuffer},
    };
    for (const osGpuBufferDesc& desc : buffers) {
        EXPECT_EQ(Device().CreateBuffer(desc, nullptr), nullptr) << desc.byteWidth << " 0x" << std::hex << desc.bindFlags;
    }
    const uint32_t pixels[4] = {};
    // A row pitch of 4 bytes, while a row of two 4-byte pixels needs 8. Accepting it would make
    // the rows overlap.
    const osGpuSubresourceData tightPitch = {pixels, 4};
    const struct {
        osGpuTextureDesc desc;
        const osGpuSubresourceData* data;
    } textures[] = {
        {{0, 4, osGpuFormat::R8G8B8A8_UNORM, osGpuBind_ShaderResource}, nullptr},
        {{4, 4, osGpuFormat::R32G32_FLOAT, osGpuBind_ShaderResource}, nullptr},
        {{20000, 4, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, nullptr},
        {{2, 2, osGpuFormat::R8G8B8A8_UNORM, osGpuBind_ShaderResource}, &tightPitch},
    };
    for (const auto& texture : textures) {
        EXPECT_EQ(Device().CreateTexture2D(texture.desc, texture.data), nullptr) << texture.desc.width;
    }
    const osGpuDepthStencilDesc stencil = {.stencilEnable = true};
    EXPECT_EQ(Device().CreateDepthStencilState(&stencil), nullptr);
    // Views must match what their texture was made for, so a depth texture gives no colour target
    // and a colour texture no depth target.
    EXPECT_EQ(Device().CreateRenderTargetView(m_depth.get()), nullptr);
    EXPECT_EQ(Device().CreateDepthStencilView(m_colour.get()), nullptr);
    // The source itself is the one other tests compile; what gets it refused is the unit naming
    // slot 4.
    const osGpuShaderSource pastTheSlots = {"slots", osGpuStage::Pixel, "", kTexturePixelSource, {{"image", 4, 0}}};
    EXPECT_EQ(Device().CreateShader(pastTheSlots), nullptr);
    // One line per refusal: 4 buffers, 4 textures, the stencil state, 2 views and the shader. A
    // silent refusal or a doubled message breaks the total, so it has to change along with the
    // cases.
    EXPECT_EQ(log.GetLines().size(), 12u);
}

TEST_F(osGpuDeviceTest, AnInputLayoutNeedsAnElementOfTheRightBaseTypeForEveryInput)
{
    const char* const source = R"(layout(location = POSITION) in vec4 inPosition;
layout(location = NORMAL) in ivec4 inValues;
vec4 vsMain()
{
    return inPosition + vec4(inValues);
}
)";
    const osGpuShader* vertex = MakeShader(osGpuStage::Vertex, source);
    ASSERT_NE(vertex, nullptr);
    // Correct in all cases, so the second element alone decides whether a layout is made.
    const osGpuInputElementDesc position = {"POSITION", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 0};
    struct Case {
        osGpuInputElementDesc second;
        bool made;
    };
    // The first row is the good one and the others spoil it one way at a time: base type, a
    // missing NORMAL, an unknown semantic, a slot out of range, and an unsigned format for a
    // signed input. Only the first may return a layout.
    const Case cases[] = {
        {{"NORMAL", 0, osGpuFormat::R16G16B16A16_SINT, 1, 0}, true},
        {{"NORMAL", 0, osGpuFormat::R8G8B8A8_UNORM, 1, 0}, false}, // floats into an ivec4
        {{"TEXCOORD", 0, osGpuFormat::R16G16B16A16_SINT, 1, 0}, false}, // NORMAL has no element
        {{"TANGENT", 0, osGpuFormat::R16G16B16A16_SINT, 1, 0}, false},
        {{"NORMAL", 0, osGpuFormat::R16G16B16A16_SINT, 2, 0}, false},
        {{"NORMAL", 0, osGpuFormat::R16_UINT, 0, 16}, false},
    };
    const GpuLogCapture log;
    for (const Case& c : cases) {
        const osGpuInputElementDesc elements[] = {position, c.second};
        EXPECT_EQ(Device().CreateInputLayout(elements, 2, *vertex) != nullptr, c.made)
            << c.second.semanticName << " format " << static_cast<int>(c.second.format) << " slot " << c.second.inputSlot;
    }
    // Five refusals with a line each; the layout that is made must log nothing.
    EXPECT_EQ(log.GetLines().size(), 5u);
}

TEST_F(osGpuDeviceTest, AMapStaysInsideItsBufferAndTheCopyKeepsWhatWasWritten)
{
    const uint8_t initial[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::unique_ptr<osGpuBuffer> buffer = Device().CreateBuffer({8, osGpuBind_VertexBuffer}, initial);
    const GpuLogCapture log;
    // Bytes 4 to 8 are asked for and the last valid one is 7, so the range is refused whole and
    // not shortened.
    EXPECT_EQ(Context().Map(buffer.get(), osGpuMap::WriteNoOverwrite, 4, 5), nullptr);
    // An offset beyond the end is refused even when the length is zero.
    EXPECT_EQ(Context().Map(buffer.get(), osGpuMap::WriteNoOverwrite, 9, 0), nullptr);
    auto* mapped = static_cast<uint8_t*>(Context().Map(buffer.get(), osGpuMap::WriteNoOverwrite, 4, 2));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(Context().Map(buffer.get(), osGpuMap::WriteNoOverwrite, 0, 2), nullptr); // mapped already
    // The pointer starts at the mapped offset, not at the start of the buffer, so these writes
    // land in bytes 4 and 5.
    mapped[0] = 50;
    mapped[1] = 60;
    Context().Unmap(buffer.get());
    EXPECT_EQ(log.GetLines().size(), 3u);
    const uint8_t expected[8] = {1, 2, 3, 4, 50, 60, 7, 8};
    EXPECT_EQ(std::memcmp(buffer->GetCopy(), expected, 8), 0);
    uint8_t uploaded[8] = {};
    // Reads the GL storage as well as the copy kept in memory, since the two must agree after an
    // unmap. The copy target is used so that the vertex and index bindings are left alone.
    glBindBuffer(GL_COPY_READ_BUFFER, buffer->GetGlName());
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, 8, uploaded);
    EXPECT_EQ(std::memcmp(uploaded, expected, 8), 0);
}

// Unchanged contents are not sent again, so the device must still hold whatever was
// written last, through every mix of changed and repeated writes.
TEST_F(osGpuDeviceTest, AConstantBufferOnTheDeviceHoldsTheLastWrittenContents)
{
    const std::unique_ptr<osGpuBuffer> buffer = Device().CreateBuffer({16, osGpuBind_ConstantBuffer}, nullptr);
    ASSERT_NE(buffer, nullptr);
    const uint8_t first[4] = {1, 2, 3, 4};
    const uint8_t second[4] = {9, 8, 7, 6};
    const uint8_t zero[4] = {};
    // Zero comes first because a new buffer may look as if it already holds it, and skipping that
    // write is right only if the device's storage is zero too. The repeats try the skip; going
    // from first to second and back shows that the comparison is with the latest contents, not
    // with any earlier ones.
    for (const uint8_t* written : {zero, first, first, second, first, zero, zero}) {
        void* const mapped = Context().Map(buffer.get(), osGpuMap::WriteDiscard, 0, 4);
        ASSERT_NE(mapped, nullptr);
        std::memcpy(mapped, written, 4);
        Context().Unmap(buffer.get());
        uint8_t uploaded[4] = {};
        glBindBuffer(GL_COPY_READ_BUFFER, buffer->GetGlName());
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, 4, uploaded);
        EXPECT_EQ(std::memcmp(uploaded, written, 4), 0) << static_cast<int>(written[0]);
    }
}

TEST_F(osGpuDeviceTest, NestedAcquiresOnlyCount)
{
    EXPECT_TRUE(Device().HoldsContext());
    // The fixture already holds the context once, so this makes two holds and the release after it
    // goes back to one, which must leave the context current.
    Device().Acquire();
    Device().Release();
    EXPECT_TRUE(Device().HoldsContext());
    EXPECT_EQ(SDL_GL_GetCurrentContext() != nullptr, true);
    // The last hold goes, and SDL must agree that no context is current on this thread.
    Device().Release();
    EXPECT_FALSE(Device().HoldsContext());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    // Taken back because the fixture expects to hold it when the test ends.
    Device().Acquire();
    EXPECT_TRUE(Device().HoldsContext());
}

TEST_F(osGpuDeviceTest, WhatTheLoaderThreadMakesTheMainThreadDraws)
{
    UsePixelProgram(kTexturePixelSource, {{"image", 0, 0}});
    // A GL context can be current on one thread at a time, so the main thread has to let go before
    // the loader can take it.
    Device().Release();
    std::unique_ptr<osGpuTexture> texture;
    std::unique_ptr<osGpuBuffer> mesh;
    std::thread loader([&]() {
        Device().Acquire();
        const uint32_t green = kGreen;
        const osGpuSubresourceData data = {&green, 4};
        texture = Device().CreateTexture2D({1, 1, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, &data);
        const std::vector<GpuVertex> quad = Quad(0, 0, 64, 64, 0.5f, 0);
        mesh = Device().CreateBuffer({static_cast<uint32_t>(quad.size() * sizeof(GpuVertex)), osGpuBind_VertexBuffer}, quad.data());
        // Released on the thread that acquired it; otherwise the context would still belong to the
        // loader when the main thread wants it back.
        Device().Release();
    });
    // Joining before the acquire means the loader has let go of the context, and that both
    // pointers are fully written before they are read here.
    loader.join();
    Device().Acquire();
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(mesh, nullptr);
    osGpuBuffer* const buffers[] = {mesh.get()};
    const uint32_t strides[] = {sizeof(GpuVertex)};
    const uint32_t offsets[] = {0};
    Context().IASetVertexBuffers(0, 1, buffers, strides, offsets);
    DrawTextured(texture.get());
    EXPECT_EQ(CountPixels(kGreen), size_t {kSize} * kSize);
}

#ifndef NDEBUG
TEST_F(osGpuDeviceTest, ACallWithoutTheContextStopsDebugBuilds)
{
    // In this style the child process runs the test binary afresh instead of continuing from a
    // bare fork, which matters when other threads may exist, as in a GL driver.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Device().Release();
    // The expected stop happens in the child, so this process carries on and can acquire the
    // context again below.
    EXPECT_DEATH(Device().CreateBuffer({16, osGpuBind_VertexBuffer}, nullptr), "does not hold the context");
    EXPECT_DEATH(Context().Draw(3, 0), "does not hold the context");
    Device().Acquire();
}
#endif

TEST_F(osGpuDeviceTest, ObjectsOfALostDeviceDoNothingAndCountAsStaleUses)
{
    UsePixelProgram(kColourPixelSource);
    BindVertices(Quad(0, 0, 64, 64, 0.5f, kGreen));
    Device().SimulateLoss();
    // The vertices and shaders were made before the loss, so the draw is dropped and counted once,
    // however many stale objects it has bound.
    Context().Draw(6, 0);
    EXPECT_EQ(Device().GetStaleUses(), 1u);
    EXPECT_EQ(Context().Map(m_vertices.get(), osGpuMap::WriteDiscard, 0, 16), nullptr);
    ClearColour(kGreen);
    // The failed map and the clear of the old target add one each to the draw's, which makes
    // three.
    EXPECT_EQ(Device().GetStaleUses(), 3u);
    EXPECT_EQ(CountPixels(0), size_t {kSize} * kSize);
}

TEST_F(osGpuDeviceTest, AfterAnInjectedRemovalRemadeObjectsDrawWithNoStaleUse)
{
    Device().GetSwapChain().InjectPresentResult(osGpuResult_DeviceRemoved);
    // The injected result comes back even from a present that only tests, and returning it is
    // enough to make existing objects stale.
    EXPECT_EQ(Device().GetSwapChain().Present(0, osGpuPresent_Test), osGpuResult_DeviceRemoved);
    EXPECT_FALSE(m_colour->IsCurrent());
    // What the renderer's reinitialisation does: make everything again, then draw.
    Context().ClearState();
    EXPECT_EQ(Device().GetSwapChain().ResizeBuffers(2, kSize, kSize, osGpuFormat::B8G8R8A8_UNORM, 0), osGpuResult_Ok);
    // Shaders from before the loss cannot be drawn with, so they are let go and UsePixelProgram
    // makes new ones.
    m_shaders.clear();
    MakeTargets();
    UsePixelProgram(kColourPixelSource);
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, kGreen), osGpuTopology::TriangleList);
    EXPECT_EQ(CountPixels(kGreen), size_t {kSize} * kSize);
    // An ordinary present succeeds now, so the injected result was used up and does not return.
    EXPECT_EQ(Device().GetSwapChain().Present(0, 0), osGpuResult_Ok);
    EXPECT_EQ(Device().GetStaleUses(), 0u);
}

TEST_F(osGpuDeviceTest, ATextureThatGoesBeforeItsViewsCutsThemLooseAndIsCounted)
{
    std::unique_ptr<osGpuTexture> texture = MakeTexture(osGpuFormat::B8G8R8A8_UNORM, kSize, kSize, nullptr);
    const std::unique_ptr<osGpuTarget> target = Device().CreateRenderTargetView(texture.get());
    osGpuTarget* const targets[] = {target.get()};
    // The view is bound while its texture still exists, so the context is left holding a target
    // that is about to lose its storage.
    Context().OMSetRenderTargets(1, targets, nullptr);
    const GpuLogCapture log;
    // The wrong order on purpose: a texture should outlive its views. The view must then answer
    // null for its texture and not keep a dangling pointer.
    texture.reset();
    EXPECT_EQ(Device().GetTexturesDestroyedWithTargets(), 1u);
    EXPECT_EQ(target->GetTexture(), nullptr);
    EXPECT_EQ(log.GetLines().size(), 1u);
    UsePixelProgram(kColourPixelSource);
    DrawVertices(Quad(0, 0, 64, 64, 0.5f, kGreen), osGpuTopology::TriangleList); // draws nowhere
    // The draw must not fall back to the fixture's own target, which is the one counted here.
    EXPECT_EQ(CountPixels(kGreen), 0u);
}
