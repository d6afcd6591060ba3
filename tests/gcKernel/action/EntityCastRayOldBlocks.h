#pragma once

// tEntityCastRayOfVersion: an Entity Cast Ray that writes its block under an older (or a
// newer) version number, for the reader's tests and the fuzz seeds. Every form stores the
// same fields in the same order and only adds at the end, so a block of every field under
// version v is what v stores followed by fields the reader of v steps over. It reads as
// gcDoEntityCastRay does.

#include "gcKernel/action/gcDoEntityCastRay.h"

class tEntityCastRayOfVersion : public gcDoEntityCastRay {
public:
    tEntityCastRayOfVersion(cBase* owner, unsigned int version) : gcDoEntityCastRay(owner), m_version(version) {}

    void Write(cFile& file) const override
    {
        WriteBlock(file, m_version, [&](cWriteBlock& block) { Fields().Write(*this, block); });
    }

private:
    unsigned int m_version;
};
