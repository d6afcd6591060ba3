#pragma once

// gcDoFireVolumeRegisterNoScorch: the script statement that keeps static scorch out of a
// fire volume: the static-model vertices inside it are not recorded when the map's scorch
// data is built (gcFireMgr::RegisterNoScorch, which takes no lock; the list holds 64 and
// empties when the map ends). Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredFireVolume.h"

class gcDoFireVolumeRegisterNoScorch : public cReflected<gcDoFireVolumeRegisterNoScorch, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoFireVolumeRegisterNoScorch",
        .friendlyName = "FireVolume Register No Scorch", .id = 722, .flags = 128};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcDoFireVolumeRegisterNoScorch(cBase* owner) : cReflected(owner) {}

    // 1, whether the volume resolves or not; only a resolved volume is registered.
    float Evaluate() const override;
    // "<volume>.RegisterNoScorch()".
    void GetText(gcText& out) const override;

    gcDesiredFireVolume& GetFireVolume() { return m_FireVolume; }

    static const cFields& Fields();

private:
    gcDesiredFireVolume m_FireVolume {this};
};

extern template class cReflected<gcDoFireVolumeRegisterNoScorch, gcAction>;
