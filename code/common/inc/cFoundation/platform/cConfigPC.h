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

    // The base's groups, then "Conversion".
    static const cFields& Fields();

private:
    // The target platforms under their count.
    void WriteTargets(cWriteBlock& block) const;
    bool ReadTargets(cReadBlock& block);
    void GetPlatformName(int platform, char* out) const;

    bool m_targetPlatforms[cNumPlatforms]; // by platform id
};

extern template class cReflected<cConfigPC, cConfigBase>;
