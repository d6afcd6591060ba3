// Datagrams through the network library's socket: connect requests, rejects, connectionless
// messages and the chunks of a live connection, from a listening socket's view, over the
// in-memory transport. The input is a run of datagrams, each a sender byte (which of four
// peers sends it; peer 3 already has a connection) and a 16-bit length, then its bytes.
// Nothing may read past a datagram, and once the socket goes nothing of it may stay in the
// library's pool.

#include "support/FuzzSupport.h"

#include "../tests/support/MemoryTransport.h"

#include "nwLink/transport/nwConnection.h"
#include "nwLink/link/nwLink.h"
#include "nwLink/transport/nwMsg.h"
#include "nwLink/transport/nwSocket.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"

#include <cstdlib>

namespace {

constexpr unsigned int kVersion = 101;

// A connectionless message that reads one of every payload form.
class tFuzzMsg : public nwMsg {
public:
    static const nwMsgType* Type()
    {
        static const nwMsgType* s_pType = nwMsgType::InitializeType(40, 0, "tFuzzMsg",
            [](nwMsgBuffer& buffer) -> nwMsg* { return new (buffer) tFuzzMsg; });
        return s_pType;
    }
    const nwMsgType* GetType() const override { return Type(); }
    void Write(cOutStream&, nwSocketHandle, const nwAddress&, nwConnectionHandle) const override {}
    void Read(cInStream& in, nwSocketHandle, const nwAddress&, nwConnectionHandle) override
    {
        unsigned int value = 0;
        char text[16];
        uint8_t raw[8];
        in.Read(value, 32, true);
        in.Read(text, sizeof(text));
        in.ReadRaw(sizeof(raw), raw);
    }
};

const bool kRegistered = (tFuzzMsg::Type(), true);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const unsigned int usedBefore = nwLink::GetMemPool()->GetAllocator()->GetUsedSize();
    {
        const tTransportScope scope;
        const nwSocketHandle handle = nwSocket::Create(nwSocket::kGameTransport, 9876, kVersion, 3, 256);
        nwSocket* const socket = nwSocket::GetSocket(handle);
        if (socket == nullptr) {
            std::abort();
        }
        socket->Listen("pw", [] { return true; }, nullptr, nullptr);
        socket->Connect(tAddress(3), "", false, nullptr);
        tMemoryTransport& transport = *tTransportScope::Last();
        size_t at = 0;
        while (at + 3 <= size) {
            const uint32_t sender = data[at] & 3u;
            const size_t length = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
            at += 3;
            const size_t take = length < size - at ? length : size - at;
            transport.incoming.push_back({tAddress(sender), std::vector<uint8_t>(data + at, data + at + take)});
            at += take;
        }
        nwSocket::UpdateAll(cTimeValue(1));
        nwSocket::UpdateAll(cTimeValue(7000)); // every connection times out
        nwSocket::Destroy(handle);
    }
    if (nwLink::GetMemPool()->GetAllocator()->GetUsedSize() != usedBefore) {
        std::abort();
    }
    return 0;
}
