/*
 * Checks that a geometry material set reports the combined geometry cull flags of its materials
 * and their multipass materials, and that its stored form is a versioned block around the material
 * set's. The fixture's materials are added to cManager so that handles to them resolve. A
 * material's cull flags start as kCullNormal (1); m_light trades that bit for
 * kCullReceiveDynamicLight (16).
 */
#include "eRuntime/render/material/eGeomMtlSet.h"

#include "render/material/MaterialTestSupport.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class eGeomMtlSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (tCountingMtl* m : {&m_mesh, &m_light, &m_glass}) {
            ASSERT_TRUE(cManager::Add(m));
        }
        m_light.SetGeometryCullFlag(eGeomMtl::kCullNormal, false);
        m_light.SetGeometryCullFlag(eGeomMtl::kCullReceiveDynamicLight, true);
    }

    eGeomMtlSet m_set {nullptr};
    tCountingMtl m_mesh {nullptr};
    tCountingMtl m_light {nullptr};
    tCountingMtl m_glass {nullptr};
};

TEST_F(eGeomMtlSetTest, TypeRecord)
{
    const cType* const type = eGeomMtlSet::Type();
    EXPECT_EQ(cType::GetTypeFromId(36), type);
    EXPECT_STREQ(type->GetName(), "eGeomMtlSet");
    EXPECT_STREQ(type->GetFriendlyName(), "Geom Material Set");
    EXPECT_EQ(type->GetParentType(), eMaterialSet::Type());
    // Abstract in the type record only; C++ can still construct one, as the fixture does.
    EXPECT_TRUE(type->IsAbstract());
    EXPECT_STREQ(type->GetDataDirectory(), "MaterialSets");
    EXPECT_STREQ(type->GetFileExtension(), "ms");
    EXPECT_EQ(type->GetFlags(), 5u);
}

TEST_F(eGeomMtlSetTest, GCFlagsGatherTheMaterialsAndTheirMultipasses)
{
    EXPECT_EQ(m_set.GetGCFlags(), 0);
    m_set.GetMaterials().SetSize(1, &m_mesh);
    // SetSize fills the new entries with the given handle, so entry 0 is emptied afterwards. The
    // empty handle is passed over, and the flags are 1 from m_mesh | 16 from m_light = 17.
    m_mesh.GetMultipassMaterials().SetSize(2, &m_light);
    m_mesh.GetMultipassMaterials()[0] = cHandleT<eGeomMtl> {};
    EXPECT_EQ(m_set.GetGCFlags(), 17);

    m_glass.SetNoFadeTransition();
    m_set.GetMaterials().SetSize(3, &m_glass);
    m_set.GetMaterials()[1] = cHandleT<eMaterial> {};
    EXPECT_EQ(m_set.GetGCFlags(), 17 | 64) << "the raw byte, no-fade mark included";
}

TEST_F(eGeomMtlSetTest, StoredFormIsOneBlockAroundTheSets)
{
    TemporaryDataFolder folder;
    const std::string path = folder.Path("set.ms");
    m_set.GetMaterials().SetSize(1, cHandleT<eMaterial> {});
    WriteOuterBlock(path, [&](cWriteBlock& outer) { m_set.Write(outer.GetFile()); });
    eGeomMtlSet read {nullptr};
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_TRUE(read.Read(outer.GetFile(), nullptr)); }),
              kOuterSentinel);
    EXPECT_EQ(read.GetMaterials().GetSize(), 1);

    // Version 2 is refused, yet the outer sentinel is still found, so a failed read leaves the
    // file where the enclosing block can go on.
    WriteOuterBlock(path, [&](cWriteBlock& outer) {
        cWriteBlock block(outer.GetFile(), 2);
        m_set.eMaterialSet::Write(outer.GetFile());
    });
    LogCapture log;
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_FALSE(read.Read(outer.GetFile(), nullptr)); }),
              kOuterSentinel);
}

} // namespace
