/*
 * Answers questions about the running game by asking gcGame::Get() afresh on each call, so no game
 * pointer is kept here that could outlive its game; while there is none, both answers are null.
 */
#include "gcKernel/kernel/gcGameRunningGame.h"

#include "gcKernel/kernel/gcGame.h"

namespace {

gcGame::gcEvents GameEventOf(gcRunningGame::gcUIEvent event)
{
    switch (event) {
    case gcRunningGame::kOnUIFocusedChanged: return gcGame::kOnUIFocusedChanged;
    case gcRunningGame::kOnUIConfirm: return gcGame::kOnUIConfirm;
    // Leaves the switch for the final return, which also gives values outside the enum a result.
    case gcRunningGame::kOnUIBack: break;
    }
    return gcGame::kOnUIBack;
}

} // namespace

gcGameRunningGame& gcGameRunningGame::Get()
{
    static gcGameRunningGame s_answers;
    return s_answers;
}

cMemPool* gcGameRunningGame::GetDynamicInstancesPool() const
{
    gcGame* const game = gcGame::Get();
    return game != nullptr ? game->GetDynamicInstancesPool() : nullptr;
}

gcEvent* gcGameRunningGame::GetUIEvent(gcUIEvent event) const
{
    gcGame* const game = gcGame::Get();
    return game != nullptr ? &game->GetEvent(GameEventOf(event)) : nullptr;
}
