// The entity network messages read from outside bytes: the first byte chooses the message
// (spawn, destroy, state, simulated state, acknowledgement, attach, move-to, or a script
// message's parameters and stack data, posted to the first crate and delivered through the queue as
// the next map update does), the rest is its stream, read into a running map whose entities
// the seeds name. A read that runs out or names nothing must leave a message that describes
// itself, and no entity may be made or changed.

#include "support/FuzzEntities.h"
#include "support/FuzzGame.h"

#include "gcKernel/entity/gcMsgAckEntityState.h"
#include "gcKernel/entity/gcMsgAttachEntity.h"
#include "gcKernel/entity/gcMsgEntityDestroy.h"
#include "gcKernel/entity/gcMsgEntityMoveTo.h"
#include "gcKernel/entity/gcMsgEntitySpawn.h"
#include "gcKernel/entity/gcMsgUpdateEntityState.h"
#include "gcKernel/entity/gcMsgUpdateEntityStateSimulated.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcStateMessages.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "mAlgebra/mOCS.h"

#include <climits>
#include <cstdint>

namespace {

template <class M>
void ReadMessage(const uint8_t* data, size_t size)
{
    M message;
    cInStream in(data, static_cast<int>(size));
    message.Read(in, nwSocketHandle(), nwAddress(), nwConnectionHandle());
    char description[nwMsg::kDescriptionSize] = "";
    message.GetDescription(description);
}

// The stream as a script message's parameters (with a location and a text to take them)
// and stack data, queued for entity and delivered.
void PostAndDeliver(gcEntity& entity, const uint8_t* data, size_t size)
{
    cInStream in(data, static_cast<int>(size));
    mOCS location;
    char16_t text[gcEventParams::kTextSize] = {};
    gcEventParams params;
    params.location = &location;
    params.text = text;
    params.Read(in);
    gcEventStackData stack;
    stack.Read(in);
    entity.Post(false, gcEntity::kLowHighLevel, gcStateMessages::kStateUpdate, params, stack);
    gcEntity::ProcessQueuedMessages();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::GameFrameReady() || size < 1 || size > INT_MAX / 8) {
        return 0;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    if (game == nullptr) {
        return 0;
    }
    {
        const fuzz::EntityScene scene(*game);
        gcEntity* crate = nullptr;
        if (scene.GetMap() != nullptr && (crate = scene.Spawn(0, 1)) != nullptr && scene.Spawn(1, 2) != nullptr) {
            const unsigned int used = game->GetDynamicInstancesPool()->GetAllocator()->GetUsedSize();
            const uint8_t* const stream = data + 1;
            const size_t length = size - 1;
            switch (data[0] % 8) {
            case 0: ReadMessage<gcMsgEntitySpawn>(stream, length); break;
            case 1: ReadMessage<gcMsgEntityDestroy>(stream, length); break;
            case 2: ReadMessage<gcMsgUpdateEntityState>(stream, length); break;
            case 3: ReadMessage<gcMsgUpdateEntityStateSimulated>(stream, length); break;
            case 4: ReadMessage<gcMsgAckEntityState>(stream, length); break;
            case 5: ReadMessage<gcMsgAttachEntity>(stream, length); break;
            case 7: ReadMessage<gcMsgEntityMoveTo>(stream, length); break;
            default: PostAndDeliver(*crate, stream, length); break;
            }
            fuzz::Require(game->GetDynamicInstancesPool()->GetAllocator()->GetUsedSize() == used);
        }
    }
    fuzz::Require(game->GetDynamicInstancesPool()->GetAllocator()->GetUsedSize() == 0);
    delete game;
    fuzz::Require(gcGame::GetGamePool().GetAllocator()->GetUsedSize() == 0);
    return 0;
}
