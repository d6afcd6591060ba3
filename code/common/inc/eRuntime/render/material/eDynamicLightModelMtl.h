#pragma once

// eDynamicLightModelMtl: the model material geometry is drawn again with to add a dynamic
// light: additive and without depth writes when new. Stores nothing beyond eModelMtl's data
// and owns only what eModelMtl owns; threads as eMaterial.

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eDynamicLightModelMtl : public cReflected<eDynamicLightModelMtl, eModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eDynamicLightModelMtl", .friendlyName = "DynamicLight Model Material", .id = 96};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    // The block holds only the platform chunk. "General": the fill material's "Flags",
    // "Cull Flags", "Blend Mode", "Color"; every edit rebuilds the device data.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    explicit eDynamicLightModelMtl(cBase* owner);
    eDynamicLightModelMtl& operator=(const eDynamicLightModelMtl& source);

    // Device side. The light itself (its camera-space centre and radius) is written into
    // the family's block by the light that draws with the material.
    void CreateData() override;
    // Render state, culling and pixel program; no textures.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    void ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale, unsigned int flags,
                      eColor lightColor) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eDynamicLightModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eDynamicLightModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }
};

extern template class cReflected<eDynamicLightModelMtl, eModelMtl>;
