#pragma once

// eWeatherEffect: the particles of one weather effect template, kept in one cube of the
// template's emitter size and drawn, for each camera, in the copy of that cube that tiles
// a box ahead of the camera, so a fixed number of particles seems to fill the world. Made
// by its template and owned by the weather system; joins its world's list outside rooms.
// Main thread only.

#include "cFoundation/container/cArray.h"
#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eGeom.h"
#include "mAlgebra/mVec3.h"

class eWeatherEffectTemplate;

class eWeatherEffect : public cReflected<eWeatherEffect, eGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eWeatherEffect", .friendlyName = "WeatherEffect", .id = 402};
    static constexpr unsigned int kVersion = 1; // of its own block, around the geometry's
    static constexpr float kRadius = 1000000.0f; // drawn around every camera
    static constexpr float kFrameDisplacement = 0.033f; // seconds: particle speed to motion per frame

    explicit eWeatherEffect(cBase* owner = nullptr);
    // The geometry part and the particles.
    eWeatherEffect& operator=(const eWeatherEffect& source) = default;

    // With full, the base's reset; then the template's number of particles, scattered
    // through the cube by the shared generator, and the cull classes of its material.
    void Reset(cMemPool* pool, bool full) override;

    // Moves every particle along the emission direction and with windStep (the wind's
    // displacement of this update), wrapped back into the cube.
    void Update(cTimeValue elapsed, const mVec3& windStep);

    // One record in the weather pass, once per cull, at the camera's weather alpha.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    // The visible particles as camera-facing quads, faded by depth along the view.
    void Draw(const eDrawInfo& drawInfo) const override;

    int GetParticleCount() const { return m_particles.GetSize(); }
    // No bounds check.
    const mVec3& GetParticle(int index) const { return m_particles[index]; }

    // The cell offset of a camera coordinate: where it lies in its cube, -edge/2 to edge/2.
    static float CellOffset(float coordinate, float edge);

protected:
    void OnAddedToWorld() override { JoinRoomlessList(); }
    void OnRemovedFromWorld() override { LeaveRoomlessList(); }

private:
    // The template as a weather template; null when there is none or another kind.
    const eWeatherEffectTemplate* GetWeatherTemplate() const;

    cArray<mVec3> m_particles; // cube space, each coordinate within half the emitter size
};

// The unit vector of heading and pitch in degrees: heading 0 along +y, positive towards
// -x, pitch +90 up.
mVec3 eWeatherDirection(float heading, float pitch);

extern template class cReflected<eWeatherEffect, eGeom>;
