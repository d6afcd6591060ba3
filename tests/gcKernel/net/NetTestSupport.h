#pragma once

// tNetFixture: a game socket over the in-memory transport with live connections, so that
// connection handles resolve as they do in network play.

#include "support/MemoryTransport.h"

#include "nwLink/transport/nwConnection.h"
#include "nwLink/link/nwLink.h"
#include "nwLink/config/nwLinkConfig.h"
#include "nwLink/transport/nwSocket.h"

#include <gtest/gtest.h>

class tNetFixture : public testing::Test {
protected:
    // A game socket of `connections` entries, each entry connected to its own peer.
    explicit tNetFixture(int connections = 2)
    {
        nwLink::Initialize();
        nwLink::SetGameMode(nwLink::LAN);
        m_socket = nwLink::CreateGameSocket(connections, 0xFFFF);
        nwSocket* const socket = nwSocket::GetSocket(m_socket);
        for (int i = 0; i < connections; ++i) {
            socket->Connect(tAddress(100u + 10u * unsigned(i)), "", false, nullptr);
        }
    }
    ~tNetFixture() override
    {
        nwLink::SetGameMode(nwLink::None);
        nwLink::Uninitialize();
    }

    nwSocket* Socket() const { return nwSocket::GetSocket(m_socket); }
    nwConnectionHandle Connection(int index) const { return Socket()->GetConnection(index); }
    tMemoryTransport* Transport() const { return tTransportScope::Last(); }

    nwConfigBase m_config {nullptr};
    tTransportScope m_scope;
    nwSocketHandle m_socket;
};
