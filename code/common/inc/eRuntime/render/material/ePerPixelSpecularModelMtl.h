#pragma once

// ePerPixelSpecularModelMtl: the per-pixel specular settings a model material may carry
// for the console platform "xbox": a mask-and-bump map and a specular ramp. Holds handles
// only; owned by its material. On other platforms it chooses no programs. Threads as its
// material.

#include "eRuntime/render/material/eBumpOffsetMap.h"
#include "eRuntime/render/material/eMaterialXboxSettings.h"

#include "cFoundation/object/cHandle.h"

class eTexture;

class ePerPixelSpecularModelMtl : public cReflected<ePerPixelSpecularModelMtl, eMaterialXboxSettings> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "ePerPixelSpecularModelMtl", .friendlyName = "Per Pixel Specular", .id = 487};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit ePerPixelSpecularModelMtl(cBase* owner) : cReflected(owner) {}

    // "Per Pixel Specular": "Mask and Bump Map", "Specular Ramp". The block (version 1
    // only is read) holds the two handles, mask-and-bump map first.
    static const cFields& Fields();

    const cHandleT<eBumpOffsetMap>& GetMaskAndBumpMap() const { return m_maskAndBumpMap; }
    void SetMaskAndBumpMap(const cHandleT<eBumpOffsetMap>& map) { m_maskAndBumpMap = map; }
    const cHandleT<eTexture>& GetSpecularRamp() const { return m_specularRamp; }
    void SetSpecularRamp(const cHandleT<eTexture>& ramp) { m_specularRamp = ramp; }

    // Binds the mask-and-bump map to pixel stage 2 and the specular ramp to stage 3.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    // Chooses nothing outside the "xbox" platform.
    void CreateData(eModelMtl* material) const override;
    void Unapply() const override {}
    // True when both textures resolve.
    bool IsValid() const override;

private:
    void WriteTextures(cWriteBlock& block) const;
    bool ReadTextures(cReadBlock& block);

    cHandleT<eBumpOffsetMap> m_maskAndBumpMap;
    cHandleT<eTexture> m_specularRamp;
};

extern template class cReflected<ePerPixelSpecularModelMtl, eMaterialXboxSettings>;
