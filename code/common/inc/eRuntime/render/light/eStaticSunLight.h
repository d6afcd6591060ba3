#pragma once

// eStaticSunLight: the directional light of a map, from a heading and pitch with no
// position, lit like the sky; the map's chosen sun draws its lens flare in every viewport
// while the run-time switch is on.

#include "eRuntime/effect/eLensFlare.h"
#include "eRuntime/render/light/eStaticLight.h"

#include "cFoundation/object/cHandle.h"

class eCamera;
class eWorld;

class eStaticSunLight : public cReflected<eStaticSunLight, eStaticLight> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticSunLight", .friendlyName = "Directional Light", .id = 79};
    static constexpr unsigned int kVersion = 2;

    static constexpr float kFlareDistance = 1024.0f; // the flare's light stands this far from the camera

    // "Directional Light": heading, pitch and the lens flare, which the visit reaches.
    static const cFields& Fields();

    explicit eStaticSunLight(cBase* owner) : cReflected(owner) {}

    float GetHeading() const { return m_fHeading; }
    float GetPitch() const { return m_fPitch; }
    void SetHeadingPitch(float heading, float pitch);
    cHandleT<eLensFlare> GetLensFlare() const { return m_lensFlare; }
    void SetLensFlare(cHandleT<eLensFlare> flare) { m_lensFlare = flare; }
    // Run-time only: never stored, on for a light just made or read.
    void EnableLensFlare(bool enable) { m_bLensFlareEnabled = enable; }
    bool IsLensFlareEnabled() const { return m_bLensFlareEnabled; }

    void GetDirectLight(mVec3* out, const mVec3& receiverPos, const mVec3& receiverNormal, const mRay& ray,
                        const mVec3& lightNormal) const override;
    void GetSampleRay(mRay* ray, mVec3* lightNormal, const mVec3& receiverPos,
                      const mVec3& receiverNormal) const override;
    // Draws the flare far along the sunlight from camera, when it resolves and is enabled.
    void DrawLensFlare(const eWorld* world, const eCamera& camera, const eCamera& screenCamera) const;

private:
    // The unit direction the sunlight travels.
    mVec3 GetSunlightDirection() const;

    float m_fHeading = 0.0f; // degrees
    float m_fPitch = 0.0f; // degrees
    cHandleT<eLensFlare> m_lensFlare;
    bool m_bLensFlareEnabled = true;
};

extern template class cReflected<eStaticSunLight, eStaticLight>;
