#pragma once

// eProjector: a redraw geometry that casts a texture along its frame, like a slide
// projector. The draw queue draws its record by drawing the receiving geometry inside the
// projection once more with the template's projected materials, which map their texture
// through it. Shaped by its eProjectorTemplate. Main thread only.

#include "eRuntime/render/light/eRedrawGeom.h"

class eProjectorTemplate;

class eProjector : public cReflected<eProjector, eRedrawGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eProjector", .friendlyName = "Projector", .id = 88};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else
    // The receivers of its queue: Receive Dynamic Projectors and bit 128.
    static constexpr unsigned short kReceiverCullMask = 132;
    // How far before the far plane the projection starts to fade.
    static constexpr float kFadeRange = 0.01f;

    explicit eProjector(cBase* owner = nullptr);
    // The dynamic geometry's part.
    eProjector& operator=(const eProjector& source) = default;

    // With full, the base's reset; then the volume radius becomes the template's far plane.
    void Reset(cMemPool* pool, bool full) override;
    // The receivers in the projection, with the projection and its fade set for the
    // projected materials.
    bool QueueReceivers(const eDrawInfo& drawInfo, eCamera* camera, eCameraBins* bins) const override;
    unsigned short GetReceiverCullMask() const override { return kReceiverCullMask; }

    // The template as a projector template; null when the projector has none or another kind.
    const eProjectorTemplate* GetProjectorTemplate() const;
};

extern template class cReflected<eProjector, eRedrawGeom>;
