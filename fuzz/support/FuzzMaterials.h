#pragma once

// The geometry material of the material-block target and of the seeds written for it: a
// concrete eGeomMtl whose device side does nothing, so its stored form is read and written
// exactly as every geometry material's. Type id 548: the fuzz programs link no test classes.

#include "eRuntime/render/material/eGeomMtl.h"

class fGeomMtl : public cReflected<fGeomMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fGeomMtl", .friendlyName = "Fuzz Geom Material", .id = 548};

    explicit fGeomMtl(cBase* owner) : cReflected(owner) {}

    void Apply(const eCamera*, const eWorld*) const override {}
    void Unapply() const override {}
    void CreateData() override {}
};

extern template class cReflected<fGeomMtl, eGeomMtl>;
