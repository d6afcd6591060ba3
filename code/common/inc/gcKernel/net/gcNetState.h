#pragma once

// g_NetState: the game's network-state word, which everything that must know whether this
// machine plays alone, as a client or as the authority tests; 0 at load. Only the word and
// its bits so far; starting and stopping network play come with the network game. Main
// thread only.

#include <cstdint>

inline constexpr uint32_t kNetState_Networked = 0x1; // a network game is active
inline constexpr uint32_t kNetState_Client = 0x2; // this machine is a client of a host

extern uint32_t g_NetState;
