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

    // "Particles" ("Flame", "Steam") after cNamed's, then "Heat" ("Heat", "Radius").
    static const cPropertyGroup* Properties();

    void Write(cFile& file) const override;
    // Versions 1 to 4: 1 and 2 hold an object list that is read and dropped, Radius comes
    // from 2, "Flame" from 3, "Steam" from 4; a field missing from an old block keeps its
    // value. Another version, a failing object part or a list that does not fit the block
    // skips the block and gives false with the fields as they were.
    bool Read(cFile& file, cMemPool* pool) override;
    // The object's own visit, then each "Flame" geometry template, then "Steam".
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;

    float GetHeat() const { return m_fHeat; }
    float GetRadius() const { return m_fRadius; }
    const GeomTemplates& GetFireParticleSysTemplates() const { return m_fireParticleSysTemplates; }
    GeomTemplates& GetFireParticleSysTemplates() { return m_fireParticleSysTemplates; }
    const cHandleT<eGeomTemplate>& GetSteamTemplate() const { return m_steam; }
    void SetSteamTemplate(cHandleT<eGeomTemplate> steam) { m_steam = steam; }

protected:
    void AssignCopy(const cBase* source) override = 0;
    // For a kind whose old blocks store the radius in a place of their own.
    void SetRadius(float radius) { m_fRadius = radius; }

private:
    float m_fHeat = 0.0f; // heat units per second, 0 to 10000; a template never read gives no heat
    float m_fRadius = 0.0f; // metres, of the heat-emitting sphere, 0 to 1000
    GeomTemplates m_fireParticleSysTemplates; // "Flame"
    cHandleT<eGeomTemplate> m_steam; // "Steam"
};

extern template class cReflected<gcFlameTemplate, cObject>;
