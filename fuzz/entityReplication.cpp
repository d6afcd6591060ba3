// The save-game restore of dynamic entities (gcEntity::MemoryCardReplicateDynamic with the
// memory-card restore), read from outside bytes into a running map whose templates and
// enumeration the seeds were written with. Whatever reads must leave entities that capture
// again, and every dynamic entity must go again with the pool given back whole.

#include "support/FuzzEntities.h"
#include "support/FuzzGame.h"

#include "gcKernel/net/gcReplicationVisitor.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cMemAllocator.h"

#include <climits>
#include <cstdint>
#include <vector>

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
        const fuzz::EntityScene scene(*game);
        if (scene.GetMap() != nullptr) {
            cInStream in(data, static_cast<int>(size));
            gcReplicationVisitor restore(gcReplicationVisitor::MemCardRead);
            restore.SetMemCardStream(&in);
            gcEntity::MemoryCardReplicateDynamic(restore);

            std::vector<uint8_t> bytes(1 << 16);
            cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
            gcReplicationVisitor capture(gcReplicationVisitor::MemCardWrite);
            capture.SetMemCardStream(&out);
            gcEntity::MemoryCardReplicateDynamic(capture);
        }
    }
    fuzz::Require(game->GetDynamicInstancesPool()->GetAllocator()->GetUsedSize() == 0);
    fuzz::Require(game->GetMapPool().GetAllocator()->GetUsedSize() == 0);
    delete game;
    fuzz::Require(gcGame::GetGamePool().GetAllocator()->GetUsedSize() == 0);
    return 0;
}
