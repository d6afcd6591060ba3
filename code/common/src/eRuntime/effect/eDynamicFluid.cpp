/*
 * Represents a body of fluid that can be asked whether a world point lies inside it. The solid
 * shape belongs to the template, so instances answer through its BSP tree after moving the point
 * into their own space. Culling and drawing are empty, and a shared counter tracks how many
 * instances are alive.
 */
#include "eRuntime/effect/eDynamicFluid.h"

#include "eRuntime/collision/shape/eBspTree.h"
#include "eRuntime/effect/eDynamicFluidTemplate.h"
#include "eRuntime/effect/eFluidVolume.h"

#include "cFoundation/system/cTimeValue.h"

template class cReflected<eDynamicFluid, eDynamicGeom>;

eDynamicFluid::eDynamicFluid(cBase* owner) : cReflected(owner), m_pFluidVolume(this)
{
    // Relaxed order is enough for a plain tally: the increment is atomic, but it orders no other
    // memory access.
    s_nAlive.fetch_add(1, std::memory_order_relaxed);
}

eDynamicFluid::~eDynamicFluid()
{
    s_nAlive.fetch_sub(1, std::memory_order_relaxed);
}

void eDynamicFluid::Cull(unsigned int /*cullId*/, const eCamera& /*camera*/, const mFrustum& /*frustum*/,
                         eCameraBins* /*bins*/, unsigned int /*clipFlags*/, int /*overrideCount*/,
                         const cHandleT<eMaterial>* /*overrideMaterials*/, float /*opacity*/) const
{
    // A fluid has no draw records of its own; only its debug hull is ever drawn.
}

void eDynamicFluid::Draw(const eDrawInfo& /*drawInfo*/) const {}

void eDynamicFluid::Update(cTimeValue /*elapsed*/) { UpdateIfMarked(); }

// Null when there is no template or it is of another type, so callers must test the result.
const eDynamicFluidTemplate* eDynamicFluid::GetFluidTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eDynamicFluidTemplate::Type())
               ? static_cast<const eDynamicFluidTemplate*>(geomTemplate)
               : nullptr;
}

bool eDynamicFluid::ContainsWorldPoint(const mVec3& point) const
{
    const eDynamicFluidTemplate* const fluidTemplate = GetFluidTemplate();
    const eBspTree* const tree = fluidTemplate != nullptr ? fluidTemplate->GetBspTree() : nullptr;
    if (tree == nullptr) {
        return false;
    }
    mVec3 local;
    // The tree is in the instance's local space, hence the inverse transform before the test.
    // Without a tree no point counts as inside.
    local.XformInv(point, GetLocalToWorld());
    return tree->IsInSolid(local);
}

const eFluidVolume* eDynamicFluid::GetFluidVolume() const { return m_pFluidVolume.Get(); }

void eDynamicFluid::SetFluidVolume(eFluidVolume* volume) { m_pFluidVolume = volume; }
