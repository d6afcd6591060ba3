#pragma once

// eLightEmitModelMtl: a one-pass model material that also describes the light its surface
// emits, an intensity and a colour. It draws exactly as a one-pass material; the two light
// values are edited and stored, and drawing reads neither. Owns what a one-pass material
// owns; threads as eMaterial.

#include "eRuntime/render/material/eOnePassModelMtl.h"

class eLightEmitModelMtl : public cReflected<eLightEmitModelMtl, eOnePassModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eLightEmitModelMtl", .friendlyName = "Light Emit Model Material", .id = 83};
    static constexpr unsigned int kVersion = 3; // of the stored block, the only one read

    // "Emitter Properties": the light's intensity and colour, the block's fields.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    explicit eLightEmitModelMtl(cBase* owner);
    // The one-pass part, then the intensity and the light colour.
    eLightEmitModelMtl& operator=(const eLightEmitModelMtl& source);

    float GetIntensity() const { return m_fIntensity; }
    void SetIntensity(float intensity) { m_fIntensity = intensity; }
    eColor GetLightColor() const { return m_lightColor; }
    void SetLightColor(eColor color) { m_lightColor = color; }

private:
    void AssignCopy(const cBase* source) override;

    float m_fIntensity = 1.0f; // the editor offers 0 to 1000
    eColor m_lightColor {0xFFFFFFFFu};
};

extern template class cReflected<eLightEmitModelMtl, eOnePassModelMtl>;
