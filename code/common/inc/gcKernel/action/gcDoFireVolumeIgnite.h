#pragma once

// gcDoFireVolumeIgnite: the script statement that sets fire to the containers inside a fire
// volume, kind by kind with the counts of each (gcFireMgr::Ignite, each call under the fire
// lock): flames on the A to D nodes of dynamic objects, explodeables blown up at once or
// after their delay, fire paths, gas jets, and surface flames up to a largest level. Main
// thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredFireVolume.h"

#include <array>
#include <cstdint>

class gcDoFireVolumeIgnite : public cReflected<gcDoFireVolumeIgnite, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoFireVolumeIgnite", .friendlyName = "FireVolume Ignite",
        .id = 719, .flags = 128};
    static constexpr unsigned int kVersion = 1; // written, and the only one read
    static constexpr int kNumRequests = 5;
    static constexpr int kMaxCount = 1000; // of each count, in the editor

    // One kind's request: the kind and its four counts.
    struct sRequest {
        int kind;
        int counts[4];
    };
    using sRequests = std::array<sRequest, kNumRequests>;

    explicit gcDoFireVolumeIgnite(cBase* owner) : cReflected(owner) {}

    // 1, whether the volume resolves or not; a resolved volume gets all five requests, in
    // order, whatever the counts.
    float Evaluate() const override;
    // "<volume>.Ignite()".
    void GetText(gcText& out) const override;

    // The requests, in the order they are made: dynamic objects, explodeables, fire paths,
    // gas jets, surfaces.
    sRequests GetRequests() const;

    gcDesiredFireVolume& GetFireVolume() { return m_FireVolume; }

    static const cFields& Fields();

private:
    gcDesiredFireVolume m_FireVolume {this};
    int32_t m_ANodes = 0;
    int32_t m_BNodes = 0;
    int32_t m_CNodes = 0;
    int32_t m_DNodes = 0;
    int32_t m_Immediate = 0; // explodeables blown up at once
    int32_t m_Delayed = 0; // and after their own delay
    int32_t m_FirePathCount = 0;
    int32_t m_GasJetCount = 0;
    int32_t m_MaxLevel = 0; // the largest surface flame level, 0 for none
};

extern template class cReflected<gcDoFireVolumeIgnite, gcAction>;
