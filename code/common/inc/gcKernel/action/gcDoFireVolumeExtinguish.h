#pragma once

// gcDoFireVolumeExtinguish: the script statement that puts out the burning dynamic objects,
// fire paths, gas jets and surfaces inside a fire volume, each kind when its flag is set
// (gcFireMgr::Extinguish, under the fire lock). Explodeables, fire spreaders and people are
// never put out by it. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredFireVolume.h"

class gcDoFireVolumeExtinguish : public cReflected<gcDoFireVolumeExtinguish, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoFireVolumeExtinguish", .friendlyName = "FireVolume Extinguish",
        .id = 720, .flags = 128};
    static constexpr unsigned int kVersion = 1; // written, and the only one read
    static constexpr int kMaxKinds = 4;

    // The container kinds asked, in order.
    struct sKinds {
        int kinds[kMaxKinds];
        int count;
    };

    explicit gcDoFireVolumeExtinguish(cBase* owner) : cReflected(owner) {}

    // 1, whether the volume resolves or not; only a resolved volume is asked of.
    float Evaluate() const override;
    // "<volume>.Extinguish()"; the flags are not printed.
    void GetText(gcText& out) const override;

    // The kinds whose flags are set, in the order they are put out.
    sKinds GetKinds() const;

    gcDesiredFireVolume& GetFireVolume() { return m_FireVolume; }
    void SetDynamicObjs(bool on) { m_DynamicObjs = on; }
    void SetFirePaths(bool on) { m_FirePaths = on; }
    void SetGasJets(bool on) { m_GasJets = on; }
    void SetSurfaces(bool on) { m_Surfaces = on; }

    static const cFields& Fields();

private:
    gcDesiredFireVolume m_FireVolume {this};
    bool m_DynamicObjs = true;
    bool m_FirePaths = true;
    bool m_GasJets = true;
    bool m_Surfaces = true;
};

extern template class cReflected<gcDoFireVolumeExtinguish, gcAction>;
