// A map's data file ("Maps"): the bytes as the file the loader reads for a map job, and then
// as the map's block alone, each read into a fresh map that the game builds in its "Map"
// pool. Bad versions, counts, indices and handles must fail the read and leave none of the
// map's groups holding an object; whatever reads must answer the map's queries, and deleting
// the map must give the pool back whole.

#include "support/FuzzDataFile.h"
#include "support/FuzzGame.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"

#include "cFoundation/memory/cMemAllocator.h"

#include <cstdint>

namespace {

const cGUIDT<gcMap> kMap(cGUID(0x4D, 1));

void Query(gcMap& map)
{
    for (int i = 0; i < gcMap::kNumGroups; ++i) {
        fuzz::Require(map.GetGroup(i) != nullptr);
    }
    for (int i = 0; i < gcMap::kNumEvents; ++i) {
        map.GetEvent(static_cast<gcMap::gcEvents>(i)).IsEmpty();
    }
    fuzz::Require(map.GetRegionStateUsed() == 0);
    map.GetLightingConfig()->GetBounces();
    map.GetSunLight().Get();
    map.GetManagerEntity().Get();
}

void RequireEmptyGroups(const gcMap& map)
{
    for (int i = 0; i < gcMap::kNumGroups; ++i) {
        fuzz::Require(map.GetGroup(i)->GetFirst() == nullptr);
    }
}

// The map's pool must be empty once the map is gone.
void DeleteMap(gcGame& game)
{
    gcGame::DeleteMap();
    fuzz::Require(game.GetMapPool().GetAllocator()->GetUsedSize() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz mapFile", 64 * 1024);
    if (!fuzz::GameFrameReady() || size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    if (game == nullptr) {
        return 0;
    }
    fuzz::WriteObjectFile(gcMap::Type(), kMap, data, size);
    if (gcMap* const map = game->LoadMap(kMap, true)) {
        Query(*map);
    }
    DeleteMap(*game);
    scope.ReadInput("input.map", data, size, [&](cFile& file) {
        gcMap* const map = game->CreateMap(kMap, gcConfig::kWithoutRegions);
        if (map == nullptr) {
            return;
        }
        if (map->Read(file, cMemPool::GetPoolFromPtr(map))) {
            Query(*map);
        } else {
            RequireEmptyGroups(*map);
        }
        DeleteMap(*game);
    });
    delete game;
    fuzz::Require(gcGame::GetGamePool().GetAllocator()->GetUsedSize() == 0);
    return 0;
}
