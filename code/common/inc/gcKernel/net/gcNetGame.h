#pragma once

// gcNetGame: the game-wide state of network play around the network-state word: the
// client's connection to its host, the client id the host assigned, the maximum number of
// connections; starting a client and stopping any network game; the per-frame network step.
// The game object's StartNetworkClient, StopNetworkGame and UpdateNetwork are these. On this
// platform no socket can be made, so a client start fails and local play goes on.
// Main thread only; the connection-error handler runs inside the network library's update.
// Left to the lobby and voice changes: the lobby's notification and game record in
// UpdateNetwork and the stop call, and the local voice talker (this platform has neither).

#include "nwLink/transport/nwAddress.h"
#include "nwLink/transport/nwConnection.h"
#include "nwLink/transport/nwConnectionHandle.h"

#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class gcNetGame {
public:
    // The game's own reaction to a failed connection (its "OnConnectionError" event), run
    // after a failed host connection has stopped the network game.
    using ConnectionErrorHook = void (*)(nwConnectionHandle connection, nwConnection::nwConnectionError error);

    // Stops any network game, enters the client state (network-state bits 0 and 1, bit 3
    // from the configuration's lock step) and connects to host; false, with the network
    // game stopped again, when the socket or the connection cannot be made.
    static bool StartNetworkClient(bool flag, const nwAddress& host, const char* password);
    // Nothing outside a network game; else the socket goes, bits 0, 1, 2 and 4 clear and the
    // client id returns to 0.
    static void StopNetworkGame();
    // The network library's update, then one step of the replication update count.
    static void UpdateNetwork(cTimeValue dt);
    // Sends what every connection of the game socket holds; nothing without the socket.
    static void FlushGameSocket();

    // The host connection; it stops resolving once closed.
    static nwConnectionHandle GetHostConnection() { return s_hostConnection; }
    // 0 outside a network game or on a host, -1 while a client waits for its id.
    static int GetLocalClientId() { return s_nLocalClientId; }
    static void SetLocalClientId(int id) { s_nLocalClientId = id; }
    // 1 at load; the command line's "max_connections".
    static int GetMaxConnections() { return s_nMaxConnections; }
    static void SetMaxConnections(int count) { s_nMaxConnections = count; }

    static void SetConnectionErrorHook(ConnectionErrorHook hook) { s_connectionErrorHook = hook; }
    // The handler every connection of the game reports to: a failed host connection stops
    // the network game; then the hook, when set.
    static void OnConnectionError(nwConnectionHandle connection, nwConnection::nwConnectionError error);

private:
    static nwConnectionHandle s_hostConnection;
    static int32_t s_nLocalClientId;
    static int32_t s_nMaxConnections;
    static ConnectionErrorHook s_connectionErrorHook;
};
