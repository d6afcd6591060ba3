#pragma once

// eFireParticleSysWaterHoseTemplate: the template of the water hose stream
// (eFireParticleSysWaterHose): how many quads a segment draws, how their size grows from
// the start size to the end size over the projectile's life with one random tolerance, how
// long the segment stays opaque and then fades, and whether the texture holds 2 x 2
// variants. Unlike the other kinds it keeps no pre-warmed instance: reading builds none.
// Threads as eFireParticleSysTemplate.

#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include <cstdint>

class eFireParticleSysWaterHoseTemplate
    : public cReflected<eFireParticleSysWaterHoseTemplate, eFireParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysWaterHoseTemplate",
        .friendlyName = "Particle: Water Hose Template", .id = 686};
    static constexpr unsigned int kVersion = 2; // version 1 has no Use Quads
    static constexpr unsigned int kOldestVersion = 1;
    static constexpr int kMaxCount = 50; // quads a segment may draw

    explicit eFireParticleSysWaterHoseTemplate(cBase* owner = nullptr) : cReflected(owner) {}
    eFireParticleSysWaterHoseTemplate& operator=(const eFireParticleSysWaterHoseTemplate& source) = default;

    // "Genteral" after the fire template's groups, and the settings, stored together.
    static const cFields& Fields();

    const cType* GetInstanceType() const override;

    int GetCount() const { return m_nCount; }
    void SetCount(int count) { m_nCount = count; }
    // Seconds.
    float GetFadeTime() const { return m_fFadeTime; }
    void SetFadeTime(float seconds) { m_fFadeTime = seconds; }
    float GetOpagueTime() const { return m_fOpagueTime; }
    void SetOpagueTime(float seconds) { m_fOpagueTime = seconds; }
    // Quad sides at the end of the fade and at age 0.
    float GetSizeEnd() const { return m_fSizeEnd; }
    void SetSizeEnd(float size) { m_fSizeEnd = size; }
    float GetSizeStart() const { return m_fSizeStart; }
    void SetSizeStart(float size) { m_fSizeStart = size; }
    // Per cent, applied to both sizes by one factor.
    float GetSizeTol() const { return m_fSizeTol; }
    void SetSizeTol(float percent) { m_fSizeTol = percent; }
    bool IsUsingQuads() const { return m_bUseQuads; }
    void SetIsUsingQuads(bool useQuads) { m_bUseQuads = useQuads; }

private:
    // The settings in their stored order; version 1 ends before Use Quads, which keeps its
    // value. Read aside: a Count outside 0 to kMaxCount fails the read with every setting
    // as it was.
    void WriteSettings(cWriteBlock& block) const;
    bool ReadSettings(cReadBlock& block);

    int32_t m_nCount = 1; // quads per segment, 1 to kMaxCount
    float m_fFadeTime = 0.0f; // seconds
    float m_fOpagueTime = 0.0f; // seconds
    float m_fSizeEnd = 0.0f;
    float m_fSizeStart = 0.0f;
    float m_fSizeTol = 0.0f; // per cent
    bool m_bUseQuads = false;
};

extern template class cReflected<eFireParticleSysWaterHoseTemplate, eFireParticleSysTemplate>;
