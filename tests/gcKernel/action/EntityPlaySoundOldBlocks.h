#pragma once

// tEntityPlaySoundOfVersion: an Entity Play Sound that writes its block in the form an older
// version stores, as the reader's tests and the fuzz seeds need them: the channel and the
// entity, then the first sound's own block (3) or the list (4 on), the four operands of 4 and
// 5, the stop flag, and a flag and an operand in 5 and 6. It reads as gcDoEntityPlaySound does.

#include "gcKernel/action/gcDoEntityPlaySound.h"

#include "cFoundation/io/cWriteBlock.h"

#include <array>

class tEntityPlaySoundOfVersion : public gcDoEntityPlaySound {
public:
    tEntityPlaySoundOfVersion(cBase* owner, unsigned int version) : gcDoEntityPlaySound(owner), m_version(version) {}

    // Version 3 writes the first sound, which must be there.
    void Write(cFile& file) const override
    {
        cWriteBlock block(file, m_version);
        gcAction::Write(file);
        GetChannel().Write(block);
        GetEntity().Write(file);
        if (m_version == 3) {
            GetSounds()[0]->Write(file);
        } else {
            GetSounds().Write(block);
        }
        if (m_version == 4 || m_version == 5) {
            for (const gcDesiredValue& value : m_oldValues) {
                value.Write(block);
            }
        }
        block.Write(GetStopChannel());
        if (m_version == 5 || m_version == 6) {
            block.Write(true);
            m_oldValue.Write(block);
        }
    }

    std::array<gcDesiredValue, kRetiredValues> m_oldValues {gcDesiredValue(this), gcDesiredValue(this),
        gcDesiredValue(this), gcDesiredValue(this)};
    gcDesiredValue m_oldValue {this};

private:
    unsigned int m_version;
};
