#pragma once

// tEntityCastRayOfVersion: an Entity Cast Ray whose block carries another version number.

#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntityCastRay.h"

using tEntityCastRayOfVersion = tScriptClassOfVersion<gcDoEntityCastRay>;
