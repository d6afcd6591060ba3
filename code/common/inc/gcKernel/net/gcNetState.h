#pragma once

// g_NetState: the game's network-state word, which everything that must know whether this
// machine plays alone, as a client or as the authority tests; 0 at load. gcNetGame starts
// and stops network play and keeps the word. Main thread only.

#include <cstdint>

inline constexpr uint32_t kNetState_Networked = 0x1; // a network game is active
inline constexpr uint32_t kNetState_Client = 0x2; // this machine is a client of a host
inline constexpr uint32_t kNetState_Hosting = 0x4; // this machine hosts the network game
inline constexpr uint32_t kNetState_LockStep = 0x8; // lock-step play
inline constexpr uint32_t kNetState_Synchronised = 0x10; // the network game's start was synchronised

extern uint32_t g_NetState;

inline bool gcNetIsNetworked() { return (g_NetState & kNetState_Networked) != 0; }
inline bool gcNetIsClient() { return (g_NetState & kNetState_Client) != 0; }
inline bool gcNetIsLockStep() { return (g_NetState & kNetState_LockStep) != 0; }
// Networked without hosting: not the authority. A machine outside network play is.
inline bool gcNetIsPureClient() { return (g_NetState & (kNetState_Networked | kNetState_Hosting)) == kNetState_Networked; }
