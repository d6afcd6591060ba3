#pragma once

// tParticleSpawnOfVersion: a Particle Spawn whose block carries another version number.

#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoParticleSpawn.h"

using tParticleSpawnOfVersion = tScriptClassOfVersion<gcDoParticleSpawn>;
