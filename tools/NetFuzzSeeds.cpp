// The seeds of the network targets, written by the system's own writers: datagrams that a
// socket sends (connect requests, a reject, a connectionless message, a close), captured by
// the in-memory transport and framed for the netPackets target, and the player slots'
// state as the replication visitor writes it for a save game, a network peer and an
// acknowledgement.

#include "SeedFolder.h"

#include "support/MemoryTransport.h"

#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/net/gcReplicationGroup.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "nwLink/transport/nwConnection.h"
#include "nwLink/transport/nwMsg.h"
#include "nwLink/transport/nwSocket.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <string>
#include <vector>

namespace {

constexpr unsigned int kVersion = 101; // the netPackets target's socket version

// The message the netPackets target reads: a compact word, a text and eight raw bytes.
class tSeedMsg : public nwMsg {
public:
    static const nwMsgType* Type()
    {
        static const nwMsgType* s_pType = nwMsgType::InitializeType(40, 0, "tFuzzMsg", nullptr);
        return s_pType;
    }
    const nwMsgType* GetType() const override { return Type(); }
    void Write(cOutStream& out, nwSocketHandle, const nwAddress&, nwConnectionHandle) const override
    {
        out.Write(123456u, 32, true);
        out.Write("ember");
        out.WriteRaw(8, "8 bytes!");
    }
    void Read(cInStream&, nwSocketHandle, const nwAddress&, nwConnectionHandle) override {}
};

// One datagram as the target frames it: sender byte, 16-bit length, bytes.
std::string Frame(uint8_t sender, const std::vector<uint8_t>& bytes)
{
    std::string framed;
    framed += char(sender);
    framed += char(bytes.size() & 0xFFu);
    framed += char(bytes.size() >> 8);
    framed.append(bytes.begin(), bytes.end());
    return framed;
}

} // namespace

void WriteNetPacketSeeds(const SeedFolder& seeds)
{
    const tTransportScope scope;
    const nwSocketHandle handle = nwSocket::Create(nwSocket::kGameTransport, 9876, kVersion, 3, 256);
    nwSocket* const socket = nwSocket::GetSocket(handle);
    tMemoryTransport& transport = *tTransportScope::Last();
    socket->Listen("pw", nullptr, nullptr, nullptr);

    socket->SendConnectRequest(tAddress(1), "pw");
    const std::vector<uint8_t> request = transport.sent.back().bytes;
    socket->SendConnectRequest(tAddress(1), "PW");
    const std::vector<uint8_t> wrongPassword = transport.sent.back().bytes;
    socket->SendImmediate(tSeedMsg(), tAddress(0));
    const std::vector<uint8_t> connectionless = transport.sent.back().bytes;
    // The socket's own reject of a request it refuses.
    transport.incoming.push_back({tAddress(2), wrongPassword});
    socket->Update(cTimeValue(1));
    const std::vector<uint8_t> reject = transport.sent.back().bytes;
    const nwConnectionHandle connection = socket->Connect(tAddress(3), "", false, nullptr);
    nwSocket::GetConnection(connection)->Close();
    const std::vector<uint8_t> close = transport.sent.back().bytes;
    nwSocket::Destroy(handle);

    seeds.Write("connect", Frame(1, request));
    seeds.Write("wrong-password", Frame(2, wrongPassword));
    seeds.Write("connectionless", Frame(0, connectionless));
    seeds.Write("reject-from-peer", Frame(3, reject));
    seeds.Write("close-from-peer", Frame(3, close));
    seeds.Write("mixed", Frame(1, request) + Frame(0, connectionless) + Frame(3, reject) + Frame(1, request));
}

void WritePlayerStateSeeds(const SeedFolder& seeds)
{
    struct Seed {
        const char* name;
        uint8_t op; // the target's first byte: operation, lock step 4, client 8
        gcReplicationVisitor::gcOperation write;
        uint32_t netState;
    };
    const Seed kinds[] = {
        {"save-game", 0, gcReplicationVisitor::MemCardWrite, 0},
        {"network", 1, gcReplicationVisitor::NetWriteDelta, 0},
        {"network-lock-step", 1 | 4, gcReplicationVisitor::NetWriteDelta, kNetState_LockStep},
        {"acknowledgement", 2, gcReplicationVisitor::NetWriteAck, 0},
    };
    for (const Seed& kind : kinds) {
        for (int i = 0; i <= gcReplicationVisitor::kAckQuietUpdates; ++i) {
            gcReplicationGroup::Update(); // every group quiet long enough to be acknowledged
        }
        g_NetState = kind.netState;
        uint8_t bytes[512] = {};
        cOutStream out(bytes, sizeof(bytes), false);
        gcReplicationVisitor visitor(kind.write);
        visitor.SetMemCardStream(&out);
        visitor.SetNetConnection(0);
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            gcPlayer::Get(slot)->SetName(slot % 2 == 0 ? "Ember" : "A name that is long");
            gcPlayer::Get(slot)->Replicate(&visitor);
        }
        seeds.Write(kind.name, std::string(1, char(kind.op)) + std::string(reinterpret_cast<char*>(bytes),
            size_t(out.NumBytesWritten())));
    }
    g_NetState = 0;
}
