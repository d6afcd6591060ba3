/*
 * Takes network play through a client's start, the host's answer, the loss of the connection and
 * the stop, and checks what the state word, the handles and the sends show at each stage.
 * StartNetworkClient makes a game socket whose one connection is the host, and the queries resolve
 * that connection by handle. An in-memory transport carries the traffic, and time moves by the
 * amount given to UpdateNetwork. The state word, the local client id, the error hook and the two
 * recorders are global, so the fixture sets them before each test and clears the game's own
 * afterwards.
 */
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetSend.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcReplicationGroup.h"

#include "NetTestSupport.h"

#include "support/ConfigTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "nwLink/transport/nwMsg.h"

#include "cFoundation/io/cOutStream.h"

#include <optional>
#include <vector>

namespace {

// A message that counts the times it is built.
class tCountedMsg : public nwMsg {
public:
    // The function-local static registers the type once, at the first call; later messages and
    // tests share the result.
    static const nwMsgType* Type()
    {
        static const nwMsgType* s_pType = nwMsgType::InitializeType(42, 0, "tCountedMsg", nullptr);
        return s_pType;
    }
    const nwMsgType* GetType() const override { return Type(); }
    void Write(cOutStream& out, nwSocketHandle, const nwAddress&, nwConnectionHandle) const override
    {
        // Write is const and is called by the library, so the count is static. It rises once for
        // each connection that takes the message, which lets tests tell a skipped send from a sent
        // one.
        ++s_nWrites;
        out.Write(true);
    }
    void Read(cInStream&, nwSocketHandle, const nwAddress&, nwConnectionHandle) override {}

    static inline int s_nWrites = 0;
};

// At namespace scope because the hook is a lambda without captures and cannot reach the fixture.
std::vector<nwConnection::nwConnectionError> s_hookErrors;

// Network play back to idle around each test, with the memory transport installed.
class gcNetGameTest : public testing::Test {
protected:
    // The member initialisers run before this body, so the transport and the configuration are in
    // place by the time the link is initialised.
    gcNetGameTest()
    {
        g_NetState = 0;
        gcNetGame::SetLocalClientId(0);
        s_hookErrors.clear();
        tCountedMsg::s_nWrites = 0;
        gcNetGame::SetConnectionErrorHook(
            [](nwConnectionHandle, nwConnection::nwConnectionError error) { s_hookErrors.push_back(error); });
        nwLink::Initialize();
        nwLink::SetGameMode(nwLink::LAN);
    }
    ~gcNetGameTest() override
    {
        // The game stops while the link and the transport still exist. The state word is cleared
        // last, since a stop leaves the lock-step bit standing and the next test would see it.
        gcNetGame::StopNetworkGame();
        gcNetGame::SetConnectionErrorHook(nullptr);
        nwLink::SetGameMode(nwLink::None);
        g_NetState = 0;
    }

    // Resolves the handle afresh at each call and gives null once the connection has gone. Tests
    // that end the connection should call it again and not keep the pointer.
    static nwConnection* Host() { return nwSocket::GetConnection(gcNetGame::GetHostConnection()); }

    LogCapture m_log;
    nwConfigBase m_config {nullptr};
    // Optional so that a test can take the transport away early and see a start fail.
    std::optional<tTransportScope> m_scope {std::in_place};
};

} // namespace

TEST_F(gcNetGameTest, AClientStartConnectsToTheHost)
{
    ASSERT_TRUE(gcNetGame::StartNetworkClient(false, tAddress(10), "pw"));
    EXPECT_EQ(g_NetState, kNetState_Networked | kNetState_Client);
    EXPECT_TRUE(gcNetIsPureClient());
    EXPECT_EQ(gcNetGame::GetLocalClientId(), -1);
    ASSERT_NE(Host(), nullptr);
    EXPECT_EQ(Host()->GetAddress(), tAddress(10));
    EXPECT_EQ(nwSocket::GetSocket(nwLink::GetGameSocket())->GetMaxConnections(), 1);
    EXPECT_EQ(tTransportScope::Last()->GetPort(), 0);
    EXPECT_TRUE(gcNetIsClientConnecting());
    EXPECT_FALSE(gcNetIsClientConnected());
    EXPECT_TRUE(m_log.Contains("NetGame: Starting network client."));
    // A second start ends the first: one socket, one connection.
    const nwSocketHandle first = nwLink::GetGameSocket();
    ASSERT_TRUE(gcNetGame::StartNetworkClient(false, tAddress(20), "pw"));
    EXPECT_EQ(nwSocket::GetSocket(first), nullptr);
    EXPECT_EQ(Host()->GetAddress(), tAddress(20));
    EXPECT_TRUE(m_log.Contains("NetGame: Stopping network game."));
}

TEST_F(gcNetGameTest, WithoutATransportTheStartFailsAndLocalPlayGoesOn)
{
    m_scope.reset();
    // Lock step is switched on so that the failed start leaves a trace: the networked and client
    // bits are taken back, the lock-step bit is not.
    Property(m_config, "Lock Step").SetValue(m_config, true);
    EXPECT_FALSE(gcNetGame::StartNetworkClient(false, tAddress(10), ""));
    EXPECT_EQ(g_NetState, kNetState_LockStep); // bit 3 is left as the start set it
    EXPECT_FALSE(gcNetIsPureClient());
    EXPECT_EQ(gcNetGame::GetLocalClientId(), 0);
    EXPECT_TRUE(nwLink::GetGameSocket().IsNull());
    EXPECT_EQ(gcNetGetConnectionCount(0), 0);
}

TEST_F(gcNetGameTest, LockStepFollowsTheConfigurationAtEachStart)
{
    // On first, then off: the stop keeps the bit, so the second start has to clear what the first
    // one set.
    for (const bool lockStep : {true, false}) {
        Property(m_config, "Lock Step").SetValue(m_config, lockStep);
        ASSERT_TRUE(gcNetGame::StartNetworkClient(false, tAddress(10), ""));
        EXPECT_EQ(gcNetIsLockStep(), lockStep);
        gcNetGame::StopNetworkGame();
        EXPECT_EQ(g_NetState, lockStep ? kNetState_LockStep : 0u);
    }
}

TEST_F(gcNetGameTest, StoppingOutsideANetworkGameTouchesNothing)
{
    g_NetState = kNetState_Hosting | kNetState_Synchronised; // bit 0 clear: no network game
    gcNetGame::SetLocalClientId(5);
    gcNetGame::StopNetworkGame();
    EXPECT_EQ(g_NetState, kNetState_Hosting | kNetState_Synchronised);
    EXPECT_EQ(gcNetGame::GetLocalClientId(), 5);
    EXPECT_FALSE(m_log.Contains("NetGame: Stopping network game."));
    // Inside one, every bit but lock step goes.
    g_NetState = 0x1F;
    gcNetGame::StopNetworkGame();
    // 0x1F sets bits 0 to 4. Bit 0 marks a network game, so this stop acts, and only 0x08 remains.
    EXPECT_EQ(g_NetState, kNetState_LockStep);
    EXPECT_EQ(gcNetGame::GetLocalClientId(), 0);
}

// The host connection fails inside the library's update; the handler ends network play, the
// socket included, while that update is still running.
TEST_F(gcNetGameTest, LosingTheHostEndsNetworkPlayFromInsideTheUpdate)
{
    ASSERT_TRUE(gcNetGame::StartNetworkClient(false, tAddress(10), ""));
    const uint16_t count = gcReplicationGroup::GetUpdateCount();
    // A single step of 6001 is long enough for the unanswered connect to time out, so the failure
    // is raised within this one call.
    gcNetGame::UpdateNetwork(cTimeValue(6001));
    // The sum is an int, so it is cut back to 16 bits to follow the counter when it wraps: 65535 +
    // 1 gives 0, not 65536.
    EXPECT_EQ(gcReplicationGroup::GetUpdateCount(), uint16_t(count + 1));
    EXPECT_EQ(s_hookErrors, std::vector<nwConnection::nwConnectionError> {nwConnection::Timeout});
    EXPECT_FALSE(gcNetIsNetworked());
    EXPECT_TRUE(nwLink::GetGameSocket().IsNull());
    EXPECT_EQ(Host(), nullptr);
    // The update must cope with having no socket, and the error already reported must not come a
    // second time.
    gcNetGame::UpdateNetwork(cTimeValue(10));
    EXPECT_EQ(s_hookErrors.size(), 1u);
}

TEST_F(gcNetGameTest, QueriesFollowTheHostConnection)
{
    EXPECT_FALSE(gcNetIsClientConnected());
    EXPECT_FALSE(gcNetIsServerReady());
    ASSERT_TRUE(gcNetGame::StartNetworkClient(false, tAddress(10), ""));
    EXPECT_FALSE(gcNetIsServerReady());
    Host()->OnConnectionAccepted();
    EXPECT_TRUE(gcNetIsClientConnected());
    EXPECT_FALSE(gcNetIsClientConnecting());
    // An accepted connection is not yet a ready server; bit 0 of the send mask has to be on as
    // well.
    Host()->SetSendMaskOnOff(1, 0);
    EXPECT_TRUE(gcNetIsServerReady());
    for (const int which : {0, 1}) {
        EXPECT_EQ(gcNetGetConnectionCount(which), 1) << which;
    }
    // Closing ends the connected state at once, but the connection stays in the socket until the
    // next update removes it.
    Host()->Close();
    EXPECT_FALSE(gcNetIsClientConnected());
    gcNetGame::UpdateNetwork(cTimeValue(1)); // the closed connection goes
    EXPECT_FALSE(gcNetIsServerReady());
    EXPECT_EQ(gcNetGetConnectionCount(0), 0);
}

TEST_F(gcNetGameTest, SendsSkipWhatNoLongerResolves)
{
    ASSERT_TRUE(gcNetGame::StartNetworkClient(false, tAddress(10), ""));
    const tCountedMsg message;
    gcNetSend(nwConnection::Reliable, message, 0); // Connecting: not taken
    EXPECT_EQ(tCountedMsg::s_nWrites, 0);
    Host()->OnConnectionAccepted();
    gcNetSend(nwConnection::Reliable, message, 1); // send mask bit 0 clear
    EXPECT_EQ(tCountedMsg::s_nWrites, 0);
    gcNetSend(nwConnection::Reliable, message, 0);
    EXPECT_EQ(tCountedMsg::s_nWrites, 1);
    const nwConnectionHandle handles[] = {gcNetGame::GetHostConnection(), nwConnectionHandle(0x12340100u),
        nwConnectionHandle(), gcNetGame::GetHostConnection()};
    // The host is listed twice and takes the message twice, so the count goes from 1 to 3. The
    // unknown and the null handle lie between the two and must be passed over without ending the
    // loop.
    gcNetSendToConnection(nwConnection::Reliable, 4, handles, message, 0);
    EXPECT_EQ(tCountedMsg::s_nWrites, 3);
    gcNetSendToAll(nwConnection::Reliable, message, 0, nwConnectionHandle());
    EXPECT_EQ(tCountedMsg::s_nWrites, 4);
    gcNetFlush();
    // Once the game has stopped, the sends and the flush have no socket to work on and must simply
    // return, leaving the count at 4.
    gcNetGame::StopNetworkGame();
    gcNetSend(nwConnection::Reliable, message, 0);
    gcNetSendToAll(nwConnection::Reliable, message, 0, nwConnectionHandle());
    gcNetFlush();
    EXPECT_EQ(tCountedMsg::s_nWrites, 4);
}

TEST_F(gcNetGameTest, AHostCountsItsOpenConnections)
{
    const nwSocketHandle handle = nwLink::CreateGameSocket(4, 0xFFFF);
    nwSocket* const socket = nwSocket::GetSocket(handle);
    for (uint32_t peer : {1u, 2u, 3u}) {
        socket->Connect(tAddress(peer * 10), "", false, nullptr);
    }
    EXPECT_EQ(gcNetGetConnectionCount(0), 3);
    // Three of four entries are in use. A closed connection leaves the count immediately, without
    // an update, so 3 becomes 2.
    nwSocket::GetConnection(socket->GetConnection(1))->Close();
    EXPECT_EQ(gcNetGetConnectionCount(1), 2);
}
