#pragma once

// gcFlameTemplate: what a burning fire node gives off and shows: its heat per second, the
// radius that heat reaches, the geometry templates (fire particle systems) a flame is made
// of and the steam effect spawned when water hits it. Abstract: each container kind derives
// its own template and wraps this block in its own. A data object loaded from
// "FlameTemplates" ("ft"); read-only once loaded, by any thread.

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "eRuntime/geom/eGeomTemplate.h"

class gcFlameTemplate : public cReflected<gcFlameTemplate, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlameTemplate", .friendlyName = "Flame Template", .id = 623,
        .dataDirectory = "FlameTemplates", .fileExtension = "ft", .flags = 5, .isAbstract = true};
    static constexpr unsigned int kOldestVersion = 1;
    static constexpr unsigned int kVersion = 4;

    using GeomTemplates = cArray<cHandleT<eGeomTemplate>>;

    explicit gcFlameTemplate(cBase* owner) : cReflected(owner) {}
    gcFlameTemplate& operator=(const gcFlameTemplate& source) = default;

    // "Particles" ("Flame", "Steam") after cNamed's, then "Heat" ("Heat", "Radius"); the
    // block stores Heat, Radius, "Flame", "Steam", and the visit takes each "Flame" geometry
    // template, then "Steam". Versions 1 to 4 are read: 1 and 2 hold an object list before
    // the heat that is read and dropped, Radius comes from 2, "Flame" from 3, "Steam" from 4;
    // a field missing from an old block keeps its value. A list that does not fit the block
    // fails the read, the fields before it read.
    static const cFields& Fields();

    float GetHeat() const { return m_fHeat; }
    float GetRadius() const { return m_fRadius; }
    const GeomTemplates& GetFireParticleSysTemplates() const { return m_fireParticleSysTemplates; }
    GeomTemplates& GetFireParticleSysTemplates() { return m_fireParticleSysTemplates; }
    const cHandleT<eGeomTemplate>& GetSteamTemplate() const { return m_steam; }
    void SetSteamTemplate(cHandleT<eGeomTemplate> steam) { m_steam = steam; }

protected:
    void AssignCopy(const cBase* source) override = 0;

    // The row of a kind whose version-1 block stores the radius again, after the flame
    // template block: read there in version 1, written by no version.
    static bool ReadVersionOneRadius(float& radius, cReadBlock& block);
    static void WriteNoRadius(const float& /*radius*/, cWriteBlock& /*block*/) {}

    float m_fRadius = 0.0f; // metres, of the heat-emitting sphere, 0 to 1000

private:
    GeomTemplates m_fireParticleSysTemplates; // "Flame"
    cHandleT<eGeomTemplate> m_steam; // "Steam"
    float m_fHeat = 0.0f; // heat units per second, 0 to 10000; a template never read gives no heat
};

extern template class cReflected<gcFlameTemplate, cObject>;
