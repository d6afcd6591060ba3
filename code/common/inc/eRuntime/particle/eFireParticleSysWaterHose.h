#pragma once

// eFireParticleSysWaterHose: one segment of the hose's water jet, a geometry of a water
// projectile entity: a row of camera-facing quads from the projectile's position to the
// next projectile's, their size and opacity following the projectile's age. It never
// finishes by itself; its entity deletes it. It reads the next position through a pointer
// it does not own, which the entity keeps alive while linked. Main thread, as its base.

#include "eRuntime/particle/eFireParticleSys.h"

#include <cstdint>

class eFireParticleSysWaterHose : public cReflected<eFireParticleSysWaterHose, eFireParticleSys> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysWaterHose",
        .friendlyName = "Particle: Water Hose", .id = 685};

    explicit eFireParticleSysWaterHose(cBase* owner) : cReflected(owner) {}
    // Every field; the next-position source names this system's own position when the
    // source's named the source's own. The manager slot stays this system's.
    eFireParticleSysWaterHose& operator=(const eFireParticleSysWaterHose& source);

    // The far end of the segment becomes *next, read at every draw; null ends the
    // segment at the system's own position.
    void SetNextPos(const mVec3* next);

    // Count, times, Use Quads and the sizes (one tolerance factor) from the template; age
    // 0, opacity factor 1, the segment ending at the system itself.
    void Reset(cMemPool* pool, bool full) override;
    // Ages the segment: the size moves from the start size towards the end size over the
    // opaque and fade times, the opacity factor falls to 0 over the fade time; the own
    // position is refreshed. Always true.
    bool Update(float seconds) override;
    // Count quads from the system's position towards the next position, from the current
    // size towards the previous one. Nothing when the batch cannot be had.
    void Draw(const eDrawInfo& drawInfo) const override;

    const mVec3& GetNextPos() const { return *m_pNextPos; }
    float GetAlpha() const { return m_fAlpha; }
    float GetSize() const { return m_fSize; }
    float GetPrevSize() const { return m_fPrevSize; }
    float GetStartSize() const { return m_fStartSize; }
    float GetEndSize() const { return m_fEndSize; }
    float GetAge() const { return m_fAge; }
    int GetCount() const { return m_nCount; }

private:
    mVec3 m_vPos {0.0f, 0.0f, 0.0f}; // the system's own position at the last update
    const mVec3* m_pNextPos = &m_vPos; // not owned: m_vPos or the next projectile's frame
    int32_t m_nCount = 0;
    float m_fFadeTime = 0.0f; // seconds
    float m_fOpaqueTime = 0.0f; // seconds
    float m_fAlpha = 1.0f; // 0 to 1
    float m_fSize = 0.0f;
    float m_fPrevSize = 0.0f; // at the previous update
    float m_fEndSize = 0.0f;
    float m_fStartSize = 0.0f;
    float m_fAge = 0.0f; // seconds
    bool m_bUseQuads = false;
};

extern template class cReflected<eFireParticleSysWaterHose, eFireParticleSys>;
