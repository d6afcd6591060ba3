#pragma once

// tConsoleOpOfVersion: a Console action that writes its block as a file of an older version
// holds it: version 1 the operation; 2 and 4 the operation and the first number; 3 those and
// a word of its own that later versions dropped; 5 and later the current form. The reader's
// tests and the fuzz seeds build old blocks with it; it reads as the action does.

#include "gcKernel/action/gcDoConsoleOp.h"

#include "cFoundation/io/cWriteBlock.h"

#include <cstdint>

class tConsoleOpOfVersion : public gcDoConsoleOp {
public:
    static constexpr int32_t kDroppedWord = 0x3E3E3E3E;

    tConsoleOpOfVersion(cBase* owner, unsigned int version) : gcDoConsoleOp(owner), m_version(version) {}

    void Write(cFile& file) const override
    {
        if (m_version >= kVersion) {
            gcDoConsoleOp::Write(file);
            return;
        }
        cWriteBlock block(file, m_version);
        gcAction::Write(file);
        block.Write(static_cast<int32_t>(GetOp()));
        if (m_version >= 2) {
            GetParam().Write(block);
        }
        if (m_version == 3) {
            block.Write(kDroppedWord);
        }
    }

private:
    unsigned int m_version;
};
