/*
 * Keeps the current game object behind Get, with s_noGame standing in when none is set.
 */
#include "gcKernel/script/gcRunningGame.h"

namespace {

gcRunningGame s_noGame;
gcRunningGame* s_pRunningGame = &s_noGame;

} // namespace

gcRunningGame& gcRunningGame::Get()
{
    return *s_pRunningGame;
}

void gcRunningGame::Set(gcRunningGame* answers)
{
    // Null brings back the default, so Get can always dereference.
    s_pRunningGame = answers != nullptr ? answers : &s_noGame;
}
