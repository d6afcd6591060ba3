// The save game's lists of dynamically loaded objects: the map's loaded templates
// (gcMap::ReadDynamicallyLoadedObjects) and the waiting list with its load-notify entity
// (ReadDynamicallyLoadedObjectsToLoad), read from the same outside bytes into a fresh map.
// A list that reads must hold at most a hundred entries of known types, valid GUIDs and
// group bits only; it must compare with the map, load (no object file exists, so nothing
// loads) and write back out; the map's pool must be given back whole.

#include "support/FuzzGame.h"

#include "gcKernel/map/gcMap.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cMemAllocator.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

void RequireSound(const gcMap& map)
{
    const int count = gcMap::GetNumObjectsToLoad();
    fuzz::Require(count >= 0 && count <= gcMap::kMaxObjectsToLoad);
    for (int i = 0; i < count; ++i) {
        const gcMap::cObjectLoad& entry = gcMap::GetObjectsToLoad()[i];
        fuzz::Require(entry.type != nullptr && entry.guid.IsValid() && entry.mask != 0 && (entry.mask & ~0x600u) == 0);
    }
    map.DynamicallyLoadedObjectsSetToLoadDiffer();
    gcMap::cObjectLoad list[gcMap::kMaxObjectsToLoad];
    std::copy(gcMap::GetObjectsToLoad(), gcMap::GetObjectsToLoad() + count, list);
    gcMap::LoadObjectList(count, list);
    std::vector<uint8_t> out(4096);
    cOutStream stream(out.data(), static_cast<int>(out.size()), false);
    map.WriteDynamicallyLoadedObjectsToLoad(stream);
    map.WriteDynamicallyLoadedObjects(stream);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder s_data; // holds no object file
    static const bool s_folderSet = (cFile::SetDataDirectory(s_data.GetRoot().c_str()), true);
    if (!s_folderSet || !fuzz::GameFrameReady() || size > INT_MAX / 8) {
        return 0;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    if (game == nullptr) {
        return 0;
    }
    if (gcMap* const map = game->CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithoutRegions)) {
        map->LoadObjectBackgroundBegin(cHandle()); // empties the list a former input left
        map->LoadObjectBackgroundEnd();
        for (const bool toLoad : {false, true}) {
            cInStream in(data, static_cast<int>(size));
            if (toLoad ? map->ReadDynamicallyLoadedObjectsToLoad(in) : map->ReadDynamicallyLoadedObjects(in)) {
                RequireSound(*map);
            }
        }
        map->LoadObjectBackgroundBegin(cHandle());
        map->LoadObjectBackgroundEnd();
        map->SetFlag(gcMap::kFlag_ObjectLoadOpen, false);
        gcGame::DeleteMap();
    }
    fuzz::Require(game->GetMapPool().GetAllocator()->GetUsedSize() == 0);
    delete game;
    fuzz::Require(gcGame::GetGamePool().GetAllocator()->GetUsedSize() == 0);
    return 0;
}
