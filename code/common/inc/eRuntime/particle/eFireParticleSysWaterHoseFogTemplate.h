#pragma once

// eFireParticleSysWaterHoseFogTemplate: the template of the hose's fog spray
// (eFireParticleSysWaterHoseFog): how densely quads lie along the spray from the nozzle
// to its full length, how large and how opaque they are along it, how far the line bends
// while the nozzle turns, and whether each quad is turned at random. It also holds the
// walk both use to place quads along a spray. Unlike the other kinds it keeps no pre-warmed
// instance: reading builds none. Threads as eFireParticleSysTemplate.

#include "eRuntime/particle/eFireParticleSysTemplate.h"

class eFireParticleSysWaterHoseFogTemplate
    : public cReflected<eFireParticleSysWaterHoseFogTemplate, eFireParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysWaterHoseFogTemplate",
        .friendlyName = "Particle: Water Hose Fog Template", .id = 740};
    static constexpr unsigned int kVersion = 6;
    static constexpr unsigned int kOldestVersion = 1;
    // Quads a spray keeps state for: a template needing more is refused when read.
    static constexpr int kMaxQuads = 40;
    // Distances one walk visits at most: a spray within the editing ranges needs 500.
    static constexpr int kMaxWalkSteps = 1000;

    // The densities (quads per unit of length) at the nozzle and at the full length.
    struct Spray {
        float densityStart;
        float densityEnd;
        float maximumLength;

        float DensityAt(float distance) const
        {
            return densityStart + (densityEnd - densityStart) * distance / maximumLength;
        }
        // visit(d) for d = maximumLength, then d - 1 / DensityAt(d) after each, while d >
        // minimumLength, at most kMaxWalkSteps of them. A density of 0 ends the walk after
        // its distance.
        template <class Visit>
        void Walk(float minimumLength, Visit&& visit) const
        {
            float distance = maximumLength;
            for (int step = 0; step < kMaxWalkSteps && distance > minimumLength; ++step) {
                visit(distance);
                distance -= 1.0f / DensityAt(distance);
            }
        }
        // The walk's distances not beyond length (maximumLength when length is 0 or
        // less), at most kMaxWalkSteps.
        int Count(float minimumLength, float length) const;
    };

    explicit eFireParticleSysWaterHoseFogTemplate(cBase* owner = nullptr) : cReflected(owner) {}
    eFireParticleSysWaterHoseFogTemplate& operator=(const eFireParticleSysWaterHoseFogTemplate& source) = default;

    // "Genteral" after the fire template's groups, and the settings, stored together.
    static const cFields& Fields();

    const cType* GetInstanceType() const override;

    // "Needed Particles": the quads a spray of full length needs; 0 when Max Length is 0
    // or less.
    int GetMaxCount() const;
    // The quads farther than minimumLength and not beyond length (Max Length when length
    // is 0).
    int GetCount(float minimumLength, float length) const;
    Spray GetSpray() const { return m_fields.GetSpray(); }

    float GetDensityEnd() const { return m_fields.densityEnd; }
    void SetDensityEnd(float density) { m_fields.densityEnd = density; }
    float GetDensityStart() const { return m_fields.densityStart; }
    void SetDensityStart(float density) { m_fields.densityStart = density; }
    float GetSizeEnd() const { return m_fields.sizeEnd; }
    void SetSizeEnd(float size) { m_fields.sizeEnd = size; }
    float GetSizeStart() const { return m_fields.sizeStart; }
    void SetSizeStart(float size) { m_fields.sizeStart = size; }
    float GetSizeTol() const { return m_fields.sizeTol; }
    void SetSizeTol(float percent) { m_fields.sizeTol = percent; }
    float GetTurnSpeedScale() const { return m_fields.turnSpeedScale; }
    void SetTurnSpeedScale(float scale) { m_fields.turnSpeedScale = scale; }
    float GetTurnCurveScale() const { return m_fields.turnCurveScale; }
    void SetTurnCurveScale(float scale) { m_fields.turnCurveScale = scale; }
    float GetOpacityEnd() const { return m_fields.opacityEnd; }
    void SetOpacityEnd(float opacity) { m_fields.opacityEnd = opacity; }
    float GetOpacityStart() const { return m_fields.opacityStart; }
    void SetOpacityStart(float opacity) { m_fields.opacityStart = opacity; }
    float GetOpaqueLength() const { return m_fields.opaqueLength; }
    void SetOpaqueLength(float length) { m_fields.opaqueLength = length; }
    float GetMaxLength() const { return m_fields.maxLength; }
    void SetMaxLength(float length) { m_fields.maxLength = length; }
    bool GetUseRandomRotation() const { return m_fields.useRandomRotation; }
    void SetUseRandomRotation(bool random) { m_fields.useRandomRotation = random; }

private:
    // The own fields, kept together so that a read takes them whole.
    struct Settings {
        float densityEnd = 0.0f; // quads per unit of length at Max Length
        float densityStart = 1.0f; // at the nozzle
        float sizeEnd = 0.0f;
        float sizeStart = 0.0f;
        float sizeTol = 0.0f; // per cent
        float turnSpeedScale = 0.0f;
        float turnCurveScale = 0.0f; // exponent
        float opacityEnd = 0.0f;
        float opacityStart = 1.0f;
        float opaqueLength = 10.0f;
        float maxLength = 10.0f;
        bool useRandomRotation = true;

        Spray GetSpray() const { return {densityStart, densityEnd, maxLength}; }
        int GetMaxCount() const { return maxLength > 0.0f ? GetSpray().Count(0.0f, maxLength) : 0; }
    };

    // The settings in their stored order; versions 1 to 6 each add fields, and what an
    // older block lacks keeps its value. Read into a copy and taken whole: fields whose
    // spray would need more than kMaxQuads quads fail the read with every field as it was.
    void WriteSettings(cWriteBlock& block) const;
    bool ReadSettings(cReadBlock& block);

    Settings m_fields;
};

extern template class cReflected<eFireParticleSysWaterHoseFogTemplate, eFireParticleSysTemplate>;
