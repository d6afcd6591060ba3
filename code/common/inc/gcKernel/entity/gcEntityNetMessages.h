#pragma once

// The network notifications the entity sends about itself. Main thread only.
//
// Only the destroy notice so far; the entity's network messages come with its replication.

class gcEntity;

// Tells the other machines that entity (net Replicated, locally controlled) is deleted:
// gcMsgEntityDestroy with its object key, send method 2, send mask 1.
void gcEntitySendDestroyNotice(const gcEntity& entity);
