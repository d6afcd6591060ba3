#pragma once

// nwMsg, nwMsgType and nwMsgBuffer: a network message, the 64-entry registry of message
// types through which a received type id becomes a message object, and the small store a
// received message is built in. A message writes its own payload to a bit stream and reads
// it back; a Write that clears the stream's dirty mark says it has nothing to send.
// The registry fills during static initialisation; everything else runs on the main thread.
// The library's own handshake message and the voice messages come with the connections.

#include "nwLink/transport/nwAddress.h"
#include "nwLink/transport/nwConnectionHandle.h"
#include "nwLink/transport/nwSocketHandle.h"

#include <cstddef>
#include <cstdint>

class cInStream;
class cOutStream;
class nwMsg;

// A fixed store of kMaxPacketSize bytes handed out front to back.
class nwMsgBuffer {
public:
    static constexpr int kSize = 1200; // bytes

    // The next size bytes, starting 16-byte aligned; null when they do not fit.
    void* Malloc(std::size_t size);
    int GetUsed() const { return m_nUsed; }

private:
    alignas(16) unsigned char m_store[kSize];
    int m_nUsed = 0; // bytes
};

class nwMsgType {
public:
    static constexpr int kMaxTypes = 64;
    static constexpr int kTypeIdBits = 6; // of a message frame's header
    static constexpr int kLengthBits = 10; // of a message frame's header, payload bytes
    static constexpr uint8_t kFlag_Quiet = 0x1; // logged only when sent reliably
    using Factory = nwMsg* (*)(nwMsgBuffer& buffer);

    // Registers id (below 64) once: a second registration under a taken id keeps the first
    // record. Null for an id of 64 or more.
    static const nwMsgType* InitializeType(unsigned char id, unsigned char flags, const char* name,
                                           Factory factory);
    // The registered record of id; null for an id of 64 or more or one nobody registered.
    static const nwMsgType* GetTypeFromId(unsigned int id);

    unsigned char GetTypeId() const { return m_id; }
    unsigned char GetFlags() const { return m_flags; }
    const char* GetName() const { return m_pName; }
    // An empty message of the type built in buffer; null without a factory or room.
    nwMsg* New(nwMsgBuffer& buffer) const;

private:
    unsigned char m_id;
    unsigned char m_flags;
    const char* m_pName;
    Factory m_factory;
};

class nwMsg {
public:
    static constexpr int kDescriptionSize = 1200; // characters a description may fill

    virtual const nwMsgType* GetType() const = 0;
    // Appends a short text to out (kDescriptionSize characters); nothing by default.
    virtual void GetDescription(char* out) const;
    virtual void Write(cOutStream& out, nwSocketHandle socket, const nwAddress& address,
                       nwConnectionHandle connection) const = 0;
    virtual void Read(cInStream& in, nwSocketHandle socket, const nwAddress& sender,
                      nwConnectionHandle connection) = 0;

    // A received message lives in its buffer and is abandoned after Read.
    static void* operator new(std::size_t size, nwMsgBuffer& buffer) noexcept { return buffer.Malloc(size); }
    static void operator delete(void*, nwMsgBuffer&) noexcept {}

protected:
    nwMsg() = default;
    ~nwMsg() = default;
};
