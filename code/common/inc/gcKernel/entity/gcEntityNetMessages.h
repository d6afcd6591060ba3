#pragma once

// The network sends of entity notices, one free function each, so the entity's own files
// need not know the message classes. Main thread only.

#include "nwLink/transport/nwConnectionHandle.h"

class gcEntity;

// Tells the other machines that entity (net Replicated, locally controlled) is deleted:
// gcMsgEntityDestroy with its object key, send method 2, send mask 1.
void gcEntitySendDestroyNotice(const gcEntity& entity);

// Tells the others once that entity, net Simulated, runs on this machine (the initial form of
// gcMsgUpdateEntityStateSimulated): send method 2 when Simulated Reliable, else 0; mask 1.
void gcEntitySendSimulatedState(const gcEntity& entity);

// Hands the attachment of entity to parent's owner: a gcMsgAttachEntity naming the entity,
// the parent, the node and the activate flag, delivered to owner.
void gcEntitySendAttachMessage(const gcEntity& entity, const gcEntity& parent, int node, bool activate,
                               nwConnectionHandle owner);
