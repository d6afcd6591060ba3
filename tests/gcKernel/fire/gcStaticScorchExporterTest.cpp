// The scorch file's build: its layout, the grouping of vertices into objects at least 1.0
// apart, the model numbering it shares with the reader, the models' whole frames, the
// no-scorch volumes, and the failures it reports.

#include "ScorchTestSupport.h"

#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcStaticScorchExporter.h"

#include <filesystem>
#include <vector>

namespace {

using gcStaticScorchExporterTest = ScorchTest;

uint32_t StoredWordAt(const Bytes& bytes, size_t offset)
{
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

// The entry count of each object record of a well-formed file.
std::vector<uint32_t> ObjectCounts(const Bytes& file)
{
    std::vector<uint32_t> counts;
    size_t offset = 8;
    for (uint32_t i = 0; file.size() >= 8 && i < StoredWordAt(file, 0); ++i) {
        counts.push_back(StoredWordAt(file, offset + 12));
        offset += 16 + 8 * counts.back();
    }
    return counts;
}

// The scorch points of a well-formed file.
std::vector<mVec3> ObjectPoints(const Bytes& file)
{
    std::vector<mVec3> points;
    size_t offset = 8;
    for (uint32_t i = 0; file.size() >= 8 && i < StoredWordAt(file, 0); ++i) {
        points.emplace_back(std::bit_cast<float>(StoredWordAt(file, offset)),
            std::bit_cast<float>(StoredWordAt(file, offset + 4)), std::bit_cast<float>(StoredWordAt(file, offset + 8)));
        offset += 16 + 8 * StoredWordAt(file, offset + 12);
    }
    return points;
}

TEST_F(gcStaticScorchExporterTest, TheFileHoldsEachObjectsPointAndItsEntriesNewestFirst)
{
    m_world.AddModel(Quads({mVec3(0.0f), mVec3(5.0f, 0.0f, 0.0f)}, 0.5f), At(mVec3(10.0f, 0.0f, 0.0f)), 0xFF808080u);
    ASSERT_TRUE(m_mgr->BuildScorchData(&m_world.World(), kMap));
    const uint32_t ten = FloatWord(10.0f);
    const uint32_t fifteen = FloatWord(15.0f);
    EXPECT_EQ(MapFile(), Words({2, 8, ten, 0, 0, 4, 0, 3, 0, 2, 0, 1, 0, 0, fifteen, 0, 0, 4, 0, 7, 0, 6, 0, 5, 0, 4}));
    EXPECT_STREQ(gcStaticScorchExporter::GetFileName(-1).Get(), "Scorch/-1.sch");
}

TEST_F(gcStaticScorchExporterTest, AVertexJoinsTheFirstObjectStrictlyNearerThanOne)
{
    struct Case {
        float size; // of the quad: corners at 0, up, right, up + right
        std::initializer_list<uint32_t> counts; // per object
    };
    const Case cases[] = {
        {0.99f, {3, 1}}, // up and right within 0.99; the far corner 1.4 away starts an object
        {1.0f, {1, 1, 1, 1}}, // exactly 1.0 away starts an object of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        StaticModelWorldBuilder world(0x5C1);
        world.AddModel(Quads({mVec3(0.0f)}, c.size), At(mVec3(0.0f)), 0xFFFFFFFFu);
        ASSERT_TRUE(m_mgr->BuildScorchData(&world.World(), kMap));
        EXPECT_EQ(ObjectCounts(MapFile()), std::vector<uint32_t>(c.counts));
    }
}

TEST_F(gcStaticScorchExporterTest, ScorchPointsUseTheModelsWholeFrame)
{
    // Turned a quarter round z: the model's x axis points along the world's y.
    const mOCS turned(mVec3(10.0f, 0.0f, 0.0f), mBasis(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1)));
    m_world.AddModel(Quads({mVec3(2.0f, 0.0f, 0.0f)}, 0.25f), turned, 0xFFFFFFFFu);
    ASSERT_TRUE(m_mgr->BuildScorchData(&m_world.World(), kMap));
    const std::vector<mVec3> points = ObjectPoints(MapFile());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points[0].ApproxEqual(mVec3(10.0f, 2.0f, 0.0f), 1e-5f)) << points[0].x << " " << points[0].y;
}

TEST_F(gcStaticScorchExporterTest, ModelsAreNumberedInTheReadersOrderAndThoseWithoutColoursGiveNothing)
{
    m_world.AddModel(Quads({mVec3(0.0f)}, 0.5f), At(mVec3(0.0f)), 0, false); // number 0, no colours
    m_world.AddModel(Quads({mVec3(0.0f)}, 0.5f), At(mVec3(30.0f, 0.0f, 0.0f)), 0xFFFFFFFFu,
                     true, eGeom::kGeomCollidable); // burns as a surface: not numbered
    m_world.AddModel(Quads({mVec3(0.0f)}, 0.5f), At(mVec3(20.0f, 0.0f, 0.0f)), 0xFFFFFFFFu); // number 1
    ASSERT_TRUE(m_mgr->BuildScorchData(&m_world.World(), kMap));
    const uint32_t twenty = FloatWord(20.0f);
    EXPECT_EQ(MapFile(), Words({1, 4, twenty, 0, 0, 4, 1, 3, 1, 2, 1, 1, 1, 0}));
}

TEST_F(gcStaticScorchExporterTest, VerticesInsideANoScorchVolumeAreLeftOut)
{
    m_world.AddModel(Quads({mVec3(0.0f), mVec3(5.0f, 0.0f, 0.0f)}, 0.5f), At(mVec3(0.0f)), 0xFFFFFFFFu);
    gcFireVolume volume(nullptr);
    volume.SetRadius(0.3f); // around the first quad's corner only
    ASSERT_TRUE(m_mgr->RegisterNoScorch(&volume));
    ASSERT_TRUE(m_mgr->BuildScorchData(&m_world.World(), kMap));
    // The corner is gone; the quad's other three corners still make an object at the first of them.
    EXPECT_EQ(ObjectCounts(MapFile()), (std::vector<uint32_t> {3, 4}));
    EXPECT_TRUE(ObjectPoints(MapFile())[0].ApproxEqual(mVec3(0.0f, 0.0f, 0.5f), 1e-6f));
}

TEST_F(gcStaticScorchExporterTest, AFileThatCannotBeWrittenOrHeldIsReportedAndNothingIsWritten)
{
    LogCapture log;
    m_world.AddModel(Quads({mVec3(0.0f)}, 0.5f), At(mVec3(0.0f)), 0xFFFFFFFFu);
    WriteFileBytes(m_data.Path("Scorch"), Bytes {1}); // a file where the folder must go
    EXPECT_FALSE(m_mgr->BuildScorchData(&m_world.World(), kMap));
    EXPECT_TRUE(log.Contains("could not be written"));
    std::filesystem::remove(m_data.Path("Scorch"));

    // One object more than the file may hold: 56 × 56 quads 2 m apart.
    StaticMeshBuilder grid;
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 56; ++x) {
            grid.AddQuad(0, mVec3(2.0f * float(x) - 56.0f, 0.0f, 2.0f * float(y) - 56.0f), mVec3(0, 0, 0.1f),
                         mVec3(0.1f, 0, 0));
        }
    }
    StaticModelWorldBuilder big(0x5C2);
    big.AddModel(grid, At(mVec3(0.0f)), 0xFFFFFFFFu);
    EXPECT_FALSE(m_mgr->BuildScorchData(&big.World(), kMap));
    EXPECT_TRUE(log.Contains("more than [3100] objects"));
    EXPECT_FALSE(std::filesystem::exists(m_data.Path("Scorch/3.sch")));
}

TEST_F(gcStaticScorchExporterTest, BuildingWithoutARunningMapFails)
{
    LogCapture log;
    EXPECT_FALSE(m_mgr->BuildScorchData());
    EXPECT_TRUE(log.Contains("no map is running"));
}

} // namespace
