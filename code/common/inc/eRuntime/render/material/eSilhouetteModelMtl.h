#pragma once

// eSilhouetteModelMtl: the model material that draws a model's outline: the mesh again, each
// vertex pushed out along its normal by an offset that follows the draw's distance from the
// camera, back faces only. Owns only what eModelMtl owns; threads as eMaterial.

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eSilhouetteModelMtl : public cReflected<eSilhouetteModelMtl, eModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eSilhouetteModelMtl", .friendlyName = "Silhouette Model Material", .id = 128};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read
    static constexpr unsigned int kPlatformChunkVersion = 2;
    static constexpr unsigned int kOldestPlatformChunkVersion = 1; // version 0 marks nothing

    // "General": the flags, colours, the near and far offsets and the textures; the block
    // holds the diffuse texture, the offsets and distances, then the platform chunk.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    // Set in the cull flags by a read platform chunk: the draw queue's silhouette class.
    static constexpr int kCull_Silhouette = 32;

    // The texture slots.
    enum eTextures : int {
        kDiffuse = 0,
    };

    explicit eSilhouetteModelMtl(cBase* owner);
    // The model-material part, the distances and offsets, then the device data again.
    eSilhouetteModelMtl& operator=(const eSilhouetteModelMtl& source);

    float GetNearDistance() const { return m_fNearDistance; }
    float GetNearOffset() const { return m_fNearOffset; }
    float GetFarDistance() const { return m_fFarDistance; }
    float GetFarOffset() const { return m_fFarOffset; }
    void SetDistances(float nearDistance, float nearOffset, float farDistance, float farOffset);

    // The outline offset of a draw at draw.depth: the near offset at or before the near
    // distance, the far offset at or beyond the far distance, linear in between. Equal
    // distances give the near offset.
    float GetSilhouetteOffset(const eDrawInfo& draw) const;

    // Device side.
    void CreateData() override;
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    void ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale, unsigned int flags,
                      eColor lightColor) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eSilhouetteModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eSilhouetteModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    void AssignCopy(const cBase* source) override;
    // Consumes the chunk; one of version 1 or later marks the material for the silhouette
    // pass. False for a bad chunk.
    static bool PlatformRead(eSilhouetteModelMtl& material, cFile& file);

    float m_fNearDistance = 0.5f; // camera distance, metres
    float m_fNearOffset = 0.002f; // along the normal, local units
    float m_fFarDistance = 5.0f;
    float m_fFarOffset = 0.015f;
};

// The table "Textures".
const cEnum* cGetEnum(eSilhouetteModelMtl::eTextures);

extern template class cReflected<eSilhouetteModelMtl, eModelMtl>;
