#pragma once

// eCameraEffectLayer: one layer of a camera effect: a sprite material drawn as one quad over
// the whole view after the contents of one draw layer of the scene. Owned by its effect;
// holds a handle of the material only. Threads as the effect: read on the loader thread,
// drawn on the main thread.

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class cEnum;
class eSpriteMtl;

class eCameraEffectLayer : public cReflected<eCameraEffectLayer, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eCameraEffectLayer", .friendlyName = "Camera Effect Layer",
        .id = 43};
    static constexpr unsigned int kVersion = 4; // of its own block
    static constexpr unsigned int kOldestVersion = 3; // no texture-coordinate adjustment

    // The draw layer of the queue after whose contents the quad is drawn.
    enum eCELayer : int32_t {
        kPreScene = 0,
        kUnder = 1,
        kNormal = 2,
        kOver = 3,
        kShadowVolume = 4,
        kLightVolume = 5,
        kPostScene = 6,
    };

    explicit eCameraEffectLayer(cBase* owner = nullptr) : cReflected(owner) {}
    eCameraEffectLayer& operator=(const eCameraEffectLayer& source) = default;

    // "General" (after the base's): "Draw Layer", "Material", "Adjust texcoords for fullscreen".
    // Versions 3 and 4; a draw layer outside the table refuses the block. A material that is
    // not loaded leaves the handle empty.
    static const cFields& Fields();

    eCELayer GetLayer() const { return m_layer; }
    void SetLayer(eCELayer layer) { m_layer = layer; }
    const cHandleT<eSpriteMtl>& GetMaterial() const { return m_material; }
    void SetMaterial(const cHandleT<eSpriteMtl>& material) { m_material = material; }
    bool GetAdjustTexCoords() const { return m_bAdjustTexCoords; }
    void SetAdjustTexCoords(bool adjust) { m_bAdjustTexCoords = adjust; }

private:
    bool m_bAdjustTexCoords = false; // map the texture to the viewport's part of the screen
    eCELayer m_layer = kOver;
    cHandleT<eSpriteMtl> m_material;
};

// The table "Layer".
const cEnum* cGetEnum(eCameraEffectLayer::eCELayer);

extern template class cReflected<eCameraEffectLayer, cBase>;
