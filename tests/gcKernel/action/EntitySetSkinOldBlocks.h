#pragma once

// tEntitySetSkinOfVersion6: an Entity Set Skin that writes its block in the form version 6
// stores, the desired skin as the bare handle of its explicit rule, for the reader's tests and
// the fuzz seeds. It reads as gcDoEntitySetSkin does.

#include "gcKernel/action/gcDoEntitySetSkin.h"

#include "cFoundation/io/cWriteBlock.h"

class tEntitySetSkinOfVersion6 : public gcDoEntitySetSkin {
public:
    tEntitySetSkinOfVersion6(cBase* owner, cHandleT<eSkin> skin) : gcDoEntitySetSkin(owner), m_skin(skin) {}

    void Write(cFile& file) const override
    {
        cWriteBlock block(file, 6);
        gcAction::Write(file);
        GetEntity().Write(file);
        GetSkinSlot().Write(block);
        GetMaterialSet().Write(block);
        GetSurfaceSet().Write(block);
        GetSkinFromEntity().Write(file);
        m_skin.Write(block);
        block.Write(static_cast<int>(GetSkinFromType()));
        GetTransitionTime().Write(block);
    }

private:
    cHandleT<eSkin> m_skin;
};
