// Dynamically loaded objects: batches, the load of a list (each object once, with its group's
// reference bit), the per-frame steps with the loader thread, deleting a group in two frames,
// and the save-game lists with the lists they refuse.

#include "MapTestSupport.h"

#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/script/gcConstant.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cThread.h"
#include "cFoundation/text/cStr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kGroup0 = 0x200;
constexpr uint32_t kGroup1 = 0x400;
constexpr uint32_t kMapBit = 0x800;

cGUID ConstantGUID(uint32_t n)
{
    return cGUID(0xC0, n);
}

// Constants stand for the objects scripts load: each has a file of its own.
class MapObjectsTest : public MapFixture {
protected:
    MapObjectsTest()
    {
        m_map.LoadObjectBackgroundBegin(cHandle()); // the waiting list outlives maps
        m_map.LoadObjectBackgroundEnd();
    }

    // Constant n in the map, carrying marks.
    gcConstant& Place(uint32_t n, uint32_t marks = 0)
    {
        cGroup* const group = m_map.GetGroup(gcMap::kConstants);
        gcConstant* const constant = gcConstant::New(PoolOf(m_map), group);
        group->AddObject(constant, ConstantGUID(n), false, false);
        constant->SetValue(static_cast<float>(n));
        if (marks != 0) {
            constant->VisitReferences(marks, nullptr, nullptr, nullptr, 1);
        }
        return *constant;
    }
    // Constant n's file, the constant gone from the map again.
    void Store(uint32_t n)
    {
        gcConstant& constant = Place(n);
        cStr name;
        constant.GetFilename(&name);
        std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
        ASSERT_TRUE(constant.Save());
        delete &constant;
    }
    gcConstant* Find(uint32_t n) const
    {
        return static_cast<gcConstant*>(m_map.FindObject(gcConstant::Type(), ConstantGUID(n), false));
    }
    // The object's group bits and the map's.
    static uint32_t Marks(const cObject* object)
    {
        return object->GetDynamicallyLoadedFlags() | (object->WasReferenceVisited(kMapBit) ? kMapBit : 0);
    }

    // Per-frame steps until no object load is in progress; false when that takes too long.
    bool FinishLoading()
    {
        for (int frame = 0; frame < 100000; ++frame) {
            m_map.HandleObjectLoading();
            if (!m_map.GetFlag(gcMap::kFlag_ObjectLoading | gcMap::kFlag_ObjectLoadOpen)) {
                return true;
            }
            cThread::Yield();
        }
        return false;
    }
    // The stream a writer wrote, for a reader.
    template <class W>
    static std::vector<uint8_t> Written(W write)
    {
        std::vector<uint8_t> bytes(2048, 0);
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        write(out);
        bytes.resize(out.NumBytesWritten());
        return bytes;
    }
};

} // namespace

TEST_F(MapObjectsTest, ABatchTakesAHundredValidRequestsAndClosesOnlyWhenEmpty)
{
    const cHandle entity(&Place(1));
    m_map.LoadObjectBackgroundBegin(entity);
    EXPECT_TRUE(m_map.GetFlag(gcMap::kFlag_ObjectLoadOpen));
    m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), cGUID());
    m_map.LoadObjectBackgroundAdd(0, nullptr, ConstantGUID(2));
    m_map.LoadObjectBackgroundAdd(2, gcConstant::Type(), ConstantGUID(2));
    m_map.LoadObjectBackgroundAdd(-1, gcConstant::Type(), ConstantGUID(2));
    EXPECT_EQ(gcMap::GetNumObjectsToLoad(), 0);
    m_map.LoadObjectBackgroundEnd();
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_ObjectLoadOpen)) << "an empty batch closes";

    m_map.LoadObjectBackgroundBegin(entity);
    for (uint32_t n = 0; n < 101; ++n) {
        m_map.LoadObjectBackgroundAdd(int(n & 1), gcConstant::Type(), ConstantGUID(100 + n));
    }
    EXPECT_EQ(gcMap::GetNumObjectsToLoad(), gcMap::kMaxObjectsToLoad);
    EXPECT_FALSE(m_map.IsDynamicallyLoadedObjectSetToLoad(ConstantGUID(200)));
    EXPECT_TRUE(m_map.IsDynamicallyLoadedObjectSetToLoad(ConstantGUID(199)));
    EXPECT_EQ(gcMap::GetObjectsToLoad()[1].mask, kGroup1);
    EXPECT_TRUE(m_log.Contains("LoadObject: Constant [000000C000000064] set to load into group [0]."));
    m_map.LoadObjectBackgroundBegin(cHandle());
    EXPECT_EQ(gcMap::GetNumObjectsToLoad(), gcMap::kMaxObjectsToLoad) << "an open batch is kept";
    m_map.LoadObjectBackgroundEnd();
    EXPECT_TRUE(m_map.GetFlag(gcMap::kFlag_ObjectLoadOpen)) << "a batch with entries waits for the loader";
    EXPECT_TRUE(gcMap::IsObjectLoading());
}

// Repeated requests share one lookup and one load; an object already in the map only gains
// the bit; a missing file fails the list and leaves its entry empty.
TEST_F(MapObjectsTest, AListLoadsEachObjectOnceWithTheBitsOfEveryGroupThatAskedForIt)
{
    Store(1);
    gcConstant& present = Place(3, kMapBit);
    gcMap::cObjectLoad list[] = {
        {gcConstant::Type(), nullptr, ConstantGUID(1), kGroup0},
        {gcConstant::Type(), nullptr, ConstantGUID(3), kGroup1},
        {gcConstant::Type(), nullptr, ConstantGUID(2), kGroup0},
        {gcConstant::Type(), nullptr, ConstantGUID(1), kGroup1},
        {gcConstant::Type(), nullptr, ConstantGUID(1), kGroup0},
    };
    EXPECT_FALSE(gcMap::LoadObjectList(5, list));
    gcConstant* const loaded = Find(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetValue(), 1.0f);
    EXPECT_EQ(list[0].object, loaded);
    EXPECT_EQ(list[3].object, loaded);
    EXPECT_EQ(list[4].object, loaded);
    EXPECT_EQ(Marks(loaded), kGroup0 | kGroup1);
    EXPECT_EQ(list[1].object, &present);
    EXPECT_EQ(Marks(&present), kGroup1 | kMapBit);
    EXPECT_EQ(list[2].object, nullptr) << "no file";
    EXPECT_EQ(Find(2), nullptr);
    EXPECT_TRUE(m_log.Contains("Object load of [5] objects completed in ["));
}

// The batch goes to the loader thread; entries added meanwhile start a further job; the
// step takes the result once the thread is idle.
TEST_F(MapObjectsTest, TheStepHandsTheBatchToTheLoaderAndTakesItWhenDone)
{
    for (uint32_t n = 1; n <= 3; ++n) {
        Store(n);
    }
    m_map.LoadObjectBackgroundBegin(cHandle(&Place(9)));
    m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), ConstantGUID(1));
    m_map.LoadObjectBackgroundAdd(1, gcConstant::Type(), ConstantGUID(2));
    m_map.SetFlag(gcMap::kFlag_SingleRegionLoading, true);
    m_map.HandleObjectLoading();
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_ObjectLoading)) << "regions load first";
    m_map.SetFlag(gcMap::kFlag_SingleRegionLoading, false);

    m_map.HandleObjectLoading();
    EXPECT_TRUE(m_map.GetFlag(gcMap::kFlag_ObjectLoading));
    EXPECT_EQ(gcMap::GetNumObjectsToLoad(), 0) << "the loader has its own copy";
    m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), ConstantGUID(3));
    ASSERT_TRUE(FinishLoading());
    EXPECT_EQ(Marks(Find(1)), kGroup0);
    EXPECT_EQ(Marks(Find(2)), kGroup1);
    EXPECT_EQ(Marks(Find(3)), kGroup0);
    EXPECT_EQ(gcBackgroundLoader::Get().GetNumObjects(), 0);
    EXPECT_EQ(gcBackgroundLoader::Get().GetFrameCounter(), 0u);
    EXPECT_TRUE(m_log.Contains("Loading [2] objects in the background."));
    EXPECT_TRUE(m_log.Contains("[1] objects loaded in ["));
    EXPECT_TRUE(m_log.Contains("/210] frames."));
}

// Deleting a group takes two frames and frees only the objects left without a reference bit;
// it waits while objects load.
TEST_F(MapObjectsTest, DeletingAGroupKeepsObjectsThatOtherBitsHold)
{
    Place(1, kGroup0);
    Place(2, kGroup0 | kGroup1);
    Place(3, kGroup0 | kMapBit);
    Place(4, kGroup1);
    m_map.DeleteDynamicLoadedObjects(0, cHandle());
    m_map.DeleteDynamicLoadedObjects(1, cHandle());
    EXPECT_TRUE(m_log.Contains("DeleteDynamicLoadedObjects: Already in progress. Ignoring."));
    EXPECT_EQ(m_map.GetObjectDeleteGroup(), 0);

    m_map.SetFlag(gcMap::kFlag_ObjectLoading, true);
    EXPECT_FALSE(m_map.HandleObjectDelete());
    m_map.SetFlag(gcMap::kFlag_ObjectLoading, false);
    EXPECT_TRUE(m_map.HandleObjectDelete()) << "the first phase";
    EXPECT_NE(Find(1), nullptr);
    EXPECT_FALSE(m_map.HandleObjectDelete());
    EXPECT_EQ(Find(1), nullptr);
    EXPECT_EQ(Marks(Find(2)), kGroup1);
    EXPECT_EQ(Marks(Find(3)), kMapBit);
    EXPECT_EQ(Marks(Find(4)), kGroup1);
    EXPECT_TRUE(m_log.Contains("Group [0] dynamically loaded objects deleted..."));

    m_map.DeleteDynamicLoadedObjects(2, cHandle());
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_ObjectDeleteRequested)) << "no group 2";
    m_map.DeleteDynamicLoadedObjects(-1, cHandle());
    m_map.HandleObjectLoading();
    m_map.HandleObjectLoading();
    EXPECT_EQ(Find(2), nullptr);
    EXPECT_EQ(Find(4), nullptr);
    EXPECT_NE(Find(3), nullptr);
    EXPECT_TRUE(m_log.Contains("All dynamically loaded objects deleted..."));
}

// The waiting list and its entity go into a save game and come back as an open batch.
TEST_F(MapObjectsTest, AWaitingListReadFromASaveGameLoadsInTheBackground)
{
    Store(1);
    Store(2);
    const cHandle entity(&Place(9));
    m_map.LoadObjectBackgroundBegin(entity);
    m_map.LoadObjectBackgroundAdd(1, gcConstant::Type(), ConstantGUID(1));
    m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), ConstantGUID(2));
    const std::vector<uint8_t> saved =
        Written([&](cOutStream& out) { m_map.WriteDynamicallyLoadedObjectsToLoad(out); });
    m_map.SetFlag(gcMap::kFlag_ObjectLoadOpen, false);
    m_map.LoadObjectBackgroundBegin(cHandle());
    m_map.LoadObjectBackgroundEnd();

    cInStream in(saved.data(), static_cast<int>(saved.size()));
    ASSERT_TRUE(m_map.ReadDynamicallyLoadedObjectsToLoad(in));
    EXPECT_TRUE(m_map.GetFlag(gcMap::kFlag_ObjectLoadOpen));
    ASSERT_EQ(gcMap::GetNumObjectsToLoad(), 2);
    EXPECT_EQ(gcMap::GetObjectsToLoad()[0].type, gcConstant::Type());
    EXPECT_EQ(gcMap::GetObjectsToLoad()[0].guid, ConstantGUID(1));
    EXPECT_EQ(gcMap::GetObjectsToLoad()[0].mask, kGroup1);
    ASSERT_TRUE(FinishLoading());
    EXPECT_EQ(Marks(Find(1)), kGroup1);
    EXPECT_EQ(Marks(Find(2)), kGroup0);
}

// A list is taken whole or not at all.
TEST_F(MapObjectsTest, ListsThatCannotBeRightAreRefusedWhole)
{
    struct Case {
        const char* name;
        int count;
        unsigned int typeId;
        cGUID guid;
        unsigned int mask;
        bool cut; // the stream ends in the entry
    };
    const unsigned int constant = gcConstant::Type()->GetTypeId();
    const Case cases[] = {
        {"a hundred and one", 101, constant, ConstantGUID(1), kGroup0, false},
        {"a negative count", -1, constant, ConstantGUID(1), kGroup0, false},
        {"a type id of no class", 1, 0, ConstantGUID(1), kGroup0, false},
        {"a type id past the table", 1, 0x12345, ConstantGUID(1), kGroup0, false},
        {"no GUID", 1, constant, cGUID(), kGroup0, false},
        {"no group bit", 1, constant, ConstantGUID(1), 0, false},
        {"the map's bit", 1, constant, ConstantGUID(1), kGroup0 | kMapBit, false},
        {"cut short", 1, constant, ConstantGUID(1), kGroup0, true},
    };
    // The list alone, or after the load-notify entity.
    const auto forged = [](const Case& c, bool withEntity) {
        return Written([&](cOutStream& out) {
            if (withEntity) {
                cHandle().Write(out);
            }
            out.Write(c.count, 32, true);
            for (int i = 0; i < std::min(c.count, 101); ++i) {
                out.Write(c.typeId, 32, true);
                c.guid.Write(out);
                if (!c.cut) {
                    out.Write(c.mask, 32, true);
                }
            }
        });
    };
    m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), ConstantGUID(7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool toLoad : {false, true}) {
            const std::vector<uint8_t> stream = forged(c, toLoad);
            cInStream in(stream.data(), static_cast<int>(stream.size()));
            EXPECT_FALSE(toLoad ? m_map.ReadDynamicallyLoadedObjectsToLoad(in)
                                : m_map.ReadDynamicallyLoadedObjects(in));
            ASSERT_EQ(gcMap::GetNumObjectsToLoad(), 1);
            EXPECT_EQ(gcMap::GetObjectsToLoad()[0].guid, ConstantGUID(7));
        }
    }
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_ObjectLoadOpen));
    EXPECT_TRUE(m_log.Contains("gcMap: a list of dynamically loaded objects counting [101] is refused."));
}

// The save game lists the map's entity templates that are dynamically loaded and forced
// external (any data object in the group stands for a template here); a restore compares
// them with the waiting list.
TEST_F(MapObjectsTest, DynamicallyLoadedTemplatesAreWrittenAndComparedWithTheWaitingList)
{
    cGroup* const templates = m_map.GetGroup(gcMap::kEntityTemplates);
    const uint32_t marks[] = {kGroup0, kGroup1 | kGroup0, 0, kGroup1};
    for (uint32_t n = 0; n < 4; ++n) {
        gcConstant* const stand = gcConstant::New(PoolOf(m_map), templates);
        templates->AddObject(stand, ConstantGUID(20 + n), false, false);
        stand->SetForceExternal(n != 3);
        if (marks[n] != 0) {
            stand->VisitReferences(marks[n], nullptr, nullptr, nullptr, 1);
        }
    }
    EXPECT_TRUE(m_map.DynamicallyLoadedObjectsSetToLoadDiffer());
    const std::vector<uint8_t> saved = Written([&](cOutStream& out) { m_map.WriteDynamicallyLoadedObjects(out); });
    cInStream in(saved.data(), static_cast<int>(saved.size()));
    ASSERT_TRUE(m_map.ReadDynamicallyLoadedObjects(in));
    ASSERT_EQ(gcMap::GetNumObjectsToLoad(), 2);
    EXPECT_EQ(gcMap::GetObjectsToLoad()[1].guid, ConstantGUID(21));
    EXPECT_EQ(gcMap::GetObjectsToLoad()[1].mask, kGroup0 | kGroup1);
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_ObjectLoadOpen)) << "the loaded list opens no batch";
    EXPECT_FALSE(m_map.DynamicallyLoadedObjectsSetToLoadDiffer());
    m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), ConstantGUID(20));
    EXPECT_TRUE(m_map.DynamicallyLoadedObjectsSetToLoadDiffer()) << "the counts differ";
}

// A list loaded with the map: "OnObjectLoaded" for each object and once at the end, while
// events run; the list is emptied either way.
TEST_F(MapObjectsTest, AListLoadedWithTheMapRunsOnObjectLoadedForEachObject)
{
    gcEvent& event = m_map.GetEvent(gcMap::kOnObjectLoaded);
    gcDoLog* const log = gcDoLog::New(cMemPool::GetPoolFromPtr(&event), &event);
    log->SetLogType(gcDoLog::kLogInfo);
    log->SetMessage("loaded");
    event.GetExpressions().AddExpression(log);
    const auto runs = [&] {
        int count = 0;
        for (const std::string& line : m_log.Messages()) {
            count += line == "Log: loaded" ? 1 : 0;
        }
        return count;
    };
    for (const bool enabled : {true, false}) {
        Store(1);
        m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), ConstantGUID(1));
        m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), ConstantGUID(2));
        gcMap::LoadObjectList(gcMap::GetNumObjectsToLoad(), const_cast<gcMap::cObjectLoad*>(gcMap::GetObjectsToLoad()));
        const int before = runs();
        if (!enabled) {
            gcEvent::EnableEvents(false);
        }
        m_map.OnObjectsLoaded();
        if (!enabled) {
            gcEvent::EnableEvents(true);
        }
        EXPECT_EQ(runs() - before, enabled ? 2 : 0);
        EXPECT_EQ(gcMap::GetNumObjectsToLoad(), 0);
        delete Find(1);
    }
}

// A region load holding the step back leaves the list to the per-frame step.
TEST_F(MapObjectsTest, AForegroundLoadFinishesTheWaitingListAtOnce)
{
    Store(1);
    m_map.HandleObjectLoadingForeground();
    m_map.LoadObjectBackgroundAdd(1, gcConstant::Type(), ConstantGUID(1));
    m_map.SetFlag(gcMap::kFlag_SingleRegionLoading, true);
    m_map.HandleObjectLoadingForeground();
    EXPECT_EQ(gcMap::GetNumObjectsToLoad(), 1);
    m_map.SetFlag(gcMap::kFlag_SingleRegionLoading, false);
    m_map.HandleObjectLoadingForeground();
    EXPECT_EQ(gcMap::GetNumObjectsToLoad(), 0);
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_ObjectLoading | gcMap::kFlag_ObjectLoadOpen));
    ASSERT_NE(Find(1), nullptr);
    EXPECT_EQ(Marks(Find(1)), kGroup1);
}
