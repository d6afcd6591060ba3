#pragma once

// eFireParticleSysWaterHoseFog: one puff of the hose's fog spray: a line of camera-facing
// quads from the nozzle out towards the system's own position, bending sideways while the
// nozzle turns, each flickering between the texture's four variants and turned at random.
// A script spawn creates it with no owner; it is finished at its second update, unless it
// is the last spawned, whose near end then recedes from the nozzle until the spray has
// gone. It reads the nozzle's position through a pointer it does not own, which the
// spawner keeps alive. Main thread, as its base; the variant table is shared by every fog
// system.

#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFogTemplate.h"

#include <cstdint>

class eFireParticleSysWaterHoseFog : public cReflected<eFireParticleSysWaterHoseFog, eFireParticleSys> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysWaterHoseFog",
        .friendlyName = "Particle: Water Hose Fog", .id = 739};
    static constexpr int kMaxQuads = eFireParticleSysWaterHoseFogTemplate::kMaxQuads;
    static constexpr int kStreamCount = 10;

    // For each stream number and quad slot, the texture variant (0 to 3) in use: shared by
    // every fog system of that stream number.
    static int32_t s_anPrevQuad[kStreamCount][kMaxQuads];

    explicit eFireParticleSysWaterHoseFog(cBase* owner) : cReflected(owner) {}
    // Every field but the manager slot, which stays this system's.
    eFireParticleSysWaterHoseFog& operator=(const eFireParticleSysWaterHoseFog& source);

    // The nozzle's live position, read at every draw, and a copy of it now; null keeps the
    // copy and draws nothing.
    void SetHosePos(const mVec3* hose);
    // A stream number outside 0 to kStreamCount - 1 uses the nearest row of the table.
    void SetStreamNum(int stream) { m_nStreamNum = stream; }
    // How fast the nozzle turns, in the units Turn Speed Scale bends by.
    void SetHeadingSpeed(float speed) { m_fHeadingSpeed = speed; }
    void SetPitchSpeed(float speed) { m_fPitchSpeed = speed; }
    // No quad lies at this distance from the nozzle or closer.
    void SetMinLength(float length) { m_fMinLength = length; }
    void SetLastSpawned(bool last) { m_bLastSpawned = last; }

    // Densities, sizes (one tolerance factor), bend, opacity and the maximum length from
    // the template (kept without one); no hose position, no turning, minimum length 0,
    // stream 0, not the last spawned.
    void Reset(cMemPool* pool, bool full) override;
    // Gives every slot of the stream's row a new variant and a new angle. The last spawned
    // recedes by 1 a call and is finished once its minimum length reaches its maximum;
    // any other at its second call. The seconds are not used.
    bool Update(float seconds) override;
    // The quads of the walk from the full length towards the nozzle that lie farther than
    // the minimum length and not beyond the system's own position, slot 0 the farthest,
    // at most kMaxQuads. A system standing on the nozzle takes its length as the full
    // length, all its quads at the nozzle. Nothing without a hose position or a batch.
    void Draw(const eDrawInfo& drawInfo) const override;

    const mVec3& GetHosePosCopy() const { return m_vHosePos; }
    int GetStreamNum() const { return m_nStreamNum; }
    float GetMinLength() const { return m_fMinLength; }
    float GetMaxLength() const { return m_fMaxLength; }
    float GetStartSize() const { return m_fStartSize; }
    float GetEndSize() const { return m_fEndSize; }
    bool IsLastSpawned() const { return m_bLastSpawned; }
    float GetAngle(int slot) const { return m_afAngles[slot]; }

private:
    // The row of s_anPrevQuad the stream number selects.
    int32_t* GetQuadRow() const;
    // The spray the instance walks: its densities and maximum length.
    eFireParticleSysWaterHoseFogTemplate::Spray GetSpray() const { return {m_fDensityStart, m_fDensityEnd, m_fMaxLength}; }

    mVec3 m_vHosePos {0.0f, 0.0f, 0.0f};
    const mVec3* m_pHosePos = nullptr; // not owned: the nozzle node's world position
    int32_t m_nStreamNum = 0;
    uint32_t m_nUpdates = 0;
    float m_fDensityEnd = 0.0f;
    float m_fDensityStart = 1.0f;
    float m_fEndSize = 1.0f;
    float m_fStartSize = 1.0f;
    float m_fHeadingSpeed = 0.0f;
    float m_fPitchSpeed = 0.0f;
    float m_fTurnSpeedScale = 0.0f;
    float m_fTurnCurveScale = 0.0f;
    float m_fOpacityEnd = 0.0f;
    float m_fOpacityStart = 1.0f;
    float m_fOpaqueLength = 1.0f;
    float m_fMinLength = 0.0f;
    float m_fMaxLength = 1.0f;
    bool m_bLastSpawned = false;
    float m_afAngles[kMaxQuads] = {}; // degrees, 0 to 360
};

extern template class cReflected<eFireParticleSysWaterHoseFog, eFireParticleSys>;
