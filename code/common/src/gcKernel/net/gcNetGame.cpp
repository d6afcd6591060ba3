/*
 * Starts and stops the client side of a network game and runs its regular update. The state lives
 * in the g_NetState bits, the host connection and the local client id, which change together. A
 * failed start and an error on the host connection both end in StopNetworkGame, so there is one
 * way back to the offline state.
 */
#include "gcKernel/net/gcNetGame.h"

#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcReplicationGroup.h"

#include "nwLink/link/nwLink.h"
#include "nwLink/config/nwLinkConfig.h"
#include "nwLink/transport/nwSocket.h"

#include "cFoundation/system/cLog.h"

nwConnectionHandle gcNetGame::s_hostConnection;
int32_t gcNetGame::s_nLocalClientId = 0;
int32_t gcNetGame::s_nMaxConnections = 1;
gcNetGame::ConnectionErrorHook gcNetGame::s_connectionErrorHook = nullptr;

bool gcNetGame::StartNetworkClient(bool flag, const nwAddress& host, const char* password)
{
    StopNetworkGame();
    cLogInfo_("NetGame: Starting network client.");
    // StopNetworkGame returns early unless the game counts as networked, so these bits go in
    // before the steps that can fail; otherwise a failed start would not be cleaned up.
    g_NetState |= kNetState_Networked | kNetState_Client;
    const nwConfigBase* const config = nwConfigBase::Get();
    if (config != nullptr && config->IsLockStep()) {
        g_NetState |= kNetState_LockStep;
    } else {
        g_NetState &= ~kNetState_LockStep;
    }
    nwSocket* const socket = nwSocket::GetSocket(nwLink::CreateGameSocket(1, 0));
    if (socket == nullptr) {
        StopNetworkGame();
        return false;
    }
    s_hostConnection = socket->Connect(host, password, flag, &gcNetGame::OnConnectionError);
    if (nwSocket::GetConnection(s_hostConnection) == nullptr) {
        StopNetworkGame();
        return false;
    }
    // The id is -1 after a successful start and 0 again once the game is stopped.
    s_nLocalClientId = -1;
    return true;
}

void gcNetGame::StopNetworkGame()
{
    if (!gcNetIsNetworked()) {
        return;
    }
    cLogInfo_("NetGame: Stopping network game.");
    nwLink::DestroyGameSocket();
    // The lock step bit is left alone here, as the next client start sets or clears it from the
    // configuration.
    g_NetState &= ~(kNetState_Networked | kNetState_Client | kNetState_Hosting | kNetState_Synchronised);
    s_nLocalClientId = 0;
}

void gcNetGame::UpdateNetwork(cTimeValue dt)
{
    nwLink::Update(dt);
    gcReplicationGroup::Update();
}

void gcNetGame::FlushGameSocket()
{
    if (nwSocket* const socket = nwSocket::GetSocket(nwLink::GetGameSocket())) {
        socket->FlushAll();
    }
}

void gcNetGame::OnConnectionError(nwConnectionHandle connection, nwConnection::nwConnectionError error)
{
    if (connection == s_hostConnection) {
        StopNetworkGame();
    }
    // The hook hears of errors on any connection, and after a host error it runs with the game
    // already stopped.
    if (s_connectionErrorHook != nullptr) {
        s_connectionErrorHook(connection, error);
    }
}
