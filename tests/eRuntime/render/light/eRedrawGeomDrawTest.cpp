// The redraw geometries drawn through the draw queue into the 64×64 target of the
// platform's GL device: a dynamic light adds its attenuated light to the quad in its box,
// a projector maps its texture onto the quad through its projection, and a shadow darkens
// the receiver inside its box and leaves the one outside alone, having drawn its owner
// into its render target when asked.

#include "eRuntime/render/light/eDynamicLight.h"
#include "eRuntime/render/light/eDynamicLightTemplate.h"
#include "eRuntime/render/light/eProjector.h"
#include "eRuntime/render/light/eProjectorTemplate.h"
#include "eRuntime/render/light/eShadow.h"
#include "eRuntime/render/light/eShadowTemplate.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"

#include "support/DataFileTestSupport.h"
#include "support/PoseTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDynamicLightModelMtl.h"
#include "eRuntime/render/material/eProjectedModelMtl.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eRenderTargetData.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eViewport.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mFrustum.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kUnits = 128.0f; // vertex units per local unit
constexpr uint32_t kClear = 0xFF000040u;

// A texture of 2×2 texels, top row first, bound as it is; not a registered kind.
class tTexelsTexture : public eTexture {
public:
    tTexelsTexture() : eTexture(nullptr) {}
    // Under the device lock.
    void Make(const std::array<uint32_t, 4>& texels)
    {
        const osGpuSubresourceData data {texels.data(), 2 * 4};
        m_texture = eVideoPlatform::GetDevice()->CreateTexture2D(
            {2, 2, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, &data);
    }
    void Release() { m_texture.reset(); }
    void Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const override
    {
        eVideoPlatform::BindTextureResource(stage, m_texture.get());
    }

private:
    void AssignCopy(const cBase* /*source*/) override {}

    std::shared_ptr<osGpuTexture> m_texture;
};

// A model quad facing -y over x from -halfWidth to halfWidth and z from -halfHeight to
// halfHeight around its origin, as 16-byte model vertices. Under the device lock.
std::unique_ptr<osGpuBuffer> MakeModelQuad(float halfWidth, float halfHeight)
{
    const auto vertex = [](float x, float z) {
        return std::array<int16_t, 8> {static_cast<int16_t>(x * kUnits), 0, static_cast<int16_t>(z * kUnits), 512, 0,
            -16384, 0, 512};
    };
    const float w = halfWidth;
    const float h = halfHeight;
    std::vector<int16_t> words;
    for (const auto& corner : {vertex(-w, h), vertex(w, -h), vertex(w, h), vertex(-w, h), vertex(-w, -h),
             vertex(w, -h)}) {
        words.insert(words.end(), corner.begin(), corner.end());
    }
    const uint32_t bytes = static_cast<uint32_t>(words.size() * sizeof(int16_t));
    return eVideoPlatform::GetDevice()->CreateBuffer({bytes, osGpuBind_VertexBuffer}, words.data());
}

// Queues one record of geom with the first override model material, if any.
void QueueWithOverride(const eGeom& geom, const eCamera& camera, eCameraBins* bins, unsigned int cullMask,
                       int overrideCount, const cHandleT<eMaterial>* overrideMaterials, float opacity)
{
    const eModelMtl* const material = eModelMtl::FindFirst(overrideCount, overrideMaterials);
    if (material != nullptr) {
        bins->AddDrawInfo(material, material->GetVertexShaderNoColor(), cullMask, 0, &camera, &geom, 0, 5.0f,
            opacity, 1.0f, eColor(0xFFFFFFFFu));
    }
}

// Draws quad with the record's model material at frame.
void DrawModelQuad(const osGpuBuffer& quad, const eDrawInfo& record, const mOCS& frame)
{
    static_cast<const eModelMtl*>(record.material)->ApplyDynamic(record, frame, 1.0f / kUnits,
        eModelMtl::kDynamic_Transforms, eColor(0xFF808080u));
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    osGpuBuffer* const buffers[] = {const_cast<osGpuBuffer*>(&quad)};
    const uint32_t strides[] = {16};
    const uint32_t offsets[] = {0};
    context.IASetVertexBuffers(0, 1, buffers, strides, offsets);
    context.IASetPrimitiveTopology(osGpuTopology::TriangleList);
    context.Draw(6, 0);
}

// A receiver: a model quad 2 high facing the camera, placed in the world under the cull
// classes it receives redraws in. It is drawn only in redraws, with the first override
// model material.
class tReceiver : public eGeom {
public:
    tReceiver(unsigned int cullFlags, float radius) : eGeom(nullptr)
    {
        SetGeomCullFlags(cullFlags);
        SetVolume(radius);
    }
    // Under the device lock.
    void Make(float halfWidth) { m_buffer = MakeModelQuad(halfWidth, 1.0f); }
    void Release() { m_buffer.reset(); }

    void Cull(unsigned int /*cullId*/, const eCamera& camera, const mFrustum& /*frustum*/, eCameraBins* bins,
              unsigned int /*clipFlags*/, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override
    {
        QueueWithOverride(*this, camera, bins, GetGeomCullFlags(), overrideCount, overrideMaterials, opacity);
    }
    void Draw(const eDrawInfo& record) const override { DrawModelQuad(*m_buffer, record, GetLocalToWorld()); }

private:
    std::unique_ptr<osGpuBuffer> m_buffer;
};

// A dynamic geometry of a given radius for shadows to hang on; with a quad made, it is
// drawn as that quad with the first override model material (the shadow's fill).
class tOwnerGeom : public eDynamicGeom {
public:
    explicit tOwnerGeom(float radius) : eDynamicGeom(nullptr) { SetVolume(radius); }
    // Under the device lock.
    void Make(float halfSize) { m_buffer = MakeModelQuad(halfSize, halfSize); }
    void Release() { m_buffer.reset(); }

    void Update(cTimeValue /*elapsed*/) override {}
    void Cull(unsigned int /*cullId*/, const eCamera& camera, const mFrustum& /*frustum*/, eCameraBins* bins,
              unsigned int /*clipFlags*/, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override
    {
        QueueWithOverride(*this, camera, bins, eGeomMtl::kCullNormal, overrideCount, overrideMaterials, opacity);
    }
    void Draw(const eDrawInfo& record) const override
    {
        if (m_buffer != nullptr) {
            DrawModelQuad(*m_buffer, record, GetLocalToWorld());
        }
    }

private:
    std::unique_ptr<osGpuBuffer> m_buffer;
};

// A camera at the origin looking along +y over x and z from -1 to 1, 0.5 to 10 deep.
class eRedrawGeomDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideo::SetFogInfo(nullptr);
        m_camera.SetViewport(nullptr, false);
        m_camera.SetNearFar(0.5f, 10.0f, 10.0f);
        m_camera.SetOrtho(2.0f);
        m_camera.SetCameraToWorld(AtPoint(0, 0, 0), true);
        ASSERT_TRUE(cManager::Add(&m_texture));
        eVideoPlatform::LockDevice(true);
        eMaterial::BeginRender();
        eVideoPlatform::ClearTextures();
        eVideoPlatform::LockDevice(false);
    }
    void TearDown() override
    {
        eVideoPlatform::LockDevice(true);
        eMaterial::Flip();
        eVideoPlatform::ClearTextures();
        m_texture.Release();
        for (const auto& receiver : m_receivers) {
            receiver->Release();
        }
        eVideoPlatform::LockDevice(false);
        for (const auto& receiver : m_receivers) {
            receiver->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
            receiver->RemoveFromWorld();
        }
        m_receivers.clear();
        cManager::Remove(&m_texture);
        for (const auto& material : m_materials) {
            cManager::Remove(material.get());
        }
        m_materials.clear();
        CloseDevice();
    }

    // A receiver placed in the world at (x, 5, 0).
    tReceiver& AddReceiver(unsigned int cullFlags, float x, float halfWidth, float radius)
    {
        m_receivers.emplace_back(new (cMemPool::GetGlobalPool(), __FILE__, __LINE__) tReceiver(cullFlags, radius));
        tReceiver& receiver = *m_receivers.back();
        eVideoPlatform::LockDevice(true);
        receiver.Make(halfWidth);
        eVideoPlatform::LockDevice(false);
        receiver.SetLocalToWorld(AtPoint(x, 5, 0));
        receiver.AddToWorld(&m_world);
        receiver.SetGeomFlagsOnOff(eGeom::kGeomPlaced, 0);
        return receiver;
    }
    template <class T>
    T& AddMaterial()
    {
        T* const material = T::New(&m_pool, nullptr);
        m_materials.emplace_back(material);
        EXPECT_TRUE(cManager::Add(material));
        return *material;
    }
    // An instance of geomTemplate made by its factory, owned by the caller; null (a failure)
    // when none was made.
    std::unique_ptr<eGeom> Instance(eGeomTemplate& geomTemplate)
    {
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&m_pool, nullptr, &geomTemplate, &geom);
        EXPECT_NE(geom, nullptr);
        return std::unique_ptr<eGeom>(geom);
    }
    // Hangs shadow on owner, standing at frame, with the shadow at the owner's origin.
    static void Hang(eGeom& shadow, tOwnerGeom& owner, const mOCS& frame)
    {
        owner.SetLocalToParent(frame);
        ASSERT_TRUE(owner.AddChild(static_cast<eDynamicGeom*>(&shadow), -1));
        static_cast<eDynamicGeom*>(&shadow)->SetLocalToParent(AtPoint(0, 0, 0));
    }
    static void Place(eGeom& geom, eWorld* world, const mOCS& frame)
    {
        geom.SetLocalToWorld(frame);
        geom.AddToWorld(world);
        geom.SetGeomFlagsOnOff(eGeom::kGeomPlaced, 0);
    }
    static void Unplace(eGeom& geom)
    {
        geom.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
        geom.RemoveFromWorld();
    }

    // Clears to kClear, culls geom into a normal pass from the camera, draws it and reads
    // the frame back.
    std::vector<uint32_t> Frame(const eGeom& geom, uint32_t clear = kClear)
    {
        auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, &m_world);
        bins->AddCamera(&m_camera, 0);
        geom.Cull(eWorld::GetNextCullId(), m_camera, m_camera.GetWorldFrustum(), bins.get(), 0x7F, 0, nullptr, 1.0f);
        EXPECT_EQ(bins->GetDrawInfoCount(), 1);
        eVideoPlatform::LockDevice(true);
        const std::array<float, 4> rgba {Unit(clear, 16), Unit(clear, 8), Unit(clear, 0), Unit(clear, 24)};
        ClearBackBuffer(rgba);
        bins->Draw(true);
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(*eVideoPlatform::s_pRenderTargetTex, &pixels));
        eVideoPlatform::LockDevice(false);
        return pixels;
    }
    static uint32_t PixelAt(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[static_cast<size_t>(y * 64 + x)];
    }

    const LogCapture m_log;
    cDynamicMemPool m_pool {"eRedrawGeomDrawTest", 256 * 1024, 0};
    eWorld m_world;
    eCamera m_camera;
    tTexelsTexture m_texture;
    std::vector<std::unique_ptr<tReceiver>> m_receivers;
    std::vector<std::unique_ptr<eMaterial>> m_materials;
};

} // namespace

// The light 1 m in front of the quad, 10 m of reach: every corner is lit by its facing
// (1/√3) times 1 − √3/10, and the additive blend adds that weighted by its own alpha.
// A light whose box does not reach the quad adds nothing.
TEST_F(eRedrawGeomDrawTest, ADynamicLightLightsTheReceiverInItsBox)
{
    AddReceiver(eGeomMtl::kCullReceiveDynamicLight, 0.0f, 1.0f, 1.5f);
    eDynamicLightModelMtl& material = AddMaterial<eDynamicLightModelMtl>();
    eDynamicLightTemplate lightTemplate;
    lightTemplate.SetRadius(10.0f);
    lightTemplate.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(&material));
    const std::unique_ptr<eGeom> owned = Instance(lightTemplate);
    ASSERT_NE(owned, nullptr);
    eGeom* const light = owned.get();

    Place(*light, &m_world, AtPoint(0, 4, 0));
    const float lit = (1.0f / std::sqrt(3.0f)) * (1.0f - std::sqrt(3.0f) / 10.0f);
    const float added = lit * lit;
    const uint32_t expected = Pack({added, added, Unit(kClear, 0) + added});
    const std::vector<uint32_t> pixels = Frame(*light);
    for (const auto& [x, y] : {std::pair {32, 32}, {4, 4}, {60, 8}, {8, 60}}) {
        EXPECT_TRUE(NearRGB(PixelAt(pixels, x, y), expected)) << std::hex << PixelAt(pixels, x, y) << " at " << std::dec
                                                              << x << ", " << y;
    }

    light->SetLocalToWorld(AtPoint(0, -20, 0));
    const std::vector<uint32_t> outside = Frame(*light);
    EXPECT_TRUE(NearRGB(PixelAt(outside, 32, 32), kClear, 0));
    Unplace(*light);
}

// The projector stands where the camera does and projects a 1 × 1 box: its four texels
// land on the four quarters around the centre of the view, top row first. The pixels
// read lie off the texel centres: linear filtering mixes in a few percent of the next texel.
TEST_F(eRedrawGeomDrawTest, AProjectorMapsItsTextureThroughItsProjection)
{
    AddReceiver(eGeomMtl::kCullReceiveDynamicProjectors, 0.0f, 1.0f, 1.5f);
    constexpr std::array<uint32_t, 4> kTexels {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    eVideoPlatform::LockDevice(true);
    m_texture.Make(kTexels);
    eVideoPlatform::LockDevice(false);
    eProjectedModelMtl& material = AddMaterial<eProjectedModelMtl>();
    material.SetTexture(eProjectedModelMtl::kClip, &m_texture);
    material.CreateData();
    eProjectorTemplate projectorTemplate;
    projectorTemplate.SetOrthoProjection(true);
    projectorTemplate.SetSize(mVec2(1.0f, 1.0f));
    projectorTemplate.SetPlanes(0.1f, 10.0f);
    projectorTemplate.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(&material));
    const std::unique_ptr<eGeom> owned = Instance(projectorTemplate);
    ASSERT_NE(owned, nullptr);
    eGeom* const projector = owned.get();
    Place(*projector, &m_world, AtPoint(0, 0, 0));

    const std::vector<uint32_t> pixels = Frame(*projector);
    EXPECT_TRUE(NearRGB(PixelAt(pixels, 24, 24), kTexels[0], 16)) << std::hex << PixelAt(pixels, 24, 24);
    EXPECT_TRUE(NearRGB(PixelAt(pixels, 40, 24), kTexels[1], 16)) << std::hex << PixelAt(pixels, 40, 24);
    EXPECT_TRUE(NearRGB(PixelAt(pixels, 24, 40), kTexels[2], 16)) << std::hex << PixelAt(pixels, 24, 40);
    EXPECT_TRUE(NearRGB(PixelAt(pixels, 40, 40), kTexels[3], 16)) << std::hex << PixelAt(pixels, 40, 40);
    EXPECT_FLOAT_EQ(eVideoPlatform::GetShadowFarFade(), 10.0f);
    EXPECT_FLOAT_EQ(eVideoPlatform::GetShadowNearFade(), 9.99f);
    Unplace(*projector);
}

// A shadow without a rendered texture, its owner of radius 0.5 standing 2 m in front of
// the right half of the view: its box reaches the receiver on the right, which is drawn
// again half covered in black; the receiver on the left lies outside the box.
TEST_F(eRedrawGeomDrawTest, AShadowDarkensTheReceiverInItsBoxOnly)
{
    AddReceiver(eGeomMtl::kCullReceiveDynamicShadows, 0.5f, 0.5f, 0.3f);
    AddReceiver(eGeomMtl::kCullReceiveDynamicShadows, -0.5f, 0.5f, 0.3f);
    eVideoPlatform::LockDevice(true);
    m_texture.Make({0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u});
    eVideoPlatform::LockDevice(false);
    eProjectedModelMtl& material = AddMaterial<eProjectedModelMtl>();
    material.SetTexture(eProjectedModelMtl::kClip, &m_texture);
    material.SetBlendMode(eMaterial::kBlendTransparent);
    material.CreateData();
    eShadowTemplate shadowTemplate;
    shadowTemplate.SetRenderShadow(false);
    shadowTemplate.SetShadowScale(1.0f);
    shadowTemplate.SetPlanes(0.1f, 4.0f);
    shadowTemplate.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(&material));
    const std::unique_ptr<eGeom> owned = Instance(shadowTemplate);
    ASSERT_NE(owned, nullptr);
    eGeom* const shadow = owned.get();
    tOwnerGeom owner(0.5f);
    Hang(*shadow, owner, AtPoint(0.5f, 2, 0));
    shadow->AddToWorld(&m_world);
    shadow->SetGeomFlagsOnOff(eGeom::kGeomPlaced, 0);

    constexpr uint32_t kScene = 0xFF808080u;
    const std::vector<uint32_t> pixels = Frame(*shadow, kScene);
    const uint32_t darkened = Pack({Unit(kScene, 16) * 0.498f, Unit(kScene, 8) * 0.498f, Unit(kScene, 0) * 0.498f});
    EXPECT_TRUE(NearRGB(PixelAt(pixels, 48, 32), darkened)) << std::hex << PixelAt(pixels, 48, 32);
    EXPECT_TRUE(NearRGB(PixelAt(pixels, 16, 32), kScene, 0)) << std::hex << PixelAt(pixels, 16, 32);
    EXPECT_FLOAT_EQ(eVideoPlatform::GetShadowNearFade(), 0.1f + (4.0f - 0.1f) * 0.5f);
    Unplace(*shadow);
    static_cast<eDynamicGeom*>(shadow)->Detach();
}

// With Render Shadow on, the owner and what hangs on it are drawn with the fill material
// into the render target first, seen along the shadow's frame over the box's half-size
// either side, inside a one-pixel empty border.
TEST_F(eRedrawGeomDrawTest, AShadowRendersItsOwnerIntoItsTargetInsideAnEmptyBorder)
{
    AddReceiver(eGeomMtl::kCullReceiveDynamicShadows, 0.0f, 1.0f, 1.5f);
    eProjectedModelMtl& material = AddMaterial<eProjectedModelMtl>();
    eShadowFillModelMtl& fill = AddMaterial<eShadowFillModelMtl>();
    fill.SetDiffuseColor(eColor(0xFF00FF00u));
    fill.SetCullMode(eGeomMtl::kCullTwoSided);
    fill.CreateData();
    std::unique_ptr<eRenderTarget> owningTarget(eRenderTarget::New(&m_pool, nullptr));
    eRenderTarget& target = *owningTarget;
    target.SetGUID(cGUID(0x5AD0, 2));
    ASSERT_TRUE(cManager::Add(&target));
    target.SetFilterMode(eTexture::kPoint);
    target.SetSize(16, 16);
    target.CreateData();
    material.SetTexture(eProjectedModelMtl::kClip, &target);
    material.CreateData();
    eDynamicLightTemplate ownerTemplate; // any template: only a geometry with one is culled
    ownerTemplate.SetGUID(cGUID(0x5AD0, 1));
    ASSERT_TRUE(cManager::Add(&ownerTemplate));
    eShadowTemplate shadowTemplate;
    shadowTemplate.SetRenderTarget(cHandleT<eRenderTarget>(&target));
    shadowTemplate.SetFillMaterial(cHandleT<eShadowFillModelMtl>(&fill));
    shadowTemplate.SetPlanes(0.1f, 4.0f);
    shadowTemplate.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(&material));
    const std::unique_ptr<eGeom> owned = Instance(shadowTemplate);
    ASSERT_NE(owned, nullptr);
    eGeom* const shadow = owned.get();
    tOwnerGeom owner(1.0f);
    owner.SetTemplate(cHandleT<eGeomTemplate>(&ownerTemplate), false);
    eVideoPlatform::LockDevice(true);
    owner.Make(0.5f);
    eVideoPlatform::LockDevice(false);
    Hang(*shadow, owner, AtPoint(0, 2, 0));
    Place(*shadow, &m_world, AtPoint(0, 2, 0));

    Frame(*shadow);
    std::vector<uint32_t> texels;
    eVideoPlatform::LockDevice(true);
    EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(*target.GetPlatformData()->colour.GetTexture(),
        &texels));
    owner.Release();
    cManager::Remove(&target);
    owningTarget.reset();
    eVideoPlatform::LockDevice(false);
    ASSERT_EQ(texels.size(), 256u);
    const auto texel = [&](int x, int y) { return texels[static_cast<size_t>(y * 16 + x)]; };
    // The box is 1 either side; the owner's quad covers the middle half of the 14 inner texels.
    EXPECT_TRUE(NearRGB(texel(8, 8), 0xFF00FF00u)) << std::hex << texel(8, 8);
    EXPECT_EQ(texel(8, 8) >> 24, 0xFFu);
    EXPECT_EQ(texel(2, 2), 0u) << "inside the border, outside the owner";
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(texel(i, 0), 0u) << i;
        EXPECT_EQ(texel(0, i), 0u) << i;
        EXPECT_EQ(texel(i, 15), 0u) << i;
        EXPECT_EQ(texel(15, i), 0u) << i;
    }
    Unplace(*shadow);
    static_cast<eDynamicGeom*>(shadow)->Detach();
    cManager::Remove(&ownerTemplate);
}
