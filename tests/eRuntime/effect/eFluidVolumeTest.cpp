/*
 * Checks that a fluid volume is the solid side of a BSP tree, and that a dynamic fluid answers the
 * same question for world points through the tree of its template. The fixture builds one box tree
 * from -1 to 1, and the tests give the object under test a copy of it. The solid lies outside the
 * box, so (5, 0, 0) is in the fluid and the origin is not. The storage tests write a volume, or
 * lay out old blocks by hand, and read the result into a new volume made in the fixture's pool.
 */
#include "eRuntime/effect/eFluidVolume.h"

#include "eRuntime/effect/eDynamicFluid.h"
#include "eRuntime/effect/eDynamicFluidTemplate.h"
#include "world/RoomTestSupport.h"

#include "mAlgebra/mBasis.h"

#include <gtest/gtest.h>

namespace {

class eFluidVolumeTest : public RoomFixture {
protected:
    eFluidVolumeTest() { MakeBoxTree(m_box, mVec3(-1, -1, -1), mVec3(1, 1, 1)); }

    eBspTree m_box {nullptr};
};

TEST_F(eFluidVolumeTest, TheFluidIsTheTreesSolid)
{
    eFluidVolume volume(nullptr);
    // Without a tree a volume contains no point, so this same point changes its answer once the
    // tree is set.
    EXPECT_FALSE(volume.Contains(mVec3(5, 0, 0)));
    volume.SetBspTree(static_cast<eBspTree*>(m_box.Copy(&m_pool, &volume)));
    EXPECT_TRUE(volume.Contains(mVec3(5, 0, 0)));
    EXPECT_FALSE(volume.Contains(mVec3(0, 0, 0)));
}

TEST_F(eFluidVolumeTest, AVolumeReadsBackItsTreeDensityAndDrag)
{
    eFluidVolume source(nullptr);
    source.SetBspTree(static_cast<eBspTree*>(m_box.Copy(&m_pool, &source)));
    source.SetDensity(1.5f);
    source.SetAdditionalDrag(0.5f);
    eFluidVolume* const copy = eFluidVolume::New(&m_pool, nullptr);
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { source.Write(file); },
                              [&](cFile& file) { return copy->Read(file, &m_pool); }));
    EXPECT_EQ(copy->GetDensity(), 1.5f);
    EXPECT_EQ(copy->GetAdditionalDrag(), 0.5f);
    ASSERT_NE(copy->GetBspTree(), nullptr);
    // The tree must belong to the volume that read it, not to the one that wrote it.
    EXPECT_EQ(copy->GetBspTree()->GetOwner(), copy);
    EXPECT_TRUE(copy->Contains(mVec3(5, 0, 0)));
    delete copy;
}

// The form inside old rooms: version 3 embeds the tree, 1 and 2 keep its old form, and
// version 1 has one more float, read and dropped.
TEST_F(eFluidVolumeTest, EachOldVersionReadsItsLayoutAndOthersAreRefused)
{
    struct Case {
        unsigned int version;
        bool reads;
    };
    for (const Case& c : {Case {1, true}, Case {2, true}, Case {3, true}, Case {4, false}}) {
        const std::string path = m_folder.Path("old.bin");
        WriteOuterBlock(path, [&](cWriteBlock& outer) {
            cWriteBlock block(outer.GetFile(), c.version);
            // Version 4 gets the layout of version 3 as well, so the number alone is what sets the
            // refused case apart.
            if (c.version >= 3) {
                block.WriteBase(&m_box);
            } else {
                block.Write(m_box.GetNumNodes());
                for (int i = 0; i < m_box.GetNumNodes(); ++i) {
                    m_box.GetNode(i).Write(block);
                }
                block.Write(m_box.GetNumPlanes());
                for (int i = 0; i < m_box.GetNumPlanes(); ++i) {
                    m_box.GetPlane(i).Write(block);
                }
            }
            block.Write(3.0f);
            block.Write(0.75f);
            if (c.version == 1) {
                block.Write(123.0f);
            }
        });
        eFluidVolume* const volume = eFluidVolume::New(&m_pool, nullptr);
        LogCapture log;
        bool read = false;
        // The outer sentinel must come out after a refusal too, so ReadOld may not leave the outer
        // block at a wrong position when it returns false.
        EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { read = volume->ReadOld(outer); }), kOuterSentinel)
            << c.version;
        EXPECT_EQ(read, c.reads) << c.version;
        // A refused block leaves the values of a new volume: density 1, drag 0 and no tree.
        EXPECT_EQ(volume->GetDensity(), c.reads ? 3.0f : 1.0f) << c.version;
        EXPECT_EQ(volume->GetAdditionalDrag(), c.reads ? 0.75f : 0.0f) << c.version;
        EXPECT_EQ(volume->GetBspTree() != nullptr, c.reads) << c.version;
        delete volume;
    }
}

TEST_F(eFluidVolumeTest, ADynamicFluidLocatesWorldPointsInItsTemplatesTree)
{
    const std::unique_ptr<eDynamicFluidTemplate> fluidTemplate = NewNamed<eDynamicFluidTemplate>();
    eDynamicFluid* const fluid = eDynamicFluid::New(&m_pool, nullptr);
    EXPECT_FALSE(fluid->ContainsWorldPoint(mVec3(50, 0, 0)));
    fluid->SetTemplate(fluidTemplate.get(), false);
    EXPECT_FALSE(fluid->ContainsWorldPoint(mVec3(50, 0, 0)));
    fluidTemplate->SetBspTree(static_cast<eBspTree*>(m_box.Copy(&m_pool, fluidTemplate.get())));
    EXPECT_EQ(fluidTemplate->GetInstanceType(), eDynamicFluid::Type());

    // The fluid at (10, 0, 0) turned a quarter about z: the box is the solid's complement,
    // so points outside it are in the fluid.
    mBasis turned;
    turned.SetHPR(90.0f, 0.0f, 0.0f);
    fluid->SetLocalToWorld(mOCS(mVec3(10, 0, 0), turned));
    // Relative to the fluid this point is (0.5, 0.5, 0), which a quarter turn keeps inside the
    // box, so it is outside the fluid. The last point is 1.5 from the centre along one axis, past
    // the face at 1, so it is inside.
    EXPECT_FALSE(fluid->ContainsWorldPoint(mVec3(10.5f, 0.5f, 0)));
    EXPECT_TRUE(fluid->ContainsWorldPoint(mVec3(0, 0, 0)));
    EXPECT_TRUE(fluid->ContainsWorldPoint(mVec3(10, 1.5f, 0)));
    delete fluid;
}

} // namespace
