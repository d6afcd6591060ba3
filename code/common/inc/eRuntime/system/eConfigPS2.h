#pragma once

// eConfigPS2: the engine configuration of the ps2: the common settings and the sizes of the
// two DMA chains. Its records are editable only while the ps2 is the current platform.

#include "eRuntime/system/eConfigBase.h"

class eConfigPS2 : public cReflected<eConfigPS2, eConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eConfigPS2", .friendlyName = "Engine Config (ps2)", .id = 660};
    static constexpr unsigned int kVersion = 1; // of the stored block

    explicit eConfigPS2(cBase* owner);

    // Its fields, stored and shown in the group "PS2" after the base's groups.
    static const cFields& Fields();

private:
    int32_t m_nDynamicDMAChainSize; // quadwords, 128 to 65536
    int32_t m_nTextureDMAChainSize; // quadwords, 128 to 32768
};

extern template class cReflected<eConfigPS2, eConfigBase>;
