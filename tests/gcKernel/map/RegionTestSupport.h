#pragma once

// A map that streams regions, for the tests of regions and their streaming: a game, the map
// in its "Map" pool with the "With Regions" preset (so both region pools have memory), and
// region files written by the region's own writer. Each region written here holds a timer
// that starts with it, and its events log "Log: <name> loaded" and "Log: <name> unloading".
// PlaceInRegion and RegionObject put objects in a region's own groups and find them again,
// for any region, in a slot or in a pool of a test's own.

#include "../kernel/GameTestSupport.h"

#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegion.h"
#include "gcKernel/map/gcRegionSetGroup.h"
#include "gcKernel/script/gcTimer.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/system/cThread.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A new T in the region's group, in the region's pool, under the GUID (the region's
// number, id).
template <class T>
T& PlaceInRegion(gcRegion& region, gcRegion::gcGroups group, uint32_t id)
{
    cGroup* const objects = region.GetGroup(group);
    T* const object = T::New(cMemPool::GetPoolFromPtr(&region), objects);
    EXPECT_TRUE(objects->AddObject(object, cGUID(region.GetGUID().word1, id), false, true));
    return *object;
}

// The index-th object of the region's group, which holds more than index objects.
template <class T>
T& RegionObject(const gcRegion& region, gcRegion::gcGroups group, int index)
{
    const cGroup* const objects = region.GetGroup(group);
    cObject* object = objects->GetFirst();
    for (int i = 0; i < index; ++i) {
        object = objects->GetNext(object);
    }
    return *static_cast<T*>(object);
}

class RegionTest : public GameTest {
protected:
    static constexpr int kMaxFrames = 100000; // a streamed load that takes more never ends

    RegionTest() : m_game(NewGame()), m_map(*m_game.CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithRegions)) {}
    ~RegionTest() override
    {
        gcBackgroundLoader::Get().WaitForFinish();
        gcBackgroundLoader::Get().Reset();
        gcGame::DeleteMap();
    }

    static cGUIDT<gcRegion> Guid(unsigned int n) { return cGUIDT<gcRegion>(cGUID(0x5E, n)); }

    // An event of owner's that logs "Log: text" when it runs.
    static void Say(gcEvent& event, const std::string& text)
    {
        gcDoLog* const log = gcDoLog::New(cMemPool::GetPoolFromPtr(&event), &event);
        log->SetLogType(gcDoLog::kLogInfo);
        log->SetMessage(text.c_str());
        event.GetExpressions().AddExpression(log);
    }

    // The region file of guid called name, written through a region made in slot 1 and
    // deleted again; fill places more in it before it is saved.
    void WriteRegion(const cGUIDT<gcRegion>& guid, const std::string& name,
                     const std::function<void(gcRegion&)>& fill = {})
    {
        gcRegion* const region = m_map.CreateRegion(guid, 1, true);
        ASSERT_NE(region, nullptr);
        region->SetName(name.c_str());
        Say(region->GetOnRegionLoaded(), name + " loaded");
        Say(region->GetOnRegionUnloading(), name + " unloading");
        PlaceInRegion<gcTimer>(*region, gcRegion::kTimers, 0x71).SetFlag(gcTimer::kFlag_InitiallyActive, true);
        if (fill) {
            fill(*region);
        }
        cStr path;
        region->GetFilename(&path);
        std::filesystem::create_directories(std::filesystem::path(path.Get()).parent_path());
        ASSERT_TRUE(region->Save());
        m_map.DeleteRegion(1);
    }

    // The regions named n1 to nk written, each called "R<n>".
    void WriteRegions(std::initializer_list<unsigned int> numbers)
    {
        for (const unsigned int n : numbers) {
            WriteRegion(Guid(n), "R" + std::to_string(n));
        }
    }

    // One group of the map holding a set for each pair of region numbers (0: none).
    void AddRegionSets(std::initializer_list<std::pair<unsigned int, unsigned int>> pairs)
    {
        cMemPool* const pool = cMemPool::GetPoolFromPtr(&m_map);
        gcRegionSetGroup* const group = gcRegionSetGroup::New(pool, &m_map);
        for (const auto& [first, second] : pairs) {
            gcRegionSet* const set = gcRegionSet::New(pool, group);
            set->SetRegion(0, first != 0 ? Guid(first) : cGUIDT<gcRegion>());
            set->SetRegion(1, second != 0 ? Guid(second) : cGUIDT<gcRegion>());
            group->AddRegionSet(set);
        }
        m_map.AddRegionSetGroup(group);
    }

    // The region numbers in slots 0 and 1 (0 for an empty slot).
    std::pair<unsigned int, unsigned int> Slots() const
    {
        const auto number = [&](int slot) {
            const gcRegion* const region = m_map.GetLoadedRegion(slot);
            return region != nullptr ? region->GetGUID().word1 : 0u;
        };
        return {number(0), number(1)};
    }

    // Frames of step (a call of the map's per-frame region steps) until no load is pending;
    // returns how many it took.
    int RunFrames(const std::function<void()>& step)
    {
        int frames = 0;
        while (m_map.AreRegionsLoading() && frames < kMaxFrames) {
            step();
            ++frames;
            cThread::Yield();
        }
        EXPECT_FALSE(m_map.AreRegionsLoading()) << "the load did not end";
        return frames;
    }
    int RunSingleFrames()
    {
        return RunFrames([&] { m_map.HandleSingleRegionLoading(); });
    }

    // Where text first stands in the log; -1 when it does not.
    int LogIndex(const std::string& text) const
    {
        const std::vector<std::string>& messages = m_log.Messages();
        for (std::size_t i = 0; i < messages.size(); ++i) {
            if (messages[i].find(text) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int LogCount(const std::string& text) const
    {
        int count = 0;
        for (const std::string& message : m_log.Messages()) {
            count += message.find(text) != std::string::npos;
        }
        return count;
    }

    gcGame& m_game;
    gcMap& m_map;
};
