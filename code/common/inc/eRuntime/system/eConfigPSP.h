#pragma once

// eConfigPSP: the engine configuration of the psp: the common settings, the size of the
// display list and how textures pick their mipmap level. Its records are editable only while
// the psp is the current platform.

#include "eRuntime/system/eConfigBase.h"

class eConfigPSP : public cReflected<eConfigPSP, eConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eConfigPSP", .friendlyName = "Engine Config (psp)", .id = 661};
    static constexpr unsigned int kVersion = 3; // of the stored block
    static constexpr unsigned int kOldestVersion = 1; // read still: no slope bias (before 2), no trilinear (before 3)

    // How the mipmap level is chosen.
    enum eTLevelMode : int {
        kAuto = 0,
        kConstant = 1,
        kSlope = 2,
    };

    explicit eConfigPSP(cBase* owner);

    // Its fields, stored and shown in the group "PSP" after the base's groups.
    static const cFields& Fields();

private:
    int32_t m_nDisplayListSize; // double words, 128 to 65536
    eTLevelMode m_mipmapMode;
    int32_t m_nMipmapModeOffset; // 0 to 16
    float m_fMipmapModeSlope; // 0 to 1
    float m_fMipmapSlopeBias;
    bool m_bMipmapTriLinear;
};

// The table "Update Time" (the name the mipmap modes were given).
const cEnum* cGetEnum(eConfigPSP::eTLevelMode);

extern template class cReflected<eConfigPSP, eConfigBase>;
