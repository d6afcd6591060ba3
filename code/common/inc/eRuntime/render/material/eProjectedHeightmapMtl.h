#pragma once

// eProjectedHeightmapMtl: the redraw material of projectors and shadows on heightmap
// terrain: each tile drawn again with a texture mapped through the projection of the redraw
// in progress and the diffuse colour, as eProjectedModelMtl does for models. Owns nothing
// beyond eHeightmapMtl's; threads as eMaterial.

#include "eRuntime/render/material/eHeightmapMtl.h"
#include "eRuntime/render/material/eProjectedModelMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eProjectedHeightmapMtl : public cReflected<eProjectedHeightmapMtl, eHeightmapMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eProjectedHeightmapMtl", .friendlyName = "Projected Heightmap Material", .id = 95};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    static constexpr unsigned int kPlatformChunkVersion = 1; // of the pc writer's chunk

    // "General": the flags, cull flags, blend mode, textures and diffuse colour; the block
    // holds the diffuse and the clip texture, then the platform chunk.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    // The texture slots, named by the projected model material's table "Textures".
    using eTextures = eProjectedModelMtl::eTextures;
    static constexpr eTextures kDiffuse = eProjectedModelMtl::kDiffuse;
    static constexpr eTextures kClip = eProjectedModelMtl::kClip;

    explicit eProjectedHeightmapMtl(cBase* owner);
    // The heightmap-material part, then the device data again.
    eProjectedHeightmapMtl& operator=(const eProjectedHeightmapMtl& source);

    // Device side.
    void CreateData() override;
    // The standard steps (render state, culling, pixel program, both texture slots) and the
    // grid into the projected heightmap block.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    // The shared step with the given flags, then the projection of the redraw in progress
    // (eProjectedModelMtl::SetTextureProjection) and the diffuse colour with its alpha
    // times opacity; the block uploaded.
    void ApplyDynamic(const eCamera& camera, const eWorld* world, const mOCS& frame, float scale, float opacity,
                      const mVec3& tileOffset, float tileSize, int level, const eTexture* texture,
                      unsigned int flags) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eProjectedHeightmapMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eProjectedHeightmapMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    // The platform chunk: a chunk of version 1 or later marks the material drawable on this
    // device again. False for a bad chunk.
    static bool PlatformRead(eProjectedHeightmapMtl& material, cFile& file);
};

extern template class cReflected<eProjectedHeightmapMtl, eHeightmapMtl>;
