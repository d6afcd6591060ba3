#pragma once

// gcMsgEntityDestroy (network message 22): the object key of an entity its owner destroyed.
// Read takes the key; destroying and relaying are the receiver's. Main thread only.

#include "nwLink/transport/nwMsg.h"

#include "cFoundation/object/cObjectKey.h"

class gcEntity;

class gcMsgEntityDestroy final : public nwMsg {
public:
    static constexpr unsigned char kTypeId = 22;

    gcMsgEntityDestroy() = default;
    explicit gcMsgEntityDestroy(cObjectKey key) : m_key(key) {}

    static const nwMsgType* Type();
    const nwMsgType* GetType() const override { return Type(); }
    void Write(cOutStream& out, nwSocketHandle socket, const nwAddress& address,
               nwConnectionHandle connection) const override;
    void Read(cInStream& in, nwSocketHandle socket, const nwAddress& sender, nwConnectionHandle connection) override;

    cObjectKey GetKey() const { return m_key; }

private:
    cObjectKey m_key;
};
