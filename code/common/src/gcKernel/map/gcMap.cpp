#include "gcKernel/map/gcMap.h"

bool gcMap::s_bPauseStepMode = false;
