// The scorch manager: the map's file bound to the models' colours and registered with the
// overlap finder, heat from requests and from burning nodes, files refused whole, map end.

#include "ScorchTestSupport.h"

#include "ui/UITestSupport.h"

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireNode.h"
#include "gcKernel/fire/gcFireVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Runs the scorch manager against a small world of three models and checks the colours that end up
// in their streams. Data flows from the numbered model list, through a scorch file whose entries
// name a model and a vertex, to objects registered with the finder; heat then darkens the bound
// vertices. The list has to be built before a file is read, since the entries are checked against
// it. Most tests feed hand-made bytes to Read, while others go through a built file and the map
// start and end calls.
class gcStaticScorchMgrTest : public ScorchTest {
protected:
    // Models 0 and 2 have colours (four vertices each), model 1 has none.
    gcStaticScorchMgrTest()
    {
        // The members' initialisers run before this body, so the three models are already in the
        // world when they are numbered.
        m_mgr->BuildVisibilityDataList(&m_world.World());
    }

    bool Read(const Bytes& file) { return m_mgr->ReadScorchData(file.data(), unsigned(file.size())); }

    // The order of these three declarations gives the model numbers 0, 1 and 2 that the files
    // below refer to.
    eStaticModel& m_first = m_world.AddModel(Quads({mVec3(0.0f)}, 0.5f), At(mVec3(0.0f)), 0xFF808080u);
    eStaticModel& m_plain = m_world.AddModel(Quads({mVec3(0.0f)}, 0.5f), At(mVec3(10.0f, 0, 0)), 0, false);
    eStaticModel& m_third = m_world.AddModel(Quads({mVec3(0.0f)}, 0.5f), At(mVec3(20.0f, 0, 0)), 0xFFFFFFFFu);
};

// Two objects: at (1, 2, 3) vertices 0 and 3 of model 0, at (4, 5, 6) vertex 1 of model 2.
Bytes GoodFile(std::initializer_list<std::pair<size_t, uint32_t>> changes = {})
{
    // By word: 0 is the object count, 1 the total of entries, 2 to 4 the first point, 5 its entry
    // count, 6 to 9 its two model and vertex pairs, 10 to 12 the second point, 13 its count, 14
    // and 15 its pair. The changes are keyed by these indices.
    Bytes file = Words({2, 3, FloatWord(1), FloatWord(2), FloatWord(3), 2, 0, 0, 0, 3, FloatWord(4), FloatWord(5),
        FloatWord(6), 1, 2, 1});
    for (const auto& [word, value] : changes) {
        const Bytes replaced = Words({value});
        // Each word is four bytes, so word 5 starts at byte 20.
        std::copy(replaced.begin(), replaced.end(), file.begin() + std::ptrdiff_t(4 * word));
    }
    return file;
}

TEST_F(gcStaticScorchMgrTest, AFileBindsItsVerticesToTheNumberedModelsColours)
{
    ASSERT_EQ(m_mgr->GetVisibilityCount(), 3);
    ASSERT_TRUE(Read(GoodFile()));
    ASSERT_EQ(m_mgr->GetObjectCount(), 2);
    EXPECT_EQ(m_mgr->GetVertCount(), 3);
    EXPECT_EQ(m_mgr->GetObject(1).GetPos(), mVec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(m_finder.GetObjectCount(), 2);
    // Each object remembers its index in the finder, and the finder's entry leads back to that
    // same object.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_finder.GetObject(m_mgr->GetObject(i).GetSweepAndPruneIdx())->GetFireBase(), &m_mgr->GetObject(i));
    }
    // Nothing darkens at load; heat at the second point reaches only model 2's vertex 1.
    EXPECT_EQ(Colour(m_third, 1), 0xFFFFFFFFu);
    // The heat lies 1.5 from the second point, exactly the radius 0.5 plus 1, and far from the
    // first. 100 * 0.01 is cut to the ceiling 0.7, and 255 * 0.3 = 76.5 truncates to 0x4C.
    m_mgr->ApplyHeat(100.0f, mVec3(4.0f, 5.0f, 7.5f), 0.5f);
    EXPECT_EQ(Colour(m_third, 1), 0xFF4C4C4Cu);
    EXPECT_EQ(Colour(m_third, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Colour(m_first, 0), 0xFF808080u);
}

TEST_F(gcStaticScorchMgrTest, ABurningNodeHeatsTheObjectsTheFinderPairsItWith)
{
    ASSERT_TRUE(Read(GoodFile()));
    gcStaticScorch holder; // anything the finder holds; its box reaches the first point only
    gcFireNode node;
    node.m_nSweepAndPruneIdx = m_finder.AddObject(mBox(mVec3(0.5f, 1.5f, 2.5f), mVec3(1.5f, 2.5f, 3.5f)), &holder);
    // Rate 20 times the 0.5 passed to EmitHeat is heat 10, which gives intensity 0.1; 0x80 is 128,
    // and 128 * 0.9 = 115.2 truncates to 0x73.
    node.m_fHeatRate = 20.0f;
    node.m_localToWorld.origin = mVec3(1.0f, 2.0f, 3.0f);
    m_finder.EmitHeat(&node, 0.5f);
    // The finder was given the address of holder, a local, so the entry has to go before the test
    // returns.
    m_finder.RemoveObject(node.m_nSweepAndPruneIdx);
    EXPECT_FLOAT_EQ(m_mgr->GetObject(0).GetIntensity(), 0.1f);
    EXPECT_EQ(m_mgr->GetObject(1).GetIntensity(), 0.0f);
    EXPECT_EQ(Colour(m_first, 3), 0xFF737373u);
}

TEST_F(gcStaticScorchMgrTest, ABadFileIsRefusedWholeAndDropsWhatWasBound)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    Bytes longer = GoodFile();
    longer.push_back(0);
    Bytes cutRecord = GoodFile();
    cutRecord.resize(cutRecord.size() - 4);
    Bytes cutHead = GoodFile();
    // One byte less than the two count words that open a file.
    cutHead.resize(7);
    struct Case {
        const char* name;
        Bytes file;
    };
    // Several cases sit just past a limit: model 3 of a list of three, vertex 4 of four colours,
    // 3101 objects. An entry count of 0x7FFFFFFF at 8 bytes each does not fit in 32 bits, so a
    // size computed that way would wrap.
    const Case cases[] = {
        {"empty", {}},
        {"head cut short", cutHead},
        {"negative object count", GoodFile({{0, uint32_t(-1)}})},
        {"object count past 3100", GoodFile({{0, 3101}})},
        {"vertex count past 75000", GoodFile({{1, 75001}})},
        {"more objects than records", GoodFile({{0, 3}})},
        {"total one more than the entries", GoodFile({{1, 4}})},
        {"total one less than the entries", GoodFile({{1, 2}})},
        {"negative entry count", GoodFile({{5, uint32_t(-1)}})},
        {"entry count past the file", GoodFile({{5, 0x7FFFFFFF}})},
        {"last record cut", cutRecord},
        {"a byte after the last record", longer},
        {"negative model", GoodFile({{6, uint32_t(-1)}})},
        {"model past the list", GoodFile({{6, 3}})},
        {"model without colours", GoodFile({{6, 1}})},
        {"vertex past the colours", GoodFile({{7, 4}})},
        {"negative vertex", GoodFile({{9, uint32_t(-1)}})},
        {"point not a number", GoodFile({{2, FloatWord(nan)}})},
        {"point at infinity", GoodFile({{12, FloatWord(-infinity)}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good file is bound first in each pass, so the zero counts below prove that the refusal
        // dropped it.
        ASSERT_TRUE(Read(GoodFile()));
        LogCapture log;
        EXPECT_FALSE(Read(c.file));
        EXPECT_TRUE(log.Contains("refused"));
        EXPECT_EQ(m_mgr->GetObjectCount(), 0);
        EXPECT_EQ(m_mgr->GetVertCount(), 0);
        EXPECT_EQ(m_finder.GetObjectCount(), 0);
        // Radius 100 covers both points of the good file, so any binding left over would darken a
        // colour here.
        m_mgr->ApplyHeat(100.0f, mVec3(0.0f), 100.0f);
        EXPECT_EQ(Colour(m_first, 0), 0xFF808080u);
        EXPECT_EQ(Colour(m_third, 1), 0xFFFFFFFFu);
    }
}

TEST_F(gcStaticScorchMgrTest, TheBuiltFileRoundTripsToTheSameModelsVertices)
{
    ASSERT_TRUE(m_mgr->BuildScorchData(&m_world.World(), kMap));
    // Ending the map empties the model list and the objects, so what follows comes from the file
    // and the new start alone.
    m_mgr->OnMapEnded();
    m_mgr->OnMapStarted(&m_world.World(), kMap);
    ASSERT_EQ(m_mgr->GetObjectCount(), 2); // the model without colours gives none
    // The corners of a 0.5 quad are at most about 0.71 from the first, so each coloured model
    // makes one object of four vertices.
    EXPECT_EQ(m_mgr->GetVertCount(), 8);
    EXPECT_EQ(m_mgr->GetObject(1).GetPos(), mVec3(20.0f, 0.0f, 0.0f));
    m_mgr->ApplyHeat(100.0f, mVec3(20.0f, 0.0f, 0.0f), 1.0f);
    for (int vertex = 0; vertex < 4; ++vertex) {
        EXPECT_EQ(Colour(m_third, vertex), 0xFF4C4C4Cu);
        EXPECT_EQ(Colour(m_first, vertex), 0xFF808080u);
    }
}

TEST_F(gcStaticScorchMgrTest, AMapWithoutAFileRunsWithoutScorch)
{
    m_mgr->OnMapStarted(&m_world.World(), 9);
    EXPECT_EQ(m_mgr->GetObjectCount(), 0);
    // Still three, although the constructor had already listed them: starting a map rebuilds the
    // list instead of adding to it.
    EXPECT_EQ(m_mgr->GetVisibilityCount(), 3);
    // A map outside the game's list reads and builds the file of index -1.
    ASSERT_TRUE(m_mgr->BuildScorchData(&m_world.World(), -1));
    m_mgr->OnMapStarted(&m_world.World(), -1);
    EXPECT_EQ(m_mgr->GetObjectCount(), 2);
}

TEST_F(gcStaticScorchMgrTest, MapEndUnregistersAndClearsButKeepsTheColours)
{
    gcFireVolume* const volume = nullptr;
    ASSERT_TRUE(m_mgr->RegisterNoScorch(volume));
    ASSERT_TRUE(Read(GoodFile()));
    m_mgr->ApplyHeat(100.0f, mVec3(1.0f, 2.0f, 3.0f), 0.0f);
    m_mgr->OnMapEnded();
    EXPECT_EQ(m_mgr->GetObjectCount(), 0);
    EXPECT_EQ(m_mgr->GetVertCount(), 0);
    EXPECT_EQ(m_mgr->GetVisibilityCount(), 0);
    EXPECT_EQ(m_mgr->GetNoScorchCount(), 0);
    EXPECT_EQ(m_finder.GetObjectCount(), 0);
    // 128 * 0.3 = 38.4 truncates to 0x26; the stream stays darkened because ending the map does
    // not write the unscorched colours back.
    EXPECT_EQ(Colour(m_first, 0), 0xFF262626u);
}

TEST_F(gcStaticScorchMgrTest, TheListsRefuseEntriesPastTheirEnds)
{
    LogCapture log;
    for (int i = 0; i < gcStaticScorchMgr::kMaxNoScorchVolumes; ++i) {
        ASSERT_TRUE(m_mgr->RegisterNoScorch(nullptr));
    }
    EXPECT_FALSE(m_mgr->RegisterNoScorch(nullptr));
    // The constructor has already listed three models, so this loop adds the remaining 29.
    while (m_mgr->GetVisibilityCount() < gcStaticScorchMgr::kMaxModels) {
        ASSERT_TRUE(m_mgr->AddVisibilityData(nullptr));
    }
    EXPECT_FALSE(m_mgr->AddVisibilityData(nullptr));
    EXPECT_EQ(m_mgr->GetNoScorchCount(), 64);
    EXPECT_EQ(m_mgr->GetVisibilityCount(), 32);
}

} // namespace

namespace {

// The fire manager makes the scorch manager, with all its objects and entries, in its second
// pool of the configuration's default size, and reports a build without a running map as
// failed.
TEST(gcStaticScorchMgrInFireMgrTest, FitsTheDefaultFirePoolAndReportsABuildWithoutAMap)
{
    const tGameScope game;
    g_FireMgr.Create();
    // Stops the test before the calls below go through a null manager.
    ASSERT_NE(g_FireMgr.GetScorchMgr(), nullptr);
    EXPECT_EQ(g_FireMgr.GetScorchMgr()->GetObjectCount(), 0);
    const LogCapture log;
    EXPECT_FALSE(g_FireMgr.BuildScorchData());
}

} // namespace
