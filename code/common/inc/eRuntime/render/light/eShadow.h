#pragma once

// eShadow: a redraw geometry hung on a model that darkens what lies in an orthographic box
// below it. Its frame follows the owner's position, not its rotation. The draw queue draws
// its record by rendering the owner's silhouette into the template's render target (when
// the template asks for it) and then drawing the receiving geometry inside the box once
// more with the template's redraw materials, which map that texture through the box.
// Shaped by its eShadowTemplate; points at, never owns, its owner. Main thread only.

#include "eRuntime/render/light/eRedrawGeom.h"

class eShadowTemplate;

class eShadow : public cReflected<eShadow, eRedrawGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eShadow", .friendlyName = "Shadow", .id = 86};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else
    // The receivers of its queue: Receive Dynamic Shadows and bit 128.
    static constexpr unsigned short kReceiverCullMask = 130;
    // The cull flags the owner is culled into the render target with.
    static constexpr unsigned int kOwnerCullFlags = 64;
    // The draw-queue classes of the owner's own queue.
    static constexpr unsigned short kOwnerQueueCullMask = 1;

    explicit eShadow(cBase* owner = nullptr);
    // The dynamic geometry's part.
    eShadow& operator=(const eShadow& source) = default;

    // With full, the base's reset; then the volume radius becomes the template's far plane.
    void Reset(cMemPool* pool, bool full) override;
    // Renders the owner into the render target when the template asks for it, then
    // redraws the receivers.
    void Draw(const eDrawInfo& drawInfo) const override;
    // The receivers in the box, with the box's projection and fade set for the projected
    // materials.
    bool QueueReceivers(const eDrawInfo& drawInfo, eCamera* camera, eCameraBins* bins) const override;
    unsigned short GetReceiverCullMask() const override { return kReceiverCullMask; }

    // The template as a shadow template; null when the shadow has none or another kind.
    const eShadowTemplate* GetShadowTemplate() const;
    // The half-size of the box: the owner's scaled radius, times the shadow scale when no
    // texture is rendered; 0 without owner or template.
    float GetBoxHalfSize() const;
    // The box in the shadow's frame: orthographic from the near to the far plane.
    mFrustum GetBox() const;

private:
    // Hung on an owner that draws shadows, and not on a model hanging from a model that
    // draws its own.
    bool MayQueue() const override;
    // The owner and its attached geometry drawn with the fill material into the render
    // target, inside a one-pixel empty border.
    void RenderOwner(const eShadowTemplate& shadowTemplate, float halfSize) const;
};

extern template class cReflected<eShadow, eRedrawGeom>;
