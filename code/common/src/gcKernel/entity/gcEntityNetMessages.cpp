#include "gcKernel/entity/gcEntityNetMessages.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcMsgAttachEntity.h"
#include "gcKernel/entity/gcMsgEntityDestroy.h"
#include "gcKernel/entity/gcMsgUpdateEntityStateSimulated.h"
#include "gcKernel/net/gcNetSend.h"
#include "gcKernel/net/gcNetState.h"

namespace {

constexpr unsigned int kSendMaskReady = 1; // peers ready for game state

// The send of an entity notice: a pure client tells its host, any other networked machine
// every connection of the game socket.
void SendNotice(nwConnection::nwSendMethod method, const nwMsg& message)
{
    if (!gcNetIsNetworked()) {
        return;
    }
    if (!gcNetIsPureClient()) {
        gcNetSendToAll(method, message, kSendMaskReady, nwConnectionHandle());
    } else if (gcNetIsClient()) {
        gcNetSend(method, message, kSendMaskReady);
    }
}

} // namespace

void gcEntitySendDestroyNotice(const gcEntity& entity)
{
    SendNotice(nwConnection::Reliable, gcMsgEntityDestroy(cObjectKey(&entity)));
}

void gcEntitySendSimulatedState(const gcEntity& entity)
{
    SendNotice(entity.IsNetSimulatedReliable() ? nwConnection::Reliable : nwConnection::Unreliable,
               gcMsgUpdateEntityStateSimulated(&entity, true));
}

// The entity already carries its new owner's client id, by which its routing reaches the
// owner's connection.
void gcEntitySendAttachMessage(const gcEntity& entity, const gcEntity& parent, int node, bool activate,
                               nwConnectionHandle /*owner*/)
{
    entity.Deliver(gcMsgAttachEntity(&entity, &parent, node, activate), nwConnectionHandle());
}
