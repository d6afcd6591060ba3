#pragma once

// eConfigXbox: the engine configuration of the xbox: the common settings and the size of the
// push buffer. Its records are editable only while the xbox is the current platform.

#include "eRuntime/system/eConfigBase.h"

class eConfigXbox : public cReflected<eConfigXbox, eConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eConfigXbox", .friendlyName = "Engine Config (xbox)", .id = 659};
    static constexpr unsigned int kVersion = 1; // of the stored block

    explicit eConfigXbox(cBase* owner);

    // Its fields, stored and shown in the group "Xbox" after the base's groups.
    static const cFields& Fields();

private:
    int32_t m_nPushBufferSize; // bytes, 512 to 8388608
};

extern template class cReflected<eConfigXbox, eConfigBase>;
