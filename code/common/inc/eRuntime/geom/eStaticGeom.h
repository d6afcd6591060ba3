#pragma once

// eStaticGeom: the base of geometry that never moves after placement (static models,
// heightmaps). Adds nothing to the geometry base but its own block. Threads as eGeom.

#include "eRuntime/geom/eGeom.h"

class eStaticGeom : public cReflected<eStaticGeom, eGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticGeom", .friendlyName = "Static Geom", .id = 26,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit eStaticGeom(cBase* owner) : cReflected(owner) {}

    void Write(cFile& file) const override;
    // Version 1 only; another is skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override;
};

extern template class cReflected<eStaticGeom, eGeom>;
