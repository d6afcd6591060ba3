#pragma once

// eConfigPS3: the engine configuration of the ps3: the common settings and the size of the
// command buffer. Its records are editable only while the ps3 is the current platform.

#include "eRuntime/system/eConfigBase.h"

class eConfigPS3 : public cReflected<eConfigPS3, eConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eConfigPS3", .friendlyName = "Engine Config (ps3)", .id = 662};
    static constexpr unsigned int kVersion = 1; // of the stored block

    explicit eConfigPS3(cBase* owner);

    // Its fields, stored and shown in the group "PS3" after the base's groups.
    static const cFields& Fields();

private:
    int32_t m_nCommandBufferSize; // megabytes, 1 to 8
};

extern template class cReflected<eConfigPS3, eConfigBase>;
