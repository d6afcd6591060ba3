#pragma once

// eExtrudedShadowVolumeModelMtl: the shadow-volume material whose vertex program draws the
// volume the processor extruded from the model (float positions). Stores nothing of its
// own; owns what its base owns; threads as eMaterial.

#include "eRuntime/render/material/eShadowVolumeModelMtl.h"

class eExtrudedShadowVolumeModelMtl : public cReflected<eExtrudedShadowVolumeModelMtl, eShadowVolumeModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eExtrudedShadowVolumeModelMtl",
        .friendlyName = "Extruded ShadowVolume Model Material", .id = 92};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit eExtrudedShadowVolumeModelMtl(cBase* owner);
    // The shadow-volume part, then the device data again.
    eExtrudedShadowVolumeModelMtl& operator=(const eExtrudedShadowVolumeModelMtl& source);

    // "General", holding nothing of its own: the shadow-volume records edit it.
    static const cFields& Fields();

    // The shadow-volume data, then the extruding vertex program for both vertex slots.
    void CreateData() override;

private:
    void AssignCopy(const cBase* source) override;
};

extern template class cReflected<eExtrudedShadowVolumeModelMtl, eShadowVolumeModelMtl>;
