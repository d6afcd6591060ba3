#pragma once

// eWeatherEffectMtl: the base of the materials weather particles are drawn with: a geometry
// material with a colour, and the per-draw step a weather effect calls after writing its
// quads. Threads as eMaterial: read on the loader thread, applied on the main thread.

#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/view/eColor.h"

class mOCS;

class eWeatherEffectMtl : public cReflected<eWeatherEffectMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eWeatherEffectMtl", .friendlyName = "Weather Effect Material",
        .id = 403, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit eWeatherEffectMtl(cBase* owner) : cReflected(owner) {}
    // The geometry material part and the colour.
    eWeatherEffectMtl& operator=(const eWeatherEffectMtl& source);

    // The colour as its 32-bit value; the kinds show it.
    static const cFields& Fields();

    eColor GetColor() const { return m_color; }
    void SetColor(eColor color) { m_color = color; }

    // The per-draw constants of one effect: frame to the camera's projection, and the
    // colour with its alpha times alphaScale. The four values after it are handed along
    // by the effects; this renderer takes the camera's fog instead and reads none of them.
    virtual void ApplyDynamic(const eCamera& camera, const mOCS& frame, float alphaScale, float value1,
                              float value2, float value3, float value4) const = 0;

private:
    void AssignCopy(const cBase* source) override = 0;

    eColor m_color {0xFFFFFFFFu}; // stored as its 32-bit value
};

extern template class cReflected<eWeatherEffectMtl, eGeomMtl>;
