/*
 * Holds the BSP tree that fluid instances test points against, and names eDynamicFluid as the type
 * to create from this template.
 */
#include "eRuntime/effect/eDynamicFluidTemplate.h"

#include "eRuntime/collision/shape/eBspTree.h"
#include "eRuntime/effect/eDynamicFluid.h"

template class cReflected<eDynamicFluidTemplate, eDynamicGeomTemplate>;

const cType* eDynamicFluidTemplate::GetInstanceType() const { return eDynamicFluid::Type(); }

const eBspTree* eDynamicFluidTemplate::GetBspTree() const { return m_pBspTree.Get(); }

void eDynamicFluidTemplate::SetBspTree(eBspTree* tree) { m_pBspTree = tree; }
