#pragma once

// tMemoryTransport: an in-memory datagram transport for the network library's tests, fuzz
// targets and seed writers. While a tTransportScope lives, nwTransport::Create makes one and
// the scope keeps the newest: datagrams queued in `incoming` are what the socket receives,
// and every packet the socket sends lands in `sent`. Addresses print as "a.b.c.d.e".

#include "nwLink/transport/nwPacket.h"
#include "nwLink/transport/nwTransport.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

struct tDatagram {
    nwAddress address;
    std::vector<uint8_t> bytes;
};

class tMemoryTransport : public nwTransport {
public:
    explicit tMemoryTransport(unsigned short port) : m_nPort(port) {}

    bool AddressToString(const nwAddress& a, char* out, int size) override
    {
        std::snprintf(out, size_t(size), "%u.%u.%u.%u.%u", a.GetFirstWord(), a.GetBodyWord(0), a.GetBodyWord(1),
            a.GetBodyWord(2), a.GetBodyWord(3));
        return true;
    }
    bool AddressFromString(const char* text, nwAddress* outAddress) override
    {
        uint32_t first = 0;
        uint32_t body[4] = {};
        if (std::sscanf(text, "%u.%u.%u.%u.%u", &first, &body[0], &body[1], &body[2], &body[3]) != 5) {
            return false;
        }
        *outAddress = nwAddress(first, body);
        return true;
    }
    void GetBroadcastAddress(unsigned short port, nwAddress* outAddress) override
    {
        *outAddress = nwAddress(0xFFFFFFFFu, {port, 0, 0, 0});
    }
    bool SendPacket(const nwAddress& address, const nwOutPacket& packet) override
    {
        sent.push_back({address, std::vector<uint8_t>(packet.GetBytes(), packet.GetBytes() + packet.GetSize())});
        return sendSucceeds;
    }
    bool ReceivePacket(nwInPacket* packet, nwAddress* outSender, int* outSize) override
    {
        ++receiveCalls;
        if (incoming.empty()) {
            return false;
        }
        const tDatagram& next = incoming.front();
        const size_t size = next.bytes.size() < size_t(kMaxPacketSize) ? next.bytes.size() : size_t(kMaxPacketSize);
        if (size > 0) {
            std::memcpy(packet->GetBuffer(), next.bytes.data(), size);
        }
        *outSender = next.address;
        *outSize = int(size);
        incoming.pop_front();
        return true;
    }

    unsigned short GetPort() const { return m_nPort; }

    std::deque<tDatagram> incoming;
    std::vector<tDatagram> sent;
    int receiveCalls = 0;
    bool sendSucceeds = true;

private:
    unsigned short m_nPort;
};

// Installs the memory transport's creator for its lifetime; Last() is the newest transport
// made (owned by its socket).
class tTransportScope {
public:
    tTransportScope() : m_previous(nwTransport::SetCreator(&Make)) { s_pLast = nullptr; }
    ~tTransportScope()
    {
        nwTransport::SetCreator(m_previous);
        s_pLast = nullptr;
    }
    tTransportScope(const tTransportScope&) = delete;
    tTransportScope& operator=(const tTransportScope&) = delete;

    static tMemoryTransport* Last() { return s_pLast; }

private:
    static nwTransport* Make(nwTransport::nwTransportType /*type*/, unsigned short port)
    {
        s_pLast = new tMemoryTransport(port);
        return s_pLast;
    }

    nwTransport::Creator m_previous;
    static inline tMemoryTransport* s_pLast = nullptr;
};

// An address whose five words are n, n + 1, ... n + 4.
inline nwAddress tAddress(uint32_t n)
{
    return nwAddress(n, {n + 1, n + 2, n + 3, n + 4});
}
