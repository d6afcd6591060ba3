// The reflection, refraction, silhouette, shadow-volume, shadow-fill and dynamic-light model
// materials drawing a lit model quad into the 64×64 target of the platform's GL device, each
// compared with what its formulas give: the lighting of the shared per-draw step, the
// material's colours and textures, its culling, blending and depth comparison.

#include "eRuntime/render/material/eDynamicLightModelMtl.h"
#include "eRuntime/render/material/eExtrudedShadowVolumeModelMtl.h"
#include "eRuntime/render/material/eLightEmitModelMtl.h"
#include "eRuntime/render/material/eReflectionModelMtl.h"
#include "eRuntime/render/material/eRefractionModelMtl.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"
#include "eRuntime/render/material/eShadowVolumeModelMtl.h"
#include "eRuntime/render/material/eSilhouetteModelMtl.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelMtlTestSupport.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVertexPCT.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "mAlgebra/mOCS.h"
#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A texture of one texel that binds itself to the stage it is applied on.
class tTexelTexture : public cReflected<tTexelTexture, eTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tTexelTexture", .friendlyName = "Texel Texture", .id = 93};

    explicit tTexelTexture(cBase* owner) : cReflected(owner) {}

    void Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const override
    {
        eVideoPlatform::BindTextureResource(stage, texture);
    }

    // Borrowed from the fixture's m_texels; null until SetUp makes the texels.
    osGpuTexture* texture = nullptr;
};

using Colour = std::array<float, 4>; // red, green, blue, alpha, 0 to 1

// Splits a 0xAARRGGBB word: 0xFF80C0FF becomes red 0.502, green 0.753, blue 1 and alpha 1.
Colour Unit(uint32_t word)
{
    return {((word >> 16) & 0xFF) / 255.0f, ((word >> 8) & 0xFF) / 255.0f, (word & 0xFF) / 255.0f,
        (word >> 24) / 255.0f};
}

// The inverse of Unit. The channels are pushed in the order alpha, red, green, blue, so alpha ends
// in the top byte; clamping first makes sums above 1 and differences below 0 saturate as they do
// in an 8-bit target.
uint32_t Word(const Colour& c)
{
    uint32_t word = 0;
    for (const int i : {3, 0, 1, 2}) {
        word = word << 8 | static_cast<uint32_t>(std::lround(std::clamp(c[static_cast<size_t>(i)], 0.0f, 1.0f) * 255.0f));
    }
    return word;
}

// Multiplies alpha too, so a product that must keep its alpha needs a factor of 1 there.
Colour Times(const Colour& a, const Colour& b)
{
    return {a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]};
}

// Within 2 per channel.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    // The channels are compared one by one, because a difference of 1 in a high channel would look
    // huge between whole words. 0x40 against 0x42 passes, against 0x43 fails.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 2) {
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// Draws on a real device and compares the pixels read back with colours computed here. A test
// configures a material from Make, calls CreateData, and draws inside the callback given to Frame,
// which holds the device lock around the drawing.
class eModelMtlKindsDrawTest : public ::testing::Test {
protected:
    static constexpr float kPositionScale = 1.0f / 128.0f; // vertex units per local unit: 128
    static constexpr uint32_t kLight = 0xFF808080u;
    static constexpr uint32_t kAmbient = 0xFF202020u;
    static constexpr uint32_t kTint = 0xFFFFE0C0u; // the record's colour
    static constexpr uint32_t kClear = 0xFF000040u;

    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        for (tTexelTexture& texture : m_textures) {
            ASSERT_TRUE(cManager::Add(&texture)); // for the materials' handles
        }
        eVideo::SetFogInfo(nullptr);
        // Looking along +y from the origin over x and z from -1 to 1, 0.5 to 10 deep.
        m_camera.SetViewport(nullptr, false);
        m_camera.SetNearFar(0.5f, 10.0f, 10.0f);
        // The view is 2 units wide over 64 pixels, so the centre of pixel x lies at (x + 0.5) / 32
        // - 1: x = 16 is about -0.48 and x = 48 about 0.52.
        m_camera.SetOrtho(2.0f);
        m_camera.SetCameraToWorld(mOCS(mVec3::Zero(), mBasis::Identity()), true);
        m_camera.SetAmbient(eColor(kAmbient));
        m_record.geom = &m_geom;
        m_record.camera = &m_camera;
        m_record.color = eColor(kTint);
        m_record.opacity = 1.0f;
        m_record.depth = 5.0f;
        eVideoPlatform::LockDevice(true);
        eMaterial::BeginRender();
        eVideoPlatform::ClearTextures();
        m_textures[0].texture = MakeTexel(0xFFC0A080u);
        // Half-transparent, unlike the first texel, so that the weight by the second layer's alpha
        // shows in the blend results.
        m_textures[1].texture = MakeTexel(0x80406080u);
        eVideoPlatform::LockDevice(false);
    }
    void TearDown() override
    {
        eVideoPlatform::LockDevice(true);
        // Flip lets go of the applied material and the stages are cleared before the buffers and
        // texels are destroyed; the device is closed last, after the objects made on it have gone.
        eMaterial::Flip();
        eVideoPlatform::ClearTextures();
        m_buffers.clear();
        m_texels.clear();
        eVideoPlatform::LockDevice(false);
        m_materials.clear();
        CloseDevice();
    }

    template <class T>
    T* Make()
    {
        T* const material = T::New(&m_pool, nullptr);
        m_materials.emplace_back(material);
        // Both slots are filled for each kind, so a material that should ignore a texture is shown
        // to do so.
        material->SetTexture(0, &m_textures[0]);
        material->SetTexture(1, &m_textures[1]);
        return material;
    }

    osGpuTexture* MakeTexel(uint32_t word)
    {
        // The 4 is the row pitch in bytes, one B8G8R8A8 texel. On a little-endian machine that
        // layout is the 0xAARRGGBB word itself, so no reordering is needed.
        const osGpuSubresourceData data {&word, 4};
        m_texels.push_back(eVideoPlatform::GetDevice()->CreateTexture2D(
            {1, 1, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, &data));
        return m_texels.back().get();
    }

    osGpuBuffer* MakeVertices(const void* data, uint32_t bytes)
    {
        // Each draw gets a fresh buffer, kept in m_buffers until TearDown, so it outlives the draw
        // that reads it.
        m_buffers.push_back(eVideoPlatform::GetDevice()->CreateBuffer({bytes, osGpuBind_VertexBuffer}, nullptr));
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        std::memcpy(context.Map(m_buffers.back().get(), osGpuMap::WriteDiscard, 0, bytes), data, bytes);
        context.Unmap(m_buffers.back().get());
        return m_buffers.back().get();
    }

    // Two triangles of model vertices over x0 to x1 (local units) and z from -1 to 1, 5
    // ahead, facing the camera (normal -y); wound as the default culling keeps them
    // (counter-clockwise on the screen) or the other way.
    static std::vector<int16_t> ModelQuad(float x0, float x1, bool front)
    {
        // Sixteen bytes per vertex, which is the stride DrawModel passes. Positions are stored at
        // 128 per local unit: 640 is y = 5, and x = -1 becomes -128.
        const auto vertex = [](float x, float z) {
            return std::array<int16_t, 8> {static_cast<int16_t>(x * 128), 640, static_cast<int16_t>(z * 128), 512, 0,
                -16384, 0, 512};
        };
        std::vector<std::array<int16_t, 8>> corners = {vertex(x0, 1), vertex(x1, 1), vertex(x1, -1),
            vertex(x0, 1), vertex(x1, -1), vertex(x0, -1)};
        // The corners are listed clockwise as the camera sees them; swapping the last two of each
        // triangle reverses the winding without moving the quad or its normals.
        if (front) {
            std::swap(corners[1], corners[2]);
            std::swap(corners[4], corners[5]);
        }
        std::vector<int16_t> words;
        for (const auto& c : corners) {
            words.insert(words.end(), c.begin(), c.end());
        }
        return words;
    }

    // Applies material as the draw queue does and draws vertices (stride bytes each) with
    // its colourless vertex program; then unapplies it.
    void Draw(const eModelMtl& material, const void* vertices, uint32_t bytes, uint32_t stride, float positionScale)
    {
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        material.ApplyStatic(&m_camera, nullptr);
        eVideo::ApplyVertexShader(nullptr, material.GetVertexShaderNoColor());
        // An identity frame at the origin makes local and world space the same, so the light
        // direction and normal used in Lit need no transform.
        material.ApplyDynamic(m_record, mOCS(mVec3::Zero(), mBasis::Identity()), positionScale,
            eModelMtl::kDynamic_Transforms, eColor(kLight));
        osGpuBuffer* const buffers[] = {MakeVertices(vertices, bytes)};
        const uint32_t offsets[] = {0};
        context.IASetVertexBuffers(0, 1, buffers, &stride, offsets);
        context.IASetPrimitiveTopology(osGpuTopology::TriangleList);
        context.Draw(bytes / stride, 0);
        eMaterial::Flip();
    }
    void DrawModel(const eModelMtl& material, const std::vector<int16_t>& words)
    {
        Draw(material, words.data(), static_cast<uint32_t>(words.size() * sizeof(int16_t)), 16, kPositionScale);
    }

    // Clears to kClear and depth, draws, reads back what target holds.
    std::vector<uint32_t> Frame(const std::function<void()>& draw, float depth = 1.0f,
                                const osGpuTexture* target = nullptr)
    {
        eVideoPlatform::LockDevice(true);
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        const Colour clear = Unit(kClear);
        ClearBackBuffer(clear);
        // The depth value plays the part of a scene already drawn: at 1 the quad passes the usual
        // comparison everywhere, and a small enough value puts the scene in front of it.
        context.ClearDepthStencilView(eVideoPlatform::s_pDepthStencil.get(), osGpuClear_Depth, depth, 0);
        draw();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(context.ReadPixels(target != nullptr ? *target : *eVideoPlatform::s_pRenderTargetTex, &pixels));
        eVideoPlatform::LockDevice(false);
        return pixels;
    }

    // The lit vertex colour of the quad: saturate(N·-lightDir × 0.4 light + ambient) ×
    // diffuse, ambient = saturate(camera ambient + emissive + 0.6 light) × record colour.
    static Colour Lit(uint32_t diffuse, uint32_t emissive = 0)
    {
        // This is 1/√3: the world light runs along (-1, 1, -1) normalised, so its reverse has this
        // dot product with the normal.
        const float facing = 0.57735f; // N = (0, -1, 0) against the world light
        const Colour light = Unit(kLight);
        const Colour ambientIn = Unit(kAmbient);
        const Colour glow = Unit(emissive);
        const Colour tint = Unit(kTint);
        Colour lit {0, 0, 0, tint[3]};
        for (size_t c = 0; c < 3; ++c) {
            // For green with no emissive: (0.125 + 0.6 × 0.502) × 0.878 is about 0.375, and the
            // directional share adds 0.577 × 0.4 × 0.502 = 0.116, giving 0.49 before the diffuse
            // colour. The tint touches the ambient only.
            const float ambient = std::clamp(ambientIn[c] + glow[c] + 0.6f * light[c], 0.0f, 1.0f) * tint[c];
            lit[c] = std::clamp(facing * 0.4f * light[c] + ambient, 0.0f, 1.0f);
        }
        return Times(lit, Unit(diffuse));
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[static_cast<size_t>(y * 64 + x)];
    }

    const LogCapture m_log;
    cDynamicMemPool m_pool {"eModelMtlKindsDrawTest", 256 * 1024, 0};
    eCamera m_camera;
    tTestGeom m_geom;
    eDrawInfo m_record;
    tTexelTexture m_textures[2] {tTexelTexture(nullptr), tTexelTexture(nullptr)};
    std::vector<std::unique_ptr<eMaterial>> m_materials;
    std::vector<std::unique_ptr<osGpuBuffer>> m_buffers;
    std::vector<std::unique_ptr<osGpuTexture>> m_texels;
};

} // namespace

// An explicit instantiation must stand in a namespace that encloses the template, so it is placed
// after the unnamed namespace closes.
template class cReflected<tTexelTexture, eTexture>;

TEST_F(eModelMtlKindsDrawTest, TheFillDrawsItsFlatColourAndCullsTheBackFaces)
{
    eShadowFillModelMtl* const fill = Make<eShadowFillModelMtl>();
    fill->SetDiffuseColor(eColor(0xFF30C060u));
    fill->CreateData();
    const std::vector<uint32_t> pixels = Frame([&] {
        // The left half faces the camera and the right half is wound the other way; pixels 16 and
        // 48 sample the middle of each.
        DrawModel(*fill, ModelQuad(-1, 0, true));
        DrawModel(*fill, ModelQuad(0, 1, false));
    });
    // The flat colour is expected as set, without light, tint or texture.
    EXPECT_TRUE(Near(At(pixels, 16, 32), 0xFF30C060u));
    EXPECT_EQ(At(pixels, 48, 32), kClear);
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[0], nullptr) << "the fill reads no texture";
}

// The outline is the enlarged copy's back faces, whatever the cull mode.
TEST_F(eModelMtlKindsDrawTest, TheSilhouetteDrawsTheLitBackFacesOnly)
{
    eSilhouetteModelMtl* const silhouette = Make<eSilhouetteModelMtl>();
    silhouette->SetDiffuseColor(eColor(0xFFFFC080u));
    for (const eGeomMtl::eCullMode mode : {eGeomMtl::kCullDefault, eGeomMtl::kCullTwoSided}) {
        SCOPED_TRACE(mode);
        silhouette->SetCullMode(mode);
        // Called anew for each mode so the changed cull mode goes into the render state.
        silhouette->CreateData();
        const std::vector<uint32_t> pixels = Frame([&] {
            DrawModel(*silhouette, ModelQuad(-1, 0, true));
            DrawModel(*silhouette, ModelQuad(0, 1, false));
        });
        EXPECT_EQ(At(pixels, 16, 32), kClear);
        // The reversed quad keeps its normal towards the camera, so Lit holds for it as it does
        // for a front face.
        EXPECT_TRUE(Near(At(pixels, 48, 32), Word(Times(Lit(0xFFFFC080u), Unit(0xFFC0A080u)))));
    }
}

TEST_F(eModelMtlKindsDrawTest, ReflectionAndRefractionLayTheSecondTextureOverTheLitFirst)
{
    const Colour first = Times(Unit(0xFFC0A080u), Lit(0xFFE0E0FFu, 0x00100000u));
    const Colour second = Times(Unit(0x80406080u), Unit(0xC0FFFF80u));
    struct Case {
        int32_t choice;
        Colour expected;
    };
    const float a = second[3];
    // All three formulas weight the second layer by 128/255 × 192/255, about 0.378: choice 0 adds
    // it, 1 blends towards it and 2 subtracts it. In red, first is about 0.400 and second 0.251,
    // which gives 0.495, 0.344 and 0.305.
    const Case cases[] = {
        {0, {first[0] + second[0] * a, first[1] + second[1] * a, first[2] + second[2] * a, 1}},
        {1, {first[0] + (second[0] - first[0]) * (128 / 255.0f) * (192 / 255.0f),
                first[1] + (second[1] - first[1]) * (128 / 255.0f) * (192 / 255.0f),
                first[2] + (second[2] - first[2]) * (128 / 255.0f) * (192 / 255.0f), 1}},
        {2, {first[0] - second[0] * a, first[1] - second[1] * a, first[2] - second[2] * a, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        eReflectionModelMtl* const reflection = Make<eReflectionModelMtl>();
        eRefractionModelMtl* const refraction = Make<eRefractionModelMtl>();
        reflection->SetReflectionBlendMode(static_cast<eReflectionModelMtl::eReflectionBlendMode>(c.choice));
        refraction->SetRefractionBlendMode(static_cast<eRefractionModelMtl::eRefractionBlendMode>(c.choice));
        refraction->SetIndexOfRefraction(1.33f);
        for (eModelMtl* material : {static_cast<eModelMtl*>(reflection), static_cast<eModelMtl*>(refraction)}) {
            material->SetDiffuseColor(eColor(0xFFE0E0FFu));
            material->SetEmissiveColor(eColor(0x00100000u));
            material->CreateData();
        }
        // The second colour is set after CreateData and must still show, so it has to reach the
        // pixel program through the apply steps.
        reflection->SetDiffuseColor2(eColor(0xC0FFFF80u));
        refraction->SetDiffuseColor2(eColor(0xC0FFFF80u));
        for (const eModelMtl* material : {static_cast<eModelMtl*>(reflection), static_cast<eModelMtl*>(refraction)}) {
            SCOPED_TRACE(material->GetType()->GetName());
            const std::vector<uint32_t> pixels = Frame([&] { DrawModel(*material, ModelQuad(-1, 1, true)); });
            EXPECT_TRUE(Near(At(pixels, 32, 32), Word(c.expected)));
            // A second sample near a corner: both textures are single texels, so texture
            // coordinates that vary over the screen must not change the colour.
            EXPECT_TRUE(Near(At(pixels, 5, 60), Word(c.expected)));
        }
    }
}

TEST_F(eModelMtlKindsDrawTest, ALightEmittingMaterialDrawsAsItsOnePassBase)
{
    eLightEmitModelMtl* const emitter = Make<eLightEmitModelMtl>();
    emitter->SetDiffuseColor(eColor(0xFFFFFFC0u));
    // The intensity and light colour must leave no trace in the frame, where the lit diffuse
    // colour times the first texture is expected.
    emitter->SetIntensity(500.0f);
    emitter->SetLightColor(eColor(0xFFFF0000u));
    emitter->CreateData();
    const std::vector<uint32_t> pixels = Frame([&] { DrawModel(*emitter, ModelQuad(-1, 1, true)); });
    EXPECT_TRUE(Near(At(pixels, 32, 32), Word(Times(Lit(0xFFFFFFC0u), Unit(0xFFC0A080u)))));
}

// The light sits at the camera, 10 units of reach; each corner of the quad is lit by its
// facing times 1 - distance / radius, and the additive blend weights what it adds by its
// alpha. The target's alpha is the blend's own business.
TEST_F(eModelMtlKindsDrawTest, TheDynamicLightAddsItsAttenuatedLight)
{
    eDynamicLightModelMtl* const light = Make<eDynamicLightModelMtl>();
    light->SetDiffuseColor(eColor(0xFF80C0FFu));
    light->CreateData();
    // The distance from the origin to a corner (±1, 5, ±1) is √27, about 5.196, the same for all
    // four, so the light interpolates to one value over the whole quad: 0.962 × 0.480 = 0.462.
    // Light computed at the centre itself would give 0.5.
    const float distance = std::sqrt(27.0f);
    const float lit = (5.0f / distance) * (1.0f - distance / 10.0f);
    const Colour clear = Unit(kClear);
    const Colour source = Times(Unit(0xFF80C0FFu), {lit, lit, lit, lit});
    // Source times source alpha: for red 0.502 × 0.462 × 0.462 is about 0.107, added to a clear
    // red of 0.
    const Colour added = Times(source, {source[3], source[3], source[3], 0});
    const std::vector<uint32_t> pixels = Frame([&] {
        eVideoPlatform::SetAlphaBlendEnable(true);
        // The row holds the light's position, here the camera's origin, and its radius of 10 in
        // the last place.
        g_DynamicLightVertexConstants.SetRow(kDynamicLightVertexLayout.Row("lightPos"), 0, 0, 0, 10);
        DrawModel(*light, ModelQuad(-1, 1, true));
        eVideoPlatform::SetAlphaBlendEnable(false);
    });
    EXPECT_TRUE(Near(At(pixels, 32, 32) | 0xFF000000u,
        Word({clear[0] + added[0], clear[1] + added[1], clear[2] + added[2], 1})));
}

// Volume faces count only where they lie behind what the depth buffer holds, and they go
// into the stencil texture, not the frame.
TEST_F(eModelMtlKindsDrawTest, ShadowVolumesFillTheStencilTextureBehindTheScene)
{
    eShadowVolumeModelMtl* const volume = Make<eShadowVolumeModelMtl>();
    eExtrudedShadowVolumeModelMtl* const extruded = Make<eExtrudedShadowVolumeModelMtl>();
    for (eShadowVolumeModelMtl* m : {volume, static_cast<eShadowVolumeModelMtl*>(extruded)}) {
        m->SetDiffuseColor(eColor(0xFF604020u));
        m->CreateData();
    }
    // The extruded volume's float vertices, in local units.
    std::vector<eVertexPCT> floats;
    // The same corner order as a front-facing ModelQuad, so both volume kinds are wound alike.
    for (const auto& [x, z] : {std::pair {-1.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f},
             {1.0f, -1.0f}}) {
        floats.push_back({mVec3(x, 5.0f, z), 0, mVec2(0, 0), 0});
    }
    struct Case {
        float sceneDepth;
        uint32_t expected;
    };
    // The stencil texture follows the full-screen viewport.
    const eViewport savedFullscreen = *eVideo::GetFullscreenViewport();
    eVideo::SetFullscreenViewport(eViewport {0, 0, 64, 64});
    // The quad at y = 5 has a depth of (5 - 0.5) / 9.5, about 0.47. Against 1 it lies in front of
    // the scene and the stencil texture stays black; against 0.25 it lies behind and its colour is
    // written.
    for (const Case c : {Case {1.0f, 0xFF000000u}, Case {0.25f, 0xFF604020u}}) {
        SCOPED_TRACE(c.sceneDepth);
        for (const bool isExtruded : {false, true}) {
            SCOPED_TRACE(isExtruded);
            eVideoPlatform::LockDevice(true);
            eVideoPlatform::EnableStencil(true, true);
            eVideoPlatform::EnableStencil(false, false);
            eVideoPlatform::LockDevice(false);
            const std::vector<uint32_t> frame = Frame(
                [&] {
                    if (isExtruded) {
                        // These positions are already in local units, so the scale is 1 instead of
                        // 1/128.
                        Draw(*extruded, floats.data(), static_cast<uint32_t>(floats.size() * sizeof(eVertexPCT)),
                            sizeof(eVertexPCT), 1.0f);
                    } else {
                        DrawModel(*volume, ModelQuad(-1, 1, true));
                    }
                },
                c.sceneDepth);
            EXPECT_EQ(At(frame, 32, 32), kClear) << "the frame stays as it was";
            EXPECT_EQ(eVideoPlatform::s_nStencilEnableCount, 0);
            // The volumes draw where they lie behind the scene, so the usual comparison has to be
            // back in place afterwards, or later draws would be tested wrongly.
            EXPECT_EQ(eVideoPlatform::s_pDepthStencilDesc.depthFunc, osGpuComparison::LessEqual);
            eVideoPlatform::LockDevice(true);
            std::vector<uint32_t> stencil;
            EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(*eVideoPlatform::s_pStencil, &stencil));
            eVideoPlatform::LockDevice(false);
            EXPECT_TRUE(Near(At(stencil, 32, 32), c.expected));
        }
    }
    eVideo::SetFullscreenViewport(savedFullscreen);
}
