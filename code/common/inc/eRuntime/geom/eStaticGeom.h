#pragma once

// eStaticGeom: the base of geometry that never moves after placement (static models,
// heightmaps). Adds to the geometry base its own block, and tells physics when the
// geometry leaves its world (or goes while still in one), so that no body keeps a pair
// with it. Threads as eGeom.

#include "eRuntime/geom/eGeom.h"

class eStaticGeom : public cReflected<eStaticGeom, eGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticGeom", .friendlyName = "Static Geom", .id = 26,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit eStaticGeom(cBase* owner) : cReflected(owner) {}
    ~eStaticGeom() override;

protected:
    void OnRemovedFromWorld() override;

private:
    // Physics forgets the geometry.
    void InvalidatePhysics();
};

extern template class cReflected<eStaticGeom, eGeom>;
