#pragma once

// For the material and texture targets and the seeds written for them, concrete kinds of
// the abstract render classes whose device side does nothing, so their stored forms are read
// and written exactly as every kind's base blocks:
//   fGeomMtl        a geometry material (type id 548)
//   fTextureFilter  a texture filter that draws nothing (type id 629), the kind a filtered
//                   texture embeds by type id
// The fuzz programs link no test classes, so the ids are free for them.

#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/render/material/eTextureFilter.h"

class fGeomMtl : public cReflected<fGeomMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fGeomMtl", .friendlyName = "Fuzz Geom Material", .id = 548};

    explicit fGeomMtl(cBase* owner) : cReflected(owner) {}

    void Apply(const eCamera*, const eWorld*) const override {}
    void Unapply() const override {}
    void CreateData() override {}
};

class fTextureFilter : public cReflected<fTextureFilter, eTextureFilter> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fTextureFilter", .friendlyName = "Fuzz Texture Filter", .id = 629};

    explicit fTextureFilter(cBase* owner) : cReflected(owner) {}

    void Apply(cHandleT<eTexture>, const eCamera*, const eWorld*) const override {}
};

extern template class cReflected<fGeomMtl, eGeomMtl>;
extern template class cReflected<fTextureFilter, eTextureFilter>;
