#pragma once

// eStaticSpotLight: a point light whose light leaves in a cone of fov degrees around its
// frame's basis row 1, with a hard edge.

#include "eRuntime/render/light/eStaticLight.h"

class eStaticSpotLight : public cReflected<eStaticSpotLight, eStaticLight> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticSpotLight", .friendlyName = "Spot Light", .id = 76};
    static constexpr unsigned int kVersion = 1;

    // "Spot Light": "Fov", the block's one field.
    static const cFields& Fields();

    explicit eStaticSpotLight(cBase* owner) : cReflected(owner) {}

    float GetFov() const { return m_fFov; }
    void SetFov(float degrees) { m_fFov = degrees; }

    void GetDirectLight(mVec3* out, const mVec3& receiverPos, const mVec3& receiverNormal, const mRay& ray,
                        const mVec3& lightNormal) const override;
    void GetSampleRay(mRay* ray, mVec3* lightNormal, const mVec3& receiverPos,
                      const mVec3& receiverNormal) const override;

private:
    float m_fFov = 90.0f; // the full cone, degrees; editing keeps it within 1 to 89
};

extern template class cReflected<eStaticSpotLight, eStaticLight>;
