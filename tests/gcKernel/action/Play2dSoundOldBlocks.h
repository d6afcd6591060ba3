#pragma once

// tPlay2dSoundOfVersion: a Play 2D Sound that writes its block in the form an older version
// stores, as the reader's tests and the fuzz seeds need them: the fields every version
// stores, then what that version adds after the fade (8 and 9 a number, 9 then the spare
// value, 11 a flag; 10 and 12 nothing). It reads as gcDoPlay2dSound does.

#include "gcKernel/action/gcDoPlay2dSound.h"

#include "cFoundation/io/cWriteBlock.h"

#include <cstdint>

class tPlay2dSoundOfVersion : public gcDoPlay2dSound {
public:
    tPlay2dSoundOfVersion(cBase* owner, unsigned int version) : gcDoPlay2dSound(owner), m_version(version) {}

    void Write(cFile& file) const override
    {
        cWriteBlock block(file, m_version);
        gcAction::Write(file);
        block.Write(static_cast<int32_t>(GetAction()));
        GetSound().Write(file);
        GetFadeTime().Write(block);
        if (m_version == 8 || m_version == 9) {
            block.Write(int32_t(77));
        }
        if (m_version == 9) {
            m_oldSpare.Write(block);
        }
        if (m_version == 11) {
            block.Write(true);
        }
    }

    gcDesiredValue m_oldSpare {this};

private:
    unsigned int m_version;
};

