#pragma once

// eGeomHelperMtl: the one material every helper gizmo is drawn with: vertex colours, depth
// tested and written, alpha blended. One shared object, made on first use by the gizmos
// from the global pool and never freed. Main thread only.

#include "eRuntime/render/material/eMaterial.h"

class mOCS;

class eGeomHelperMtl : public cReflected<eGeomHelperMtl, eMaterial> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eGeomHelperMtl", .friendlyName = "Geom Helper Material",
        .id = 21, .flags = 2};
    static constexpr unsigned int kVersion = 1; // of its own empty block, the only one read

    // Builds the render-state record: depth test and writes, less-or-equal, source-alpha
    // blending.
    explicit eGeomHelperMtl(cBase* owner);
    eGeomHelperMtl(const eGeomHelperMtl&) = delete;
    // The base material part, then the render data rebuilt.
    eGeomHelperMtl& operator=(const eGeomHelperMtl& source);

    // The shared material, made on first use; null when the global pool refuses.
    static eGeomHelperMtl* Get();

    void CreateData() override;
    // The render-state record and alpha blending; the helper programs.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    static void ApplyVertexShader(const eCamera* /*camera*/) {}
    // frame becomes the local-to-world transform of the vertices drawn next (the camera's
    // matrices brought up to date first when stale). The switches select nothing.
    void ApplyDynamic(const mOCS& frame, const eCamera& camera, bool wireframe, bool handed, bool firstPass,
        bool switch4) const;
};

extern template class cReflected<eGeomHelperMtl, eMaterial>;
