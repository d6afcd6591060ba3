#pragma once

// eCameraEffectGeom: the geometry a camera effect's draw records name, embedded in its
// effect (its owner): each record draws the full-screen quad of one layer. It is never
// placed in a world; only the camera's effect manager queues it. Main thread only.

#include "eRuntime/geom/eGeom.h"

class eCameraEffect;

class eCameraEffectGeom : public cReflected<eCameraEffectGeom, eGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eCameraEffectGeom", .friendlyName = "Camera Effect Geom",
        .id = 441};
    static constexpr unsigned int kVersion = 1; // of its own block, around the geometry's

    explicit eCameraEffectGeom(cBase* owner = nullptr) : cReflected(owner) {}
    eCameraEffectGeom& operator=(const eCameraEffectGeom& source) = default;

    // Nothing: the effect manager queues the records.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    // Layer drawInfo.subObject of the owning effect over the record camera's viewport:
    // the material applied at the record's opacity, the quad unless the effect draws none,
    // then the render target flipped and the material unapplied.
    void Draw(const eDrawInfo& drawInfo) const override;

private:
    // The owner as a camera effect; null for another owner.
    const eCameraEffect* GetEffect() const;
};

extern template class cReflected<eCameraEffectGeom, eGeom>;
