/*
 * Refuses only a pure net client with no fullscreen streamed cinematic playing.
 */
#include "gcKernel/action/gcCanRunSessionAction.h"

#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcRunningMap.h"

bool gcCanRunSessionAction()
{
    return !gcNetIsPureClient() || gcRunningMap::Get().IsFullscreenStreamedCinematicPlaying();
}
