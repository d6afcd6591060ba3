#pragma once

// eStaticSkyLight: light from a dome of sky around +z, dome degrees wide (180: the whole
// hemisphere), sampled in eight strata; the frame plays no part.

#include "eRuntime/render/light/eStaticLight.h"

class eStaticSkyLight : public cReflected<eStaticSkyLight, eStaticLight> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticSkyLight", .friendlyName = "Skylight", .id = 78};
    static constexpr unsigned int kVersion = 2;

    // "Skylight": "Angle of skydome", the block's one field.
    static const cFields& Fields();
    static constexpr int kNumStrata = 8; // two bands of elevation by four quarters of azimuth

    explicit eStaticSkyLight(cBase* owner) : cReflected(owner) {}

    float GetDomeAngle() const { return m_fDomeAngle; }
    void SetDomeAngle(float degrees) { m_fDomeAngle = degrees; }

    void GetDirectLight(mVec3* out, const mVec3& receiverPos, const mVec3& receiverNormal, const mRay& ray,
                        const mVec3& lightNormal) const override;
    // A cosine-weighted direction in the next stratum; the strata follow one another across
    // every sky light, so eight consecutive rays cover each once.
    void GetSampleRay(mRay* ray, mVec3* lightNormal, const mVec3& receiverPos,
                      const mVec3& receiverNormal) const override;
    int GetNumStratifiedSamples() const override { return kNumStrata; }

private:
    float m_fDomeAngle = 180.0f; // degrees

    static int s_nextStratum; // shared by every sky light
};

extern template class cReflected<eStaticSkyLight, eStaticLight>;
