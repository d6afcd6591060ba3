/*
 * Outgoing packets open the transport's secure region on construction, and incoming ones confine
 * their stream to a received size clamped between 0 and kMaxPacketSize.
 */
#include "nwLink/transport/nwPacket.h"

#include "nwLink/transport/nwTransport.h"

nwOutPacket::nwOutPacket(nwTransport& transport) : m_transport(transport), m_stream(m_buffer, kMaxPacketSize, false)
{
    m_transport.BeginSecureRegion(*this);
}

void nwOutPacket::EndSecureRegion()
{
    m_transport.EndSecureRegion(*this);
}

nwInPacket::nwInPacket() : m_stream(m_buffer, 0) {}

void nwInPacket::SetReceivedSize(int size)
{
    m_nSize = size < 0 ? 0 : (size > kMaxPacketSize ? kMaxPacketSize : size);
    m_stream = cInStream(m_buffer, m_nSize);
}

bool nwInPacket::HasMoreChunks() const
{
    // An overflowed stream ends chunk reading even with bytes left.
    return !m_stream.HasBufferOverflowed() && m_stream.NumBytesRead() < m_nSize;
}
