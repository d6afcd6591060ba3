#include "eRuntime/render/material/eMaterial.h"

#include "render/material/MaterialTestSupport.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "support/DataFileTestSupport.h"
#include "support/EnumTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

template class cReflected<tCountingMtl, eGeomMtl>;
template class cReflected<tTestTexture, eTexture>;

namespace {

// Every test starts and ends with no material applied and no stage bound.
class eMaterialTest : public ::testing::Test {
protected:
    eMaterialTest() { Reset(); }
    // A destructor body runs before the members are destroyed, so the static state lets go of
    // m_first and m_second while they still exist.
    ~eMaterialTest() override { Reset(); }

    static void Reset()
    {
        eMaterial::BeginRender();
        // The table is cleared directly, as this fixture opens no device to unbind from.
        std::fill(std::begin(eVideoPlatform::s_pCurTexture), std::end(eVideoPlatform::s_pCurTexture), nullptr);
    }

    tCountingMtl m_first {nullptr};
    tCountingMtl m_second {nullptr};
};

TEST_F(eMaterialTest, TypeRecordAndTables)
{
    ExpectTypeRecord(eMaterial::Type(), {16, "eMaterial", "Material", cObject::Type(), "Materials", "mtl", 5});

    EXPECT_STREQ(cGetEnum(eMaterial::eBlendMode {})->GetName(), "Blend Mode");
    EXPECT_EQ(EntriesOf(cGetEnum(eMaterial::eBlendMode {})),
              (std::vector<EnumEntry> {{"None", "<null>", 0}, {"Transparent", "<null>", 1}, {"Add", "<null>", 2},
                  {"Subtract", "<null>", 3}}));

    // The group is built once: a second call to Properties must return the same pointer.
    const cPropertyGroup* const general = eMaterial::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    EXPECT_EQ(general->GetFirst(), nullptr) << "a material's fields are declared by its subclasses";
    EXPECT_EQ(eMaterial::Properties(), general);
}

TEST_F(eMaterialTest, RepeatedApplyStaticAppliesOnceWhateverTheCamera)
{
    m_first.ApplyStatic(StandInCamera(0), nullptr);
    // The early return does not look at the camera, so applies stays 1 and lastCamera remains the
    // first one.
    m_first.ApplyStatic(StandInCamera(1), nullptr);
    EXPECT_EQ(m_first.applies, 1);
    EXPECT_EQ(m_first.lastCamera, StandInCamera(0));
    EXPECT_EQ(eMaterial::GetLastMaterial(), &m_first);

    m_second.ApplyStatic(StandInCamera(1), nullptr);
    EXPECT_EQ(m_first.unapplies, 1) << "the previous material is unapplied before the next applies";
    EXPECT_EQ(m_second.applies, 1);
    EXPECT_EQ(m_second.unapplies, 0);
    EXPECT_EQ(eMaterial::GetLastMaterial(), &m_second);
}

TEST_F(eMaterialTest, FlipUnappliesTheCurrentMaterialOnce)
{
    // Flip has to cope with there being no applied material, as at the start of a test.
    eMaterial::Flip();
    EXPECT_EQ(eMaterial::GetLastMaterial(), nullptr);

    m_first.ApplyStatic(nullptr, nullptr);
    eMaterial::Flip();
    // The first Flip already forgot the material, so this one finds nothing to unapply and the
    // count stays at 1.
    eMaterial::Flip();
    EXPECT_EQ(m_first.unapplies, 1);
    EXPECT_EQ(eMaterial::GetLastMaterial(), nullptr);
    m_first.ApplyStatic(nullptr, nullptr);
    EXPECT_EQ(m_first.applies, 2) << "after a flip the material applies again";
}

TEST_F(eMaterialTest, ClearLastMaterialForcesTheNextApplyWithoutAnUnapply)
{
    m_first.ApplyStatic(nullptr, nullptr);
    eMaterial::ClearLastMaterial();
    EXPECT_EQ(eMaterial::GetLastMaterial(), nullptr);
    // The same material would normally be skipped; once forgotten it applies again, giving two
    // applies and no unapply.
    m_first.ApplyStatic(nullptr, nullptr);
    EXPECT_EQ(m_first.applies, 2);
    EXPECT_EQ(m_first.unapplies, 0);
}

// A virtual texture is applied before the material, once per stage while it stays bound,
// and unbound from every stage when a new camera comes; a texture that is not virtual is
// left to the material's own Apply.
TEST_F(eMaterialTest, VirtualTexturesAreBroughtUpToDateForEachCamera)
{
    tTestTexture virtualTexture {nullptr};
    virtualTexture.SetStateFlag(eTexture::kState_Virtual, true);
    tTestTexture plain {nullptr};
    ASSERT_TRUE(cManager::Add(&virtualTexture));
    ASSERT_TRUE(cManager::Add(&plain));
    // The virtual texture sits in slot 0 of one material and slot 1 of the other, so switching
    // between them shows the check for each stage.
    m_first.SetTexture(0, &virtualTexture);
    m_first.SetTexture(1, &plain);
    m_second.SetTexture(1, &virtualTexture);

    m_first.ApplyStatic(StandInCamera(0), nullptr);
    EXPECT_EQ(virtualTexture.appliedStages, std::vector<int> {0});
    EXPECT_TRUE(plain.appliedStages.empty());
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[0], &virtualTexture);
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[1], nullptr);

    m_second.ApplyStatic(StandInCamera(0), nullptr);
    EXPECT_EQ(virtualTexture.appliedStages, (std::vector<int> {0, 1})) << "stage 1 did not hold it yet";
    // The material changes but the camera does not, and stage 0 still holds the texture from the
    // first application, so the list does not grow.
    m_first.ApplyStatic(StandInCamera(0), nullptr);
    EXPECT_EQ(virtualTexture.appliedStages, (std::vector<int> {0, 1})) << "still bound for this camera";

    // The camera change clears both stages, and then only slot 1 of this material binds again.
    // That adds one more 1 to the list and leaves stage 0 null.
    m_second.ApplyStatic(StandInCamera(1), nullptr);
    EXPECT_EQ(virtualTexture.appliedStages, (std::vector<int> {0, 1, 1}));
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[0], nullptr) << "a new camera unbinds the texture everywhere";
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[1], &virtualTexture);

    // Without this the next call would return early, as m_second is still the last material. The
    // camera is the same one, so the extra bind comes from the new frame alone.
    eMaterial::BeginRender();
    m_second.ApplyStatic(StandInCamera(1), nullptr);
    EXPECT_EQ(virtualTexture.appliedStages, (std::vector<int> {0, 1, 1, 1}))
        << "a new frame forgets the camera the textures were prepared for";
}

TEST_F(eMaterialTest, AssignmentCopiesTheFieldsAndOwnsItsPlatformData)
{
    cDynamicMemPool pool {"eMaterialTest", 64 * 1024, 0};
    // Both materials come from the pool through New and are deleted by hand before the texture and
    // the pool leave scope.
    tCountingMtl* const source = tCountingMtl::New(&pool, nullptr);
    tCountingMtl* const copy = tCountingMtl::New(&pool, nullptr);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(copy, nullptr);
    tTestTexture texture {nullptr};
    ASSERT_TRUE(cManager::Add(&texture));
    source->SetName("Rock");
    source->SetBlendMode(eMaterial::kBlendAdd);
    source->SetTexture(1, &texture);
    source->InstallMaterialData();
    // Marks the source's data, so the copy's separate object can be seen to carry the same
    // contents.
    source->GetMaterialData()->alphaTest = true;

    *copy = *source;
    EXPECT_STREQ(copy->GetName(), "Rock");
    EXPECT_EQ(copy->GetBlendMode(), eMaterial::kBlendAdd);
    EXPECT_EQ(copy->GetTexture(1).Get(), &texture);
    ASSERT_NE(copy->GetMaterialData(), nullptr);
    EXPECT_NE(copy->GetMaterialData(), source->GetMaterialData()) << "never shared";
    EXPECT_TRUE(copy->GetMaterialData()->alphaTest);

    // The source goes first: if the copy had merely borrowed its data, the next check would read
    // freed memory.
    delete source;
    EXPECT_TRUE(copy->GetMaterialData()->alphaTest);
    delete copy;
}

TEST_F(eMaterialTest, StoredBlendModeRoundTrips)
{
    TemporaryDataFolder folder;
    const std::string path = folder.Path("material.mtl");
    m_first.SetBlendMode(eMaterial::kBlendSubtract);
    // The qualified call bypasses virtual dispatch, so what is stored is eMaterial's own part and
    // nothing a subclass might write. The read below does the same.
    WriteOuterBlock(path, [&](cWriteBlock& outer) { m_first.eMaterial::Write(outer.GetFile()); });
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) {
        EXPECT_TRUE(m_second.eMaterial::Read(outer.GetFile(), nullptr));
    }), kOuterSentinel);
    EXPECT_EQ(m_second.GetBlendMode(), eMaterial::kBlendSubtract);
}

// Blocks of versions 0 and 2 are skipped whole; the material keeps its blend mode.
TEST_F(eMaterialTest, OtherBlockVersionsAreSkipped)
{
    TemporaryDataFolder folder;
    const std::string path = folder.Path("material.mtl");
    // The versions on either side of the accepted 1.
    for (const unsigned int version : {0u, 2u}) {
        SCOPED_TRACE(version);
        WriteOuterBlock(path, [&](cWriteBlock& outer) {
            cWriteBlock block(outer.GetFile(), version);
            m_first.cObject::Write(outer.GetFile());
            // The contents are well formed, so a reader that ignored the version would take Add
            // from them.
            block.Write(int {eMaterial::kBlendAdd});
        });
        // Differs from the stored Add, so a value taken by mistake would show as 2 instead of 1.
        m_second.SetBlendMode(eMaterial::kBlendTransparent);
        LogCapture log;
        EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) {
            EXPECT_FALSE(m_second.eMaterial::Read(outer.GetFile(), nullptr));
        }), kOuterSentinel);
        EXPECT_EQ(m_second.GetBlendMode(), eMaterial::kBlendTransparent);
    }
}

// The material reports itself, then slot 0 and slot 1; a texture already visited in this
// pass is only reported.
TEST_F(eMaterialTest, VisitReachesBothTextureSlots)
{
    tTestTexture stage0 {nullptr};
    tTestTexture stage1 {nullptr};
    ASSERT_TRUE(cManager::Add(&m_first));
    ASSERT_TRUE(cManager::Add(&stage0));
    ASSERT_TRUE(cManager::Add(&stage1));
    m_first.SetTexture(0, &stage0);
    m_first.SetTexture(1, &stage1);

    // The referrer is recorded too, since a slot's texture must be reported as coming from the
    // material while the material itself has none.
    struct Visit {
        cBase* referrer;
        cBase* object;
        bool operator==(const Visit&) const = default;
    };
    std::vector<Visit> seen;
    const auto collect = [](cBase* referrer, cBase* object, void* context) {
        static_cast<std::vector<Visit>*>(context)->push_back({referrer, object});
    };
    m_first.VisitReferences(0x200, nullptr, collect, &seen, 0);
    EXPECT_EQ(seen, (std::vector<Visit> {{nullptr, &m_first}, {&m_first, &stage0}, {&m_first, &stage1}}));
    EXPECT_TRUE(stage1.WasReferenceVisited(0x200));

    seen.clear();
    // stage1 still carries the 0x200 mark from the first pass, and the same mark is used again.
    // Slot 1 of m_second is empty and adds no entry.
    m_second.SetTexture(0, &stage1);
    ASSERT_TRUE(cManager::Add(&m_second));
    m_second.VisitReferences(0x200, nullptr, collect, &seen, 0);
    EXPECT_EQ(seen, (std::vector<Visit> {{nullptr, &m_second}, {&m_second, &stage1}}));
}

} // namespace
