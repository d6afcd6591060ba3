#pragma once

// eStaticPointLight: a light at its frame's position shining every way, falling off with
// the square of the distance.

#include "eRuntime/render/light/eStaticLight.h"

class eStaticPointLight : public cReflected<eStaticPointLight, eStaticLight> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticPointLight", .friendlyName = "Omni/Point Light", .id = 75};
    static constexpr unsigned int kVersion = 1;

    explicit eStaticPointLight(cBase* owner) : cReflected(owner) {}

    void GetDirectLight(mVec3* out, const mVec3& receiverPos, const mVec3& receiverNormal, const mRay& ray,
                        const mVec3& lightNormal) const override;
    void GetSampleRay(mRay* ray, mVec3* lightNormal, const mVec3& receiverPos,
                      const mVec3& receiverNormal) const override;

};

extern template class cReflected<eStaticPointLight, eStaticLight>;
