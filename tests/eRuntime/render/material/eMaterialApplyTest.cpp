/*
 * Checks which device calls a geometry material causes when it is applied, with a recording device
 * standing in for a real one. A test makes materials from the fixture's pool, applies them through
 * ApplyStatic and compares the names of the recorded calls. What is expected is the difference
 * from the state that the previous application left, so the order of applications is part of each
 * test. The last material, the bound textures and the video states are static and outlive a test,
 * which is why the fixture resets them before and after.
 */
#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/render/material/eTextureMap.h"

#include "render/device/DeviceTestSupport.h"
#include "render/material/MaterialTestSupport.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A geometry material that applies the way the model kinds do, with a program of the test's
// choosing (id 617).
class tApplyMtl : public cReflected<tApplyMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tApplyMtl", .friendlyName = "Apply Material", .id = 617};

    explicit tApplyMtl(cBase* owner) : cReflected(owner) {}

    void Apply(const eCamera* camera, const eWorld* world) const override { ApplyGeometryState(camera, world); }
    // Empty, so a change of material adds no calls of this class's own to the recording.
    void Unapply() const override {}
    void CreateData() override { CreateMaterialData(); }
    // Keeps just the pointer, so the program has to outlive the material's applications. No
    // CreateData is needed afterwards: the change test sets the second program late and still sees
    // it bound.
    void SetPixelShader(const ePixelShader* shader) { m_pPixelShader = shader; }
};

// An explicit instantiation must stand in a namespace that encloses the template, so it comes
// before the unnamed one.
template class cReflected<tApplyMtl, eGeomMtl>;

namespace {

const osGpuShaderSource kFirstPixel {"FirstPS", osGpuStage::Pixel, "", "vec4 psMain() { return vColor; }\n", {}};
const osGpuShaderSource kSecondPixel {"SecondPS", osGpuStage::Pixel, "", "vec4 psMain() { return vec4(1.0); }\n", {}};

// The call names of records, in order.
std::vector<std::string> CallNames(const std::vector<std::string>& records)
{
    std::vector<std::string> names;
    for (const std::string& record : records) {
        // A record without a space makes find return npos, and substr then keeps the whole record;
        // "Draw 3" would give "Draw".
        names.push_back(record.substr(0, record.find(' ')));
    }
    return names;
}

// Materials applied through the draw queue's step on a recording device, from default
// states, with a fresh frame's caches.
class eMaterialApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedFrame = eVideo::s_nCurFrame;
        ASSERT_TRUE(eVideo::InitializeRegistered());
        eVideoPlatform::ResetStates();
        eMaterial::BeginRender();
        ePixelShader::Flip();
        ASSERT_TRUE(cManager::Add(&m_texture));
        m_device.Take();
    }
    void TearDown() override
    {
        eMaterial::BeginRender();
        // The overdraw test switches the view on and relies on this line to switch it off again.
        eVideo::s_bOverdrawView = false;
        // The stage table is static and would otherwise keep the address of m_texture, which dies
        // with the fixture.
        eVideoPlatform::ClearTextures();
        ePixelShader::Flip();
        eVideo::UninitializeRegistered();
        eVideo::s_nCurFrame = m_savedFrame;
    }

    // Materials from here are alike until a test changes them, and the test deletes them. After a
    // new blend mode or depth flag the tests call CreateData again; a new cull mode or program
    // takes effect without it.
    tApplyMtl* NewMaterial()
    {
        tApplyMtl* const material = tApplyMtl::New(&m_pool, nullptr);
        material->SetPixelShader(&m_firstPixel);
        material->CreateData();
        return material;
    }
    // The calls material's application makes when it follows the last applied one.
    std::vector<std::string> ApplyCalls(const tApplyMtl* material)
    {
        // Drops what was recorded before, so the result holds this application's calls alone.
        m_device.Take();
        material->ApplyStatic(StandInCamera(0), nullptr);
        return CallNames(m_device.Take());
    }

    ePixelShader m_firstPixel {kFirstPixel, 0};
    ePixelShader m_secondPixel {kSecondPixel, 0};
    RecordingDevice m_device;
    cDynamicMemPool m_pool {"eMaterialApplyTest", 64 * 1024, 0};
    tTestTexture m_texture {nullptr};
    int m_savedFrame = 0;
};

using Names = std::vector<std::string>;

} // namespace

// One chain of applications: each expectation depends on the material applied just before, so a
// line moved or added changes the ones after it.
TEST_F(eMaterialApplyTest, EachStateReachesTheDeviceOnlyWhenItChanges)
{
    tApplyMtl* const first = NewMaterial();
    // The defaults' depth state is bound already.
    EXPECT_EQ(ApplyCalls(first), (Names {"OMSetBlendState", "RSSetState", "PSSetShader"}));

    // A different object with equal state: ApplyStatic does apply it, but the cached states
    // already match.
    tApplyMtl* const same = NewMaterial();
    EXPECT_EQ(ApplyCalls(same), Names {}) << "a material like the last sets nothing";

    tApplyMtl* const additive = NewMaterial();
    additive->SetBlendMode(eMaterial::kBlendAdd);
    additive->CreateData();
    EXPECT_EQ(ApplyCalls(additive), Names {"OMSetBlendState"});

    // It follows the additive material, so the return to the default blend costs a call besides
    // the depth change.
    tApplyMtl* const noZWrite = NewMaterial();
    noZWrite->SetGeometryFlag(eGeomMtl::kNoZWrite, true);
    noZWrite->CreateData();
    EXPECT_EQ(ApplyCalls(noZWrite), (Names {"OMSetBlendState", "OMSetDepthStencilState"}));

    // Depth writing comes back here, which adds the depth call to the cull change.
    tApplyMtl* const twoSided = NewMaterial();
    twoSided->SetCullMode(eGeomMtl::kCullTwoSided);
    EXPECT_EQ(ApplyCalls(twoSided), (Names {"OMSetDepthStencilState", "RSSetState"}));

    tApplyMtl* const oneSided = NewMaterial();
    oneSided->SetCullMode(eGeomMtl::kCullOneSided);
    EXPECT_EQ(ApplyCalls(oneSided), Names {"RSSetState"}) << "One Sided culls as Default does";
    EXPECT_EQ(ApplyCalls(first), Names {});

    // The program differs in both directions, so going to this material and back to first binds
    // once each time.
    tApplyMtl* const otherProgram = NewMaterial();
    otherProgram->SetPixelShader(&m_secondPixel);
    EXPECT_EQ(ApplyCalls(otherProgram), Names {"PSSetShader"});
    EXPECT_EQ(ApplyCalls(first), Names {"PSSetShader"});

    for (tApplyMtl* material : {first, same, additive, noZWrite, twoSided, oneSided, otherProgram}) {
        delete material;
    }
}

TEST_F(eMaterialApplyTest, AnEmptySlotBindsTheNullTextureOnceWhileTheStageStaysEmpty)
{
    tApplyMtl* const textured = NewMaterial();
    textured->SetTexture(1, &m_texture);
    tApplyMtl* const empty = NewMaterial();
    tApplyMtl* const alsoEmpty = NewMaterial();

    ApplyCalls(textured);
    EXPECT_EQ(m_texture.appliedStages, std::vector<int> {1});
    EXPECT_EQ(ApplyCalls(textured), Names {}) << "the applied material";
    // With the last material forgotten, ApplyStatic cannot return early, so the empty result shows
    // the check on the stage itself.
    eMaterial::ClearLastMaterial();
    EXPECT_EQ(ApplyCalls(textured), Names {}) << "the stage holds the texture already";
    EXPECT_EQ(m_texture.appliedStages, std::vector<int> {1});

    // Slot 1 is empty but the stage still holds the texture, so one call unbinds it; the next
    // empty material finds the stage already cleared.
    EXPECT_EQ(ApplyCalls(empty), Names {"PSSetShaderResources"});
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[1], nullptr);
    EXPECT_EQ(ApplyCalls(alsoEmpty), Names {});
    for (tApplyMtl* material : {textured, empty, alsoEmpty}) {
        delete material;
    }
}

TEST_F(eMaterialApplyTest, TheOverdrawViewDrawsEveryMaterialAdditivelyWithoutDepthComparison)
{
    const eVideo::FogPair savedFog = eVideo::s_fogConst;
    eVideo::s_bOverdrawView = true;
    // Neither mode is additive, so the additive blend found below must come from the view and not
    // from the material.
    for (const eMaterial::eBlendMode mode : {eMaterial::kBlendNone, eMaterial::kBlendSubtract}) {
        SCOPED_TRACE(mode);
        tApplyMtl* const material = NewMaterial();
        material->SetBlendMode(mode);
        material->CreateData();
        // Fog is switched on first; otherwise the no-fog check could pass without the application
        // having touched it.
        eVideo::SetFogInfo(true, 1.0f, 2.0f);
        eMaterial::ClearLastMaterial(); // the pool may give the last one's address again
        ApplyCalls(material);
        EXPECT_EQ(eVideoPlatform::s_pBlendDesc.srcBlend, osGpuBlend::SrcAlpha);
        EXPECT_EQ(eVideoPlatform::s_pBlendDesc.destBlend, osGpuBlend::One);
        EXPECT_EQ(eVideoPlatform::s_pBlendDesc.blendOp, osGpuBlendOp::Add);
        EXPECT_TRUE(eVideoPlatform::s_pBlendDesc.blendEnable);
        EXPECT_EQ(eVideoPlatform::s_pDepthStencilDesc.depthFunc, osGpuComparison::Always);
        EXPECT_EQ(eVideo::s_fogConst, eVideo::MakeFogPair(false, 0.0f, 0.0f)) << "no fog";
        delete material;
    }
    eVideo::s_fogConst = savedFog;
}

// A stage that held a freed texture forgets it, or a texture made later at the same address
// would count as bound and never be bound.
TEST_F(eMaterialApplyTest, AFreedImageTextureLeavesTheStagesThatHeldIt)
{
    {
        const eTextureMap texture(nullptr);
        // Entered by hand, with no device call, because just the destructor's effect on the table
        // is tested when the scope closes.
        eVideoPlatform::s_pCurTexture[1] = &texture;
    }
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[1], nullptr);
}
