#pragma once

// tParticleSpawnOfVersion: a Particle Spawn that writes its block under an older (or a
// newer) version number, for the reader's tests and the fuzz seeds. Each version only adds
// fields at the end, so a block of every field under version v is what v stores followed by
// fields the reader of v steps over. It reads as gcDoParticleSpawn does.

#include "gcKernel/action/gcDoParticleSpawn.h"

class tParticleSpawnOfVersion : public gcDoParticleSpawn {
public:
    tParticleSpawnOfVersion(cBase* owner, unsigned int version) : gcDoParticleSpawn(owner), m_version(version) {}

    void Write(cFile& file) const override
    {
        WriteBlock(file, m_version, [&](cWriteBlock& block) { Fields().Write(*this, block); });
    }

private:
    unsigned int m_version;
};
