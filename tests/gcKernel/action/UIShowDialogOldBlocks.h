#pragma once

// tShowDialogOfVersion: a UI Show Dialog that writes its block in the form an older version
// stores, as the reader's tests and the fuzz seeds need them; version 12 writes the current
// form through the class, a newer one the same fields by hand. It reads as gcDoUIShowDialog does. The forms: 9 ends with the first
// participant; 10 and 11 add Assign To Temp and the temp after it; 12 puts the second
// participant before them. Blocks before 11 hold no "Override Dialog Transition" bit: a
// transition other than none says so.

#include "gcKernel/action/gcDoUIShowDialog.h"

#include "cFoundation/io/cWriteBlock.h"

#include <cstdint>

class tShowDialogOfVersion : public gcDoUIShowDialog {
public:
    tShowDialogOfVersion(cBase* owner, unsigned int version) : gcDoUIShowDialog(owner), m_version(version) {}

    void Write(cFile& file) const override
    {
        if (m_version == kVersion) {
            gcDoUIShowDialog::Write(file);
            return;
        }
        cWriteBlock block(file, m_version);
        gcAction::Write(file);
        GetCamera().Write(file);
        GetDialog().Write(file);
        block.Write(m_version >= 11 ? GetFlags() : GetFlags() & ~uint32_t(kOverrideTransition));
        block.Write(static_cast<int32_t>(GetTransition()));
        GetTransitionTimeValue().Write(block);
        GetFadeMaterial().Write(block);
        GetStartOffset().Write(block);
        GetEndOffset().Write(block);
        for (int i = 0; i < 3; ++i) {
            GetParam(i).Write(block);
        }
        block.WriteBase(GetOnShown());
        block.WriteBase(GetOnHidden());
        block.WriteBase(GetParticipant(0));
        if (m_version >= 12) {
            block.WriteBase(GetParticipant(1));
        }
        if (m_version >= 10) {
            block.Write(IsAssignToTemp());
            block.Write(static_cast<int32_t>(GetTemp()));
        }
    }

private:
    unsigned int m_version;
};
