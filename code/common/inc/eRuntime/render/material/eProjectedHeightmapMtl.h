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

    // The texture slots, named by the projected model material's table "Textures".
    using eTextures = eProjectedModelMtl::eTextures;
    static constexpr eTextures kDiffuse = eProjectedModelMtl::kDiffuse;
    static constexpr eTextures kClip = eProjectedModelMtl::kClip;

    explicit eProjectedHeightmapMtl(cBase* owner);
    // The heightmap-material part, then the device data again.
    eProjectedHeightmapMtl& operator=(const eProjectedHeightmapMtl& source);

    // "General" after the geometry material's: "Flags", "Cull Flags", "Blend Mode",
    // "Textures", "Diffuse Color"; every edit rebuilds the device data.
    static const cPropertyGroup* Properties();

    void Write(cFile& file) const override;
    // Version 1 only; another, or a failing part, is skipped and gives false. Rebuilds the
    // device data after a good read.
    bool Read(cFile& file, cMemPool* pool) override;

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
    void PlatformWrite(cFile& file) const { s_platformWrite.Write(*this, file); }
    // The platform chunk: a chunk of version 1 or later marks the material drawable on this
    // device again. False for a bad chunk.
    bool PlatformRead(cFile& file, cMemPool* pool);
};

extern template class cReflected<eProjectedHeightmapMtl, eHeightmapMtl>;
