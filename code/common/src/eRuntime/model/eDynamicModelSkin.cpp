// eDynamicModel's appearance: the skin worn, its material set with the transition to the
// next one, the surface set its colliders take their surfaces from, the object colour and
// the second-pass opacity.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/render/material/eModelMtlSet.h"

#include <algorithm>
#include <cstdint>

namespace {

// The index of handle in list; -1 when absent.
template <class T>
int IndexOf(const cArray<cHandleT<T>>& list, const cHandle& handle)
{
    // The first match wins, so a handle listed twice reports its lower index.
    for (int i = 0; i < list.GetSize(); ++i) {
        if (list[i] == handle) {
            return i;
        }
    }
    return -1;
}

uint8_t CullFlagsOf(const eModelMtlSet* set)
{
    // A missing set adds no flags, which lets SetMaterialSet combine both sets without checking
    // either.
    return set != nullptr ? set->GetGCFlags() : 0;
}

} // namespace

void eDynamicModel::SetSkin(int skin, int materialSet, int surfaceSet, cTimeValue transition)
{
    const eDynamicModelTemplate* const modelTemplate = GetDynamicModelTemplate();
    if (modelTemplate == nullptr || skin < 0 || skin >= modelTemplate->GetSkins().GetSize()) {
        m_skin = cHandleT<eSkin>();
        m_materialSet = cHandleT<eModelMtlSet>();
        m_surfaceSet = cHandleT<eSurfaceSet>();
        return;
    }
    SetSkin(modelTemplate->GetSkins()[skin], materialSet, surfaceSet, transition);
}

void eDynamicModel::SetSkin(cHandleT<eSkin> skin, int materialSet, int surfaceSet, cTimeValue transition)
{
    // The skin has to be stored first: the two calls below look their indices up in the lists of
    // m_skin.
    m_skin = skin;
    SetMaterialSet(materialSet, transition);
    SetSurfaceSet(surfaceSet);
}

int eDynamicModel::GetSkinIndex() const
{
    const eDynamicModelTemplate* const modelTemplate = GetDynamicModelTemplate();
    return modelTemplate != nullptr ? IndexOf(modelTemplate->GetSkins(), m_skin) : -1;
}

// Gives the full length of the transition as SetMaterialSet stored it, after capping, and not the
// ticks still to run.
cTimeValue eDynamicModel::GetSkinTransitionTime() const
{
    return cTimeValue(m_nTransitionTotal);
}

void eDynamicModel::SetMaterialSet(int index, cTimeValue transition)
{
    // Cleared up front so that the early return below leaves no flags of the previous set behind.
    SetGeomCullFlags(0);
    const eSkin* const skin = m_skin.Get();
    if (skin == nullptr || index < 0 || index >= skin->GetMaterialSets().GetSize()) {
        m_materialSet = cHandleT<eModelMtlSet>();
        return;
    }
    const cHandleT<eModelMtlSet>& chosen = skin->GetMaterialSets()[index];
    // Less than one tick means an immediate change, which also drops a transition still under way.
    if (int(transition) < 1) {
        m_pendingMaterialSet = cHandleT<eModelMtlSet>();
        m_nTransitionTotal = 0;
        m_nTransitionRemaining = 0;
        m_materialSet = chosen;
    } else {
        // An earlier transition ends at once.
        if (m_pendingMaterialSet != cHandle()) {
            // With A shown and B pending, a request for C makes B the current set here and C the
            // pending one below.
            m_materialSet = m_pendingMaterialSet;
        }
        m_pendingMaterialSet = chosen;
        // No transition runs towards the set already shown. With A shown and B pending, asking for
        // B again makes B current above, and the else branch then ends the transition.
        if (m_pendingMaterialSet != m_materialSet) {
            // The remaining ticks are signed 16-bit: a longer transition runs for the
            // longest they hold, so that it still ends.
            const int ticks = std::min(int(transition), int(INT16_MAX));
            // A request for 40000 ticks is stored as 32767 in both fields.
            m_nTransitionTotal = static_cast<uint16_t>(ticks);
            m_nTransitionRemaining = static_cast<int16_t>(ticks);
        } else {
            m_pendingMaterialSet = cHandleT<eModelMtlSet>();
            m_nTransitionTotal = 0;
            m_nTransitionRemaining = 0;
        }
    }
    // During a transition the flags of both sets apply together; otherwise the pending handle is
    // null and adds nothing.
    SetGeomCullFlags(CullFlagsOf(m_materialSet.Get()) | CullFlagsOf(m_pendingMaterialSet.Get()));
}

int eDynamicModel::GetMaterialSetIndex() const
{
    const eSkin* const skin = m_skin.Get();
    if (skin == nullptr) {
        return -1;
    }
    // While a transition runs, the index reported is that of the set being changed to, not of the
    // one being left.
    const bool inTransition = m_nTransitionRemaining > 0 && m_pendingMaterialSet != cHandle();
    return IndexOf(skin->GetMaterialSets(), inTransition ? m_pendingMaterialSet : m_materialSet);
}

void eDynamicModel::SetSurfaceSet(int index)
{
    const eSkin* const skin = m_skin.Get();
    if (skin != nullptr && index >= 0 && index < skin->GetSurfaceSets().GetSize()) {
        m_surfaceSet = skin->GetSurfaceSets()[index];
    } else {
        m_surfaceSet = cHandleT<eSurfaceSet>();
    }
    // Runs for a cleared set too, so that colliders do not keep surfaces of the old one.
    ApplySurfaceSetToColliders();
}

int eDynamicModel::GetSurfaceSetIndex() const
{
    const eSkin* const skin = m_skin.Get();
    return skin != nullptr ? IndexOf(skin->GetSurfaceSets(), m_surfaceSet) : -1;
}

cHandleT<eSurface> eDynamicModel::GetSurface(int index)
{
    const eSurfaceSet* const set = m_surfaceSet.Get();
    // No set or an index out of range gives a null handle.
    if (set == nullptr || index < 0 || index >= set->GetSurfaces().GetSize()) {
        return cHandleT<eSurface>();
    }
    return set->GetSurfaces()[index];
}

void eDynamicModel::SetObjColor(eColor colour)
{
    m_objColor = colour;
    // The colour's alpha also drives the opacity: an alpha of 51 gives 0.2.
    SetOpacity(static_cast<float>(colour.GetAlpha()) / 255.0f);
}

eColor eDynamicModel::GetObjColor()
{
    // The alpha is taken afresh from the current opacity, clamped to 0 to 1, because the opacity
    // may have changed since SetObjColor. This writes m_objColor, so the getter cannot be const.
    m_objColor.SetAlpha(std::clamp(GetOwnOpacity(), 0.0f, 1.0f));
    return m_objColor;
}

void eDynamicModel::ApplySurfaceSetToColliders()
{
    const eSurfaceSet* const set = m_surfaceSet.Get();
    for (int i = 0; i < m_colliders.GetSize(); ++i) {
        eRigidBodyState& collider = m_colliders[i];
        // Colliders with a mesh shape keep the surface they have, yet still go through the
        // invalidation and update below.
        if ((collider.GetFlags() & eRigidBodyState::kMeshShape) == 0) {
            const eShape* const shape = collider.GetShape();
            const bool inSet = set != nullptr && shape != nullptr &&
                               shape->GetSurfaceIndex() < static_cast<uint32_t>(set->GetSurfaces().GetSize());
            // A shape's surface index selects from the set: with four surfaces, 3 takes the last
            // and 4 gives a null surface, as does a missing set or shape.
            collider.SetSurface(inSet ? set->GetSurfaces()[int(shape->GetSurfaceIndex())] : cHandleT<eSurface>());
        }
        collider.InvalidatePairs();
        collider.Update();
    }
}
