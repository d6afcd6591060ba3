#pragma once

// eDynamicLightHeightmapMtl: the material terrain is drawn again with to add a dynamic
// light: additive and without depth writes when new, the light's falloff times the diffuse
// colour. Owns nothing beyond eHeightmapMtl's; threads as eMaterial.

#include "eRuntime/render/material/eHeightmapMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eDynamicLightHeightmapMtl : public cReflected<eDynamicLightHeightmapMtl, eHeightmapMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eDynamicLightHeightmapMtl", .friendlyName = "DynamicLight Heightmap Material", .id = 9};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    // "General": the flags, cull flags, blend mode and diffuse colour; the block holds only
    // the platform chunk.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    explicit eDynamicLightHeightmapMtl(cBase* owner);
    eDynamicLightHeightmapMtl& operator=(const eDynamicLightHeightmapMtl& source);

    // Device side. The light (its camera-space centre and radius) is written into the
    // family's block by the light that draws with the material.
    void CreateData() override;
    // Render state, culling, pixel program and the grid; no textures.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    // The shared step, always with the transforms (the light moves with every draw); the
    // diffuse colour with its alpha times opacity; the block uploaded.
    void ApplyDynamic(const eCamera& camera, const eWorld* world, const mOCS& frame, float scale, float opacity,
                      const mVec3& tileOffset, float tileSize, int level, const eTexture* texture,
                      unsigned int flags) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eDynamicLightHeightmapMtl> s_platformWrite;

};

extern template class cReflected<eDynamicLightHeightmapMtl, eHeightmapMtl>;
