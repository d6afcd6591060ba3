// A streamed region's data file ("Regions"): the bytes as the file a region load reads into
// a slot of a map that streams regions, then as the loader thread's region job reads it, and
// then as the region's block alone. Bad versions, counts, indices and handles must fail the
// read (a failed job raises the loader's error) and leave none of the region's groups holding
// an object; whatever reads must answer the region's queries; deleting the region must give
// its slot's pool back whole, and deleting the map the map's pool.

#include "support/FuzzDataFile.h"
#include "support/FuzzGame.h"

#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegion.h"

#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomSet.h"

#include "cFoundation/memory/cMemAllocator.h"

#include <cstdint>

namespace {

const cGUIDT<gcMap> kMap(cGUID(0x4D, 1));
const cGUIDT<gcRegion> kRegion(cGUID(0x5E, 1));

void Query(gcRegion& region)
{
    for (int i = 0; i < gcRegion::kNumGroups; ++i) {
        fuzz::Require(region.GetGroup(i) != nullptr);
    }
    region.GetOnRegionLoaded().IsEmpty();
    region.GetOnRegionUnloading().IsEmpty();
    region.GetRoomSet().Get();
    region.GetDefaultEnvironment().Get();
    fuzz::Require(region.GetNumStreamedCinematicConfigGroups() >= 0);
}

void RequireEmptyGroups(const gcRegion& region)
{
    for (int i = 0; i < gcRegion::kNumGroups; ++i) {
        fuzz::Require(region.GetGroup(i)->GetFirst() == nullptr);
    }
}

// The slot's region goes, and every byte of its pool with it.
void DeleteRegion(gcMap& map, int slot)
{
    map.DeleteRegion(slot);
    fuzz::Require(map.GetRegionPool(slot).GetAllocator()->GetUsedSize() == 0);
}

// The same file through the loader thread's region job into slot 0, as a streaming map
// starts it and polls it. The job leaves the region out of the slot (the map shows it a
// frame later), so it goes here as the slot's region would: deleted, the pool emptied.
void LoadOnLoaderThread(gcMap& map)
{
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.StartRegionLoad(kRegion, 0);
    loader.WaitForFinish();
    fuzz::Require(map.GetLoadedRegion(0) == nullptr);
    if (gcRegion* const region = loader.GetLoadedRegion(0)) {
        Query(*region);
        delete region;
    } else {
        fuzz::Require(loader.HasError());
    }
    loader.Reset();
    map.GetRegionPool(0).GetAllocator()->Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz regionFile", 64 * 1024);
    if (!fuzz::GameFrameReady() || size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    if (game == nullptr) {
        return 0;
    }
    gcMap* const map = game->CreateMap(kMap, gcConfig::kWithRegions);
    if (map != nullptr) {
        map->SetFlag(gcMap::kFlag_InitialLoad, false); // as a running map streams
        fuzz::WriteObjectFile(gcRegion::Type(), kRegion, data, size);
        if (gcRegion* const region = map->LoadRegion(kRegion, 0, true)) {
            Query(*region);
        }
        DeleteRegion(*map, 0);
        LoadOnLoaderThread(*map);
        scope.ReadInput("input.rgn", data, size, [&](cFile& file) {
            gcRegion* const region = map->CreateRegion(kRegion, 1, true);
            if (region == nullptr) {
                return;
            }
            if (region->Read(file, cMemPool::GetPoolFromPtr(region))) {
                Query(*region);
            } else {
                RequireEmptyGroups(*region);
            }
            DeleteRegion(*map, 1);
        });
        gcGame::DeleteMap();
        fuzz::Require(game->GetMapPool().GetAllocator()->GetUsedSize() == 0);
    }
    delete game;
    fuzz::Require(gcGame::GetGamePool().GetAllocator()->GetUsedSize() == 0);
    return 0;
}
