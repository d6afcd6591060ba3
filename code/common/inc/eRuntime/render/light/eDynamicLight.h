#pragma once

// eDynamicLight: a redraw geometry that brightens what lies within its radius. The draw
// queue draws its record by drawing the receiving geometry in a box around the light once
// more with the template's dynamic-light materials, whose programs fall off with the
// distance from the light. Shaped by its eDynamicLightTemplate. Main thread only.

#include "eRuntime/render/light/eRedrawGeom.h"

class eDynamicLightTemplate;

class eDynamicLight : public cReflected<eDynamicLight, eRedrawGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eDynamicLight", .friendlyName = "Dynamic Light", .id = 90};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else
    // The receivers of its queue: Normal, Receive Dynamic Light and bit 128.
    static constexpr unsigned short kReceiverCullMask = 145;

    explicit eDynamicLight(cBase* owner = nullptr);
    // The dynamic geometry's part.
    eDynamicLight& operator=(const eDynamicLight& source) = default;

    // With full, the base's reset; then the volume radius becomes the template's radius.
    void Reset(cMemPool* pool, bool full) override;
    // The receivers in the light's box, the light's camera-space centre and scaled radius
    // in the dynamic-light blocks.
    bool QueueReceivers(const eDrawInfo& drawInfo, eCamera* camera, eCameraBins* bins) const override;
    unsigned short GetReceiverCullMask() const override { return kReceiverCullMask; }

    // The template as a light template; null when the light has none or another kind.
    const eDynamicLightTemplate* GetLightTemplate() const;
};

extern template class cReflected<eDynamicLight, eRedrawGeom>;
