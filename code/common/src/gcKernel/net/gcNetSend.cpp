/*
 * Sends messages and answers questions about connections for the rest of the game, without holding
 * state of its own. Each call looks up the host connection or the game socket anew from its
 * handle, so nothing here keeps a pointer to one that has since closed. When the lookup gives
 * null, sends do nothing and queries report zero or false.
 */
#include "gcKernel/net/gcNetSend.h"

#include "gcKernel/net/gcNetGame.h"

#include "nwLink/link/nwLink.h"
#include "nwLink/transport/nwSocket.h"

namespace {

nwConnection* HostConnection()
{
    return nwSocket::GetConnection(gcNetGame::GetHostConnection());
}

nwSocket* GameSocket()
{
    return nwSocket::GetSocket(nwLink::GetGameSocket());
}

} // namespace

void gcNetSend(nwConnection::nwSendMethod method, const nwMsg& message, unsigned int mask)
{
    if (nwConnection* const host = HostConnection()) {
        host->Send(method, message, mask, nullptr);
    }
}

void gcNetSendToConnection(nwConnection::nwSendMethod method, int count, const nwConnectionHandle* connections,
                           const nwMsg& message, unsigned int mask)
{
    for (int i = 0; i < count; ++i) {
        // Handles that no longer resolve are skipped, and the rest of the list is still served.
        if (nwConnection* const connection = nwSocket::GetConnection(connections[i])) {
            connection->Send(method, message, mask, nullptr);
        }
    }
}

void gcNetSendToAll(nwConnection::nwSendMethod method, const nwMsg& message, unsigned int mask,
                    nwConnectionHandle except)
{
    if (nwSocket* const socket = GameSocket()) {
        socket->SendToAll(method, message, mask, except);
    }
}

void gcNetFlush()
{
    if (nwSocket* const socket = GameSocket()) {
        socket->FlushAll();
    }
}

// Changes the send mask on the host connection and on the connections of the game socket, so one
// call works on either side of a game.
void gcNetSetStateBitsOnOff(unsigned int on, unsigned int off)
{
    if (nwConnection* const host = HostConnection()) {
        host->SetSendMaskOnOff(on, off);
    }
    if (nwSocket* const socket = GameSocket()) {
        for (int i = 0; i < socket->GetMaxConnections(); ++i) {
            // Slots are walked up to the maximum, not the number in use, so empty ones have to be
            // passed over.
            if (nwConnection* const connection = nwSocket::GetConnection(socket->GetConnection(i))) {
                connection->SetSendMaskOnOff(on, off);
            }
        }
    }
}

// A host connection counts as 1 whatever its status, and the socket is then not looked at.
// Otherwise the slots that are filled and not closed are counted: of four slots with one empty and
// one closed, the result is 2.
int gcNetGetConnectionCount(int /*which*/)
{
    if (HostConnection() != nullptr) {
        return 1;
    }
    const nwSocket* const socket = GameSocket();
    if (socket == nullptr) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < socket->GetMaxConnections(); ++i) {
        const nwConnection* const connection = nwSocket::GetConnection(socket->GetConnection(i));
        if (connection != nullptr && connection->GetStatus() != nwConnection::Closed) {
            ++count;
        }
    }
    return count;
}

bool gcNetIsClientConnected()
{
    const nwConnection* const host = HostConnection();
    return host != nullptr && host->GetStatus() == nwConnection::Connected;
}

// Covers both stages before Connected, so this and gcNetIsClientConnected are never true for the
// same status.
bool gcNetIsClientConnecting()
{
    const nwConnection* const host = HostConnection();
    return host != nullptr
        && (host->GetStatus() == nwConnection::Connecting || host->GetStatus() == nwConnection::Negotiating);
}

bool gcNetIsServerReady()
{
    const nwConnection* const host = HostConnection();
    // Only the lowest bit of the send mask decides: a mask of 5 means ready, a mask of 4 does not.
    return host != nullptr && (host->GetSendMask() & 1u) != 0;
}
