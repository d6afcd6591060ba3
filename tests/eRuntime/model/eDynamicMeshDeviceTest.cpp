// The device buffers a dynamic mesh makes when it loads: from the rigid vertices and the
// indices, under the device lock, on whichever thread loads it.

#include "eRuntime/model/eDynamicMesh.h"

#include "DynamicMeshTestSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/system/cCommandLine.h"
#include "osGpu/osGpuBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// Each test starts with a 64 by 64 windowed platform and the sample mesh saved as mesh.msh. m_mesh
// is the source that is written, m_read the mesh a test loads into. The platform must be up before
// any load, because loading creates the buffers.
class eDynamicMeshDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cSetCommandLine("game /width 64 /height 64 /windowed");
        ASSERT_TRUE(eVideoPlatform::Initialize(nullptr, nullptr, nullptr));
        BuildMesh(SampleMeshParts(), *m_mesh);
        WriteMesh(m_folder.Path("mesh.msh"), *m_mesh);
    }

    void TearDown() override
    {
        // The meshes are members, destroyed after TearDown returns, when the platform is already
        // gone. Their visibility data is therefore dropped by hand here.
        m_read->SetVisData(nullptr); // the buffers go before the device
        m_mesh->SetVisData(nullptr);
        eVideoPlatform::Uninitialize();
        cSetCommandLine(nullptr);
    }

    // The buffers hold exactly the loaded rigid vertices and indices.
    static void ExpectBuffersHoldTheData(const eDynamicMeshVisData& vis)
    {
        ASSERT_NE(vis.GetVertexBuffer(), nullptr);
        ASSERT_NE(vis.GetIndexBuffer(), nullptr);
        const uint32_t vertexBytes = uint32_t(vis.GetNumRigidVerts() * sizeof(eStaticMeshCompactVertex));
        const uint32_t indexBytes = uint32_t(vis.GetIndices().GetSize() * sizeof(uint16_t));
        EXPECT_EQ(vis.GetVertexBuffer()->GetDesc().byteWidth, vertexBytes);
        EXPECT_EQ(vis.GetIndexBuffer()->GetDesc().byteWidth, indexBytes);
        EXPECT_EQ(std::memcmp(vis.GetVertexBuffer()->GetCopy(), &vis.GetRigidVerts()[0], vertexBytes), 0);
        EXPECT_EQ(std::memcmp(vis.GetIndexBuffer()->GetCopy(), &vis.GetIndices()[0], indexBytes), 0);
    }

    TemporaryDataFolder m_folder;
    eConfigBase m_config {nullptr};
    PooledMesh m_mesh;
    PooledMesh m_read;
};

TEST_F(eDynamicMeshDeviceTest, LoadingMakesTheBuffers)
{
    ASSERT_TRUE(ReadMesh(m_folder.Path("mesh.msh"), *m_read));
    ExpectBuffersHoldTheData(*m_read->GetVisData());
    // Loading takes the device lock, so it must have given it back by the time it returns.
    EXPECT_FALSE(eVideoPlatform::IsDeviceLocked());
}

TEST_F(eDynamicMeshDeviceTest, LoadingOnTheLoaderThreadMakesBuffersTheMainThreadReads)
{
    bool read = false;
    // The join makes the loader's write to read visible here, so the flag needs no lock of its
    // own. The assertion stays on the main thread.
    std::thread loader([&] { read = ReadMesh(m_folder.Path("mesh.msh"), *m_read); });
    loader.join();
    ASSERT_TRUE(read);
    EXPECT_FALSE(eVideoPlatform::IsDeviceLocked());
    ExpectBuffersHoldTheData(*m_read->GetVisData());
}

TEST_F(eDynamicMeshDeviceTest, NoVerticesAndNoIndicesMakeNoBuffers)
{
    // The lists have to go along with the arrays they index: the rigid list is removed and the
    // skin list keeps its vertices but draws no triangles. Otherwise the load would be refused for
    // indices out of range.
    MeshParts parts = SampleMeshParts();
    parts.slots[1].triLists.clear();
    parts.slots[0].skinLists[0].numTris = 0;
    parts.rigidVerts.clear();
    parts.indices.clear();
    BuildMesh(parts, *m_mesh);
    WriteMesh(m_folder.Path("empty.msh"), *m_mesh);
    ASSERT_TRUE(ReadMesh(m_folder.Path("empty.msh"), *m_read));
    EXPECT_EQ(m_read->GetVisData()->GetVertexBuffer(), nullptr);
    EXPECT_EQ(m_read->GetVisData()->GetIndexBuffer(), nullptr);
}

TEST_F(eDynamicMeshDeviceTest, CopiesMakeBuffersOfTheirOwn)
{
    ASSERT_TRUE(ReadMesh(m_folder.Path("mesh.msh"), *m_read));
    // The copy is local, so it and its buffers are gone before TearDown shuts the platform down.
    const PooledMesh copy;
    *copy = *m_read;
    ASSERT_NE(copy->GetVisData(), nullptr);
    EXPECT_NE(copy->GetVisData()->GetVertexBuffer(), m_read->GetVisData()->GetVertexBuffer());
    ExpectBuffersHoldTheData(*copy->GetVisData());
}

} // namespace
