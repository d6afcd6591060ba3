/*
 * Checks shader programs and their constant blocks on a recording device, through the platform's
 * start-up, and by pixels read back from a drawn quad. Program objects stand in two static lists,
 * and InitializeRegistered makes their device objects, so a test's own program has to be
 * constructed before that call. The current pixel and vertex programs are static pointers:
 * applying a program sets one, and a flip or a release clears it. One test needs no device and
 * pipes the source of each listed program to a reference compiler.
 */
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eShaderConstantBlock.h"
#include "eRuntime/render/device/eShaderPrograms.h"
#include "eRuntime/render/device/eVertexShader.h"

#include "eRuntime/render/device/eDynamicVertCache.h"
#include "eRuntime/render/device/eVideo.h"
#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuSwapChain.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const osGpuShaderSource kColourPixel {"ColourPS", osGpuStage::Pixel, "", "vec4 psMain() { return vColor; }\n", {}};
// Under std140 the three vec4 rows take 3 * 16 = 48 bytes, the size the recording fixture passes
// along with this source.
const osGpuShaderSource kConstantPixel {"ConstantPS", osGpuStage::Pixel, "",
    "layout(std140) uniform PSConstants { vec4 rows[3]; };\n"
    "vec4 psMain() { return rows[0] + rows[2]; }\n",
    {}};
// Returns a name that is declared nowhere, so compilation fails; the start-up failure cases rely
// on that.
const osGpuShaderSource kBrokenPixel {"BrokenPS", osGpuStage::Pixel, "", "vec4 psMain() { return nothing; }\n", {}};
const osGpuShaderSource kBrokenVertex {"BrokenVS", osGpuStage::Vertex, "", "vec4 vsMain() { return nothing; }\n", {}};
// Reads a normal, which the immediate vertex does not have.
const osGpuShaderSource kNormalVertex {"NormalVS", osGpuStage::Vertex, "",
    "layout(location = NORMAL) in ivec4 inNormal;\n"
    "vec4 vsMain() { return vec4(inNormal); }\n",
    {}};

// What one program object holds of the device.
struct Made {
    const osGpuResource* program;
    const osGpuResource* layout; // vertex programs
    const osGpuBuffer* constants;
    uint32_t constantSize;
};

// Walks both static lists and copies the pointers each object holds at this moment. The copies do
// not follow a release or a rebuild, so callers ask again after either. Pixel programs get a null
// layout, since only vertex programs have one.
std::vector<Made> EveryProgramObject()
{
    std::vector<Made> made;
    for (const ePixelShader* shader = ePixelShader::s_pPixelShaders; shader != nullptr; shader = shader->GetNext()) {
        made.push_back({shader->GetProgram(), nullptr, shader->GetConstantBuffer(), shader->GetConstantSize()});
    }
    for (const eVertexShader* shader = eVertexShader::s_pVertexShaders; shader != nullptr;
         shader = shader->GetNext()) {
        made.push_back({shader->GetProgram(), shader->GetInputLayout(), shader->GetConstantBuffer(),
            shader->GetConstantSize()});
    }
    return made;
}

// Finds the text anywhere within a single message, so callers need not know the prefix or the rest
// of the line.
bool Logged(const LogCapture& log, const std::string& text)
{
    for (const std::string& message : log.Messages()) {
        if (message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The registrars' walk on a device that records its calls.
class eShaderRecordingTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_savedFrame = eVideo::s_nCurFrame;
        ASSERT_TRUE(eVideo::InitializeRegistered());
        // Drops the calls recorded while the device objects were made, so each test sees only its
        // own.
        m_device.Take();
    }
    // Members are destroyed after TearDown, in reverse order, so m_device goes before the programs
    // declared above it. Their device objects therefore have to be released here, while the device
    // still exists.
    void TearDown() override
    {
        eVideo::UninitializeRegistered();
        eVideo::s_nCurFrame = m_savedFrame;
    }

    // Constructed before the walk, so the walk makes its device objects.
    ePixelShader m_constantPixel {kConstantPixel, 48};
    ePixelShader m_plainPixel {kColourPixel, 0};
    RecordingDevice m_device;
    int m_savedFrame = 0;
};

} // namespace

TEST_F(eShaderRecordingTest, TheCachesComeFirstThenThePixelProgramsAndTheVertexProgramsLast)
{
    // Creation order is read from the ids: a later object has a larger one. The highest id of each
    // group is compared with the lowest of the next group.
    uint32_t lastCache = 0;
    for (const eDynamicVertCache::eCacheData& cache : eDynamicVertCache::s_cache) {
        for (const std::unique_ptr<osGpuBuffer>& buffer : cache.m_pBuffers) {
            ASSERT_NE(buffer, nullptr);
            lastCache = std::max(lastCache, buffer->GetId());
        }
    }
    // The fixture's own two pixel programs keep this list from being empty, so both bounds are
    // replaced by real ids.
    uint32_t firstPixel = UINT32_MAX;
    uint32_t lastPixel = 0;
    for (const ePixelShader* shader = ePixelShader::s_pPixelShaders; shader != nullptr; shader = shader->GetNext()) {
        firstPixel = std::min(firstPixel, shader->GetProgram()->GetId());
        lastPixel = std::max(lastPixel, shader->GetProgram()->GetId());
    }
    uint32_t firstVertex = UINT32_MAX;
    for (const eVertexShader* shader = eVertexShader::s_pVertexShaders; shader != nullptr;
         shader = shader->GetNext()) {
        firstVertex = std::min(firstVertex, shader->GetProgram()->GetId());
    }
    EXPECT_LT(lastCache, firstPixel);
    EXPECT_LT(lastPixel, firstVertex);
}

TEST_F(eShaderRecordingTest, EveryObjectHasItsDeviceObjectsUntilTheRelease)
{
    for (const Made& made : EveryProgramObject()) {
        EXPECT_NE(made.program, nullptr);
        // A buffer exists exactly when the program has constants; a size of 0 goes with a null
        // pointer.
        ASSERT_EQ(made.constants != nullptr, made.constantSize != 0);
        if (made.constants != nullptr) {
            // The width is rounded up to whole 16-byte rows: 48 stays 48, while 50 would give (50
            // + 15) / 16 * 16 = 64.
            EXPECT_EQ(made.constants->GetDesc().byteWidth, (made.constantSize + 15) / 16 * 16);
        }
    }
    EXPECT_EQ(m_constantPixel.GetConstantBuffer()->GetDesc().byteWidth, 48u);
    EXPECT_EQ(g_ScreenQuadVS.GetConstantBuffer()->GetDesc().byteWidth, 80u);
    EXPECT_NE(g_ScreenQuadVS.GetInputLayout(), nullptr);
    EXPECT_EQ(g_SingleTexturePS.GetConstantBuffer(), nullptr);

    // Both programs are made current first, so the null pointers checked after the release show
    // that the release cleared them.
    g_SingleTexturePS.Apply();
    eVideo::ApplyVertexShader(nullptr, &g_ScreenQuadVS);
    eVideo::UninitializeRegistered();
    for (const Made& made : EveryProgramObject()) {
        EXPECT_EQ(made.program, nullptr);
        EXPECT_EQ(made.layout, nullptr);
        EXPECT_EQ(made.constants, nullptr);
    }
    // The released programs are no longer the current ones.
    EXPECT_EQ(ePixelShader::s_pCurrentPixelShader, nullptr);
    EXPECT_EQ(eVertexShader::s_pCurrentVertexShader, nullptr);

    // The second walk finds the same program objects still listed, so a release drops device
    // objects but not registrations.
    ASSERT_TRUE(eVideo::InitializeRegistered());
    for (const Made& made : EveryProgramObject()) {
        EXPECT_NE(made.program, nullptr);
        EXPECT_EQ(made.constants != nullptr, made.constantSize != 0);
    }
}

TEST_F(eShaderRecordingTest, ApplyingTheCurrentProgramCallsNothingUntilTheNextFlip)
{
    const int64_t pixel = g_SingleTexturePS.GetProgram()->GetId();
    const int64_t vertex = g_ScreenQuadVS.GetProgram()->GetId();
    const int64_t layout = g_ScreenQuadVS.GetInputLayout()->GetId();
    const std::vector<std::string> both {
        Call("PSSetShader", {pixel}),
        Call("IASetInputLayout", {layout}),
        Call("VSSetShader", {vertex}),
    };
    // Three draws must leave one set of calls. The second round expects the same set again,
    // because the flip has cleared the current programs.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        for (int draw = 0; draw < 3; ++draw) {
            g_SingleTexturePS.Apply();
            eVideo::ApplyVertexShader(nullptr, &g_ScreenQuadVS);
        }
        EXPECT_EQ(m_device.Take(), both);
        EXPECT_EQ(ePixelShader::s_pCurrentPixelShader, &g_SingleTexturePS);
        EXPECT_EQ(eVertexShader::s_pCurrentVertexShader, &g_ScreenQuadVS);
        eVideo::FlipRegistered(cTimeValue());
        EXPECT_EQ(ePixelShader::s_pCurrentPixelShader, nullptr);
        EXPECT_EQ(eVertexShader::s_pCurrentVertexShader, nullptr);
        // Drops whatever the flip recorded, so the next round compares the apply calls alone.
        m_device.Take();
    }
    // Another program is a change.
    g_SingleTexturePS.Apply();
    m_plainPixel.Apply();
    g_SingleTexturePS.Apply();
    // The plain program took over the current pointer in between, so going back to the first one
    // is a change and calls the device a third time.
    EXPECT_EQ(m_device.Take(), (std::vector<std::string> {Call("PSSetShader", {pixel}),
                                   Call("PSSetShader", {m_plainPixel.GetProgram()->GetId()}),
                                   Call("PSSetShader", {pixel})}));
}

TEST_F(eShaderRecordingTest, ConstantsGoUpThroughADiscardingMapOfTheProgramsSize)
{
    // Row r carries r in its first component, so a row written to the wrong place fails the byte
    // comparison below.
    eShaderConstants<kScreenQuadConstantSize> quad;
    for (uint32_t row = 0; row < quad.GetRowCount(); ++row) {
        quad.SetRow(row, static_cast<float>(row), 0.5f, -1.0f, 2.0f);
    }
    const osGpuBuffer* const vertexBuffer = g_ScreenQuadVS.GetConstantBuffer();
    const int64_t vertexId = vertexBuffer->GetId();
    g_ScreenQuadVS.SetConstants(quad);
    // The numbers after Map are the buffer id, the map type (4 is discard), the byte offset and
    // the byte count. The buffer is bound to slot 0 after the upload, and SetRow itself has
    // recorded nothing.
    EXPECT_THAT(m_device.Take(), ElementsAre(Call("Map", {vertexId, 4, 0, 80}), Call("Unmap", {vertexId}),
                                    Call("VSSetConstantBuffers", {0, vertexId})));
    EXPECT_EQ(std::memcmp(vertexBuffer->GetCopy(), quad.GetData(), 80), 0);

    // A block shorter than the program's constants gives what it has and no more.
    eShaderConstants<32> shorter;
    shorter.SetRow(1, 7, 7, 7, 7);
    g_ScreenQuadVS.SetConstants(shorter);
    EXPECT_THAT(m_device.Take(), Contains(Call("Map", {vertexId, 4, 0, 32})));

    eShaderConstants<48> pixel;
    pixel.SetRow(2, 1, 2, 3, 4);
    const int64_t pixelId = m_constantPixel.GetConstantBuffer()->GetId();
    m_constantPixel.SetConstants(pixel);
    EXPECT_THAT(m_device.Take(), ElementsAre(Call("Map", {pixelId, 4, 0, 48}), Call("Unmap", {pixelId}),
                                    Call("PSSetConstantBuffers", {0, pixelId})));
    EXPECT_EQ(std::memcmp(m_constantPixel.GetConstantBuffer()->GetCopy(), pixel.GetData(), 48), 0);

    // A program without constants has no buffer to fill.
    g_SingleTexturePS.SetConstants(pixel);
    EXPECT_THAT(m_device.Take(), IsEmpty());
}

// A second compiler, stricter about the language than the device's, reads each program
// as the device assembles it.
TEST(eShaderSourceTest, EveryProgramCompilesWithTheReferenceCompilerToo)
{
    std::vector<const osGpuShaderSource*> sources;
    for (const ePixelShader* shader = ePixelShader::s_pPixelShaders; shader != nullptr; shader = shader->GetNext()) {
        sources.push_back(&shader->GetSource());
    }
    for (const eVertexShader* shader = eVertexShader::s_pVertexShaders; shader != nullptr;
         shader = shader->GetNext()) {
        sources.push_back(&shader->GetSource());
    }
    // With empty lists the loop below would pass without checking a single program.
    ASSERT_FALSE(sources.empty());
    for (const osGpuShaderSource* source : sources) {
        SCOPED_TRACE(source->name);
        // Standard input has no file extension to tell the stage from, so -S names it. The printed
        // output is thrown away because the exit status carries the verdict.
        const std::string command = std::string("glslangValidator --stdin -S ")
            + (source->stage == osGpuStage::Vertex ? "vert" : "frag") + " > /dev/null";
        // Mode "w" makes the pipe the validator's standard input. popen starts a shell, so it
        // succeeds even where the tool is not installed; that case shows up as a nonzero status
        // from pclose.
        FILE* const validator = popen(command.c_str(), "w");
        ASSERT_NE(validator, nullptr);
        const std::string text = osGpuShader::Assemble(*source);
        EXPECT_EQ(fwrite(text.data(), 1, text.size(), validator), text.size());
        // pclose ends the validator's input, waits for it to finish and returns its status, so it
        // has to come after the whole text is written.
        EXPECT_EQ(pclose(validator), 0);
    }
}

TEST(eShaderConstantBlockTest, BlocksAreAlignedRowsThatAllZeroTogether)
{
    // 336 bytes are 336 / 16 = 21 rows of four floats, 84 in all. Row 20 is the last one, and its
    // fourth float has index 20 * 4 + 3 = 83.
    eShaderConstants<336> largest;
    // ZeroAll reaches the global block as well as the local one, so this value is kept here and
    // written back at the end.
    const float saved = g_ScreenQuadConstants.GetRow(kScreenQuadMaterialColorRow)[0];
    largest.SetRow(20, 1, 2, 3, 4);
    g_ScreenQuadConstants.SetRow(kScreenQuadMaterialColorRow, 1, 1, 1, 1);
    EXPECT_EQ(largest.GetRowCount(), 21u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(largest.GetData()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(g_ScreenQuadConstants.GetData()) % 16, 0u);
    EXPECT_EQ(largest.GetData()[83], 4.0f);

    eShaderConstantBlock::ZeroAll();

    for (uint32_t index = 0; index < 84; ++index) {
        EXPECT_EQ(largest.GetData()[index], 0.0f);
    }
    EXPECT_EQ(g_ScreenQuadConstants.GetRow(kScreenQuadMaterialColorRow)[0], 0.0f);
    g_ScreenQuadConstants.GetRow(kScreenQuadMaterialColorRow)[0] = saved;
}

namespace {

// The test's own program objects, each on its own for one start-up.
struct FailureCase {
    const char* name;
    // Fills one of the two pointers and leaves the other null. It runs before the device opens, so
    // the start-up walk meets the new object.
    std::function<void(std::unique_ptr<ePixelShader>&, std::unique_ptr<eVertexShader>&)> make;
    std::string message;
    // False where the failure must make the whole start-up fail; true where it is only logged.
    bool starts;
};

} // namespace

TEST(eShaderDeviceTest, ARejectedProgramOrLayoutStopsTheStartUpAndAMissingConstantBufferDoesNot)
{
    // The two constant buffer messages end with this code written in decimal.
    const std::string code = std::to_string(eVideoPlatform::kCreationFailed);
    const FailureCase cases[] = {
        {"broken pixel program",
            [](auto& pixel, auto&) { pixel = std::make_unique<ePixelShader>(kBrokenPixel, 0); },
            "Failed to create pixel shader!", false},
        {"broken vertex program",
            [](auto&, auto& vertex) {
                vertex = std::make_unique<eVertexShader>(kBrokenVertex, 80, eVertexShader::s_immediateElements);
            },
            "Failed to create vertex shader!", false},
        {"layout without the program's input",
            [](auto&, auto& vertex) {
                // This program compiles, but the immediate elements offer nothing for its normal
                // input, so the step that fails is the layout.
                vertex = std::make_unique<eVertexShader>(kNormalVertex, 80, eVertexShader::s_immediateElements);
            },
            "Failed to create vertex declaration!", false},
        {"pixel constants past the buffer limit",
            [](auto& pixel, auto&) { pixel = std::make_unique<ePixelShader>(kConstantPixel, 2048); },
            "Failed to create constant buffer for pixel shader. " + code, true},
        {"vertex constants past the buffer limit",
            [](auto&, auto& vertex) {
                // With the compact model elements the same program does get its layout, which
                // leaves the 2048-byte constant buffer as the only thing to fail.
                vertex = std::make_unique<eVertexShader>(kNormalVertex, 2048, eVertexShader::s_compactModelElements);
            },
            "Failed to create constant buffer for vertex shader. " + code, true},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        // Both pointers live for one round. They are destroyed at the end of the loop body, after
        // CloseDevice, so the next case starts without this round's program.
        std::unique_ptr<ePixelShader> pixel;
        std::unique_ptr<eVertexShader> vertex;
        failure.make(pixel, vertex);
        {
            // The capture has to exist before the device opens, since the messages are written
            // during start-up.
            const LogCapture log;
            EXPECT_EQ(OpenWindowedDevice(), failure.starts);
            EXPECT_TRUE(Logged(log, failure.message));
            EXPECT_EQ(Logged(log, "Unable to initialize rendering system!"), !failure.starts);
            if (failure.starts) {
                // The program itself is there, without its constants.
                EXPECT_NE(pixel != nullptr ? static_cast<const void*>(pixel->GetProgram())
                                           : static_cast<const void*>(vertex->GetProgram()),
                    nullptr);
            }
        }
        // Runs after failed start-ups too, and while the round's program object still exists.
        CloseDevice();
    }
}

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The platform's GL device with a constant-reading pixel program of the test's own.
class eShaderDeviceFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // A nonzero value written before the device opens lets StartUpZeroesTheConstantBlocks tell
        // a cleared block from one that was zero all along.
        g_ScreenQuadConstants.SetRow(kScreenQuadMaterialColorRow, 0.25f, 0.25f, 0.25f, 0.25f);
        ASSERT_TRUE(OpenWindowedDevice());
    }
    void TearDown() override
    {
        // The test's own resources are released under the device lock and before CloseDevice,
        // while the device that made them is still there.
        eVideoPlatform::LockDevice(true);
        m_vertices.reset();
        m_texture.reset();
        eVideoPlatform::LockDevice(false);
        CloseDevice();
    }

    // The copy's programs draw a quad of red immediate vertices over a white texture,
    // the whole target; the pixels read back.
    std::vector<uint32_t> DrawScreenQuad()
    {
        eVideoPlatform::LockDevice(true);
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        // After a lost device the old texture is no longer current, so a second call in the same
        // test makes both resources anew. The vertex buffer needs no check of its own because the
        // two are made together.
        if (m_texture == nullptr || !m_texture->IsCurrent()) {
            const osGpuSubresourceData white {&kWhite, 4};
            m_texture = device.CreateTexture2D({1, 1, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, &white);
            m_vertices = device.CreateBuffer({4 * 32, osGpuBind_VertexBuffer}, nullptr);
        }
        // Four 32-byte immediate vertices: x, y, z, padding, colour word, u, v, padding.
        struct Vertex {
            float x, y, z, pad;
            uint32_t colour;
            float u, v, pad2;
        };
        // In a strip these corners form the triangles 0-1-2 and 1-2-3. Under the identity rows set
        // below they span clip space from -1 to 1, which is the whole target.
        const Vertex corners[] = {
            {-1, -1, 0.5f, 0, kRed, 0, 1, 0},
            {-1, 1, 0.5f, 0, kRed, 0, 0, 0},
            {1, -1, 0.5f, 0, kRed, 1, 1, 0},
            {1, 1, 0.5f, 0, kRed, 1, 0, 0},
        };
        void* const target = context.Map(m_vertices.get(), osGpuMap::WriteDiscard, 0, sizeof(corners));
        std::memcpy(target, corners, sizeof(corners));
        context.Unmap(m_vertices.get());

        ClearBackBuffer({0, 0, 0, 1});
        // Mode 0 switches culling off, so the winding of the corners does not matter.
        eVideoPlatform::SetBFCMode(0);

        // Identity rows, full colour.
        g_ScreenQuadConstants.SetRow(0, 1, 0, 0, 0);
        g_ScreenQuadConstants.SetRow(1, 0, 1, 0, 0);
        g_ScreenQuadConstants.SetRow(2, 0, 0, 1, 0);
        g_ScreenQuadConstants.SetRow(kScreenQuadMaterialColorRow, 1, 1, 1, 1);
        eVideo::ApplyVertexShader(nullptr, &g_ScreenQuadVS);
        g_SingleTexturePS.Apply();
        // SetRow changes only the block in memory. The values reach the program's buffer through
        // this upload, so it has to follow the last SetRow.
        g_ScreenQuadVS.SetConstants(g_ScreenQuadConstants);
        eVideoPlatform::BindTextureResource(0, m_texture.get());
        osGpuBuffer* const buffers[] = {m_vertices.get()};
        // The stride is the size of Vertex, eight fields of four bytes, and has to agree with the
        // 4 * 32 bytes the buffer was made with.
        const uint32_t strides[] = {32};
        const uint32_t offsets[] = {0};
        context.IASetVertexBuffers(0, 1, buffers, strides, offsets);
        context.IASetPrimitiveTopology(osGpuTopology::TriangleStrip);
        context.Draw(4, 0);
        std::vector<uint32_t> pixels;
        // EXPECT lets the function carry on after a failure and reach the unlock below. ASSERT
        // would return early, and it cannot be used in a function that returns a value.
        EXPECT_TRUE(context.ReadPixels(*eVideoPlatform::s_pRenderTargetTex, &pixels));
        eVideoPlatform::LockDevice(false);
        return pixels;
    }

    // From before the programs compile to after they link.
    const LogCapture m_log;
    std::unique_ptr<osGpuTexture> m_texture;
    std::unique_ptr<osGpuBuffer> m_vertices;
};

} // namespace

TEST_F(eShaderDeviceFixture, StartUpZeroesTheConstantBlocks)
{
    EXPECT_EQ(g_ScreenQuadConstants.GetRow(kScreenQuadMaterialColorRow)[3], 0.0f);
}

TEST_F(eShaderDeviceFixture, TheCopyProgramsDrawTheImmediateVertexBeforeAndAfterALostDevice)
{
    // A white texture and a material row of ones leave the red of the vertices unchanged in all 64
    // * 64 pixels.
    const std::vector<uint32_t> red(64 * 64, kRed);
    EXPECT_EQ(DrawScreenQuad(), red);
    EXPECT_FALSE(Logged(m_log, "with warnings"));
    EXPECT_FALSE(Logged(m_log, "do not link"));

    // Taken before the loss and used again at the end of the test, so it relies on the same
    // osGpuDevice object staying in place through the rebuild.
    osGpuDevice& device = *eVideoPlatform::GetDevice();
    eVideoPlatform::LockDevice(true);
    // The Present below meets this result and rebuilds the device objects before it returns, which
    // is why the loop can check them straight away.
    eVideoPlatform::GetSwapChain()->InjectPresentResult(osGpuResult_DeviceRemoved);
    eVideoPlatform::LockDevice(false);
    eVideoPlatform::Present(nullptr, nullptr, nullptr);

    // Every program object has its device objects again, all of the new device.
    for (const Made& made : EveryProgramObject()) {
        ASSERT_NE(made.program, nullptr);
        EXPECT_TRUE(made.program->IsCurrent());
        if (made.layout != nullptr) {
            EXPECT_TRUE(made.layout->IsCurrent());
        }
        ASSERT_EQ(made.constants != nullptr, made.constantSize != 0);
        if (made.constants != nullptr) {
            EXPECT_TRUE(made.constants->IsCurrent());
        }
    }
    EXPECT_EQ(DrawScreenQuad(), red);
    EXPECT_EQ(device.GetStaleUses(), 0u);
}
