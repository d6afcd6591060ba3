#pragma once

// The send functions every game message goes out through, and the connection queries that
// scripts read. Each resolves the host connection or the game socket when it is called, so
// a connection or socket that has gone is skipped silently and queries answer false or 0.
// A mask of 0 sends regardless; a mask of 1 only to a connection whose send mask has bit 0.
// Main thread only.

#include "nwLink/transport/nwConnection.h"
#include "nwLink/transport/nwConnectionHandle.h"

class nwMsg;

// To the host connection, if it resolves.
void gcNetSend(nwConnection::nwSendMethod method, const nwMsg& message, unsigned int mask);
// To each of the count connections that still resolves, in array order.
void gcNetSendToConnection(nwConnection::nwSendMethod method, int count, const nwConnectionHandle* connections,
                           const nwMsg& message, unsigned int mask);
// To every connection of the game socket but except, if there is a socket.
void gcNetSendToAll(nwConnection::nwSendMethod method, const nwMsg& message, unsigned int mask,
                    nwConnectionHandle except);
// Sends everything queued on the game socket, if there is one.
void gcNetFlush();
// The state word (the send mask) of the host connection and of every connection of the game
// socket becomes (word | on) & ~off; the map clears a region's bit with it as the region
// goes.
void gcNetSetStateBitsOnOff(unsigned int on, unsigned int off);

// 1 on a client whose host connection resolves; else the live, not Closed, connections of
// the game socket; 0 without one. which (active or ready) does not change the answer.
int gcNetGetConnectionCount(int which);
// The host connection resolves and is Connected.
bool gcNetIsClientConnected();
// The host connection resolves and is Connecting or Negotiating.
bool gcNetIsClientConnecting();
// The host connection resolves and bit 0 of its send mask is set.
bool gcNetIsServerReady();
