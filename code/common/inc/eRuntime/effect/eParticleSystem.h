#pragma once

// eParticleSystem: a generic particle system placed as a dynamic geometry, drawn toward an
// attractor point its owner sets. Shaped by its eParticleSystemTemplate. Main thread only.
//
// Only what the game calls (the attractor, the camera the fire manager publishes); the
// simulation, its drawing and its stored fields come with the particle system's own work.

#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eDynamicGeom.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eParticleSystem : public cReflected<eParticleSystem, eDynamicGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eParticleSystem", .friendlyName = "Particle System", .id = 48};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else

    explicit eParticleSystem(cBase* owner = nullptr) : cReflected(owner) {}
    eParticleSystem& operator=(const eParticleSystem& source) = default;

    void Update(cTimeValue elapsed) override;
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    void Draw(const eDrawInfo& drawInfo) const override;

    // The point the particles are drawn toward, given in the world and kept in the system's
    // own frame (so it moves with the system until it is set again).
    void SetAttractorPos(const mVec3& worldPosition);
    const mVec3& GetAttractorPos() const { return m_attractorPos; } // in the system's frame

    // Bits of the update flags; kUpdateNoEmit stops the system emitting new particles.
    enum eUpdateFlags : uint8_t {
        kUpdateNoEmit = 0x01,
    };
    unsigned int GetUpdateFlags() const { return m_updateFlags; }
    // New flags = (flags | on) & ~off.
    void SetUpdateFlagsOnOff(unsigned int on, unsigned int off)
    {
        m_updateFlags = static_cast<uint8_t>((m_updateFlags | on) & ~off);
    }

    // The camera position the systems use, written by the fire manager once per update.
    static mVec3 s_vCamPos;

private:
    mVec3 m_attractorPos {0.0f, 0.0f, 0.0f};
    uint8_t m_updateFlags = 0;
};

extern template class cReflected<eParticleSystem, eDynamicGeom>;
