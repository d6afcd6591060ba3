#pragma once

// gcDoFireVolumeDisableSurfaces: the script statement that enables or disables the surface
// fire inside a fire volume (gcFireMgr::DisableSurfaces, under the fire lock); a surface
// disabled this way is put out. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredFireVolume.h"

class gcDoFireVolumeDisableSurfaces : public cReflected<gcDoFireVolumeDisableSurfaces, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoFireVolumeDisableSurfaces",
        .friendlyName = "FireVolume Disable Surfaces", .id = 721, .flags = 128};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcDoFireVolumeDisableSurfaces(cBase* owner) : cReflected(owner) {}

    // 1, whether the volume resolves or not; only a resolved volume is asked of.
    float Evaluate() const override;
    // "<volume>.EnableSurfaces()" or "<volume>.DisableSurfaces()".
    void GetText(gcText& out) const override;

    gcDesiredFireVolume& GetFireVolume() { return m_FireVolume; }
    bool IsEnable() const { return m_Enable; }
    void SetEnable(bool enable) { m_Enable = enable; }

    static const cFields& Fields();

private:
    gcDesiredFireVolume m_FireVolume {this};
    bool m_Enable = false;
};

extern template class cReflected<gcDoFireVolumeDisableSurfaces, gcAction>;
