/*
 * Runs the connection to one remote address on behalf of an nwSocket. Accept or Connect allocates
 * the reliable buffers, and a connecting side repeats its request until it is accepted or fails.
 * Update advances a private clock that the delays are measured on and smooths the ping and send
 * rate behind the quality and the send limit, while Receive handles ping and close chunks. The
 * first error closes the connection and is reported from Update. The message functions work from
 * their arguments alone.
 */
#include "nwLink/transport/nwConnection.h"

#include "nwLink/link/nwLink.h"
#include "nwLink/transport/nwMsg.h"
#include "nwLink/transport/nwPacket.h"
#include "nwLink/transport/nwSocket.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

#include <cstring>

// Multiplied before dividing, since 4 / 10 on its own is 0 in integers.
const cTimeValue nwConnection::s_resendDelay = cTimeValue::TICKS_PER_SECOND * 4 / 10;
const cTimeValue nwConnection::s_pingDelay = cTimeValue::TICKS_PER_SECOND / 2;
const cTimeValue nwConnection::s_timeoutDelay = cTimeValue::TICKS_PER_SECOND * 10;

namespace {

constexpr int kPingBits = 12;
constexpr int kPingModulo = 4096;
constexpr int kPingScale = 10; // ticks per unit of a ping stamp
constexpr float kGoodPing = 0.25f; // seconds: full quality at or below
constexpr float kPingRange = 0.35f; // seconds from full to no quality

} // namespace

const cEnum* cGetEnum(nwConnection::nwConnectionError)
{
    static const cEnumTable s_table("Connection Errors", {
        {"None", nwConnection::None},
        {"InvalidId", nwConnection::InvalidId},
        {"InvalidPassword", nwConnection::InvalidPassword},
        {"OutOfMemory", nwConnection::OutOfMemory},
        {"RejectedFull", nwConnection::RejectedFull},
        {"RejectedApplication", nwConnection::RejectedApplication},
        {"RemoteClosed", nwConnection::RemoteClosed},
        {"Timeout", nwConnection::Timeout},
        {"MsgSizeExceeded", nwConnection::MsgSizeExceeded},
        {"ReliableBufferFull", nwConnection::ReliableBufferFull},
    });
    return &s_table;
}

nwConnection::nwConnection(nwSocket* socket, nwConnectionHandle handle, int reliableBufferSize,
                           const nwAddress& address, ErrorCallback onError)
    : m_pSocket(socket), m_handle(handle), m_address(address), m_onError(onError),
      m_nReliableBufferSize(reliableBufferSize)
{
}

nwConnection::~nwConnection()
{
    FreeBuffers();
}

nwSocketHandle nwConnection::GetSocket() const
{
    return m_pSocket->GetHandle();
}

bool nwConnection::AllocateBuffers()
{
    // Frees any earlier pair first, so a repeated call does not leak.
    FreeBuffers();
    if (m_nReliableBufferSize <= 0) {
        return true;
    }
    cMemAllocator* const allocator = nwLink::GetMemPool()->GetAllocator();
    m_pInBuffer = static_cast<unsigned char*>(allocator->Malloc(unsigned(m_nReliableBufferSize), 16, __FILE__, __LINE__));
    m_pOutBuffer = static_cast<unsigned char*>(allocator->Malloc(unsigned(m_nReliableBufferSize), 16, __FILE__, __LINE__));
    if (m_pInBuffer == nullptr || m_pOutBuffer == nullptr) {
        FreeBuffers();
        return false;
    }
    return true;
}

void nwConnection::FreeBuffers()
{
    cMemAllocator* const allocator = nwLink::GetMemPool()->GetAllocator();
    for (unsigned char** buffer : {&m_pInBuffer, &m_pOutBuffer}) {
        if (*buffer != nullptr) {
            allocator->Free(*buffer);
            *buffer = nullptr;
        }
    }
    m_nInUsed = 0;
    m_nOutUsed = 0;
}

bool nwConnection::Send(nwSendMethod /*method*/, const nwMsg& message, unsigned int mask, cOutStream* prebuilt)
{
    // A mask of 0 bypasses the filter; otherwise one common bit is enough. With m_nSendMask at 6,
    // mask 2 passes and mask 8 is refused.
    if (m_status != Connected || (mask != 0 && (m_nSendMask & mask) == 0)) {
        return false;
    }
    if (prebuilt == nullptr) {
        uint8_t buffer[kMaxPacketSize];
        cOutStream out(buffer, sizeof(buffer), false);
        if (!BuildMessage(message, out, GetSocket(), m_address, m_handle)) {
            return false;
        }
    }
    return true;
}

void nwConnection::Close()
{
    if (m_status == Closed) {
        return;
    }
    // OnNATNegotiationComplete may still replace the address, so no close chunk goes out while
    // negotiating.
    if (m_status != Negotiating) {
        SendPacketOf(nwSocket::kChunkClose);
    }
    m_status = Closed;
}

bool nwConnection::Accept()
{
    if (!AllocateBuffers()) {
        return false;
    }
    m_status = Connected;
    cLogInfo_("nwConnection:Accepted connection: [%s]", m_pSocket->GetTransport()->ToText(m_address).text);
    // Starts the ping timing here, so the time before the connection does not count as a missing
    // reply.
    m_lastPingReply = m_clock;
    return true;
}

bool nwConnection::Connect(const char* password, bool /*unused*/)
{
    if (!AllocateBuffers()) {
        return false;
    }
    cStrCopy(m_password, password != nullptr ? password : "", kPasswordSize);
    StartConnection();
    return true;
}

void nwConnection::StartConnection()
{
    m_status = Connecting;
    SendConnectRequest();
}

void nwConnection::OnConnectionAccepted()
{
    m_status = Connected;
    cLogInfo_("nwConnection:Connected: [%s]", m_pSocket->GetTransport()->ToText(m_address).text);
    m_lastPingReply = m_clock;
}

void nwConnection::OnNATNegotiationComplete(bool success, const nwAddress& address)
{
    if (!success) {
        SetError(NatNegotiationFailed);
        return;
    }
    m_address = address;
    StartConnection();
}

void nwConnection::SendConnectRequest()
{
    m_lastConnectRequest = m_clock;
    m_pSocket->SendConnectRequest(m_address, m_password);
}

void nwConnection::SendPacketOf(int chunkCode)
{
    nwTransport& transport = *m_pSocket->GetTransport();
    nwOutPacket packet(transport);
    packet.GetStream().Write(unsigned(chunkCode), nwSocket::kChunkCodeBits, false);
    m_nBytesSent += unsigned(packet.GetSize());
    if (!transport.Send(m_address, packet)) {
        SetError(RemoteClosed);
    }
}

void nwConnection::Update(cTimeValue dt)
{
    m_clock += dt;
    if (m_status == Connecting && m_clock - m_lastConnectRequest > s_resendDelay) {
        SendConnectRequest();
    }
    // UpdateSendRate divides by dt, so a zero step must not reach it.
    if (m_status == Connected && dt > 0) {
        UpdatePing();
        UpdateSendRate(dt);
    }
    if (m_clock - m_lastReceived > s_timeoutDelay) {
        SetError(Timeout);
    }
    // Reported here and not from SetError, on each Update while the error stands. The callback
    // comes last, so no member is touched after it returns.
    if (m_error != None && m_onError != nullptr) {
        m_onError(m_handle, m_error);
    }
}

void nwConnection::UpdatePing()
{
    const int overdue = (m_clock - m_lastPingReply) - s_pingDelay;
    // A late reply raises the estimate by the time past s_pingDelay: a round trip of 100 ticks and
    // a reply 300 ticks overdue give 400. The result is capped below at one second.
    int estimate = overdue > 0 ? int(m_roundTrip + overdue) : int(m_roundTrip);
    if (estimate > cTimeValue::TICKS_PER_SECOND) {
        estimate = cTimeValue::TICKS_PER_SECOND;
    }
    // The weights apply per call, not per second: an overdue reply moves the average by 3 percent
    // of the difference, a timely one by 1 percent.
    const float weight = overdue > 0 ? 0.97f : 0.99f;
    m_fPing = m_fPing * weight + cTimeValue(estimate).GetSeconds() * (1.0f - weight);
}

void nwConnection::UpdateSendRate(cTimeValue dt)
{
    const float rate = float(m_nBytesSent) / dt.GetSeconds();
    // Rises faster than it falls: at 1000 bytes per second, a measured 2000 gives 0.035 * 2000 +
    // 0.965 * 1000 = 1035.
    const float weight = rate > m_fSendRate ? 0.965f : 0.985f;
    m_fSendRate = (1.0f - weight) * rate + weight * m_fSendRate;
    m_nBytesSent = 0;
}

float nwConnection::GetQuality() const
{
    // A ping of 0.25 s or less gives quality 1, 0.425 s gives 0.5, and 0.6 s or more gives 0.
    float t = (m_fPing - kGoodPing) / kPingRange;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return 1.0f - t;
}

bool nwConnection::AtSendLimit() const
{
    const float limit = float(s_nSendLimitMin) + float(s_nSendLimitMax - s_nSendLimitMin) * GetQuality();
    return m_fSendRate > limit;
}

bool nwConnection::Receive(int chunkCode, nwInPacket& packet)
{
    cInStream& in = packet.GetStream();
    // Swallows the rest of the packet, so no later chunk of it is read for a closed connection.
    if (m_status == Closed) {
        in.SkipToEnd();
        return false;
    }
    switch (chunkCode) {
    case nwSocket::kChunkPing: {
        unsigned int stamp = 0;
        in.Read(stamp, kPingBits, false);
        m_pingToEcho = int(stamp) * kPingScale;
        break;
    }
    case nwSocket::kChunkPingReply: {
        unsigned int value = 0;
        in.Read(value, kPingBits, false);
        // The stamp wraps, so the difference is taken modulo kPingModulo, and the second step
        // makes a negative remainder positive. At clock 100 a value of 4090 gives 100 - 40900 =
        // -40800, remainder -3936, round trip 160 ticks.
        m_roundTrip = ((int(m_clock) - int(value) * kPingScale) % kPingModulo + kPingModulo) % kPingModulo;
        m_lastPingReply = m_clock;
        break;
    }
    case nwSocket::kChunkClose:
        SetError(RemoteClosed);
        break;
    default:
        // Leaves before m_lastReceived is set, so an unknown chunk does not put off the timeout.
        return false;
    }
    m_lastReceived = m_clock;
    return true;
}

void nwConnection::SetError(nwConnectionError error)
{
    if (m_error != None || error == None) {
        return;
    }
    // Set before FlushAll, so an error raised while flushing returns at the check above and does
    // not flush again.
    m_error = error;
    if (m_status == Connected) {
        FlushAll();
    }
    m_status = Closed;
    cLogWarn_("nwConnection[%i]: Error = %s (%i)", m_handle.GetConnectionIndex(),
        cGetEnum(error)->GetEntryName(error), static_cast<int>(error));
}

bool nwConnection::BuildMessage(const nwMsg& message, cOutStream& out, nwSocketHandle socket,
                                const nwAddress& address, nwConnectionHandle connection)
{
    // Raised beforehand, so the result is false just when the flag was lowered during the write.
    out.SetDirty(true);
    message.Write(out, socket, address, connection);
    return out.IsDirty();
}

void nwConnection::DispatchMessages(const unsigned char* bytes, int n, nwSocketHandle socket,
                                    const nwAddress& sender, nwConnectionHandle connection, bool reliable)
{
    cInStream in(bytes, n);
    while (in.NumBytesRead() < n && DispatchMessage(in, socket, sender, connection, reliable)) {
    }
}

bool nwConnection::DispatchMessage(cInStream& in, nwSocketHandle socket, const nwAddress& sender,
                                   nwConnectionHandle connection, bool reliable)
{
    unsigned int typeId = 0;
    unsigned int length = 0;
    in.Read(typeId, nwMsgType::kTypeIdBits, false);
    in.Read(length, nwMsgType::kLengthBits, false);
    const int payloadStart = in.NumBytesRead();
    const int payloadEnd = payloadStart + int(length);
    // The frame must lie inside the bytes received: its last bit is probed before any of it
    // is handed on.
    if (length > 0) {
        // Offsets are in bits: a payload of 5 bytes starting at byte 3 ends at byte 8, so bit 63
        // is probed.
        in.SetCurrentOffset(payloadEnd * 8 - 1);
        bool lastBit = false;
        in.Read(lastBit);
    }
    if (in.HasBufferOverflowed()) {
        return false;
    }
    // Moves to the next frame before the payload is handled, so a skipped or partly read message
    // cannot shift the ones after it.
    in.SetCurrentOffset(payloadEnd * 8);
    const nwMsgType* const type = nwMsgType::GetTypeFromId(typeId);
    if (type == nullptr) {
        // An unknown type is skipped, not treated as an error; true lets the loop go on.
        return true;
    }
    nwMsgBuffer buffer;
    nwMsg* const message = type->New(buffer);
    if (message == nullptr) {
        return true;
    }
    nwSocket* const owner = nwSocket::GetSocket(socket);
    const nwAddressText text = owner != nullptr ? owner->GetTransport()->ToText(sender) : nwAddressText {};
    const char mark = reliable ? 'R' : ' ';
    cLogInfo_("nwConnection:Recv%c[%40s] %20s ( %4i bytes )", mark, type->GetName(), text.text, int(length));
    // Bounded to this frame, so that reading the message does not run into the next one.
    cInStream payload(static_cast<const uint8_t*>(in.GetBuffer()) + payloadStart, int(length));
    message->Read(payload, socket, sender, connection);
    if (reliable || (type->GetFlags() & nwMsgType::kFlag_Quiet) == 0) {
        // Zeroed because the default GetDescription writes nothing, and an empty text suppresses
        // the log line.
        char description[nwMsg::kDescriptionSize] = {};
        message->GetDescription(description);
        if (description[0] != '\0') {
            cLogInfo_("nwConnection:Desc^[%40s] (%s)", type->GetName(), description);
        }
    }
    return true;
}
