#include "nwLink/nwSocket.h"

// No datagram transport exists on this platform: no socket is ever made, so there is none
// to destroy or update.

nwSocketHandle nwSocket::Create(nwTransportType /*type*/, unsigned short /*port*/, unsigned int /*version*/,
                                int /*maxConnections*/, int /*reliableBufferSize*/)
{
    return nwSocketHandle();
}

void nwSocket::Destroy(nwSocketHandle /*handle*/) {}

void nwSocket::UpdateAll(cTimeValue /*dt*/) {}
