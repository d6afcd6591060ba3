/*
 * Defines the shared network state word, which starts at zero.
 */
#include "gcKernel/net/gcNetState.h"

uint32_t g_NetState = 0;
