#pragma once

// cConfigPC: the foundation configuration of the pc: the common settings and the platforms
// the data converters write for. Its company and title name the registry's product key.

#include "cFoundation/platform/cConfigBase.h"
#include "cFoundation/system/cSetPlatform.h"

class cConfigPC : public cReflected<cConfigPC, cConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cConfigPC", .friendlyName = "Foundation Config (pc)", .id = 654};
    static constexpr unsigned int kVersion = 1; // of the stored block

    // Every platform a target.
    explicit cConfigPC(cBase* owner);

    void Write(cFile& file) const override;
    // False, with the block skipped, for another version or when the base's block fails.
    bool Read(cFile& file, cMemPool* pool) override;

    // The base's groups, then "Conversion".
    static const cPropertyGroup* Properties();

private:
    void GetPlatformName(int platform, char* out) const;

    bool m_targetPlatforms[cNumPlatforms]; // by platform id
};

extern template class cReflected<cConfigPC, cConfigBase>;
