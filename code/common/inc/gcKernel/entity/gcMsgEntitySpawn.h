#pragma once

// gcMsgEntitySpawn (network message 6): tells a peer that a dynamic entity exists: its
// template's handle and its object key. Read takes both and finds the entity by its key;
// creating a missing one is the receiver's. Main thread only.

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"

#include "nwLink/transport/nwMsg.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObjectKey.h"

class gcMsgEntitySpawn final : public nwMsg {
public:
    static constexpr unsigned char kTypeId = 6;

    explicit gcMsgEntitySpawn(const gcEntity* entity = nullptr) : m_hEntity(entity) {}

    static const nwMsgType* Type();
    const nwMsgType* GetType() const override { return Type(); }
    // "Entity=%s/Template=%s"; empty without a template.
    void GetDescription(char* out) const override;
    // Nothing (the dirty mark cleared) when the entity does not resolve.
    void Write(cOutStream& out, nwSocketHandle socket, const nwAddress& address,
               nwConnectionHandle connection) const override;
    void Read(cInStream& in, nwSocketHandle socket, const nwAddress& sender, nwConnectionHandle connection) override;

    gcEntity* GetEntity() const { return m_hEntity.Get(); }
    // What Read found in the stream.
    cObjectKey GetKey() const { return m_key; }
    const cHandleT<gcEntityTemplate>& GetTemplate() const { return m_hTemplate; }

private:
    cHandleT<gcEntity> m_hEntity;
    cObjectKey m_key;
    cHandleT<gcEntityTemplate> m_hTemplate;
};
