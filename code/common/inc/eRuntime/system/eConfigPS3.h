#pragma once

// eConfigPS3: the engine configuration of the ps3: the common settings and the size of the
// command buffer. Its records are editable only while the ps3 is the current platform.

#include "eRuntime/system/eConfigBase.h"

class eConfigPS3 : public cReflected<eConfigPS3, eConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eConfigPS3", .friendlyName = "Engine Config (ps3)", .id = 662};
    static constexpr unsigned int kVersion = 1; // of the stored block

    explicit eConfigPS3(cBase* owner);

    void Write(cFile& file) const override;
    // Version 1 only; false, with the block skipped, for another version or when the base's
    // block fails.
    bool Read(cFile& file, cMemPool* pool) override;

    // The base's groups, then "PS3".
    static const cPropertyGroup* Properties();

private:
    int32_t m_nCommandBufferSize; // megabytes, 1 to 8
};

extern template class cReflected<eConfigPS3, eConfigBase>;
