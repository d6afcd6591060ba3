#pragma once

// nwOutPacket and nwInPacket: one datagram being built or read, each a bit stream over its
// own buffer of kMaxPacketSize bytes, built on the stack per packet. An out packet is bound to
// the transport that sends it, which is told when the packet is made and where its secure
// region ends. An in packet reads only the bytes the transport received: a chunk that runs
// past them reads as overflow, never as stale bytes. One thread at a time.

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <cstdint>

class nwTransport;

inline constexpr int kMaxPacketSize = 1200; // bytes

class nwOutPacket {
public:
    // Tells transport (not null) BeginSecureRegion.
    explicit nwOutPacket(nwTransport& transport);
    nwOutPacket(const nwOutPacket&) = delete;
    nwOutPacket& operator=(const nwOutPacket&) = delete;

    // The protected part of the packet ends at the current position.
    void EndSecureRegion();

    cOutStream& GetStream() { return m_stream; }
    const cOutStream& GetStream() const { return m_stream; }
    const uint8_t* GetBytes() const { return m_buffer; }
    // The bits written rounded up to whole bytes (more than kMaxPacketSize after an overflow).
    int GetSize() const { return m_stream.NumBytesWritten(); }

private:
    nwTransport& m_transport;
    uint8_t m_buffer[kMaxPacketSize] = {};
    cOutStream m_stream;
};

class nwInPacket {
public:
    nwInPacket();
    nwInPacket(const nwInPacket&) = delete;
    nwInPacket& operator=(const nwInPacket&) = delete;

    // Where the transport puts a datagram, kMaxPacketSize bytes.
    uint8_t* GetBuffer() { return m_buffer; }
    // Rewinds to bit 0 over the first size bytes (clamped to 0..kMaxPacketSize).
    void SetReceivedSize(int size);
    int GetReceivedSize() const { return m_nSize; }

    cInStream& GetStream() { return m_stream; }
    // Whether bytes remain: the bits read, rounded up to whole bytes, are fewer than those
    // received, and no read went past them.
    bool HasMoreChunks() const;

private:
    uint8_t m_buffer[kMaxPacketSize] = {};
    int m_nSize = 0; // bytes received
    cInStream m_stream;
};
