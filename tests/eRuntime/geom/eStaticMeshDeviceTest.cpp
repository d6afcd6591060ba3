// Static meshes on the device: loaded from their files (on this thread or the loader's),
// their buffers drawn list by list into the 64×64 back buffer.

#include "eRuntime/geom/eStaticMesh.h"

#include "StaticMeshTestSupport.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/device/PlaneProgramsSupport.h"

#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/render/device/eVideo.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

constexpr const char* kCompactVertexSource = R"(layout(location = POSITION) in ivec4 inPosition;
vec4 vsMain()
{
    vColor = vec4(1.0);
    return vec4(float(inPosition.x) / 128.0, float(inPosition.z) / 128.0, 0.5, 1.0);
}
)";
constexpr const char* kWhiteSource = R"(vec4 psMain()
{
    return vColor;
}
)";

// Draws the compact model vertex white at clip (x, z) / 128, both faces.
class CompactMeshPrograms : public TestProgramPair {
public:
    CompactMeshPrograms()
        : TestProgramPair("CompactMesh", kCompactVertexSource, kWhiteSource,
                          {{"POSITION", 0, osGpuFormat::R16G16B16A16_SINT, 0, 0}})
    {
    }
    void Bind() const
    {
        TestProgramPair::Bind();
        osGpuRasterizerDesc rasterizer;
        rasterizer.cullMode = osGpuCull::None;
        eVideoPlatform::GetDeviceContext()->RSSetState(eVideoPlatform::GetDevice()->CreateRasterizerState(&rasterizer));
    }
};

class eStaticMeshDeviceTest : public StaticMeshFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideoPlatform::LockDevice(true);
        m_program.Make();
        eVideoPlatform::LockDevice(false);
    }
    void TearDown() override
    {
        eVideoPlatform::LockDevice(true);
        m_program.Reset();
        eVideoPlatform::LockDevice(false);
        CloseDevice();
    }

    // Every list of the mesh's record, drawn white on black.
    std::vector<uint32_t> Draw(const eStaticMesh& mesh)
    {
        return DrawIntoBackBuffer([&] {
            m_program.Bind();
            const eStaticMeshVisData* const data = mesh.GetVisData();
            for (int i = 0; i < data->GetNumTriLists(); ++i) {
                data->DrawTriList(i, nullptr);
            }
        });
    }

    // One quad of ±half model units as a strip of four vertices.
    eStaticMesh* MakeStripMesh(float half)
    {
        eStaticMesh* const mesh = eStaticMesh::New(&m_pool, nullptr);
        eStaticMeshVisData* const data = eStaticMeshVisData::Create(&m_pool);
        std::vector<eStaticMeshCompactVertex> vertices(4);
        const int16_t stored = int16_t(half * eStaticMesh::kPositionScale);
        for (int i = 0; i < 4; ++i) {
            vertices[size_t(i)].position[0] = (i & 1) != 0 ? stored : int16_t(-stored);
            vertices[size_t(i)].position[2] = (i & 2) != 0 ? stored : int16_t(-stored);
        }
        const uint16_t indices[] = {0, 2, 1, 3};
        const eStaticMeshVisTriList list {0, 0, 4, 2, 0};
        data->SetStrips(true);
        data->SetTriLists(1, &list);
        data->SetCompactVerts(4, vertices.data());
        data->SetIndices(4, indices);
        mesh->SetVisData(data);
        mesh->GetLODs().SetSize(1, eStaticMeshVisLOD {});
        mesh->GetLODs()[0].numTriLists = 1;
        return mesh;
    }

    CompactMeshPrograms m_program;
};

} // namespace

// Read from files our writer made, lists and strips alike cover the quad they describe:
// ±0.5 model units is the middle 32×32 pixels. A strip drawn as a list would cover half.
TEST_F(eStaticMeshDeviceTest, LoadedMeshesDrawTheirTriangles)
{
    struct Case {
        const char* what;
        eStaticMesh* source;
        int drawCalls;
        int triangles;
    };
    const Case cases[] = {
        {"a grid in two lists", MakeGridMesh({4, 0.5f}), 2, 32},
        {"a strip", MakeStripMesh(0.5f), 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eStaticMesh* const mesh = eStaticMesh::New(&m_pool, nullptr);
        ASSERT_TRUE(ReadCopyOf(*mesh, *c.source));
        ASSERT_NE(mesh->GetVisData(), nullptr);
        ASSERT_NE(mesh->GetVisData()->GetVertexBuffer(), nullptr);
        ASSERT_NE(mesh->GetVisData()->GetIndexBuffer(), nullptr);
        eVideo::s_nDrawCalls = 0;
        eVideo::s_nRenderedStaticTris = 0;
        const std::vector<uint32_t> pixels = Draw(*mesh);
        EXPECT_EQ(CountPixels(pixels, kWhite), 32u * 32u);
        EXPECT_EQ(pixels[size_t(16 * 64 + 16)], kWhite);
        EXPECT_EQ(pixels[size_t(47 * 64 + 47)], kWhite);
        EXPECT_NE(pixels[size_t(15 * 64 + 15)], kWhite);
        EXPECT_EQ(eVideo::s_nDrawCalls, c.drawCalls);
        EXPECT_EQ(eVideo::s_nRenderedStaticTris, c.triangles);
        delete mesh;
        delete c.source;
    }
}

// The loader thread reads the mesh, making its buffers under the device lock; the main
// thread then draws them.
TEST_F(eStaticMeshDeviceTest, AMeshLoadedOnTheLoaderThreadDrawsOnTheMainThread)
{
    eStaticMesh* const source = MakeGridMesh({2, 0.25f});
    const Bytes bytes = WriteDataFile(m_folder.Path("loaded.msh"), [&](cFile& file) { source->Write(file); });
    eStaticMesh* const mesh = eStaticMesh::New(&m_pool, nullptr);
    bool read = false;
    std::thread loader([&] {
        cFile file;
        read = file.Open(m_folder.Path("loaded.msh").c_str()) && mesh->Read(file, &m_pool);
    });
    loader.join();
    ASSERT_TRUE(read);
    EXPECT_FALSE(eVideoPlatform::IsDeviceLocked());
    EXPECT_EQ(CountPixels(Draw(*mesh), kWhite), 16u * 16u);
    delete mesh;
    delete source;
}

// A copy draws from buffers of its own, also once its source is gone.
TEST_F(eStaticMeshDeviceTest, ACopyDrawsAfterItsSourceIsGone)
{
    eStaticMesh* const source = eStaticMesh::New(&m_pool, nullptr);
    eStaticMesh* const grid = MakeGridMesh({2, 0.5f});
    ASSERT_TRUE(ReadCopyOf(*source, *grid));
    eStaticMesh* const copy = eStaticMesh::New(&m_pool, nullptr);
    *copy = *source;
    EXPECT_NE(copy->GetVisData()->GetVertexBuffer(), source->GetVisData()->GetVertexBuffer());
    EXPECT_NE(copy->GetVisData()->GetIndexBuffer(), source->GetVisData()->GetIndexBuffer());
    delete source;
    EXPECT_EQ(CountPixels(Draw(*copy), kWhite), 32u * 32u);
    delete copy;
    delete grid;
}

// A record without vertices makes no vertex buffer, reads both empty vertex blocks and
// still reads its indices.
TEST_F(eStaticMeshDeviceTest, ARecordWithoutVerticesStillReadsItsIndices)
{
    eStaticMesh* const source = eStaticMesh::New(&m_pool, nullptr);
    eStaticMeshVisData* const data = eStaticMeshVisData::Create(&m_pool);
    const uint16_t indices[] = {4, 5, 6};
    data->SetIndices(3, indices);
    source->SetVisData(data);
    eStaticMesh* const mesh = eStaticMesh::New(&m_pool, nullptr);
    ASSERT_TRUE(ReadCopyOf(*mesh, *source));
    ASSERT_NE(mesh->GetVisData(), nullptr);
    EXPECT_EQ(mesh->GetVisData()->GetNumVerts(), 0);
    EXPECT_EQ(mesh->GetVisData()->GetVertexBuffer(), nullptr);
    ASSERT_NE(mesh->GetVisData()->GetIndexBuffer(), nullptr);
    ASSERT_EQ(mesh->GetVisData()->GetNumIndices(), 3);
    EXPECT_EQ(mesh->GetVisData()->GetIndices()[2], 6);
    const uint8_t* const uploaded = mesh->GetVisData()->GetIndexBuffer()->GetCopy();
    EXPECT_EQ(uploaded[4], 6);
    delete mesh;
    delete source;
}
