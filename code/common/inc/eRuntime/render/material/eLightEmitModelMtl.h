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

    explicit eLightEmitModelMtl(cBase* owner);
    // The one-pass part, then the intensity and the light colour.
    eLightEmitModelMtl& operator=(const eLightEmitModelMtl& source);

    // "Emitter Properties" after the one-pass groups: "Intensity" and "Color", whose edits
    // leave the device data alone, since drawing reads neither.
    static const cPropertyGroup* Properties();

    float GetIntensity() const { return m_fIntensity; }
    void SetIntensity(float intensity) { m_fIntensity = intensity; }
    eColor GetLightColor() const { return m_lightColor; }
    void SetLightColor(eColor color) { m_lightColor = color; }

    // The whole one-pass block (its platform chunk included), then the two values; the
    // class has no chunk of its own.
    void Write(cFile& file) const override;
    // Version 3 only; another, or a failing one-pass block, is skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override;

private:
    void AssignCopy(const cBase* source) override;

    float m_fIntensity = 1.0f; // the editor offers 0 to 1000
    eColor m_lightColor {0xFFFFFFFFu};
};

extern template class cReflected<eLightEmitModelMtl, eOnePassModelMtl>;
