#pragma once

// gcFireContSurfaceTemplate: how the triangles of one collision surface of static geometry
// burn: the flammable material of their nodes, the spread rhythm and the flame levels, level
// 0 first. The map's scripts register these with the surface manager, which makes a surface
// container (gcFireContSurface) for each flat patch of a registered surface. A data object in
// "FireControllerTemplates" ("fct"); read-only once loaded, by any thread.

#include "gcKernel/fire/gcFireContTemplate.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"

class eSurface;
class gcFlameSurfaceTemplate;
class gcFlammableMaterial;

class gcFireContSurfaceTemplate : public cReflected<gcFireContSurfaceTemplate, gcFireContTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContSurfaceTemplate",
        .friendlyName = "Surface Fire Cont Template", .id = 641};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    using FlameTemplates = cArray<cHandleT<gcFlameSurfaceTemplate>>;

    explicit gcFireContSurfaceTemplate(cBase* owner) : cReflected(owner) {}
    gcFireContSurfaceTemplate& operator=(const gcFireContSurfaceTemplate& source) = default;

    // "General" after the base groups: "Flammable Material", "Spread Delay", "Brennic
    // Surface", "Flame Templates".
    // "General" after the container template's: the material, "Spread Delay", "Brennic
    // Surface" and the flame levels; the block, version 1 only, stores them in that order,
    // and the visit takes the material, each level in order, then the surface. A level list
    // the block cannot hold fails the read.
    static const cFields& Fields();
    const cType* GetInstanceType() const override;

    // Null when the handle does not resolve.
    const gcFlammableMaterial* GetFlammableMaterial() const;
    float GetSpreadDelay() const { return m_fSpreadDelay; }
    const FlameTemplates& GetFlameTemplates() const { return m_flameTemplates; }
    FlameTemplates& GetFlameTemplates() { return m_flameTemplates; }
    int GetLevelCount() const { return m_flameTemplates.GetSize(); }
    // The level's template; null past the list or when it does not resolve.
    const gcFlameSurfaceTemplate* GetFlameTemplate(int level) const;
    const cHandleT<eSurface>& GetSurfaceType() const { return m_surfaceType; }
    void SetSurfaceType(cHandleT<eSurface> surface) { m_surfaceType = surface; }
    void SetFlammableMaterial(cHandleT<gcFlammableMaterial> material) { m_flammableMaterial = material; }

private:
    cHandleT<gcFlammableMaterial> m_flammableMaterial;
    float m_fSpreadDelay = 1.0f; // seconds, 0 to 1000
    FlameTemplates m_flameTemplates;
    cHandleT<eSurface> m_surfaceType; // "Brennic Surface"
};

extern template class cReflected<gcFireContSurfaceTemplate, gcFireContTemplate>;
