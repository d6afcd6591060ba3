#pragma once

// nwSocketHandle and nwSocket: the one datagram endpoint the library may hold and its handle.
// The socket owns its transport and a table of connections allocated from the library pool;
// it reads every waiting packet, hands a live connection the chunks that are its own, answers
// connect requests and carries connectionless messages. There is one socket slot, so at most
// one socket exists (the game socket). This platform has no transport, so Create gives the
// null handle unless a transport creator is installed (nwTransport::SetCreator).
// Main thread only.

#include "nwLink/transport/nwAddress.h"
#include "nwLink/transport/nwConnection.h"
#include "nwLink/transport/nwConnectionHandle.h"
#include "nwLink/transport/nwSocketHandle.h"
#include "nwLink/transport/nwTransport.h"

#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cInStream;
class cOutStream;
class nwInPacket;
class nwMsg;

class nwSocket : public cMemPoolAllocated {
public:
    using nwTransportType = nwTransport::nwTransportType;
    static constexpr nwTransportType kGameTransport = nwTransport::kGameTransport;
    static constexpr int kMaxSockets = 1;
    static constexpr int kMaxConnections = 256; // the connection index is one byte
    static constexpr int kPasswordSize = 8; // bytes: 7 characters and the terminator

    // The chunk codes of a packet, each a u4 before its body.
    enum ChunkCode : int {
        kChunkConnectRequest = 0,
        kChunkReject = 1,
        kChunkConnectionless = 2,
        kChunkPing = 3,
        kChunkPingReply = 4,
        kChunkClose = 5,
        kChunkAck = 6,
        kChunkBlockUnreliable = 7,
        kChunkBlockUnsecured = 8,
        kChunkBlockReliable = 9,
    };
    static constexpr int kChunkCodeBits = 4;

    using CanAcceptFunc = bool (*)();
    using ConnectedFunc = void (*)(nwConnectionHandle connection);
    using ErrorFunc = nwConnection::ErrorCallback;

    // A socket over a transport of type on port proving version, with a table of
    // maxConnections (0..256) connections of reliableBufferSize bytes of reliable buffer
    // each. The null handle, with nothing left behind, when the slot is taken, there is no
    // transport (always, here), maxConnections is out of range or memory is short.
    static nwSocketHandle Create(nwTransportType type, unsigned short port, unsigned int version, int maxConnections,
                                 int reliableBufferSize);
    // Closes and frees the socket of handle; nothing for a handle that names none. Called from
    // inside the socket's own update (a callback or message handler ending network play), the
    // handle stops resolving at once and the socket is freed when its update returns.
    static void Destroy(nwSocketHandle handle);
    // The socket of handle while it is that socket's own handle; else null.
    static nwSocket* GetSocket(nwSocketHandle handle);
    // The live connection of handle (tag, socket and table entry all match); else null.
    static nwConnection* GetConnection(nwConnectionHandle handle);
    // Updates the one socket, if any.
    static void UpdateAll(cTimeValue dt);

    // Stores the callbacks and the password (7 characters); listens. Always true.
    bool Listen(const char* password, CanAcceptFunc canAccept, ConnectedFunc onConnected, ErrorFunc onError);
    bool IsListening() const { return m_bListening; }
    // A new outgoing connection, Connecting, its first request sent; null when the table is
    // full or memory is short. The bool is not used.
    nwConnectionHandle Connect(const nwAddress& address, const char* password, bool unused, ErrorFunc onError);
    // The first connection, in table order, at address; null when none.
    nwConnectionHandle FindConnection(const nwAddress& address) const;
    // The handle of table entry index; null outside the table or for an empty entry.
    nwConnectionHandle GetConnection(int index) const;
    int GetMaxConnections() const { return m_nMaxConnections; }
    nwSocketHandle GetHandle() const { return m_handle; }
    unsigned int GetVersion() const { return m_nVersion; }
    const char* GetPassword() const { return m_password; }

    // One connectionless message to address; nothing when its Write cleared the dirty mark.
    void SendImmediate(const nwMsg& message, const nwAddress& address);
    // The message built once, then queued on every connection but except.
    void SendToAll(nwConnection::nwSendMethod method, const nwMsg& message, unsigned int mask, nwConnectionHandle except);
    // FlushAll of every Connected connection.
    void FlushAll();
    // Receives every waiting packet, then updates each connection and deletes the Closed.
    void Update(cTimeValue dt);

    bool AddressFromString(const char* text, nwAddress* outAddress);
    bool AddressToString(const nwAddress& address, char* out, int size);
    void GetBroadcastAddress(unsigned short port, nwAddress* outAddress);
    nwTransport* GetTransport() const { return m_pTransport; }

    // The connections' side: a connect request (code 0) with password to address.
    void SendConnectRequest(const nwAddress& address, const char* password);
    // The identity check of a random word r under this socket's version.
    uint32_t IdentityCheck(uint32_t r) const;

private:
    nwSocket(nwTransport* transport, nwSocketHandle handle, unsigned int version, int maxConnections,
             int reliableBufferSize);
    ~nwSocket();

    // A fresh random word r and its identity check, both u32*.
    void WriteIdentity(cOutStream& out) const;
    // Whether the r and check that follow pass; false when they run past the packet.
    bool ReadIdentity(cInStream& in) const;
    bool AllocateConnectionTable();
    nwConnectionHandle CreateConnection(const nwAddress& address, ErrorFunc onError);
    void DestroyConnection(int index);
    void ReceivePackets();
    void ReceivePacket(nwInPacket& packet, const nwAddress& sender);
    // false: the rest of the packet is dropped.
    bool ReceiveChunk(int code, nwInPacket& packet, const nwAddress& sender, nwConnection* connection);
    void ReceiveConnectRequest(nwInPacket& packet, const nwAddress& sender, nwConnection* connection);
    void ReceiveReject(nwInPacket& packet, nwConnection* connection);
    bool ReceiveConnectionless(nwInPacket& packet, const nwAddress& sender, nwConnection* connection);
    void SendReject(const nwAddress& address, nwConnection::nwConnectionError error);
    void UpdateConnections(cTimeValue dt);

    nwTransport* m_pTransport;
    int m_nReliableBufferSize; // bytes per connection
    int m_nMaxConnections;
    nwConnection** m_ppConnections = nullptr; // m_nMaxConnections entries, from the library pool
    nwSocketHandle m_handle;
    unsigned int m_nVersion;
    char m_password[kPasswordSize] = {};
    bool m_bListening = false;
    bool m_bUpdating = false; // inside Update
    bool m_bDestroyed = false; // destroyed during Update: freed when it returns
    CanAcceptFunc m_canAccept = nullptr;
    ConnectedFunc m_onConnected = nullptr;
    ErrorFunc m_onError = nullptr;

    static nwSocket* s_pSockets[kMaxSockets];
};
