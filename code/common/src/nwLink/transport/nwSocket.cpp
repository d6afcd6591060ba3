/*
 * Keeps a static table of sockets, each owning a transport and a table of connections, and
 * exchanges packets made of chunks with peers. UpdateAll drives it: a socket first reads waiting
 * packets, offering each chunk to the sender's connection and then to its own handlers for
 * connection requests, rejections and connectionless messages, and afterwards updates its
 * connections and removes closed ones. Handles carry a table index and a random tag, so a stale
 * handle resolves to null. A callback may destroy a socket during its update; the socket leaves
 * the table at once and is deleted when the update ends.
 */
#include "nwLink/transport/nwSocket.h"

#include "nwLink/link/nwLink.h"
#include "nwLink/transport/nwMsg.h"
#include "nwLink/transport/nwPacket.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"
#include "cFoundation/text/cStr.h"
#include "cFoundation/text/cString.h"

#include <cstring>

nwSocket* nwSocket::s_pSockets[kMaxSockets] = {};

namespace {

// Shared by every build of the game, so that only a peer of the same protocol version passes.
constexpr uint32_t kIdentityConstant = 0x5EA7F1A3u;

// Setting the low bit keeps the tag from being zero: 0x1234 becomes 0x1235, and a handle for slot
// 0 still has a nonzero value. This leaves 32768 different tags, so a reused slot can, rarely, get
// the same tag again.
uint16_t RandomTag()
{
    return static_cast<uint16_t>(cIRand() | 1u);
}

} // namespace

nwSocket::nwSocket(nwTransport* transport, nwSocketHandle handle, unsigned int version, int maxConnections,
                   int reliableBufferSize)
    : m_pTransport(transport), m_nReliableBufferSize(reliableBufferSize), m_nMaxConnections(maxConnections),
      m_handle(handle), m_nVersion(version)
{
}

// Connections are closed and deleted while the transport still exists, so the transport must go
// last. The table can be null, as when AllocateConnectionTable failed, and the loop condition
// covers that.
nwSocket::~nwSocket()
{
    for (int i = 0; i < m_nMaxConnections && m_ppConnections != nullptr; ++i) {
        if (m_ppConnections[i] != nullptr) {
            m_ppConnections[i]->Close();
            DestroyConnection(i);
        }
    }
    if (m_ppConnections != nullptr) {
        nwLink::GetMemPool()->GetAllocator()->Free(m_ppConnections);
    }
    nwTransport::Destroy(m_pTransport);
}

nwSocketHandle nwSocket::Create(nwTransportType type, unsigned short port, unsigned int version, int maxConnections,
                                int reliableBufferSize)
{
    int slot = 0;
    while (slot < kMaxSockets && s_pSockets[slot] != nullptr) {
        ++slot;
    }
    if (slot == kMaxSockets) {
        return nwSocketHandle();
    }
    if (maxConnections < 0 || maxConnections > kMaxConnections) {
        cLogWarn_("nwSocket: [%d] connections asked for, at most %d are possible.", maxConnections, kMaxConnections);
        return nwSocketHandle();
    }
    nwTransport* const transport = nwTransport::Create(type, port);
    if (transport == nullptr) {
        return nwSocketHandle();
    }
    cStr dropRate;
    if (cGetCommandLineValue("net_droprate", &dropRate)) {
        transport->SetSendDropRate(static_cast<unsigned int>(cAtoI(dropRate.Get())));
    }
    // The tag fills the upper 16 bits and the slot the lower ones: tag 0x1235 in slot 2 gives
    // 0x12350002.
    const nwSocketHandle handle(uint32_t {RandomTag()} << 16 | uint32_t(slot));
    nwSocket* const socket = new (nwLink::GetMemPool(), __FILE__, __LINE__)
        nwSocket(transport, handle, version, maxConnections, reliableBufferSize);
    // Without a socket nobody owns the transport, so it is destroyed by hand here. Once the socket
    // exists, deleting it releases the transport too.
    if (socket == nullptr) {
        nwTransport::Destroy(transport);
        return nwSocketHandle();
    }
    // A socket without its table is released whole rather than left in the slot.
    if (!socket->AllocateConnectionTable()) {
        delete socket;
        return nwSocketHandle();
    }
    // Registered last, so that neither a lookup nor UpdateAll reaches a socket that is still being
    // set up.
    s_pSockets[slot] = socket;
    return handle;
}

bool nwSocket::AllocateConnectionTable()
{
    // A socket with no connections needs no table; the loops bounded by m_nMaxConnections then
    // never touch the pointer.
    if (m_nMaxConnections == 0) {
        return true;
    }
    // The memory must be zeroed, because a null entry is what marks an index as free for
    // CreateConnection.
    m_ppConnections = static_cast<nwConnection**>(nwLink::GetMemPool()->GetAllocator()->Calloc(
        unsigned(m_nMaxConnections), sizeof(nwConnection*), alignof(nwConnection*), __FILE__, __LINE__));
    return m_ppConnections != nullptr;
}

void nwSocket::Destroy(nwSocketHandle handle)
{
    nwSocket* const socket = GetSocket(handle);
    if (socket == nullptr) {
        return;
    }
    // Clearing the slot first makes the handle stop resolving at once and frees the slot for a new
    // socket. During an update the object's own methods are still on the call stack, so it is only
    // marked here and Update deletes it.
    s_pSockets[handle.GetSlot()] = nullptr;
    if (socket->m_bUpdating) {
        socket->m_bDestroyed = true;
    } else {
        delete socket;
    }
}

nwSocket* nwSocket::GetSocket(nwSocketHandle handle)
{
    if (handle.IsNull() || handle.GetSlot() >= kMaxSockets) {
        return nullptr;
    }
    nwSocket* const socket = s_pSockets[handle.GetSlot()];
    // The whole handle is compared, so one kept from an earlier socket in this slot fails on its
    // tag.
    return socket != nullptr && socket->m_handle == handle ? socket : nullptr;
}

nwConnection* nwSocket::GetConnection(nwConnectionHandle handle)
{
    if (handle.IsNull() || handle.GetSocketIndex() >= kMaxSockets) {
        return nullptr;
    }
    const nwSocket* const socket = s_pSockets[handle.GetSocketIndex()];
    if (socket == nullptr || handle.GetConnectionIndex() >= socket->m_nMaxConnections) {
        return nullptr;
    }
    nwConnection* const connection = socket->m_ppConnections[handle.GetConnectionIndex()];
    // The index may have been reused since the handle was made; the new connection then has its
    // own tag and the old handle gives null.
    return connection != nullptr && connection->GetHandle() == handle ? connection : nullptr;
}

void nwSocket::UpdateAll(cTimeValue dt)
{
    // Each entry is read only when the loop reaches it, so a socket destroyed by a callback of an
    // earlier one is seen as null and skipped.
    for (nwSocket* socket : s_pSockets) {
        if (socket != nullptr) {
            socket->Update(dt);
        }
    }
}

bool nwSocket::Listen(const char* password, CanAcceptFunc canAccept, ConnectedFunc onConnected, ErrorFunc onError)
{
    cStrCopy(m_password, password != nullptr ? password : "", kPasswordSize);
    m_canAccept = canAccept;
    m_onConnected = onConnected;
    m_onError = onError;
    m_bListening = true;
    return true;
}

nwConnectionHandle nwSocket::Connect(const nwAddress& address, const char* password, bool unused, ErrorFunc onError)
{
    nwLink::ClearLastError();
    const nwConnectionHandle handle = CreateConnection(address, onError);
    nwConnection* const connection = GetConnection(handle);
    // A full table and a failed allocation both give a null handle, which GetConnection turns into
    // null, so one test covers them.
    if (connection == nullptr) {
        return nwConnectionHandle();
    }
    if (!connection->Connect(password, unused)) {
        DestroyConnection(handle.GetConnectionIndex());
        return nwConnectionHandle();
    }
    return handle;
}

// Takes the first free index. The connection is stored in the table before its handle is returned,
// since callers resolve that handle through GetConnection.
nwConnectionHandle nwSocket::CreateConnection(const nwAddress& address, ErrorFunc onError)
{
    int index = 0;
    while (index < m_nMaxConnections && m_ppConnections[index] != nullptr) {
        ++index;
    }
    if (index == m_nMaxConnections) {
        return nwConnectionHandle();
    }
    const nwConnectionHandle handle = nwConnectionHandle::Make(RandomTag(), m_handle.GetSlot(), index);
    nwConnection* const connection = new (nwLink::GetMemPool(), __FILE__, __LINE__)
        nwConnection(this, handle, m_nReliableBufferSize, address, onError);
    if (connection == nullptr) {
        return nwConnectionHandle();
    }
    m_ppConnections[index] = connection;
    return handle;
}

void nwSocket::DestroyConnection(int index)
{
    delete m_ppConnections[index];
    m_ppConnections[index] = nullptr;
}

// Returns the first connection with this address, or a null handle. A closed connection still
// matches until UpdateConnections removes it.
nwConnectionHandle nwSocket::FindConnection(const nwAddress& address) const
{
    for (int i = 0; i < m_nMaxConnections; ++i) {
        if (m_ppConnections[i] != nullptr && m_ppConnections[i]->GetAddress() == address) {
            return m_ppConnections[i]->GetHandle();
        }
    }
    return nwConnectionHandle();
}

nwConnectionHandle nwSocket::GetConnection(int index) const
{
    if (index < 0 || index >= m_nMaxConnections || m_ppConnections[index] == nullptr) {
        return nwConnectionHandle();
    }
    return m_ppConnections[index]->GetHandle();
}

// Mixes the version into a random number: r = 0 with version 5 gives 0x5EA7F1A6. For the same r,
// two different versions give different results, which is how ReadIdentity notices a peer of
// another version.
uint32_t nwSocket::IdentityCheck(uint32_t r) const
{
    return r ^ m_nVersion ^ kIdentityConstant;
}

void nwSocket::WriteIdentity(cOutStream& out) const
{
    const uint32_t r = cIRand();
    out.Write(r, 32, true);
    out.Write(IdentityCheck(r), 32, true);
}

bool nwSocket::ReadIdentity(cInStream& in) const
{
    uint32_t r = 0;
    uint32_t check = 0;
    in.Read(r, 32, true);
    in.Read(check, 32, true);
    // The overflow test comes first because a packet that ends early has not supplied both
    // numbers.
    return !in.HasBufferOverflowed() && check == IdentityCheck(r);
}

void nwSocket::SendConnectRequest(const nwAddress& address, const char* password)
{
    nwOutPacket packet(*m_pTransport);
    cOutStream& out = packet.GetStream();
    out.Write(unsigned(kChunkConnectRequest), kChunkCodeBits, false);
    WriteIdentity(out);
    out.Write(password != nullptr ? password : "");
    m_pTransport->Send(address, packet);
}

// Goes straight through the transport, since a refused sender need not have a connection.
// ReceiveReject reads the reason back with the same 32 bits.
void nwSocket::SendReject(const nwAddress& address, nwConnection::nwConnectionError error)
{
    nwOutPacket packet(*m_pTransport);
    cOutStream& out = packet.GetStream();
    out.Write(unsigned(kChunkReject), kChunkCodeBits, false);
    out.Write(static_cast<int>(error), 32, true);
    cLogWarn_("nwSocket::Rejecting connection attempt [%s].  reason=%i", m_pTransport->ToText(address).text,
        static_cast<int>(error));
    m_pTransport->Send(address, packet);
}

void nwSocket::SendImmediate(const nwMsg& message, const nwAddress& address)
{
    nwOutPacket packet(*m_pTransport);
    cOutStream& out = packet.GetStream();
    out.Write(unsigned(kChunkConnectionless), kChunkCodeBits, false);
    WriteIdentity(out);
    // Rounds the bit offset up to a whole byte: 13 becomes 16, while 16 stays 16.
    // ReceiveConnectionless rounds the same way, so the two must change together.
    out.SetCurrentOffset((out.GetCurrentOffset() + 7) & ~7);
    out.Write(unsigned(message.GetType()->GetTypeId()), nwMsgType::kTypeIdBits, false);
    const int lengthAt = out.GetCurrentOffset();
    // The length is unknown until the message is built, so a zero holds its place and is
    // overwritten below.
    out.Write(0u, nwMsgType::kLengthBits, false);
    const int payloadStart = out.NumBytesWritten();
    if (!nwConnection::BuildMessage(message, out, m_handle, address, nwConnectionHandle())) {
        return;
    }
    const int end = out.GetCurrentOffset();
    out.SetCurrentOffset(lengthAt);
    // Rounds the end up to whole bytes and subtracts the start: with end at bit 130 and
    // payloadStart 12, 137 / 8 - 12 gives 5 bytes. The offset is then put back behind the payload.
    out.Write(unsigned((end + 7) / 8 - payloadStart), nwMsgType::kLengthBits, false);
    out.SetCurrentOffset(end);
    m_pTransport->Send(address, packet);
}

// Builds the message once, with no particular address or connection, and hands the same payload to
// each connection except the excluded one. If building fails, nobody is sent anything.
void nwSocket::SendToAll(nwConnection::nwSendMethod method, const nwMsg& message, unsigned int mask,
                         nwConnectionHandle except)
{
    uint8_t buffer[kMaxPacketSize];
    cOutStream payload(buffer, sizeof(buffer), false);
    if (!nwConnection::BuildMessage(message, payload, m_handle, nwAddress(), nwConnectionHandle())) {
        return;
    }
    for (int i = 0; i < m_nMaxConnections; ++i) {
        nwConnection* const connection = m_ppConnections[i];
        if (connection != nullptr && connection->GetHandle() != except) {
            connection->Send(method, message, mask, &payload);
        }
    }
}

void nwSocket::FlushAll()
{
    for (int i = 0; i < m_nMaxConnections; ++i) {
        if (m_ppConnections[i] != nullptr && m_ppConnections[i]->GetStatus() == nwConnection::Connected) {
            m_ppConnections[i]->FlushAll();
        }
    }
}

void nwSocket::Update(cTimeValue dt)
{
    // While this is set, Destroy leaves the deletion to the end of this method, so callbacks run
    // from the two calls below can destroy the socket. No member may be touched after the delete.
    m_bUpdating = true;
    ReceivePackets();
    UpdateConnections(dt);
    m_bUpdating = false;
    if (m_bDestroyed) {
        delete this;
    }
}

void nwSocket::ReceivePackets()
{
    nwInPacket packet;
    nwAddress sender;
    int size = 0;
    while (!m_bDestroyed && m_pTransport->Receive(&packet, &sender, &size)) {
        ReceivePacket(packet, sender);
    }
}

// The sender's connection gets the first look at each chunk; what it does not take falls to
// ReceiveChunk. The rest of the packet is dropped once the connection is closed or a chunk is not
// handled, because the start of the next chunk is then unknown.
void nwSocket::ReceivePacket(nwInPacket& packet, const nwAddress& sender)
{
    const nwConnectionHandle handle = FindConnection(sender);
    cInStream& in = packet.GetStream();
    while (!m_bDestroyed && packet.HasMoreChunks()) {
        unsigned int code = 0;
        in.Read(code, kChunkCodeBits, false);
        // Looked up per chunk: a chunk may close the connection or a callback replace it.
        nwConnection* const connection = GetConnection(handle);
        if (connection != nullptr && connection->Receive(static_cast<int>(code), packet)) {
            continue;
        }
        if (connection != nullptr && connection->GetStatus() == nwConnection::Closed) {
            return;
        }
        if (!ReceiveChunk(static_cast<int>(code), packet, sender, connection)) {
            return;
        }
    }
}

bool nwSocket::ReceiveChunk(int code, nwInPacket& packet, const nwAddress& sender, nwConnection* connection)
{
    switch (code) {
    case kChunkConnectRequest:
        ReceiveConnectRequest(packet, sender, connection);
        return true;
    case kChunkReject:
        ReceiveReject(packet, connection);
        return true;
    case kChunkConnectionless:
        return ReceiveConnectionless(packet, sender, connection);
    default:
        return false;
    }
}

void nwSocket::ReceiveConnectRequest(nwInPacket& packet, const nwAddress& sender, nwConnection* connection)
{
    cInStream& in = packet.GetStream();
    const bool identified = ReadIdentity(in);
    char password[kPasswordSize] = {};
    in.Read(password, kPasswordSize);
    // All fields are read before this test, so the stream stands behind the request even when it
    // is ignored. A request from a sender that already has a connection gets no answer.
    if (!m_bListening || connection != nullptr || in.HasBufferOverflowed()) {
        return;
    }
    if (!identified) {
        SendReject(sender, nwConnection::InvalidId);
        return;
    }
    if (cStrCompare(password, m_password, false) != 0) {
        SendReject(sender, nwConnection::InvalidPassword);
        return;
    }
    // Without a callback, whoever passed the checks above is let in.
    if (m_canAccept != nullptr && !m_canAccept()) {
        SendReject(sender, nwConnection::RejectedApplication);
        return;
    }
    const nwConnectionHandle handle = CreateConnection(sender, m_onError);
    nwConnection* const accepted = GetConnection(handle);
    // Null stands for a full table as well as for a failed allocation, and the sender is told
    // RejectedFull in both cases.
    if (accepted == nullptr) {
        SendReject(sender, nwConnection::RejectedFull);
        return;
    }
    if (!accepted->Accept()) {
        SendReject(sender, nwConnection::OutOfMemory);
        DestroyConnection(handle.GetConnectionIndex());
        return;
    }
    // Called last, when the handle already resolves to an accepted connection that the callback
    // can use.
    if (m_onConnected != nullptr) {
        m_onConnected(handle);
    }
}

void nwSocket::ReceiveReject(nwInPacket& packet, nwConnection* connection)
{
    int error = 0;
    packet.GetStream().Read(error, 32, true);
    // The reason is read even without a connection, so that following chunks can be read. Only the
    // first error is kept; a later rejection does not replace it.
    if (connection != nullptr && !packet.GetStream().HasBufferOverflowed()
        && connection->GetError() == nwConnection::None) {
        connection->SetError(static_cast<nwConnection::nwConnectionError>(error));
    }
}

// The sender needs no connection; the message is then dispatched with a null connection handle. A
// failed identity check returns false, which makes ReceivePacket drop the rest of the packet.
bool nwSocket::ReceiveConnectionless(nwInPacket& packet, const nwAddress& sender, nwConnection* connection)
{
    cInStream& in = packet.GetStream();
    if (!ReadIdentity(in)) {
        return false;
    }
    in.SetCurrentOffset((in.GetCurrentOffset() + 7) & ~7);
    const nwConnectionHandle handle = connection != nullptr ? connection->GetHandle() : nwConnectionHandle();
    return nwConnection::DispatchMessage(in, m_handle, sender, handle, false);
}

void nwSocket::UpdateConnections(cTimeValue dt)
{
    // The destroyed flag is tested before each connection, since an update may run a callback that
    // destroys the socket. Connections closed while packets were read are deleted here too, after
    // one more update.
    for (int i = 0; i < m_nMaxConnections && !m_bDestroyed; ++i) {
        if (m_ppConnections[i] != nullptr) {
            m_ppConnections[i]->Update(dt);
            if (m_ppConnections[i]->GetStatus() == nwConnection::Closed) {
                DestroyConnection(i);
            }
        }
    }
}

bool nwSocket::AddressFromString(const char* text, nwAddress* outAddress)
{
    return m_pTransport->AddressFromString(text, outAddress);
}

bool nwSocket::AddressToString(const nwAddress& address, char* out, int size)
{
    return m_pTransport->AddressToString(address, out, size);
}

void nwSocket::GetBroadcastAddress(unsigned short port, nwAddress* outAddress)
{
    m_pTransport->GetBroadcastAddress(port, outAddress);
}
