#pragma once

// nwSocketHandle and nwSocket: the handle of the one datagram endpoint the library may hold,
// and the endpoint's creation, destruction and per-frame update as the library's static face
// calls them. This platform has no datagram transport, so Create always gives the null
// handle and no socket ever exists; the packets, connections and the socket's own operations
// come with the transport. Main thread only.

#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

// One 32-bit word: the socket's slot in the low 16 bits, a random tag with bit 0 set in the
// high 16 bits; 0 is the null handle.
class nwSocketHandle {
public:
    nwSocketHandle() = default;
    explicit nwSocketHandle(uint32_t word) : m_word(word) {}

    uint32_t GetWord() const { return m_word; }
    bool IsNull() const { return m_word == 0; }
    bool operator==(const nwSocketHandle& other) const { return m_word == other.m_word; }
    bool operator!=(const nwSocketHandle& other) const { return m_word != other.m_word; }

private:
    uint32_t m_word = 0;
};

class nwSocket {
public:
    // The kinds of transport; kind 0 is the platform's game transport.
    enum nwTransportType : int {
        kGameTransport = 0,
    };

    // A socket over a transport of type on port, proving version, with up to maxConnections
    // connections of reliableBufferSize bytes of reliable buffer each. The null handle on
    // any failure: on this platform always, as no transport exists.
    static nwSocketHandle Create(nwTransportType type, unsigned short port, unsigned int version, int maxConnections,
                                 int reliableBufferSize);
    // Closes and frees the socket of handle; nothing for a handle that names none.
    static void Destroy(nwSocketHandle handle);
    // Updates the one socket, if any.
    static void UpdateAll(cTimeValue dt);
};
