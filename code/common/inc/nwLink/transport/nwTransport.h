#pragma once

// nwTransport: the datagram carrier beneath a socket, an interface the platform fills in.
// This platform has no transport: Create gives null unless a creator has been installed
// (SetCreator), which is how a platform, or a test's in-memory transport, supplies one. Every
// packet the library sends goes through Send, which drops the configured share of them.
// Owned by its socket. Main thread only.

#include "nwLink/transport/nwAddress.h"

class nwInPacket;
class nwOutPacket;

// An address's printable form, for log lines.
struct nwAddressText {
    char text[256];
};

class nwTransport {
public:
    // The kinds of transport; kind 0 is the platform's game transport.
    enum nwTransportType : int {
        kGameTransport = 0,
    };
    using Creator = nwTransport* (*)(nwTransportType type, unsigned short port);


    nwTransport() = default;
    nwTransport(const nwTransport&) = delete;
    nwTransport& operator=(const nwTransport&) = delete;

    virtual bool AddressToString(const nwAddress& address, char* out, int size) = 0;
    virtual bool AddressFromString(const char* text, nwAddress* outAddress) = 0;
    virtual void GetBroadcastAddress(unsigned short port, nwAddress* outAddress) = 0;
    // Sends the packet's written bytes as one datagram; false on failure.
    virtual bool SendPacket(const nwAddress& address, const nwOutPacket& packet) = 0;
    // One waiting datagram into packet's buffer, without blocking: its sender and byte count;
    // false when none waits.
    virtual bool ReceivePacket(nwInPacket* packet, nwAddress* outSender, int* outSize) = 0;
    virtual void BeginSecureRegion(nwOutPacket& /*packet*/) {}
    virtual void EndSecureRegion(nwOutPacket& /*packet*/) {}
    virtual ~nwTransport() = default;

    // The installed creator's transport for type on port; null without one (always, here).
    static nwTransport* Create(nwTransportType type, unsigned short port);
    // Installs creator (null: none); returns the one installed before.
    static Creator SetCreator(Creator creator);
    // Deletes transport, when not null.
    static void Destroy(nwTransport* transport);

    // Percent of outgoing packets dropped, 0..100 (larger values drop all).
    void SetSendDropRate(unsigned int percent) { m_nSendDropRate = percent; }
    unsigned int GetSendDropRate() const { return m_nSendDropRate; }

    // AddressToString into a fresh text.
    nwAddressText ToText(const nwAddress& address);

    // True without sending for an empty packet or a simulated loss; else SendPacket.
    bool Send(const nwAddress& address, const nwOutPacket& packet);
    // Zeroes sender and size, then ReceivePacket; the packet reads exactly the bytes received.
    bool Receive(nwInPacket* packet, nwAddress* outSender, int* outSize);

private:
    unsigned int m_nSendDropRate = 0; // percent

    static Creator s_creator;
};
