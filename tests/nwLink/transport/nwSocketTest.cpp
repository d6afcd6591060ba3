/*
 * Drives a game socket over an in-memory transport: tests queue hand-built datagrams, call
 * nwLink::Update to have them handled, and inspect what was sent. A packet is a run of chunks,
 * each opened by a 4-bit code, and tPacket builds them as a remote peer would. A probe message
 * records what arrives, and file-level lists collect connection and error callbacks. The fixture
 * clears these lists, registers the probe type and creates a new socket for each test.
 */
#include "nwLink/transport/nwConnection.h"
#include "nwLink/link/nwLink.h"
#include "nwLink/config/nwLinkConfig.h"
#include "nwLink/transport/nwMsg.h"
#include "nwLink/transport/nwSocket.h"

#include "support/DataFileTestSupport.h"
#include "support/MemoryTransport.h"

#include "cFoundation/io/cCRC.h"
#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr unsigned int kVersion = 101;
// Type ids travel in 6 bits, so this must stay below 64, and it must differ from the 41 used by
// the registry test.
constexpr unsigned char kProbeTypeId = 40;

// A message whose payload is its one 16-bit value; it records what it read.
class tProbeMsg : public nwMsg {
public:
    explicit tProbeMsg(uint16_t value = 0, bool silent = false) : m_value(value), m_bSilent(silent) {}
    // Registers the type on the first call and returns the same record afterwards. The fixture
    // calls it early, because an incoming frame can only be turned into a message once its id is
    // known.
    static const nwMsgType* Type()
    {
        static const nwMsgType* s_pType = nwMsgType::InitializeType(kProbeTypeId, 0, "tProbeMsg",
            [](nwMsgBuffer& buffer) -> nwMsg* { return new (buffer) tProbeMsg; });
        return s_pType;
    }
    const nwMsgType* GetType() const override { return Type(); }
    void Write(cOutStream& out, nwSocketHandle, const nwAddress&, nwConnectionHandle) const override
    {
        // Counted before the silent check, so the counter tells how often a message was built, not
        // how often it was sent.
        ++s_nWrites;
        if (m_bSilent) {
            // Marks the stream as having nothing worth sending; the socket then sends no packet at
            // all.
            out.SetDirty(false);
            return;
        }
        out.Write(unsigned {m_value}, 16, false);
    }
    void Read(cInStream& in, nwSocketHandle, const nwAddress& sender, nwConnectionHandle) override
    {
        unsigned int value = 0;
        in.Read(value, 16, false);
        s_received.push_back({sender, uint16_t(value)});
    }

    struct Received {
        nwAddress sender;
        uint16_t value;
    };
    // Static because incoming messages are created by the registered factory, so a test never
    // holds the object that did the reading.
    static inline std::vector<Received> s_received;
    static inline int s_nWrites = 0;

private:
    uint16_t m_value;
    bool m_bSilent;
};

// Builds a datagram chunk by chunk, as a peer of version `version` would.
class tPacket {
public:
    explicit tPacket(unsigned int version = kVersion) : m_version(version) {}
    // Writes only the 4-bit chunk code. Tests use it directly for chunks without a body, such as 5
    // for close, and for codes the socket does not know. Returning the packet lets chunks be
    // chained.
    tPacket& Code(unsigned int code)
    {
        m_out.Write(code, 4, false);
        return *this;
    }
    tPacket& ConnectRequest(const char* password, bool goodCheck = true)
    {
        Code(0);
        Identity(goodCheck);
        m_out.Write(password);
        return *this;
    }
    // The declared length and type id are separate from the payload, which is 2 bytes whatever the
    // header claims. Tests can thus build frames that run past the packet or name an unregistered
    // type.
    tPacket& Connectionless(uint16_t value, bool goodCheck = true, unsigned int declaredLength = 2,
                            unsigned int typeId = kProbeTypeId)
    {
        Code(2);
        Identity(goodCheck);
        // The frame starts on a whole byte. Rounding up moves a bit offset of 68 to 72 and leaves
        // 72 where it is.
        m_out.SetCurrentOffset((m_out.GetCurrentOffset() + 7) & ~7);
        m_out.Write(typeId, 6, false);
        m_out.Write(declaredLength, 10, false);
        m_out.Write(unsigned {value}, 16, false);
        return *this;
    }
    tPacket& Ping(unsigned int stamp)
    {
        Code(3);
        m_out.Write(stamp, 12, false);
        return *this;
    }
    tPacket& Reject(int error)
    {
        Code(1);
        m_out.Write(error, 32, true);
        return *this;
    }
    // Copies the bytes written so far, so the datagram stays valid after a temporary builder is
    // gone.
    tDatagram From(const nwAddress& sender) const
    {
        return {sender, std::vector<uint8_t>(m_bytes, m_bytes + m_out.NumBytesWritten())};
    }

private:
    // r ^ version ^ K: the game socket's own check, moved to this peer's version.
    void Identity(bool good)
    {
        const uint32_t r = 0x12345678u;
        // XOR with kVersion cancels the socket's own version and XOR with m_version puts the
        // peer's in. For equal versions the two cancel out and the socket's check is left
        // unchanged. The game socket must already exist, since its IdentityCheck is called here.
        const uint32_t check = nwSocket::GetSocket(nwLink::GetGameSocket())->IdentityCheck(r) ^ kVersion ^ m_version;
        m_out.Write(r, 32, true);
        // Flipping the lowest bit is enough to make the check wrong while r stays readable.
        m_out.Write(good ? check : check ^ 1u, 32, true);
    }

    unsigned int m_version;
    uint8_t m_bytes[kMaxPacketSize] = {};
    cOutStream m_out {m_bytes, kMaxPacketSize, false};
};

struct tErrorRecord {
    nwConnectionHandle connection;
    nwConnection::nwConnectionError error;
};
// File-level because the socket's callbacks are lambdas without captures; the fixture empties the
// lists before each test.
std::vector<tErrorRecord> s_errors;
std::vector<nwConnectionHandle> s_connected;
bool s_bCanAccept = true;

// A listening game socket of two connections over the memory transport.
class nwSocketTest : public testing::Test {
protected:
    // The members are constructed before this body runs, so the configuration and the transport
    // scope are in place when the socket is created. Last() then gives the transport that belongs
    // to this socket.
    nwSocketTest()
    {
        s_errors.clear();
        s_connected.clear();
        s_bCanAccept = true;
        tProbeMsg::s_received.clear();
        tProbeMsg::s_nWrites = 0;
        tProbeMsg::Type();
        nwLink::Initialize();
        nwLink::SetGameMode(nwLink::LAN);
        // Room for two connections, so two peers are enough to fill the table.
        m_handle = nwLink::CreateGameSocket(2, 0xFFFF);
        m_pSocket = nwSocket::GetSocket(m_handle);
        m_pTransport = tTransportScope::Last();
    }
    ~nwSocketTest() override
    {
        // Leaving the mode destroys the game socket. This happens in the body, while the transport
        // scope and the configuration still exist.
        nwLink::SetGameMode(nwLink::None);
        nwLink::Uninitialize();
    }

    void Listen(const char* password = "Ember")
    {
        // The accept callback reads a flag that a test can change between requests, so refusal
        // needs no second Listen.
        m_pSocket->Listen(password, [] { return s_bCanAccept; },
            [](nwConnectionHandle connection) { s_connected.push_back(connection); },
            [](nwConnectionHandle connection, nwConnection::nwConnectionError error) {
                s_errors.push_back({connection, error});
            });
    }
public:
    // Queues one datagram and runs one update to handle it, which also moves the clock on by 10
    // ticks. It is public because the failure table calls it through an nwSocketTest reference,
    // and a derived test class could not reach a protected member that way.
    void Deliver(const tDatagram& datagram)
    {
        m_pTransport->incoming.push_back(datagram);
        nwLink::Update(cTimeValue(10));
    }
protected:
    // The chunk code and i32* error of a sent reject, -1 for another packet.
    static int RejectError(const tDatagram& datagram)
    {
        cInStream in(datagram.bytes.data(), int(datagram.bytes.size()));
        unsigned int code = 0;
        int error = -1;
        in.Read(code, 4, false);
        in.Read(error, 32, true);
        return code == 1 ? error : -1;
    }

    LogCapture m_log;
    nwConfigBase m_config {nullptr};
    tTransportScope m_scope;
    nwSocketHandle m_handle;
    nwSocket* m_pSocket = nullptr;
    tMemoryTransport* m_pTransport = nullptr;
};

} // namespace

TEST_F(nwSocketTest, GameSocketUsesTheConfiguredPortAndVersion)
{
    ASSERT_NE(m_pSocket, nullptr);
    EXPECT_EQ(m_pTransport->GetPort(), 9876);
    EXPECT_EQ(m_pSocket->GetVersion(), kVersion);
    EXPECT_EQ(m_pSocket->GetMaxConnections(), 2);
    EXPECT_EQ(m_handle.GetSlot(), 0);
    EXPECT_EQ(m_handle.GetWord() >> 16 & 1u, 1u);
    // One slot: a second socket cannot be made while the first lives.
    EXPECT_TRUE(nwSocket::Create(nwSocket::kGameTransport, 1, kVersion, 1, 0).IsNull());
    // Destroyed, its handle no longer resolves.
    nwLink::SetGameMode(nwLink::LAN);
    // Setting the mode destroys the socket even when the mode stays the same, as it does here.
    EXPECT_EQ(nwSocket::GetSocket(m_handle), nullptr);
}

TEST_F(nwSocketTest, UpdateInModeNoneReadsNoPackets)
{
    nwLink::SetGameMode(nwLink::None); // also destroys the socket; make one directly
    const nwSocketHandle handle = nwSocket::Create(nwSocket::kGameTransport, 5, kVersion, 1, 0);
    tMemoryTransport* const transport = tTransportScope::Last();
    ASSERT_NE(nwSocket::GetSocket(handle), nullptr);
    // Built before the update and left in the queue, so an attempt to read would show in both
    // checks below.
    transport->incoming.push_back(tPacket().Code(5).From(tAddress(7)));
    nwLink::Update(cTimeValue(10));
    EXPECT_EQ(transport->receiveCalls, 0);
    EXPECT_EQ(transport->incoming.size(), 1u);
    // This socket was created directly, so the test destroys it itself and frees the single slot.
    nwSocket::Destroy(handle);
}

TEST_F(nwSocketTest, TooManyConnectionsAreRefusedAtCreation)
{
    // Destroys the fixture's socket first. Otherwise the occupied slot would refuse every Create
    // and the connection count would not be what is tested.
    nwLink::SetGameMode(nwLink::LAN);
    // The values just outside the accepted range: one below zero and one above 256.
    for (const int count : {-1, 257}) {
        EXPECT_TRUE(nwSocket::Create(nwSocket::kGameTransport, 5, kVersion, count, 0).IsNull()) << count;
    }
    const nwSocketHandle largest = nwSocket::Create(nwSocket::kGameTransport, 5, kVersion, 256, 0);
    EXPECT_NE(nwSocket::GetSocket(largest), nullptr);
    nwSocket::Destroy(largest);
}

TEST_F(nwSocketTest, DropRateDropsThatShareOfSendsAndEverySendSucceeds)
{
    struct Case {
        unsigned int rate;
        size_t sent; // of 20
    };
    // Only the two rates with a certain outcome are used, so the test does not depend on chance.
    for (const Case& c : {Case {0, 20}, Case {100, 0}}) {
        m_pTransport->sent.clear();
        m_pTransport->SetSendDropRate(c.rate);
        for (int i = 0; i < 20; ++i) {
            nwOutPacket packet(*m_pTransport);
            packet.GetStream().Write(5u, 4, false);
            // A dropped packet still reports success, so a sender cannot tell it from one lost on
            // the way.
            EXPECT_TRUE(m_pTransport->Send(tAddress(1), packet));
        }
        EXPECT_EQ(m_pTransport->sent.size(), c.sent) << c.rate;
    }
    // An empty packet is never handed to the transport.
    m_pTransport->SetSendDropRate(0);
    m_pTransport->sent.clear();
    nwOutPacket empty(*m_pTransport);
    // Success is reported here as well, although nothing goes out.
    EXPECT_TRUE(m_pTransport->Send(tAddress(1), empty));
    EXPECT_TRUE(m_pTransport->sent.empty());
}

TEST_F(nwSocketTest, DropRateComesFromTheCommandLine)
{
    static const char kLine[] = "/net_droprate 100";
    // The rate is read when a socket is created, so the line has to be set before
    // CreateGameSocket. It is emptied afterwards so that sockets of later tests drop nothing.
    cSetCommandLine(kLine);
    nwLink::CreateGameSocket(1, 0xFFFF);
    cSetCommandLine("");
    ASSERT_NE(tTransportScope::Last(), nullptr);
    EXPECT_EQ(tTransportScope::Last()->GetSendDropRate(), 100u);
}

TEST_F(nwSocketTest, AddressesCompareAllFiveWordsAndHashTheBody)
{
    const nwAddress base = tAddress(10);
    // Each round flips one bit in a single word: word 0 is the first word, and words 1 to 4 are
    // the body. Any difference must make the addresses unequal, but only a body word may change
    // the hash.
    for (int word = 0; word < 5; ++word) {
        uint32_t body[4] = {11, 12, 13, 14};
        uint32_t first = 10;
        (word == 0 ? first : body[word - 1]) ^= 0x100u;
        const nwAddress other(first, body);
        EXPECT_NE(other, base) << word;
        EXPECT_EQ(other.CRC() == base.CRC(), word == 0) << word; // the first word is not hashed
    }
    // The body words 11 to 14 as little-endian bytes, which is the form the hash runs over.
    const uint8_t bytes[16] = {11, 0, 0, 0, 12, 0, 0, 0, 13, 0, 0, 0, 14, 0, 0, 0};
    EXPECT_EQ(base.CRC(), cCRC::Calc(bytes, 16, 0xFFFFFFFFu));
    EXPECT_EQ(nwAddress(), nwAddress(0, {0, 0, 0, 0}));
}

struct tRequestCase {
    // Printed on failure to tell which row of the table broke.
    const char* name;
    const char* password;
    bool goodCheck;
    bool canAccept;
    int reject; // -1: accepted
};

TEST_F(nwSocketTest, ConnectRequestsAreCheckedInOrder)
{
    // Each refused row has one thing wrong and the rest in order, so the error names the check
    // that caught it.
    const tRequestCase cases[] = {
        {"accepted", "Ember", true, true, -1},
        {"bad identity", "Ember", false, true, nwConnection::InvalidId},
        {"password differs in case", "ember", true, true, nwConnection::InvalidPassword},
        {"password longer than kept", "Ember12345", true, true, nwConnection::InvalidPassword},
        {"application refuses", "Ember", true, false, nwConnection::RejectedApplication},
    };
    Listen();
    uint32_t n = 100;
    for (const tRequestCase& c : cases) {
        s_bCanAccept = c.canAccept;
        m_pTransport->sent.clear();
        s_connected.clear();
        // Every case comes from a new peer, because a repeated request from a connected one is
        // ignored.
        const nwAddress peer = tAddress(n += 10);
        Deliver(tPacket().ConnectRequest(c.password, c.goodCheck).From(peer));
        const nwConnectionHandle handle = m_pSocket->FindConnection(peer);
        if (c.reject < 0) {
            ASSERT_EQ(s_connected.size(), 1u) << c.name;
            EXPECT_EQ(s_connected[0], handle) << c.name;
            ASSERT_NE(nwSocket::GetConnection(handle), nullptr) << c.name;
            EXPECT_EQ(nwSocket::GetConnection(handle)->GetStatus(), nwConnection::Connected) << c.name;
            // Close only marks the end; the update that follows deletes the connection, so the
            // accepted peer holds no entry during the later cases.
            nwSocket::GetConnection(handle)->Close();
            nwLink::Update(cTimeValue(1));
        } else {
            EXPECT_TRUE(handle.IsNull()) << c.name;
            EXPECT_TRUE(s_connected.empty()) << c.name;
            ASSERT_EQ(m_pTransport->sent.size(), 1u) << c.name;
            EXPECT_EQ(m_pTransport->sent[0].address, peer) << c.name;
            EXPECT_EQ(RejectError(m_pTransport->sent[0]), c.reject) << c.name;
        }
    }
    // The second case is the bad identity. Its peer has n = 120, so its five words count from 120
    // to 124.
    EXPECT_TRUE(m_log.Contains("nwSocket::Rejecting connection attempt [120.121.122.123.124].  reason=1"));
}

TEST_F(nwSocketTest, AFullTableRejectsAndARepeatedRequestIsIgnored)
{
    Listen();
    // Peers 10 and 20 take both entries of the table.
    for (uint32_t peer : {1u, 2u}) {
        Deliver(tPacket().ConnectRequest("Ember").From(tAddress(peer * 10)));
    }
    ASSERT_EQ(s_connected.size(), 2u);
    m_pTransport->sent.clear();
    // A repeat from a connected peer: no reply, no second connection.
    Deliver(tPacket().ConnectRequest("Ember").From(tAddress(10)));
    EXPECT_TRUE(m_pTransport->sent.empty());
    EXPECT_EQ(s_connected.size(), 2u);
    // A third peer finds the table full.
    Deliver(tPacket().ConnectRequest("Ember").From(tAddress(30)));
    ASSERT_EQ(m_pTransport->sent.size(), 1u);
    EXPECT_EQ(RejectError(m_pTransport->sent[0]), nwConnection::RejectedFull);
}

TEST_F(nwSocketTest, RequestsToASocketThatDoesNotListenGetNoAnswer)
{
    // The identity check is good, so silence can only come from the missing Listen.
    Deliver(tPacket().ConnectRequest("").From(tAddress(10)));
    EXPECT_TRUE(m_pTransport->sent.empty());
    EXPECT_TRUE(m_pSocket->GetConnection(0).IsNull());
}

TEST_F(nwSocketTest, UnknownChunkCodesEndThePacketAndEarlierChunksStand)
{
    Listen("");
    // Code 10 first: the request behind it is never read.
    Deliver(tPacket().Code(10).ConnectRequest("").From(tAddress(10)));
    EXPECT_TRUE(s_connected.empty());
    // The request first: it stands though code 12 follows.
    Deliver(tPacket().ConnectRequest("").Code(12).ConnectRequest("").From(tAddress(20)));
    EXPECT_EQ(s_connected.size(), 1u);
    // A connection's ping before code 12 still counts as hearing from the peer: no time-out
    // 6000 ticks after the start, as there would be without it.
    const nwConnectionHandle handle = m_pSocket->GetConnection(0);
    nwLink::Update(cTimeValue(5000));
    Deliver(tPacket().Ping(7).Code(12).From(tAddress(20)));
    // By now 5000 + 10 + 1500 = 6510 ticks have passed since the request, which is over the limit,
    // but only 1500 since the ping.
    nwLink::Update(cTimeValue(1500));
    EXPECT_NE(nwSocket::GetConnection(handle), nullptr);
}

TEST_F(nwSocketTest, ConnectionlessMessagesNeedTheIdentityCheck)
{
    struct Case {
        const char* name;
        tDatagram datagram;
        std::vector<uint16_t> received;
    };
    // The table has to be built inside the test, since tPacket asks the live game socket for the
    // identity check. A failed check or a frame longer than the packet ends the reading. A frame
    // of an unknown type is stepped over by its declared length, so the message behind it still
    // arrives.
    const Case cases[] = {
        {"one message", tPacket().Connectionless(7).From(tAddress(10)), {7}},
        {"two in one packet", tPacket().Connectionless(7).Connectionless(8).From(tAddress(10)), {7, 8}},
        {"bad check drops the rest", tPacket().Connectionless(7, false).Connectionless(8).From(tAddress(10)), {}},
        {"another version", tPacket(kVersion + 1).Connectionless(7).From(tAddress(10)), {}},
        {"frame past the packet", tPacket().Connectionless(7, true, 40).From(tAddress(10)), {}},
        {"frame of a type nobody registered", tPacket().Connectionless(6, true, 2, 63).Connectionless(7).From(tAddress(10)),
            {7}},
    };
    for (const Case& c : cases) {
        tProbeMsg::s_received.clear();
        Deliver(c.datagram);
        std::vector<uint16_t> values;
        for (const tProbeMsg::Received& r : tProbeMsg::s_received) {
            values.push_back(r.value);
            // The message is handed the address of the datagram's sender, although no connection
            // exists.
            EXPECT_EQ(r.sender, tAddress(10));
        }
        EXPECT_EQ(values, c.received) << c.name;
    }
}

TEST_F(nwSocketTest, SendImmediateFramesTheMessageItsPeerReads)
{
    m_pSocket->SendImmediate(tProbeMsg(0xBEEF), tAddress(50));
    ASSERT_EQ(m_pTransport->sent.size(), 1u);
    const tDatagram sent = m_pTransport->sent[0];
    EXPECT_EQ(sent.address, tAddress(50));
    // Header u4, two u32* words, padding, u6 type, u10 length 2, the payload.
    cInStream in(sent.bytes.data(), int(sent.bytes.size()));
    unsigned int code = 0, r = 0, check = 0, type = 0, length = 0;
    in.Read(code, 4, false);
    in.Read(r, 32, true);
    in.Read(check, 32, true);
    // The same rounding as in tPacket: the reader must skip the padding before the type field.
    in.SetCurrentOffset((in.GetCurrentOffset() + 7) & ~7);
    in.Read(type, 6, false);
    in.Read(length, 10, false);
    EXPECT_EQ(code, 2u);
    // r is picked by the sender, so the test recomputes the check from the r it read instead of
    // expecting fixed words.
    EXPECT_EQ(check, m_pSocket->IdentityCheck(r));
    EXPECT_EQ(type, kProbeTypeId);
    // The length counts bytes: the 16-bit value is declared as 2.
    EXPECT_EQ(length, 2u);
    // Exactly the two payload bytes remain after the header, so nothing trails the frame.
    EXPECT_EQ(int(sent.bytes.size()), in.NumBytesRead() + 2);
    // Looped back, it reads as sent.
    Deliver({tAddress(60), sent.bytes});
    ASSERT_EQ(tProbeMsg::s_received.size(), 1u);
    EXPECT_EQ(tProbeMsg::s_received[0].value, 0xBEEF);
    // A message with nothing to say sends nothing.
    m_pTransport->sent.clear();
    m_pSocket->SendImmediate(tProbeMsg(1, true), tAddress(50));
    EXPECT_TRUE(m_pTransport->sent.empty());
}

TEST_F(nwSocketTest, ConnectSendsARequestThatAListeningPeerAccepts)
{
    Listen("pw");
    const nwConnectionHandle outgoing = m_pSocket->Connect(tAddress(70), "pw", false, nullptr);
    nwConnection* const connection = nwSocket::GetConnection(outgoing);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetStatus(), nwConnection::Connecting);
    EXPECT_EQ(outgoing.GetConnectionIndex(), 0);
    EXPECT_EQ(outgoing.GetSocketIndex(), 0);
    ASSERT_EQ(m_pTransport->sent.size(), 1u);
    // The request looped back from another address: this socket accepts it in entry 1.
    Deliver({tAddress(80), m_pTransport->sent[0].bytes});
    ASSERT_EQ(s_connected.size(), 1u);
    EXPECT_EQ(s_connected[0].GetConnectionIndex(), 1);
    // Unanswered, the request goes out again after 240 ticks.
    m_pTransport->sent.clear();
    // Deliver has already passed 10 ticks, so the request is 250 ticks old here.
    nwLink::Update(cTimeValue(240));
    EXPECT_EQ(m_pTransport->sent.size(), 1u);
}

TEST_F(nwSocketTest, StaleConnectionHandlesResolveToNothing)
{
    Listen("");
    Deliver(tPacket().ConnectRequest("").From(tAddress(10)));
    const nwConnectionHandle first = m_pSocket->GetConnection(0);
    ASSERT_NE(nwSocket::GetConnection(first), nullptr);
    nwSocket::GetConnection(first)->Close();
    nwLink::Update(cTimeValue(1)); // deleted
    // The same peer takes entry 0 again, so only the rest of the handle word can tell the old
    // connection from the new one.
    Deliver(tPacket().ConnectRequest("").From(tAddress(10)));
    const nwConnectionHandle reused = m_pSocket->GetConnection(0);
    ASSERT_FALSE(reused.IsNull());
    // Each entry spoils one part of a valid handle. If the old and new words happen to be equal,
    // the old one would resolve rightly, so a changed bit above the index parts stands in for it.
    const nwConnectionHandle wrongs[] = {
        first.GetWord() == reused.GetWord() ? nwConnectionHandle(reused.GetWord() ^ 0x20000u) : first,
        nwConnectionHandle(reused.GetWord() | 0x02u), // entry beyond the table
        nwConnectionHandle(reused.GetWord() | 0x100u), // another socket slot
        nwConnectionHandle(),
    };
    for (const nwConnectionHandle wrong : wrongs) {
        EXPECT_EQ(nwSocket::GetConnection(wrong), nullptr) << std::hex << wrong.GetWord();
    }
    // An index outside the table, on either side, gives a null handle.
    EXPECT_TRUE(m_pSocket->GetConnection(5).IsNull());
    EXPECT_TRUE(m_pSocket->GetConnection(-1).IsNull());
}

TEST_F(nwSocketTest, FailuresReachTheCallbackOnceAndEndTheConnection)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the fixture and the
        // connection as arguments.
        void (*fail)(nwSocketTest& test, nwConnection& connection);
        nwConnection::nwConnectionError error;
    };
    const Case cases[] = {
        {"reject chunk", [](nwSocketTest& t, nwConnection&) { t.Deliver(tPacket().Reject(4).From(tAddress(10))); },
            nwConnection::RejectedFull},
        {"close chunk", [](nwSocketTest& t, nwConnection&) { t.Deliver(tPacket().Code(5).From(tAddress(10))); },
            nwConnection::RemoteClosed},
        {"silence", [](nwSocketTest&, nwConnection&) { nwLink::Update(cTimeValue(6001)); }, nwConnection::Timeout},
    };
    for (const Case& c : cases) {
        s_errors.clear();
        // The address must be the one the reject and close chunks are sent from, because a chunk
        // is matched to its connection by sender.
        const nwConnectionHandle handle = m_pSocket->Connect(tAddress(10), "", false,
            [](nwConnectionHandle connection, nwConnection::nwConnectionError error) {
                s_errors.push_back({connection, error});
            });
        ASSERT_NE(nwSocket::GetConnection(handle), nullptr) << c.name;
        c.fail(*this, *nwSocket::GetConnection(handle));
        // The error has arrived and the connection is gone within the same update that handled the
        // failure.
        ASSERT_EQ(s_errors.size(), 1u) << c.name;
        EXPECT_EQ(s_errors[0].connection, handle) << c.name;
        EXPECT_EQ(s_errors[0].error, c.error) << c.name;
        EXPECT_EQ(nwSocket::GetConnection(handle), nullptr) << c.name;
        // A further update must not report the failure a second time.
        nwLink::Update(cTimeValue(1));
        EXPECT_EQ(s_errors.size(), 1u) << c.name;
    }
    // Each case frees its entry before the next one connects, so the time-out is again logged for
    // entry 0.
    EXPECT_TRUE(m_log.Contains("nwConnection[0]: Error = Timeout (7)"));
}

TEST_F(nwSocketTest, SilenceUpToTheTimeoutKeepsTheConnection)
{
    const nwConnectionHandle handle = m_pSocket->Connect(tAddress(10), "", false, nullptr);
    // The limit is inclusive: at exactly 6000 ticks the connection lives, and the one tick after
    // it ends it.
    nwLink::Update(cTimeValue(6000));
    EXPECT_NE(nwSocket::GetConnection(handle), nullptr);
    nwLink::Update(cTimeValue(1));
    EXPECT_EQ(nwSocket::GetConnection(handle), nullptr);
}

TEST_F(nwSocketTest, ClosingSendsOneCloseChunk)
{
    const nwConnectionHandle handle = m_pSocket->Connect(tAddress(10), "", false, nullptr);
    // Removes the connect request from the record, so that only the close is counted.
    m_pTransport->sent.clear();
    nwSocket::GetConnection(handle)->Close();
    // Closing twice is allowed: the object still exists until the next update, and the second call
    // sends nothing.
    nwSocket::GetConnection(handle)->Close();
    ASSERT_EQ(m_pTransport->sent.size(), 1u);
    // The 4-bit code 5 fills the low half of the byte and the high half stays zero.
    EXPECT_EQ(m_pTransport->sent[0].bytes, std::vector<uint8_t> {5});
}

TEST_F(nwSocketTest, SendsReachOnlyConnectedPeersThatTheMaskAllows)
{
    Listen("");
    Deliver(tPacket().ConnectRequest("").From(tAddress(10)));
    nwConnection* const connection = nwSocket::GetConnection(m_pSocket->GetConnection(0));
    ASSERT_NE(connection, nullptr);
    struct Case {
        unsigned int sendMask;
        unsigned int mask;
        bool taken;
    };
    // A mask of 0 asks for nothing and passes. A mask of 1 needs bit 0 in the connection's own
    // mask, so 1 passes and 2 is refused, as 2 & 1 is 0.
    for (const Case& c : {Case {0, 0, true}, Case {0, 1, false}, Case {1, 1, true}, Case {2, 1, false}}) {
        // Switching on the wanted bits and off all others sets the whole mask, so nothing is
        // carried over from the previous case.
        connection->SetSendMaskOnOff(c.sendMask, ~c.sendMask);
        EXPECT_EQ(connection->Send(nwConnection::Reliable, tProbeMsg(1), c.mask, nullptr), c.taken)
            << c.sendMask << " " << c.mask;
    }
    // SendToAll builds the message once, whatever the number of peers.
    tProbeMsg::s_nWrites = 0;
    m_pSocket->SendToAll(nwConnection::Reliable, tProbeMsg(1), 0, nwConnectionHandle());
    EXPECT_EQ(tProbeMsg::s_nWrites, 1);
}

TEST(nwMsgTypeTest, RegistryKeepsTheFirstRecordAndKnowsOnlyRegisteredIds)
{
    // The second registration of an id gets the first record back unchanged: its name and other
    // arguments are dropped without an error.
    const nwMsgType* const first = nwMsgType::InitializeType(41, 1, "first", nullptr);
    const nwMsgType* const second = nwMsgType::InitializeType(41, 0, "second", nullptr);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second->GetName(), "first");
    EXPECT_EQ(nwMsgType::GetTypeFromId(41), first);
    // 0 and 63 fit the 6-bit range but have no record, while 64 and 1000 lie beyond the table. All
    // four give null.
    for (const unsigned int id : {0u, 63u, 64u, 1000u}) {
        EXPECT_EQ(nwMsgType::GetTypeFromId(id), nullptr) << id;
    }
    EXPECT_EQ(nwMsgType::InitializeType(64, 0, "too far", nullptr), nullptr);
}

TEST(nwMsgTypeTest, BufferHandsOutAlignedRangesUntilFull)
{
    nwMsgBuffer fresh;
    void* const start = fresh.Malloc(40);
    // Used space counts the 40 bytes asked for. The rounding to 48 happens when the next range is
    // placed, which is why next starts 48 bytes after start.
    EXPECT_EQ(fresh.GetUsed(), 40);
    void* const next = fresh.Malloc(8);
    EXPECT_EQ(static_cast<char*>(next) - static_cast<char*>(start), 48);
    // Part of the buffer is taken, so a request for its full size cannot fit and gets null.
    EXPECT_EQ(fresh.Malloc(nwMsgBuffer::kSize), nullptr);
}
