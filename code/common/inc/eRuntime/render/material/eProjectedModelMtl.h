#pragma once

// eProjectedModelMtl: the redraw material of projectors and shadows on models: the model
// drawn again with a texture mapped through the projection of the redraw in progress
// (texture 1, read through sampler 0) and the material colour. Owns only what eModelMtl
// owns; threads as eMaterial.

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"
#include "mAlgebra/mMatrix4.h"

class eProjectedModelMtl : public cReflected<eProjectedModelMtl, eModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eProjectedModelMtl", .friendlyName = "Projected Model Material", .id = 94};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    // "General": the flags, cull flags, blend mode, "Color" and textures; the block holds
    // the diffuse and the clip texture, then the platform chunk.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    // The texture slots.
    enum eTextures : int {
        kDiffuse = 0,
        kClip = 1,
    };

    explicit eProjectedModelMtl(cBase* owner);
    // The model-material part, then the device data again.
    eProjectedModelMtl& operator=(const eProjectedModelMtl& source);

    // Device side.
    void CreateData() override;
    // The standard steps: render state, culling, pixel program, both texture slots.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    // The transforms, the projection of the redraw in progress and the colour times the
    // record's opacity.
    void ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale, unsigned int flags,
                      eColor lightColor) const override;

    // The projection the redraws draw with: from the drawing camera's space into the
    // projected texture (eCamera::MakeTextureProjectionMatrix). Set by the projector or
    // shadow before it draws its receivers. Main thread.
    static void SetTextureProjection(const mMatrix4& projection) { s_textureProjection = projection; }
    static const mMatrix4& GetTextureProjection() { return s_textureProjection; }
    // The step every projected kind's ApplyDynamic shares, with vertex programs: that
    // projection into the four rows of block from projectionRow (row i takes column i), and
    // color, its alpha times opacity, into colorRow. Uploads nothing.
    static void WriteProjectedConstants(eShaderConstantBlock& block, uint32_t projectionRow, uint32_t colorRow,
                                        eColor color, float opacity);

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eProjectedModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eProjectedModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    void AssignCopy(const cBase* source) override;

    static mMatrix4 s_textureProjection;
};

// The table "Textures".
const cEnum* cGetEnum(eProjectedModelMtl::eTextures);

extern template class cReflected<eProjectedModelMtl, eModelMtl>;
