#include "nwLink/transport/nwMsg.h"

namespace {

// Zero-initialised before any dynamic initialiser runs, so registration order is free.
nwMsgType s_types[nwMsgType::kMaxTypes];

} // namespace

void* nwMsgBuffer::Malloc(std::size_t size)
{
    // Each range starts 16-byte aligned, so any message class may be built in it.
    const int start = (m_nUsed + 15) & ~15;
    if (start > kSize || size > std::size_t(kSize - start)) {
        return nullptr;
    }
    m_nUsed = start + static_cast<int>(size);
    return m_store + start;
}

const nwMsgType* nwMsgType::InitializeType(unsigned char id, unsigned char flags, const char* name, Factory factory)
{
    if (id >= kMaxTypes) {
        return nullptr;
    }
    nwMsgType& record = s_types[id];
    if (record.m_id != id || record.m_pName == nullptr) {
        record.m_id = id;
        record.m_flags = flags;
        record.m_pName = name;
        record.m_factory = factory;
    }
    return &record;
}

const nwMsgType* nwMsgType::GetTypeFromId(unsigned int id)
{
    if (id >= kMaxTypes || id == 0) {
        return nullptr;
    }
    const nwMsgType& record = s_types[id];
    return record.m_id == id ? &record : nullptr;
}

nwMsg* nwMsgType::New(nwMsgBuffer& buffer) const
{
    return m_factory != nullptr ? m_factory(buffer) : nullptr;
}

void nwMsg::GetDescription(char* /*out*/) const {}
