#pragma once

// eShadowVolumeTexture: the image the shadow-volume pass draws, as a texture: it binds the
// render target (referenced, not owned) that pass fills, and fills nothing itself. Read on
// the loader thread or the main thread; applied on the main thread inside a frame.

#include "eRuntime/render/material/eVirtualTexture.h"

class eShadowVolumeTexture : public cReflected<eShadowVolumeTexture, eVirtualTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eShadowVolumeTexture", .friendlyName = "ShadowVolume Texture",
                                          .id = 532};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit eShadowVolumeTexture(cBase* owner) : cReflected(owner) {}

    // Binds the render target to stage; nothing while it does not resolve.
    void Apply(int stage, const eCamera* camera, const eWorld* world) const override;
};

extern template class cReflected<eShadowVolumeTexture, eVirtualTexture>;
