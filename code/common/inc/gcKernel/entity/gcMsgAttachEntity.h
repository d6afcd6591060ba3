#pragma once

// gcMsgAttachEntity (network message 26): asks the new owner of an entity to attach it to a
// parent: the entity's and the parent's handles, the parent model's node (a 9-bit integer,
// -1 for the model root) and the activate flag. Its full flag is always set and never sent.
// Read takes the fields; the attachment is the receiver's. Main thread only.

#include "gcKernel/entity/gcMsgUpdateEntityState.h"

class gcMsgAttachEntity final : public gcMsgUpdateEntityState {
public:
    static constexpr unsigned char kTypeId = 26;
    static constexpr int kNodeBits = 9;

    gcMsgAttachEntity() : gcMsgUpdateEntityState(nullptr, true) {}
    gcMsgAttachEntity(const gcEntity* entity, const gcEntity* parent, int node, bool activate);

    static const nwMsgType* Type();
    const nwMsgType* GetType() const override { return Type(); }
    // "Entity=%s/Template=%s/Parent=%s/Node=%i/Activate=%i".
    void GetDescription(char* out) const override;
    // Nothing (the dirty mark cleared, logged) for a node outside -1 to
    // gcEntity::kMaxReplicatedAttachNode, which the 9 bits cannot carry back.
    void Write(cOutStream& out, nwSocketHandle socket, const nwAddress& address,
               nwConnectionHandle connection) const override;
    void Read(cInStream& in, nwSocketHandle socket, const nwAddress& sender, nwConnectionHandle connection) override;

    gcEntity* GetParent() const { return m_hParent.Get(); }
    int GetNode() const { return m_nNode; }
    bool GetActivate() const { return m_bActivate; }

private:
    cHandleT<gcEntity> m_hParent;
    int16_t m_nNode = -1;
    bool m_bActivate = false;
};
