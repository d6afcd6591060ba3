#pragma once

// eStaticGeomTemplate: the base of templates whose instances never move after placement
// (static models, heightmaps). Adds nothing to the geometry template but its own block.
// Threads as eGeomTemplate.

#include "eRuntime/geom/eGeomTemplate.h"

class eStaticGeomTemplate : public cReflected<eStaticGeomTemplate, eGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticGeomTemplate", .friendlyName = "Static Geom Template",
        .id = 33, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit eStaticGeomTemplate(cBase* owner) : cReflected(owner) {}
    ~eStaticGeomTemplate() override = default;

private:
    void AssignCopy(const cBase* source) override = 0;
};

extern template class cReflected<eStaticGeomTemplate, eGeomTemplate>;
