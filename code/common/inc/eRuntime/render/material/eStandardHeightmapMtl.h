#pragma once

// eStandardHeightmapMtl: the normal terrain material: its diffuse texture (slot 0) times
// the vertex colour plus ambient, times the alpha of the heightmap's detail texture tiled
// four times per tile, doubled and fogged. Owns nothing beyond eHeightmapMtl's; threads as
// eMaterial.

#include "eRuntime/render/material/eHeightmapMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eStandardHeightmapMtl : public cReflected<eStandardHeightmapMtl, eHeightmapMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eStandardHeightmapMtl", .friendlyName = "Standard Heightmap Material", .id = 82};
    static constexpr unsigned int kVersion = 2; // of its own block, the only one read

    // "General": the flags, cull flags, textures and diffuse colour; the block holds the
    // diffuse texture and the platform chunk.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    // The names of the texture slots.
    enum eTextures : int {
        kDiffuse = 0,
    };

    // Builds the device data at once, so that a new material draws before it is read.
    explicit eStandardHeightmapMtl(cBase* owner);
    eStandardHeightmapMtl& operator=(const eStandardHeightmapMtl& source);

    // Device side: the render-state record and the heightmap programs.
    void CreateData() override;
    // Render state, culling, pixel program and the diffuse texture at stage 0; the grid
    // and the identity texture matrix into the heightmap block.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    // The shared step, the detail texture at stage 1 (the null texture for none), the
    // colour (1, 1, 1, opacity); both heightmap blocks uploaded.
    void ApplyDynamic(const eCamera& camera, const eWorld* world, const mOCS& frame, float scale, float opacity,
                      const mVec3& tileOffset, float tileSize, int level, const eTexture* texture,
                      unsigned int flags) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eStandardHeightmapMtl> s_platformWrite;

private:
};

// The table "Textures".
const cEnum* cGetEnum(eStandardHeightmapMtl::eTextures);

extern template class cReflected<eStandardHeightmapMtl, eHeightmapMtl>;
