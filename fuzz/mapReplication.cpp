// The map's save-game restore stream (gcMap::Replicate with the memory-card restore): the
// region records of the map, the region state buffer and the variables, read from outside
// bytes into a map whose region list and objects the seeds were written from; then each
// region joins from the state read. Whatever reads must leave a buffer whose states lie
// within its used part and its size, must apply and write back out, and the pools must be
// given back whole.

#include "support/FuzzGame.h"
#include "support/FuzzMapState.h"

#include "gcKernel/net/gcReplicationVisitor.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/memory/cMemAllocator.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace {

void RequirePacked(const gcMap& map)
{
    const int32_t used = map.GetRegionStateUsed();
    fuzz::Require(used >= 0 && (used == 0 || used < map.GetRegionStateBufferSize()));
    const cArray<int32_t>& offsets = map.GetRegionStateOffsets();
    for (int i = 0; i < offsets.GetSize(); ++i) {
        fuzz::Require(offsets[i] >= -1 && offsets[i] < used);
        fuzz::Require(offsets[i] < 0 || map.GetRegionStateSize(i) > 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::GameFrameReady() || size > INT_MAX / 8) {
        return 0;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    if (game == nullptr) {
        return 0;
    }
    {
        fuzz::MapStateScene scene(*game);
        if (gcMap* const map = scene.GetMap()) {
            cInStream in(data, static_cast<int>(size));
            gcReplicationVisitor visitor(gcReplicationVisitor::MemCardRead);
            visitor.SetMemCardStream(&in);
            map->Replicate(&visitor);
            RequirePacked(*map);
            for (int i = 0; i < fuzz::MapStateScene::kNumRegions; ++i) {
                map->ApplyRegionState(scene.GetRegion(i));
            }
            std::vector<uint8_t> out(4096);
            scene.Write(out.data(), static_cast<int>(out.size()));
            RequirePacked(*map);
        }
    }
    fuzz::Require(game->GetMapPool().GetAllocator()->GetUsedSize() == 0);
    delete game;
    fuzz::Require(gcGame::GetGamePool().GetAllocator()->GetUsedSize() == 0);
    return 0;
}
