#pragma once

// eStandardParticleSystemMtl: the particle-system material of this renderer: the diffuse
// texture (slot 0) times the vertex colour and the diffuse colour, blended by the blend
// mode and fogged, drawn through the particle-system programs. Owns nothing beyond
// eMaterial's; threads as eMaterial.

#include "eRuntime/render/material/eParticleSystemMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eStandardParticleSystemMtl : public cReflected<eStandardParticleSystemMtl, eParticleSystemMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStandardParticleSystemMtl",
        .friendlyName = "Standard Particle System Material", .id = 51};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    // "General": the flags, cull flags, blend mode, diffuse colour and textures; the block
    // holds the diffuse texture and the platform chunk.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    // The names of the texture slots.
    enum eTextures : int {
        kDiffuse = 0,
    };

    // No Z-Write, drawn in the normal passes; then the device data, so that a new
    // material draws before it is read.
    explicit eStandardParticleSystemMtl(cBase* owner);
    eStandardParticleSystemMtl(const eStandardParticleSystemMtl&) = delete;
    // The particle material part, then the device data rebuilt.
    eStandardParticleSystemMtl& operator=(const eStandardParticleSystemMtl& source);

    // Device side: the render-state record from the flags and the blend mode, and the
    // particle-system programs.
    void CreateData() override;
    // Render state, back faces culled unless two-sided, the pixel program and the diffuse
    // texture at stage 0; without one, no device texture there at all (the quads then read
    // transparent black, not the null texture).
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    // Frame (axes scaled by scale) to the camera's projection and the diffuse colour with
    // its alpha times opacity into the particle block, the blend mode set, both blocks
    // uploaded.
    void ApplyDynamic(const eCamera& camera, const mOCS& frame, float scale, float opacity) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eStandardParticleSystemMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eStandardParticleSystemMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }
};

// The table "Textures".
const cEnum* cGetEnum(eStandardParticleSystemMtl::eTextures);

extern template class cReflected<eStandardParticleSystemMtl, eParticleSystemMtl>;
