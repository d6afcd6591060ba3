/*
 * Checks the material shader programs against a table of families, first without a device, then on
 * a real GL one. The plain tests compare constant sizes, program selection and fog constants. The
 * fixture tests link the pairs within each family and compare GL's offsets and inputs with the
 * table, or draw a quad over a red target and read pixels back. The constant blocks are globals
 * shared by the tests, so a drawing test writes its rows before the draw. It binds textures under
 * the device lock and releases it before calling DrawQuad, which takes the lock itself.
 */
#include "eRuntime/render/device/eMaterialPrograms.h"

#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideo.h"
#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuProgram.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

using Members = std::span<const eShaderConstantMember>;

// One family of the catalogue: its programs and the layouts of its blocks.
struct Family {
    const char* name;
    // Within a family each vertex program is linked with each pixel program, so a program belongs
    // in a family only if it works with all the programs on the other side.
    std::vector<const eVertexShader*> vertexPrograms;
    std::vector<const ePixelShader*> pixelPrograms;
    // Members stand in block order and are measured in rows of four floats. The sum of the rows
    // before a member is therefore its own first row.
    Members vertexLayout;
    Members pixelLayout; // empty without a pixel block
};

// The table holds pointers to global programs and spans over global layouts, so it owns neither
// and is cheap to build anew for each test. A new vertex program needs an entry both here and in
// VertexFormats, as the link test takes the pairs from this table and the expected inputs from the
// other.
std::vector<Family> Catalogue()
{
    return {
        {"one-pass", {&g_OnePassLitVS, &g_OnePassColorVS, &g_OnePassSphereLitVS, &g_OnePassSphereColorVS},
            {&g_OnePassPS}, kOnePassVertexLayout.members, kOnePassPixelLayout.members},
        {"two-pass", {&g_TwoPassLitVS, &g_TwoPassColorVS, &g_TwoPassSphereLitVS, &g_TwoPassSphereColorVS},
            {&g_TwoPassAddPS, &g_TwoPassSubtractPS, &g_TwoPassTransparentPS}, kTwoPassVertexLayout.members,
            kTwoPassPixelLayout.members},
        {"reflection", {&g_ReflectionLitVS, &g_ReflectionColorVS},
            {&g_ReflectionAddPS, &g_ReflectionSubtractPS, &g_ReflectionTransparentPS},
            kReflectionVertexLayout.members, kReflectionPixelLayout.members},
        {"refraction", {&g_RefractionLitVS, &g_RefractionColorVS},
            {&g_RefractionAddPS, &g_RefractionSubtractPS, &g_RefractionTransparentPS},
            kRefractionVertexLayout.members, kRefractionPixelLayout.members},
        {"silhouette", {&g_SilhouetteLitVS, &g_SilhouetteColorVS}, {&g_SilhouettePS},
            kSilhouetteVertexLayout.members, {}},
        {"shadow fill", {&g_ShadowFillVS, &g_ShadowFillColorVS}, {&g_ShadowFillPS}, kShadowFillVertexLayout.members,
            {}},
        {"shadow volume", {&g_ShadowVolumeVS, &g_ShadowVolumeColorVS, &g_ExtrudedShadowVolumeVS},
            {&g_ShadowVolumePS}, kShadowVolumeVertexLayout.members, {}},
        {"dynamic light", {&g_DynamicLightVS, &g_DynamicLightColorVS}, {&g_DynamicLightPS},
            kDynamicLightVertexLayout.members, {}},
        {"dynamic light on heightmaps", {&g_DynamicLightHeightmapVS}, {&g_DynamicLightHeightmapPS},
            kDynamicLightHeightmapVertexLayout.members, {}},
        {"projected", {&g_ProjectedVS, &g_ProjectedColorVS}, {&g_ProjectedPS}, kProjectedVertexLayout.members, {}},
        {"projected on heightmaps", {&g_ProjectedHeightmapVS}, {&g_ProjectedHeightmapPS},
            kProjectedHeightmapVertexLayout.members, {}},
        {"heightmap", {&g_HeightmapVS}, {&g_HeightmapPS}, kHeightmapVertexLayout.members,
            kHeightmapPixelLayout.members},
        {"sprite", {&g_SpriteVS}, {&g_SpritePS}, kSpriteVertexLayout.members, {}},
        {"geometry trail", {&g_GeomTrailVS}, {&g_GeomTrailPS}, kGeomTrailVertexLayout.members,
            kGeomTrailPixelLayout.members},
        {"particle system", {&g_ParticleSystemVS}, {&g_ParticleSystemPS}, kParticleSystemVertexLayout.members,
            kParticleSystemPixelLayout.members},
    };
}

uint32_t SizeOf(Members layout)
{
    // Nineteen rows give 19 * 16 = 304 bytes. An empty layout gives 0, which is the constant size
    // expected of a pixel program without a block.
    uint32_t rows = 0;
    for (const eShaderConstantMember& member : layout) {
        rows += member.rows;
    }
    return rows * 16;
}

// The vertex format each program reads, and the inputs it declares.
struct VertexFormat {
    const eVertexShader* program;
    // What the vertex buffers supply. This may be more than the program reads.
    const eVertexShader::eElementList* elements;
    // What GL reports as active after linking, gathered over all the pixel programs of the family.
    std::set<std::string> inputs;
};

// The element list and the input set are checked separately because they need not agree. For
// example, g_DynamicLightColorVS is fed the format with a colour, yet only its position and normal
// are expected to be active.
std::vector<VertexFormat> VertexFormats()
{
    const auto* model = &eVertexShader::s_compactModelElements;
    const auto* modelColour = &eVertexShader::s_compactModelColorElements;
    const auto* heightmap = &eVertexShader::s_compactPositionColorElements;
    const auto* sprite = &eVertexShader::s_immediateElements;
    const std::set<std::string> plain {"inPosition", "inNormal"};
    const std::set<std::string> coloured {"inPosition", "inNormal", "inColor"};
    const std::set<std::string> grid {"inPosition", "inColor"};
    return {
        {&g_OnePassLitVS, model, plain},
        {&g_OnePassColorVS, modelColour, coloured},
        {&g_OnePassSphereLitVS, model, plain},
        {&g_OnePassSphereColorVS, modelColour, coloured},
        {&g_TwoPassLitVS, model, plain},
        {&g_TwoPassColorVS, modelColour, coloured},
        {&g_TwoPassSphereLitVS, model, plain},
        {&g_TwoPassSphereColorVS, modelColour, coloured},
        {&g_ReflectionLitVS, model, plain},
        {&g_ReflectionColorVS, modelColour, coloured},
        {&g_RefractionLitVS, model, plain},
        {&g_RefractionColorVS, modelColour, coloured},
        {&g_SilhouetteLitVS, model, plain},
        {&g_SilhouetteColorVS, modelColour, coloured},
        // The shadow programs take the colour stream where declared but do not read it,
        // and need no normal.
        {&g_ShadowFillVS, model, {"inPosition"}},
        {&g_ShadowFillColorVS, modelColour, {"inPosition"}},
        {&g_ShadowVolumeVS, model, {"inPosition"}},
        {&g_ShadowVolumeColorVS, modelColour, {"inPosition"}},
        {&g_ExtrudedShadowVolumeVS, sprite, {"inPosition"}},
        {&g_DynamicLightVS, model, plain},
        {&g_DynamicLightColorVS, modelColour, plain},
        {&g_DynamicLightHeightmapVS, heightmap, grid},
        {&g_ProjectedVS, model, {"inPosition"}},
        {&g_ProjectedColorVS, modelColour, {"inPosition"}},
        {&g_ProjectedHeightmapVS, heightmap, grid},
        {&g_HeightmapVS, heightmap, grid},
        {&g_SpriteVS, sprite, {"inPosition", "inColor", "inTexCoord"}},
        {&g_GeomTrailVS, sprite, {"inPosition", "inColor", "inTexCoord"}},
        {&g_ParticleSystemVS, sprite, {"inPosition", "inColor", "inTexCoord"}},
    };
}

bool IsListed(const eVertexShader* program)
{
    // Walks the global chain and compares addresses, so a different program with the same name
    // would not count. Reaching the end of the chain means the program was never listed.
    for (const eVertexShader* shader = eVertexShader::s_pVertexShaders; shader != nullptr; shader = shader->GetNext()) {
        if (shader == program) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(eMaterialProgramsTest, EveryProgramHasItsFamilysConstantsAndVertexFormat)
{
    for (const Family& family : Catalogue()) {
        SCOPED_TRACE(family.name);
        for (const eVertexShader* program : family.vertexPrograms) {
            SCOPED_TRACE(program->GetSource().name);
            EXPECT_TRUE(IsListed(program));
            // The size the program reports must be that of its family's block, because all the
            // vertex programs of a family are given the same block.
            EXPECT_EQ(program->GetConstantSize(), SizeOf(family.vertexLayout));
            // Whole blocks fit the 1 KiB the device gives each constant buffer.
            EXPECT_LE(program->GetConstantSize(), 1024u);
        }
        for (const ePixelShader* program : family.pixelPrograms) {
            SCOPED_TRACE(program->GetSource().name);
            // For the families with an empty pixel layout this demands a size of zero.
            EXPECT_EQ(program->GetConstantSize(), SizeOf(family.pixelLayout));
        }
    }
    // Fixed numbers back up the sums above, which would still agree if a layout and its programs
    // were changed together. In rows these are 19, 3 and 35.
    EXPECT_EQ(g_OnePassVertexConstants.GetSize(), 304u);
    EXPECT_EQ(g_RefractionPixelConstants.GetSize(), 48u);
    EXPECT_EQ(g_HeightmapVertexConstants.GetSize(), 560u);
    // From row 8 to row 33 there are 25 rows, which hold the grid entries 0 to 24 that the
    // heightmap drawing test uses.
    EXPECT_EQ(kHeightmapVertexLayout.Row("vertXY"), 8u);
    EXPECT_EQ(kHeightmapVertexLayout.Row("offsetSpacingScale"), 33u);
}

TEST(eMaterialProgramsTest, TextureMatrixTypesSelectTheProgramsOfTheirFamily)
{
    using Pair = eMaterialPrograms::VertexPair;
    // The colour program comes first in a pair and the lit one second. Swapping them would feed
    // each mesh to the program made for the other vertex format.
    const Pair twoPass {&g_TwoPassColorVS, &g_TwoPassLitVS};
    const Pair sphere {&g_TwoPassSphereColorVS, &g_TwoPassSphereLitVS};
    const Pair reflection {&g_ReflectionColorVS, &g_ReflectionLitVS};
    const Pair refraction {&g_RefractionColorVS, &g_RefractionLitVS};
    struct Case {
        Pair (*select)(uint32_t);
        uint32_t type;
        Pair expected;
    };
    // Each selector is tried with every type it accepts and with the first one past the end: 4 for
    // two-pass, 2 for the others. Past the end the result is an empty pair, not a fallback, so
    // callers have to be ready for one.
    const Case cases[] = {
        {&eMaterialPrograms::SelectTwoPass, 0, twoPass},
        {&eMaterialPrograms::SelectTwoPass, 1, twoPass},
        {&eMaterialPrograms::SelectTwoPass, 2, twoPass},
        {&eMaterialPrograms::SelectTwoPass, 3, sphere},
        {&eMaterialPrograms::SelectTwoPass, 4, {}},
        {&eMaterialPrograms::SelectReflection, 0, reflection},
        {&eMaterialPrograms::SelectReflection, 1, reflection},
        {&eMaterialPrograms::SelectReflection, 2, {}},
        {&eMaterialPrograms::SelectRefraction, 0, refraction},
        {&eMaterialPrograms::SelectRefraction, 1, refraction},
        {&eMaterialPrograms::SelectRefraction, 2, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        EXPECT_TRUE(test.select(test.type) == test.expected);
    }
}

TEST(eMaterialProgramsTest, TheFogPairReachesEveryFoggingFamilyWithBlackFog)
{
    struct Fogged {
        // These are references, so the test writes to and reads from the very blocks that
        // SetFogInfo updates, not copies of them.
        eShaderConstantBlock& vertex;
        uint32_t fogConst;
        eShaderConstantBlock& pixel;
        uint32_t fogColor;
    };
    const Fogged families[] = {
        {g_OnePassVertexConstants, kOnePassVertexLayout.Row("fogConst"), g_OnePassPixelConstants,
            kOnePassPixelLayout.Row("fogColor")},
        {g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("fogConst"), g_TwoPassPixelConstants,
            kTwoPassPixelLayout.Row("fogColor")},
        {g_ReflectionVertexConstants, kReflectionVertexLayout.Row("fogConst"), g_ReflectionPixelConstants,
            kReflectionPixelLayout.Row("fogColor")},
        {g_RefractionVertexConstants, kRefractionVertexLayout.Row("fogConst"), g_RefractionPixelConstants,
            kRefractionPixelLayout.Row("fogColor")},
        {g_HeightmapVertexConstants, kHeightmapVertexLayout.Row("fogConst"), g_HeightmapPixelConstants,
            kHeightmapPixelLayout.Row("fogColor")},
        {g_GeomTrailVertexConstants, kGeomTrailVertexLayout.Row("fogConst"), g_GeomTrailPixelConstants,
            kGeomTrailPixelLayout.Row("fogColor")},
        {g_ParticleSystemVertexConstants, kParticleSystemVertexLayout.Row("fogConst"), g_ParticleSystemPixelConstants,
            kParticleSystemPixelLayout.Row("fogColor")},
    };
    for (const Fogged& family : families) {
        // Filled with ones first, so that the zeros found later must have been written by
        // SetFogInfo and cannot be left from the start.
        family.pixel.SetRow(family.fogColor, 1, 1, 1, 1);
    }
    // The pair is a slope and an offset for depth: slope -1 / (110 - 10) = -0.01 and offset 110 /
    // (110 - 10) = 1.1. The factor slope * z + offset is then 1 at depth 10 and 0 at depth 110.
    eVideo::SetFogInfo(true, 10.0f, 110.0f);
    for (const Fogged& family : families) {
        const float* fog = family.vertex.GetRow(family.fogConst);
        EXPECT_FLOAT_EQ(fog[0], -0.01f);
        EXPECT_FLOAT_EQ(fog[1], 1.1f);
        const float* colour = family.pixel.GetRow(family.fogColor);
        EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 0.0f);
    }
    // Without fog the pair is (0, 1), which gives the factor 1 at every depth, so the shaders need
    // no separate path for it.
    eVideo::SetFogInfo(nullptr);
    for (const Fogged& family : families) {
        EXPECT_EQ(family.vertex.GetRow(family.fogConst)[0], 0.0f);
        EXPECT_EQ(family.vertex.GetRow(family.fogConst)[1], 1.0f);
    }
}

namespace {

// The platform's GL device, with the catalogue's programs made.
class eMaterialProgramsDeviceTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can rely
    // on having a device.
    void SetUp() override { ASSERT_TRUE(OpenWindowedDevice()); }
    void TearDown() override
    {
        // Buffers and textures must go while the device still exists. Left to the fixture's
        // destructor they would be released after CloseDevice. The fog is global and is switched
        // off so that it does not carry over into the next test.
        eVideoPlatform::LockDevice(true);
        m_buffers.clear();
        m_textures.clear();
        eVideoPlatform::LockDevice(false);
        eVideo::SetFogInfo(nullptr);
        CloseDevice();
    }

    // The offsets GL gives the members of block in program, against the layout's rows.
    static void ExpectOffsets(GLuint program, const char* block, Members layout)
    {
        SCOPED_TRACE(block);
        const GLuint index = glGetUniformBlockIndex(program, block);
        // An empty layout is a statement too: the linked program must not have the block at all.
        // The index is then no use for the queries below, hence the return.
        if (layout.empty()) {
            EXPECT_EQ(index, GL_INVALID_INDEX);
            return;
        }
        ASSERT_NE(index, GL_INVALID_INDEX);
        GLint size = 0;
        GLint members = 0;
        glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        // GL counts an array as one uniform whatever its length, so this number is comparable with
        // the number of members, not with the rows.
        glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &members);
        EXPECT_EQ(static_cast<uint32_t>(size), SizeOf(layout));
        EXPECT_EQ(static_cast<size_t>(members), layout.size());
        // Runs ahead of the members as the row where the next one should begin. A first member of
        // four rows puts the second at row 4, byte 64.
        uint32_t row = 0;
        for (const eShaderConstantMember& member : layout) {
            SCOPED_TRACE(member.name);
            // GL lists an array under the name of its first element, so members of more than one
            // row are looked up with the suffix.
            const std::string name = std::string(member.name) + (member.rows > 1 ? "[0]" : "");
            const char* const names[] = {name.c_str()};
            GLuint uniform = GL_INVALID_INDEX;
            glGetUniformIndices(program, 1, names, &uniform);
            // Asserted, because the queries below need a valid index.
            ASSERT_NE(uniform, GL_INVALID_INDEX);
            GLint offset = -1;
            GLint count = 0;
            glGetActiveUniformsiv(program, 1, &uniform, GL_UNIFORM_OFFSET, &offset);
            glGetActiveUniformsiv(program, 1, &uniform, GL_UNIFORM_SIZE, &count);
            EXPECT_EQ(static_cast<uint32_t>(offset), row * 16);
            // GL_UNIFORM_SIZE counts array elements and is 1 for a matrix. A member of four rows
            // therefore has to be declared in the shader as an array of four vectors to pass.
            EXPECT_EQ(static_cast<uint32_t>(count), member.rows);
            row += member.rows;
        }
    }

    // The names come back as a set, so the order in which GL numbers the attributes does not
    // matter to the comparison.
    static std::set<std::string> ActiveInputs(GLuint program)
    {
        std::set<std::string> names;
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
        for (GLint index = 0; index < count; ++index) {
            // GL cuts a longer name to fit and ends it with a zero. Such a name would then fail
            // the comparison, not overrun the buffer.
            char name[64] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveAttrib(program, static_cast<GLuint>(index), sizeof(name), nullptr, &size, &type, name);
            names.insert(name);
        }
        return names;
    }

    osGpuBuffer* MakeVertices(const void* data, uint32_t bytes)
    {
        // The fixture keeps the buffer, and the raw pointer returned stays good until TearDown.
        // Each call makes a new buffer, so an earlier quad is never overwritten.
        m_buffers.push_back(eVideoPlatform::GetDevice()->CreateBuffer({bytes, osGpuBind_VertexBuffer}, nullptr));
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        // The buffer is created empty and filled through a mapping. It has to be unmapped before
        // the draw that reads it.
        void* const target = context.Map(m_buffers.back().get(), osGpuMap::WriteDiscard, 0, bytes);
        std::memcpy(target, data, bytes);
        context.Unmap(m_buffers.back().get());
        return m_buffers.back().get();
    }

    // A width × height texture of eColor words, top row first.
    osGpuTexture* MakeTexture(std::vector<uint32_t> texels, uint32_t width = 1, uint32_t height = 1)
    {
        // The second value is the length of one row in bytes: 4 for a single texel, 8 for the 2 ×
        // 2 texture. The vector must hold width * height words.
        const osGpuSubresourceData data {texels.data(), width * 4};
        m_textures.push_back(eVideoPlatform::GetDevice()->CreateTexture2D(
            {width, height, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, &data));
        return m_textures.back().get();
    }

    // Four vertices drawn as a strip: stream 0 of four signed 16-bit integers each, stream 1
    // a colour word each.
    struct Quad {
        // The number of integers per vertex may vary: 32 in all for a model quad, which is eight
        // each, and 16 for the heightmap quad, which is four each. DrawQuad works the stride out
        // from the size.
        std::vector<int16_t> stream0;
        std::vector<uint32_t> stream1;
    };

    // A model quad at (±100, ±100, 50) vertex units with normal (0, 0, −1), texture
    // coordinate (u, v) in 10-bit fixed point and colour word colour everywhere.
    static Quad ModelQuad(uint32_t colour, int16_t u = 0, int16_t v = 0)
    {
        Quad quad;
        // With x in the inner loop the corners come as (-100, -100), (100, -100), (-100, 100),
        // (100, 100). A strip makes the triangles 0-1-2 and 1-2-3 of them, which cover the square.
        // Going round the edge instead would leave part of it empty.
        for (const int16_t y : {-100, 100}) {
            for (const int16_t x : {-100, 100}) {
                // Eight integers, 16 bytes per vertex. The two texture coordinates do not sit
                // together: u fills the place after the position, v the place after the normal. In
                // the normal 16384 stands for 1, in the coordinates 1024 does.
                quad.stream0.insert(quad.stream0.end(), {x, y, 50, u, 0, 0, -16384, v});
                quad.stream1.push_back(colour);
            }
        }
        return quad;
    }

    // The quad drawn over a red target through localToProjection = scale in x, y and z;
    // the pixels read back.
    std::vector<uint32_t> DrawQuad(const eVertexShader& vertexProgram, eShaderConstantBlock& vertexBlock,
        uint32_t projectionRow, float scale, const ePixelShader& pixelProgram, const eShaderConstantBlock* pixelBlock,
        const Quad& quad)
    {
        // Held from making the buffers to reading the pixels. The callers have released their own
        // lock by the time they get here.
        eVideoPlatform::LockDevice(true);
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        // For a model quad 32 / 4 * 2 = 16 bytes, for the heightmap quad 16 / 4 * 2 = 8. Stream 1
        // has one word per vertex whatever the quad.
        const uint32_t stride0 = static_cast<uint32_t>(quad.stream0.size() / 4 * sizeof(int16_t));
        osGpuBuffer* const buffers[] = {
            MakeVertices(quad.stream0.data(), stride0 * 4), MakeVertices(quad.stream1.data(), 16)};
        const uint32_t strides[] = {stride0, 4};
        const uint32_t offsets[] = {0, 0};

        // Red is the sign of a pixel that was not drawn, so a missing or discarded quad cannot
        // pass for a black one.
        ClearBackBuffer({1, 0, 0, 1});
        eVideoPlatform::SetBFCMode(0);

        // At scale 0.01 a corner at 100 lands on 1, the edge of clip space, so a model quad fills
        // the target, and its depth becomes 50 * 0.01 = 0.5. The last row keeps w at 1. The
        // heightmap test passes scale 1, as its grid already runs from -1 to 1.
        vertexBlock.SetRow(projectionRow + 0, scale, 0, 0, 0);
        vertexBlock.SetRow(projectionRow + 1, 0, scale, 0, 0);
        vertexBlock.SetRow(projectionRow + 2, 0, 0, scale, 0);
        vertexBlock.SetRow(projectionRow + 3, 0, 0, 0, 1);
        eVideo::ApplyVertexShader(nullptr, &vertexProgram);
        pixelProgram.Apply();
        // Sent after the projection rows have been written. Rows set by the caller travel with
        // them, as the whole block is passed.
        vertexProgram.SetConstants(vertexBlock);
        // Null for the families whose pixel programs have no block.
        if (pixelBlock != nullptr) {
            pixelProgram.SetConstants(*pixelBlock);
        }
        // Both streams are bound every time, also for programs whose vertex format uses only the
        // first.
        context.IASetVertexBuffers(0, 2, buffers, strides, offsets);
        context.IASetPrimitiveTopology(osGpuTopology::TriangleStrip);
        context.Draw(4, 0);
        std::vector<uint32_t> pixels;
        // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(context.ReadPixels(*eVideoPlatform::s_pRenderTargetTex, &pixels));
        eVideoPlatform::LockDevice(false);
        return pixels;
    }

    // Binds textures to stages 0 and up.
    void BindTextures(std::initializer_list<osGpuTexture*> textures)
    {
        // The first texture goes to stage 0, the second to stage 1. Stages beyond the list are
        // left alone, and the callers hold the device lock around the call.
        int stage = 0;
        for (osGpuTexture* texture : textures) {
            eVideoPlatform::BindTextureResource(stage++, texture);
        }
    }

    // Being a member, it exists before SetUp runs, so messages from opening the device and making
    // the programs are caught as well.
    const LogCapture m_log;
    // These own the resources behind the raw pointers that MakeVertices and MakeTexture hand out.
    std::vector<std::unique_ptr<osGpuBuffer>> m_buffers;
    std::vector<std::unique_ptr<osGpuTexture>> m_textures;
};

// Within tolerance per channel.
bool Near(uint32_t actual, uint32_t expected, int tolerance)
{
    // Goes through the four bytes one at a time, because a difference of one in a high channel
    // would be a huge difference between whole words. With tolerance 1, 0xFF7F7F7F matches
    // 0xFF808080 and 0xFF7E7E7E does not.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST_F(eMaterialProgramsDeviceTest, EveryPairLinksWithTheCataloguesOffsetsAndInputs)
{
    // The inputs a vertex program reads with any of its pixel programs: GL drops the
    // inputs that feed no output of the linked pair.
    std::map<const eVertexShader*, std::set<std::string>> inputs;
    eVideoPlatform::LockDevice(true);
    for (const Family& family : Catalogue()) {
        SCOPED_TRACE(family.name);
        for (const eVertexShader* vertex : family.vertexPrograms) {
            for (const ePixelShader* pixel : family.pixelPrograms) {
                SCOPED_TRACE(std::string(vertex->GetSource().name) + " + " + pixel->GetSource().name);
                // Asserted, as both pointers are dereferenced to make the pair.
                ASSERT_NE(vertex->GetProgram(), nullptr);
                ASSERT_NE(pixel->GetProgram(), nullptr);
                // Lives for one turn of the loop only, which is enough to ask GL about it.
                const osGpuProgram program(*vertex->GetProgram(), *pixel->GetProgram());
                ASSERT_TRUE(program.IsLinked());
                ExpectOffsets(program.GetGlName(), "VSConstants", family.vertexLayout);
                ExpectOffsets(program.GetGlName(), "PSConstants", family.pixelLayout);
                // Adds to what earlier pairs gave. An input dropped with one pixel program still
                // counts if another pixel program of the family needs it.
                inputs[vertex].merge(ActiveInputs(program.GetGlName()));
            }
        }
    }
    // The links above used GL behind the context's back.
    eVideoPlatform::GetDeviceContext()->InvalidateGlState();
    eVideoPlatform::LockDevice(false);
    // Looked at after all the pairs have been linked, so one message from any of them is enough to
    // fail.
    EXPECT_FALSE(m_log.Contains("with warnings"));
    EXPECT_FALSE(m_log.Contains("do not link"));

    for (const VertexFormat& format : VertexFormats()) {
        SCOPED_TRACE(format.program->GetSource().name);
        EXPECT_EQ(format.program->GetElements().elements, format.elements->elements);
        // If a program is missing from the catalogue, the map yields an empty set here, which
        // cannot match the expected inputs.
        EXPECT_EQ(inputs[format.program], format.inputs);
        EXPECT_NE(format.program->GetInputLayout(), nullptr);
    }
}

TEST_F(eMaterialProgramsDeviceTest, FogNeverBrightensAndFadesToBlack)
{
    struct Case {
        const char* name;
        float fogNear, fogFar; // the quad lies at clip z 0.5
        uint32_t expected;
    };
    // With fog from 0 to 1 the factor at depth 0.5 is -1 * 0.5 + 1 = 0.5, which turns 0x80 into
    // 0x40. From 0 to 0.5 it is -2 * 0.5 + 1 = 0, black.
    const Case cases[] = {
        // Unclamped, the factor 1.095 would give 0x8C.
        {"in front of the fog", 10.0f, 110.0f, 0xFF808080},
        {"half-way", 0.0f, 1.0f, 0xFF404040},
        {"beyond the fog", 0.0f, 0.5f, 0xFF000000},
    };
    const uint32_t projection = kOnePassVertexLayout.Row("localToProjection");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Has to come before DrawQuad, which passes on the fog rows as they stand in the two
        // global blocks.
        eVideo::SetFogInfo(true, test.fogNear, test.fogFar);
        // White material, white texture and an identity texture matrix leave the vertex colour
        // 0x808080 unchanged, so any difference in the result is due to the fog.
        g_OnePassVertexConstants.SetRow(kOnePassVertexLayout.Row("materialColor"), 1, 1, 1, 1);
        g_OnePassVertexConstants.SetRow(kOnePassVertexLayout.Row("texMatrix0"), 1, 0, 0, 0);
        g_OnePassVertexConstants.SetRow(kOnePassVertexLayout.Row("texMatrix0") + 1, 0, 1, 0, 0);
        eVideoPlatform::LockDevice(true);
        BindTextures({MakeTexture({0xFFFFFFFF})});
        eVideoPlatform::LockDevice(false);
        const std::vector<uint32_t> pixels = DrawQuad(g_OnePassColorVS, g_OnePassVertexConstants, projection, 0.01f,
            g_OnePassPS, &g_OnePassPixelConstants, ModelQuad(0xFF808080));
        // The target is 64 pixels wide, so this is row 32, column 32, well inside the quad. One
        // step per channel is allowed for rounding.
        EXPECT_TRUE(Near(pixels[32 * 64 + 32], test.expected, 1)) << std::hex << pixels[32 * 64 + 32];
    }
}

TEST_F(eMaterialProgramsDeviceTest, TheOnePassProgramDiscardsOnlyAlphaZero)
{
    const uint32_t projection = kOnePassVertexLayout.Row("localToProjection");
    struct Case {
        uint32_t texel;
        uint32_t expected;
    };
    // Blending is off: a drawn fragment replaces the red target, alpha included.
    const Case cases[] = {
        {0x0000FF00, 0xFFFF0000},
        {0x0100FF00, 0x0100FF00},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.texel);
        // Fog would darken the green and spoil the exact comparison below.
        eVideo::SetFogInfo(nullptr);
        g_OnePassVertexConstants.SetRow(kOnePassVertexLayout.Row("materialColor"), 1, 1, 1, 1);
        g_OnePassVertexConstants.SetRow(kOnePassVertexLayout.Row("texMatrix0"), 1, 0, 0, 0);
        g_OnePassVertexConstants.SetRow(kOnePassVertexLayout.Row("texMatrix0") + 1, 0, 1, 0, 0);
        eVideoPlatform::LockDevice(true);
        BindTextures({MakeTexture({test.texel})});
        eVideoPlatform::LockDevice(false);
        const std::vector<uint32_t> pixels = DrawQuad(g_OnePassColorVS, g_OnePassVertexConstants, projection, 0.01f,
            g_OnePassPS, &g_OnePassPixelConstants, ModelQuad(0xFFFFFFFF));
        // Compared exactly: the colours are multiplied by one throughout, so the texel should
        // arrive unchanged, down to its alpha of 1.
        EXPECT_EQ(pixels[32 * 64 + 32], test.expected) << std::hex << pixels[32 * 64 + 32];
    }
}

TEST_F(eMaterialProgramsDeviceTest, DynamicLightsAttenuateByTheRadiusInLightPos)
{
    struct Case {
        float radius;
        uint32_t expected;
    };
    // Every vertex lies 150 from the light at the origin and sees it at cos 1/3.
    const Case cases[] = {
        {300.0f, 0xFF2B2B2B}, // attenuation 1/2: 1/6 of white
        {100.0f, 0xFF000000}, // out of reach
        {0.0f, 0xFF000000},   // no radius lights nothing
    };
    const uint32_t camera = kDynamicLightVertexLayout.Row("localToCamera");
    const uint32_t normals = kDynamicLightVertexLayout.Row("localToCameraNoS");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.radius);
        // With the identity in both matrices, camera space equals model space. The light is
        // therefore measured in the quad's own units, and the scale given to DrawQuad affects only
        // where the quad lands on the target.
        for (uint32_t row = 0; row < 4; ++row) {
            const float identity[4] = {row == 0 ? 1.0f : 0.0f, row == 1 ? 1.0f : 0.0f, row == 2 ? 1.0f : 0.0f,
                row == 3 ? 1.0f : 0.0f};
            g_DynamicLightVertexConstants.SetRow(camera + row, identity[0], identity[1], identity[2], identity[3]);
            g_DynamicLightVertexConstants.SetRow(normals + row, identity[0], identity[1], identity[2], identity[3]);
        }
        // Alpha 6 makes the written alpha 1.
        g_DynamicLightVertexConstants.SetRow(kDynamicLightVertexLayout.Row("materialColor"), 1, 1, 1, 6);
        // The radius travels in the fourth component, beside the position.
        g_DynamicLightVertexConstants.SetRow(kDynamicLightVertexLayout.Row("lightPos"), 0, 0, 0, test.radius);
        const std::vector<uint32_t> pixels = DrawQuad(g_DynamicLightVS, g_DynamicLightVertexConstants,
            kDynamicLightVertexLayout.Row("localToProjection"), 0.01f, g_DynamicLightPS, nullptr, ModelQuad(0));
        // Alpha is forced to full on the actual side, so only the colour is compared. The black
        // cases still prove that the quad was drawn, since an untouched pixel would be red.
        EXPECT_TRUE(Near(pixels[32 * 64 + 32] | 0xFF000000, test.expected, 1)) << std::hex << pixels[32 * 64 + 32];
    }
}

TEST_F(eMaterialProgramsDeviceTest, ModelTextureCoordinatesHaveTenFractionalBits)
{
    // (0.75, 0.5) on a 2 × 2 texture, filtered: the centre of the right column, half its
    // top (red), half its bottom (blue).
    g_SilhouetteVertexConstants.SetRow(kSilhouetteVertexLayout.Row("materialColor"), 1, 1, 1, 1);
    g_SilhouetteVertexConstants.SetRow(kSilhouetteVertexLayout.Row("materialAmbient"), 1, 1, 1, 1);
    eVideoPlatform::LockDevice(true);
    // Rows run from the top: black and red above, black and blue below. The left column is black,
    // so a wrong u would darken the result, and a wrong v would shift the balance between red and
    // blue.
    BindTextures({MakeTexture({0xFF000000, 0xFFFF0000, 0xFF000000, 0xFF0000FF}, 2, 2)});
    eVideoPlatform::LockDevice(false);
    // In fixed point 768 / 1024 = 0.75 and 512 / 1024 = 0.5. All four vertices carry the same
    // coordinate, so every pixel of the quad samples the same spot.
    const std::vector<uint32_t> pixels = DrawQuad(g_SilhouetteLitVS, g_SilhouetteVertexConstants,
        kSilhouetteVertexLayout.Row("localToProjection"), 0.01f, g_SilhouettePS, nullptr, ModelQuad(0, 768, 512));
    EXPECT_TRUE(Near(pixels[32 * 64 + 32], 0xFF800080, 1)) << std::hex << pixels[32 * 64 + 32];
}

TEST_F(eMaterialProgramsDeviceTest, HeightmapVerticesTakeTheirGridEntryFromTheAlphaByte)
{
    // Grid indices 0, 1, 2 and 255 in the alpha bytes; entries 0, 1, 2 and 24 are the
    // corners of the target. An index past the grid takes entry 24.
    const uint32_t grid = kHeightmapVertexLayout.Row("vertXY");
    // Only the four entries the vertices refer to are set, in the order that a strip needs to
    // cover the whole target.
    g_HeightmapVertexConstants.SetRow(grid + 0, -1, -1, 0, 0);
    g_HeightmapVertexConstants.SetRow(grid + 1, -1, 1, 0, 0);
    g_HeightmapVertexConstants.SetRow(grid + 2, 1, -1, 0, 0);
    g_HeightmapVertexConstants.SetRow(grid + 24, 1, 1, 0, 0);
    // Tile offset 0, size 1, heights at 0.
    g_HeightmapVertexConstants.SetRow(kHeightmapVertexLayout.Row("offsetSpacingScale"), 0, 0, 1, 0);
    // Half of white, doubled by the program.
    g_HeightmapVertexConstants.SetRow(kHeightmapVertexLayout.Row("materialColor"), 0.5f, 0.5f, 0.5f, 0.5f);
    eVideo::SetFogInfo(nullptr);
    Quad quad;
    // Four zeros per vertex. With the first stream the same everywhere, only the alpha bytes can
    // pull the corners apart.
    quad.stream0.assign(16, 0);
    // The colour part is white in each word, so the alpha byte is the only thing that differs
    // between the vertices.
    quad.stream1 = {0x00FFFFFF, 0x01FFFFFF, 0x02FFFFFF, 0xFFFFFFFF};
    eVideoPlatform::LockDevice(true);
    osGpuTexture* const white = MakeTexture({0xFFFFFFFF});
    // Both stages get the same white texture, so neither of them can tint the result.
    BindTextures({white, white});
    eVideoPlatform::LockDevice(false);
    const std::vector<uint32_t> pixels = DrawQuad(g_HeightmapVS, g_HeightmapVertexConstants,
        kHeightmapVertexLayout.Row("localToProjection"), 1.0f, g_HeightmapPS, &g_HeightmapPixelConstants, quad);
    // The top right corner belongs to the last vertex's triangle only.
    EXPECT_TRUE(Near(pixels[2 * 64 + 61], 0xFFFFFFFF, 1)) << std::hex << pixels[2 * 64 + 61];
    // Row 61, column 2 is the bottom left corner, which depends on grid entry 0 in the same way.
    // Together the two pixels cover both triangles of the strip.
    EXPECT_TRUE(Near(pixels[61 * 64 + 2], 0xFFFFFFFF, 1)) << std::hex << pixels[61 * 64 + 2];
}

TEST_F(eMaterialProgramsDeviceTest, ProjectedProgramsReadStageOneThroughTheirProjectionAndColour)
{
    // The projection takes every camera-space position to (0, 0) with w 1.
    g_ProjectedVertexConstants.SetRow(kProjectedVertexLayout.Row("localToCamera") + 3, 0, 0, 0, 1);
    g_ProjectedVertexConstants.SetRow(kProjectedVertexLayout.Row("texMatrix0") + 3, 0, 0, 0, 1);
    // Halving only green makes the use of the material colour visible: 255 * 0.5 is about 0x80.
    g_ProjectedVertexConstants.SetRow(kProjectedVertexLayout.Row("materialColor"), 1, 0.5f, 1, 1);
    eVideoPlatform::LockDevice(true);
    // Red on stage 0 and green on stage 1: the expected colour has no red in it, so reading the
    // wrong stage would show at once.
    BindTextures({MakeTexture({0xFFFF0000}), MakeTexture({0xFF00FF00})});
    eVideoPlatform::LockDevice(false);
    const std::vector<uint32_t> pixels = DrawQuad(g_ProjectedVS, g_ProjectedVertexConstants,
        kProjectedVertexLayout.Row("localToProjection"), 0.01f, g_ProjectedPS, nullptr, ModelQuad(0));
    EXPECT_TRUE(Near(pixels[32 * 64 + 32], 0xFF008000, 1)) << std::hex << pixels[32 * 64 + 32];
}
