#pragma once

// eCameraEffect: a full-screen overlay or post-process as data: layers, each a sprite
// material drawn as one quad over the view after a draw layer of the scene, an opacity that
// can follow the camera's speed, and the embedded geometry its draw records name. Owns its
// layers and that geometry; cameras' effect managers hold handles to it. Read on the loader
// thread, drawn on the main thread.

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cObject.h"
#include "eRuntime/effect/eCameraEffectGeom.h"
#include "eRuntime/effect/eCameraEffectLayer.h"

class eCamera;

class eCameraEffect : public cReflected<eCameraEffect, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eCameraEffect", .friendlyName = "Camera Effect", .id = 97,
        .dataDirectory = "CameraEffects", .fileExtension = "cfx"};
    static constexpr unsigned int kVersion = 4; // of its own block, the only one read
    static constexpr int kMaxLayers = 64; // the most an editor offers

    explicit eCameraEffect(cBase* owner = nullptr);
    // The object part, copies of the layers, the switches and opacities, and the geometry
    // part of the embedded geometry, which stays this effect's own.
    eCameraEffect& operator=(const eCameraEffect& source);

    // "General" (after cNamed's): "No Draw", "No Draw If Layer Empty", "Layers"; then
    // "Opacity Modifiers": "Scale with velocity" and the four opacity limits.
    // Version 4 only; layers that cannot be read refuse the block and leave no layers. The
    // visit reaches each layer's references.
    static const cFields& Fields();

    // The factor the opacity takes from camera's speed and turn: 1 unless Scale with
    // velocity is on; then from Min Opacity to Max Opacity, by whichever of the two is
    // nearer its own maximum.
    float GetVelocityScale(const eCamera& camera) const;
    // The same for a speed (displacement per frame) and a turn (degrees per frame).
    float GetVelocityScale(float speed, float turn) const;

    int GetNumLayers() const { return m_layers.GetSize(); }
    // Null for an empty slot; no bounds check.
    const eCameraEffectLayer* GetLayer(int index) const { return m_layers.Get(index); }
    cBaseArrayT<eCameraEffectLayer>& GetLayers() { return m_layers; }
    const eCameraEffectGeom& GetGeometry() const { return m_geometry; }
    bool GetNoDraw() const { return m_bNoDraw; }
    void SetNoDraw(bool noDraw) { m_bNoDraw = noDraw; }
    bool GetNoDrawIfLayerEmpty() const { return m_bNoDrawIfLayerEmpty; }
    void SetNoDrawIfLayerEmpty(bool noDraw) { m_bNoDrawIfLayerEmpty = noDraw; }
    void SetScaleWithVelocity(bool scale, float minOpacity, float maxOpacity, float maxVelocity, float maxHPRVelocity)
    {
        m_bScaleWithVelocity = scale;
        m_fMinOpacity = minOpacity;
        m_fMaxOpacity = maxOpacity;
        m_fMaxVelocity = maxVelocity;
        m_fMaxHPRVelocity = maxHPRVelocity;
    }

private:
    bool IsScaledWithVelocity() const { return m_bScaleWithVelocity; }
    cBase* GetLayerObject(int index) const { return const_cast<eCameraEffectLayer*>(m_layers.Get(index)); }

    cBaseArrayT<eCameraEffectLayer> m_layers; // in drawing order
    bool m_bNoDraw = false; // apply and flip, but draw no quad
    bool m_bNoDrawIfLayerEmpty = false;
    bool m_bScaleWithVelocity = false;
    float m_fMinOpacity = 0.0f; // 0 to 1
    float m_fMaxOpacity = 1.0f; // 0 to 1
    float m_fMaxVelocity = 10.0f; // camera displacement per frame at Max Opacity
    float m_fMaxHPRVelocity = 30.0f; // camera turn at Max Opacity
    eCameraEffectGeom m_geometry; // owned by this effect
};

extern template class cReflected<eCameraEffect, cObject>;
