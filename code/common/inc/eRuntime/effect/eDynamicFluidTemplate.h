#pragma once

// eDynamicFluidTemplate: the template of a moving body of fluid. So far it holds the BSP
// tree of the fluid in the geometry's local space, which the room's point-in-fluid test
// reads through the geometry's template; it owns the tree. Threads as eGeomTemplate.

#include "eRuntime/geom/eDynamicGeomTemplate.h"

#include "cFoundation/object/cBasePtr.h"

class eBspTree;

class eDynamicFluidTemplate : public cReflected<eDynamicFluidTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eDynamicFluidTemplate", .friendlyName = "Dynamic Fluid Template",
        .id = 600};

    explicit eDynamicFluidTemplate(cBase* owner) : cReflected(owner), m_pBspTree(this) {}
    eDynamicFluidTemplate(const eDynamicFluidTemplate&) = delete;
    // The base part and a copy of the tree owned by this template.
    eDynamicFluidTemplate& operator=(const eDynamicFluidTemplate& source) = default;

    const cType* GetInstanceType() const override;

    // The fluid's shape in local space, the fluid its solid; null until set.
    const eBspTree* GetBspTree() const;
    // Destroys the old tree; tree becomes owned by this template.
    void SetBspTree(eBspTree* tree);

private:
    cBasePtrT<eBspTree> m_pBspTree; // owned
};

extern template class cReflected<eDynamicFluidTemplate, eDynamicGeomTemplate>;
