#pragma once

// eDynamicModelLookAtTemplate: the settings of one look-at controller of a dynamic model
// template (heading and pitch limits, dampening), matched by position to the look-at
// records of the template's mesh. Owned by the template's list and stored inside the
// template's block; read-only while models use it. Main thread or the loader thread that
// reads its template.

#include "cFoundation/object/cReflected.h"
#include "cFoundation/text/cName.h"

class eDynamicModelLookAtTemplate : public cReflected<eDynamicModelLookAtTemplate, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eDynamicModelLookAtTemplate", .friendlyName = "Dynamic Model LookAt Template", .id = 72};
    static constexpr unsigned int kVersion = 2; // of its own block, the only one read

    // What a turn follows; the defaults are a fresh template's.
    struct eSettings {
        bool clampHeading = true; // false: the heading only wraps into -180 to 180
        float minHeading = 0.0f; // degrees, -180 to 180
        float maxHeading = 0.0f;
        float minPitch = 0.0f; // degrees, -90 to 90
        float maxPitch = 0.0f;
        float dampening = 0.0f; // share of the remaining turn not taken per update, 0 to 1

        // The clamp switch, then the five floats.
        void Write(cWriteBlock& block) const;
        // False, logged, with the settings as they were, when the block is too short for them.
        bool Read(cReadBlock& block);
    };

    explicit eDynamicModelLookAtTemplate(cBase* owner) : cReflected(owner) {}
    ~eDynamicModelLookAtTemplate() override = default;
    // The six settings and the name.
    eDynamicModelLookAtTemplate& operator=(const eDynamicModelLookAtTemplate& source);

    // The group "General": the clamp switch, the four limits and the dampening.
    // Version 2 only: the settings.
    static const cFields& Fields();

    // The label, which is not stored: the template names it after its mesh's record.
    void GetName(char* out) const override;
    void SetName(const char* name) { m_name = cName(name); }

    const eSettings& GetSettings() const { return m_settings; }
    void SetSettings(const eSettings& settings) { m_settings = settings; }

    bool IsClampHeading() const { return m_settings.clampHeading; }
    void SetClampHeading(bool clamp) { m_settings.clampHeading = clamp; }
    float GetMinHeading() const { return m_settings.minHeading; }
    void SetMinHeading(float degrees) { m_settings.minHeading = degrees; }
    float GetMaxHeading() const { return m_settings.maxHeading; }
    void SetMaxHeading(float degrees) { m_settings.maxHeading = degrees; }
    float GetMinPitch() const { return m_settings.minPitch; }
    void SetMinPitch(float degrees) { m_settings.minPitch = degrees; }
    float GetMaxPitch() const { return m_settings.maxPitch; }
    void SetMaxPitch(float degrees) { m_settings.maxPitch = degrees; }
    float GetDampening() const { return m_settings.dampening; }
    void SetDampening(float dampening) { m_settings.dampening = dampening; }

private:
    eSettings m_settings;
    cName m_name; // display label only
};

extern template class cReflected<eDynamicModelLookAtTemplate, cBase>;
