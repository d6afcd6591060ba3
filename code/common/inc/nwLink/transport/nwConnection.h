#pragma once

// nwConnection: one link to a peer inside an nwSocket: its address, status, error and send
// mask, its clock, the connect-request resends, the ping exchange and its smoothing, the
// send-rate smoothing, the time-out, and the reliable buffers allocated from the library
// pool. Owned by its socket's connection table; the socket deletes it at the end of the
// update that finds it Closed. Main thread only.
// Left to the message-block change: the three message blocks (queuing in Send, Flush,
// FlushAll, the resends, the acknowledgement chunk and the block chunks 6 to 9 in Receive,
// which until then end the packet) and the library's handshake message sent by Accept.

#include "nwLink/transport/nwAddress.h"
#include "nwLink/transport/nwConnectionHandle.h"
#include "nwLink/transport/nwSocketHandle.h"

#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/system/cTimeValue.h"

class cEnum;
class cInStream;
class cOutStream;
class nwInPacket;
class nwMsg;
class nwSocket;

class nwConnection : public cMemPoolAllocated {
public:
    enum nwSendMethod : int {
        Unreliable = 0,
        UnreliableUnsecured = 1,
        Reliable = 2,
    };
    enum nwConnectionStatus : int {
        Closed = 0,
        Connecting = 1,
        Connected = 2,
        Negotiating = 3,
    };
    enum nwConnectionError : int {
        None = 0,
        InvalidId = 1,
        InvalidPassword = 2,
        OutOfMemory = 3,
        RejectedFull = 4,
        RejectedApplication = 5,
        RemoteClosed = 6,
        Timeout = 7,
        MsgSizeExceeded = 8,
        ReliableBufferFull = 9,
        NatNegotiationFailed = 10, // no entry in the name table
    };
    using ErrorCallback = void (*)(nwConnectionHandle connection, nwConnectionError error);

    static constexpr int kPasswordSize = 8; // bytes: 7 characters and the terminator
    static const cTimeValue s_resendDelay; // between connect requests, 240 ticks
    static const cTimeValue s_pingDelay; // between pings, 300 ticks
    static const cTimeValue s_timeoutDelay; // of silence before Timeout, 6000 ticks
    static constexpr int s_nSendLimitMin = 2000; // bytes per second
    static constexpr int s_nSendLimitMax = 5000; // bytes per second

    nwConnection(nwSocket* socket, nwConnectionHandle handle, int reliableBufferSize, const nwAddress& address,
                 ErrorCallback onError);
    ~nwConnection();
    nwConnection(const nwConnection&) = delete;
    nwConnection& operator=(const nwConnection&) = delete;

    // Nothing unless Connected and (mask is 0 or shares a bit with the send mask); then the
    // message is built (prebuilt, when not null, already holds its payload) and a message
    // that cleared the stream's dirty mark is dropped. True when the message was taken.
    bool Send(nwSendMethod method, const nwMsg& message, unsigned int mask, cOutStream* prebuilt);
    // Sends everything queued; nothing is queued until the message blocks exist.
    void FlushAll() {}
    // Unless Closed: a close chunk to the peer (not from Negotiating), then Closed. No error.
    void Close();

    nwConnectionStatus GetStatus() const { return m_status; }
    nwConnectionError GetError() const { return m_error; }
    const nwAddress& GetAddress() const { return m_address; }
    nwSocketHandle GetSocket() const;
    nwConnectionHandle GetHandle() const { return m_handle; }
    uint32_t GetNATCookie() const { return m_nNATCookie; }
    // The smoothed round trip.
    cTimeValue GetPing() const { return cTimeValue::FromSeconds(m_fPing); }
    // 1 at a ping of 0.25 s or less, 0 at 0.6 s or more.
    float GetQuality() const;
    // The smoothed send rate passes a limit that falls from 5000 to 2000 bytes/s with the ping.
    bool AtSendLimit() const;
    unsigned int GetSendMask() const { return m_nSendMask; }
    void SetSendMaskOnOff(unsigned int on, unsigned int off) { m_nSendMask = (m_nSendMask | on) & ~off; }

    // The socket's side.
    // Buffers, Connected, the peer's first reply counted from now; false (buffers freed)
    // without memory.
    bool Accept();
    // Buffers, password (7 characters), Connecting and a first connect request.
    bool Connect(const char* password, bool unused);
    void StartConnection();
    // The peer accepted: Connected.
    void OnConnectionAccepted();
    // The clock, connect-request resends, ping and send-rate smoothing, the time-out, and the
    // error callback once an error is set.
    void Update(cTimeValue dt);
    // One chunk of code from this peer; false when the connection does not handle it (the
    // socket then does). While Closed the rest of the packet is skipped.
    bool Receive(int chunkCode, nwInPacket& packet);
    // The first error only: stored, status Closed, logged.
    void SetError(nwConnectionError error);
    void OnNATNegotiationComplete(bool success, const nwAddress& address);

    // Marks out dirty, has message write itself; whether out is still dirty.
    static bool BuildMessage(const nwMsg& message, cOutStream& out, nwSocketHandle socket, const nwAddress& address,
                             nwConnectionHandle connection);
    // Every frame of a received block of n bytes: u6 type, u10 length, the payload from the
    // next byte. A frame that runs past the block ends it.
    static void DispatchMessages(const unsigned char* bytes, int n, nwSocketHandle socket, const nwAddress& sender,
                                 nwConnectionHandle connection, bool reliable);
    // The one frame at in's position; false when it runs past the bytes in holds.
    static bool DispatchMessage(cInStream& in, nwSocketHandle socket, const nwAddress& sender,
                                nwConnectionHandle connection, bool reliable);

private:
    bool AllocateBuffers();
    void FreeBuffers();
    void SendConnectRequest();
    void SendPacketOf(int chunkCode);
    void UpdatePing();
    void UpdateSendRate(cTimeValue dt);

    nwSocket* m_pSocket;
    nwConnectionHandle m_handle;
    nwAddress m_address;
    nwConnectionError m_error = None;
    nwConnectionStatus m_status = Closed;
    uint32_t m_nNATCookie = 0;
    uint32_t m_nSendMask = 0;
    cTimeValue m_clock = 0; // advanced only by Update
    cTimeValue m_lastConnectRequest = 0;
    cTimeValue m_lastReceived = 0;
    cTimeValue m_lastAck = 0;
    cTimeValue m_lastPing = 0;
    cTimeValue m_lastPingReply = 0;
    cTimeValue m_pingToEcho = -1; // the peer's stamp still to answer, -1 for none
    cTimeValue m_roundTrip = 0; // ticks
    float m_fPing = 0.0f; // smoothed, seconds
    char m_password[kPasswordSize] = {};
    ErrorCallback m_onError;
    int m_nReliableBufferSize; // bytes of each buffer
    unsigned char* m_pInBuffer = nullptr;
    int m_nInUsed = 0; // bytes
    unsigned char* m_pOutBuffer = nullptr;
    int m_nOutUsed = 0; // bytes
    unsigned int m_nBytesSent = 0; // since the last send-rate update
    float m_fSendRate = 0.0f; // smoothed, bytes per second
};

// "Connection Errors".
const cEnum* cGetEnum(nwConnection::nwConnectionError);
