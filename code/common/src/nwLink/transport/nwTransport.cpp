/*
 * Makes transports through one replaceable creator function and wraps the platform's packet calls
 * with simulated loss on sending and size bookkeeping on receiving.
 */
#include "nwLink/transport/nwTransport.h"

#include "nwLink/transport/nwPacket.h"

#include "cFoundation/system/cRandom.h"

nwTransport::Creator nwTransport::s_creator = nullptr;

nwTransport* nwTransport::Create(nwTransportType type, unsigned short port)
{
    return s_creator != nullptr ? s_creator(type, port) : nullptr;
}

// Returns the previous creator, so that a caller can put it back.
nwTransport::Creator nwTransport::SetCreator(Creator creator)
{
    const Creator previous = s_creator;
    s_creator = creator;
    return previous;
}

void nwTransport::Destroy(nwTransport* transport)
{
    delete transport;
}

nwAddressText nwTransport::ToText(const nwAddress& address)
{
    nwAddressText text {};
    AddressToString(address, text.text, sizeof(text.text));
    return text;
}

bool nwTransport::Send(const nwAddress& address, const nwOutPacket& packet)
{
    if (packet.GetSize() == 0) {
        return true;
    }
    // With a rate of 30, remainders 0 to 29 are dropped and 30 to 99 sent. A dropped packet still
    // reports success, as real loss would.
    if (cIRand() % 100u < m_nSendDropRate) {
        return true;
    }
    return SendPacket(address, packet);
}

bool nwTransport::Receive(nwInPacket* packet, nwAddress* outSender, int* outSize)
{
    *outSender = nwAddress();
    *outSize = 0;
    packet->SetReceivedSize(0);
    if (!ReceivePacket(packet, outSender, outSize)) {
        return false;
    }
    packet->SetReceivedSize(*outSize);
    return true;
}
