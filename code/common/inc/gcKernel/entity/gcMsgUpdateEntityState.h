#pragma once

// gcMsgUpdateEntityState (network message 17): an entity's replicated state for one peer:
// the full flag, the entity's object key, whether it is a dynamic instance and then its
// template, and the groups the entity's replication writes for that connection. Also the
// naming fields the other entity state messages share. Built on the main thread, sent and
// read there; a received one lives in its nwMsgBuffer.
//
// Read takes the naming fields and finds the entity by its key; the replicated state that
// follows is left in the stream for the receiver of network play, which guards, creates and
// replicates the entity.

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"

#include "nwLink/transport/nwMsg.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObjectKey.h"

class gcMsgUpdateEntityState : public nwMsg {
public:
    static constexpr unsigned char kTypeId = 17;

    explicit gcMsgUpdateEntityState(const gcEntity* entity = nullptr, bool full = false);

    static const nwMsgType* Type();
    const nwMsgType* GetType() const override { return Type(); }
    // "Entity=%s/Template=%s".
    void GetDescription(char* out) const override;
    // Nothing (the dirty mark cleared) unless the entity resolves with a client id of 0 or
    // more; the state is written for connection through a delta visitor.
    void Write(cOutStream& out, nwSocketHandle socket, const nwAddress& address,
               nwConnectionHandle connection) const override;
    void Read(cInStream& in, nwSocketHandle socket, const nwAddress& sender, nwConnectionHandle connection) override;

    gcEntity* GetEntity() const { return m_hEntity.Get(); }
    bool IsFull() const { return m_bFull; }
    // What Read found in the stream.
    cObjectKey GetKey() const { return m_key; }
    bool IsDynamic() const { return m_bDynamic; }
    const cHandleT<gcEntityTemplate>& GetTemplate() const { return m_hTemplate; }

    // The naming fields after the key: the dynamic bool and, for a dynamic instance, the
    // template's handle.
    static void WriteTemplateOf(cOutStream& out, const gcEntity& entity);
    static void ReadTemplate(cInStream& in, bool* outDynamic, cHandleT<gcEntityTemplate>* outTemplate);
    // The live entity whose object key is key; null for no object or another kind.
    static gcEntity* FindByKey(cObjectKey key);

protected:
    // Writes the full flag and the naming fields, then the state through a delta visitor.
    void WriteState(cOutStream& out, nwConnectionHandle connection) const;
    void ReadNaming(cInStream& in);
    // "Entity=%s/Template=%s" of the entity ("?" for the template of none).
    void DescribeEntity(char* out) const;

    cHandleT<gcEntity> m_hEntity;
    bool m_bFull;
    cObjectKey m_key;
    bool m_bDynamic = false;
    cHandleT<gcEntityTemplate> m_hTemplate;
};
