#pragma once

// gcMsgAckEntityState (network message 7): the acknowledgement of an entity's replicated
// state: the entity's object key, the checksum-byte selector bit (drawn on writing), the
// dynamic bool and the template of a dynamic instance, then one checksum byte for each group
// due to be acknowledged. Read takes the naming fields and finds the entity by its key; the
// acknowledgement bytes are the receiver's. Main thread only.

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"

#include "nwLink/transport/nwMsg.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObjectKey.h"

class gcMsgAckEntityState final : public nwMsg {
public:
    static constexpr unsigned char kTypeId = 7;

    explicit gcMsgAckEntityState(const gcEntity* entity = nullptr) : m_hEntity(entity) {}

    static const nwMsgType* Type();
    const nwMsgType* GetType() const override { return Type(); }
    // "Entity=%s".
    void GetDescription(char* out) const override;
    // Nothing (the dirty mark cleared) when the entity does not resolve.
    void Write(cOutStream& out, nwSocketHandle socket, const nwAddress& address,
               nwConnectionHandle connection) const override;
    void Read(cInStream& in, nwSocketHandle socket, const nwAddress& sender, nwConnectionHandle connection) override;

    gcEntity* GetEntity() const { return m_hEntity.Get(); }
    // What Read found in the stream.
    cObjectKey GetKey() const { return m_key; }
    bool GetLowChecksumByte() const { return m_bLowChecksumByte; }
    bool IsDynamic() const { return m_bDynamic; }
    const cHandleT<gcEntityTemplate>& GetTemplate() const { return m_hTemplate; }

private:
    cHandleT<gcEntity> m_hEntity;
    cObjectKey m_key;
    bool m_bLowChecksumByte = false;
    bool m_bDynamic = false;
    cHandleT<gcEntityTemplate> m_hTemplate;
};
