/*
 * Lets geometries hang below one another and derives their world frames from their parents.
 * Siblings form a ring that starts at the parent's m_pFirstChild, and flags, culling and frame
 * updates travel down through it. Changing a local frame only marks the geometry and those below
 * it; UpdateLocalToWorld later combines the local frame with the parent's and stores the result. A
 * parent therefore has to be updated before its children, as UpdateLocalToWorldRecurse does.
 */
#include "eRuntime/geom/eDynamicGeom.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cName.h"
#include "eRuntime/geom/eDynamicGeomTemplate.h"
#include "eRuntime/view/eCamera.h"

template class cReflected<eDynamicGeom, eGeom>;

eDynamicGeom::eDynamicGeom(cBase* owner) : cReflected(owner), m_localToParent(mVec3(0.0f, 0.0f, 0.0f), mBasis::Identity())
{
}

eDynamicGeom::~eDynamicGeom()
{
    // Leaving the parent's ring and releasing the children keeps both sides from pointing at a
    // destroyed geometry. The children keep their place in the world.
    Detach();
    DetachChildren();
}

// Copies the frame, flags and opacities, but no links: the target keeps its own parent and
// children.
eDynamicGeom& eDynamicGeom::operator=(const eDynamicGeom& source)
{
    eGeom::operator=(source);
    m_localToParent = source.m_localToParent;
    m_dynGeomFlags = source.m_dynGeomFlags;
    m_fOpacity = source.m_fOpacity;
    m_fSpawnOpacity = source.m_fSpawnOpacity;
    m_lightColor = source.m_lightColor;
    return *this;
}

// The next sibling is read before the visit, so the visitor can change the child's links. The ring
// closes on itself, so the walk ends when it is back at the first child.
template <class Visit>
void eDynamicGeom::ForEachChild(Visit&& visit) const
{
    eDynamicGeom* child = m_pFirstChild;
    while (child != nullptr) {
        eDynamicGeom* const next = child->m_pNextSibling;
        visit(child);
        child = next == m_pFirstChild ? nullptr : next;
    }
}

// UpdateChildFlags calls this on each child in turn, so a change reaches the whole tree below.
void eDynamicGeom::SetGeomFlagsOnOff(unsigned int on, unsigned int off)
{
    eGeom::SetGeomFlagsOnOff(on, off);
    if ((on & kGeomNeedsUpdate) != 0) {
        m_dynGeomFlags |= kDynGeomFrameChanged;
    }
    ForEachChild([&](eDynamicGeom* child) { UpdateChildFlags(child, on, off); });
}

void eDynamicGeom::UpdateChildFlags(eDynamicGeom* child, unsigned int on, unsigned int off)
{
    // A child with its own placement has kGeomPlaced masked out of both sets, so its parent can
    // neither set nor clear it.
    const unsigned int kept = (child->m_dynGeomFlags & kDynGeomOwnPlacement) != 0 ? ~0u ^ kGeomPlaced : ~0u;
    child->SetGeomFlagsOnOff(on & kept, off & kept);
}

float eDynamicGeom::GetOpacity(const eCamera& camera, float multiplier) const
{
    if (m_pParent != nullptr && m_pParent->GetTemplate() != nullptr) {
        return m_pParent->GetOpacity(camera, m_fOpacity * multiplier);
    }
    const eGeomTemplate* const geomTemplate = GetTemplate();
    if (geomTemplate == nullptr) {
        return 0.0f;
    }
    float fade = 1.0f;
    if (geomTemplate->IsA(eDynamicGeomTemplate::Type())) {
        const float distance = camera.GetFOVDistanceTo(GetLocalToWorld().origin);
        fade = eDynamicGeomTemplate::GetFadeAmount(
            static_cast<const eDynamicGeomTemplate*>(geomTemplate)->GetFadeDistance(), distance, GetRadius());
    }
    return m_fOpacity * multiplier * fade * m_fSpawnOpacity;
}

int eDynamicGeom::GetSubObjectIndex(cName /*name*/, int /*start*/) const
{
    return -1;
}

void eDynamicGeom::GetSubObjectToWorld(int /*index*/, mOCS* out) const
{
    *out = GetLocalToWorld();
}

eDynamicGeom* eDynamicGeom::GetRoot()
{
    eDynamicGeom* root = this;
    while (root->m_pParent != nullptr) {
        root = root->m_pParent;
    }
    return root;
}

void eDynamicGeom::SetLocalToParent(const mOCS& frame)
{
    // == is false for a component that is not a number, so such a frame always applies.
    if (!(frame == m_localToParent)) {
        m_localToParent = frame;
        SetGeomFlagsOnOff(kGeomNeedsUpdate, 0);
    }
}

bool eDynamicGeom::AddChild(eDynamicGeom* child, int subIndex)
{
    if (child->m_pParent == this) {
        return true;
    }
    // Walking up from this geometry finds the child if it is an ancestor or this geometry itself;
    // linking it then would close a loop that GetRoot could never leave.
    for (const eDynamicGeom* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_pParent) {
        if (ancestor == child) {
            cLogError_("eDynamicGeom: a geometry cannot hang below itself.");
            return false;
        }
    }
    // The child must leave its old ring before its sibling links are reused. Its local frame is
    // not converted: what was its world frame now counts as relative to this parent.
    child->Detach();
    SiblingRing::Append(m_pFirstChild, child);
    child->m_nAttachedSubIndex = static_cast<int16_t>(subIndex);
    child->m_pParent = this;
    const unsigned int flags = GetGeomFlags();
    // The child takes placement, collision, sky and binning, is marked, and keeps only the
    // scale axes this geometry has.
    UpdateChildFlags(child, (flags & 0x1Fu) | kGeomNeedsUpdate, ~(flags | 0x14u) & 0xFFu);
    return true;
}

void eDynamicGeom::Detach()
{
    if (m_pParent == nullptr) {
        return;
    }
    // The world frame is taken while the parent is still linked, and becomes the local frame
    // below, so the geometry stays where it was. Orthonormalizing drops any scale or skew in it.
    mOCS kept = GetLocalToWorld();
    kept.basis.Orthonormalize();
    SetGeomFlagsOnOff(kGeomNeedsUpdate, 0);
    SiblingRing::Remove(m_pParent->m_pFirstChild, this);
    m_pParent = nullptr;
    m_nAttachedSubIndex = -1;
    m_localToParent = kept;
}

void eDynamicGeom::DetachChildren()
{
    // Each Detach takes the first child out of the ring, so the loop ends once the ring is empty.
    while (m_pFirstChild != nullptr) {
        m_pFirstChild->Detach();
    }
}

void eDynamicGeom::InvalidateChildrenLocalToWorld()
{
    ForEachChild([](eDynamicGeom* child) {
        if ((child->GetGeomFlags() & kGeomNeedsUpdate) == 0) {
            child->MarkForUpdate();
        }
        child->m_dynGeomFlags |= kDynGeomFrameChanged;
    });
}

void eDynamicGeom::UpdateLocalToWorldRecurse()
{
    UpdateLocalToWorld();
    ForEachChild([](eDynamicGeom* child) { child->UpdateLocalToWorldRecurse(); });
}

void eDynamicGeom::CullAttached(const cType* type, unsigned int cullId, const eCamera& camera,
                                const mFrustum& frustum, eCameraBins* bins, unsigned int clipFlags, int overrideCount,
                                const cHandleT<eMaterial>* overrideMaterials, float opacity) const
{
    // These tests cover this geometry alone; its children are visited even when it is left out
    // itself.
    if (GetTemplate() != nullptr && IsExactlyA(type) && (m_dynGeomFlags & kDynGeomCullAlone) == 0) {
        Cull(cullId, camera, frustum, bins, clipFlags, overrideCount, overrideMaterials, opacity);
    }
    ForEachChild([&](const eDynamicGeom* child) {
        child->CullAttached(type, cullId, camera, frustum, bins, clipFlags, overrideCount, overrideMaterials, opacity);
    });
}

// Needs a parent, which both callers check first. A position-only child follows the parent's
// origin but ignores its rotation and scale.
void eDynamicGeom::GetParentFrame(mOCS* out) const
{
    m_pParent->GetSubObjectToWorld(m_nAttachedSubIndex, out);
    if ((m_dynGeomFlags & kDynGeomPositionOnly) != 0) {
        out->basis = mBasis::Identity();
    }
}

void eDynamicGeom::ApplyLocalToWorld(const mOCS& frame)
{
    if (m_pParent == nullptr) {
        m_localToParent = frame;
    } else {
        // The frame the update derives the world frame from, so a frame set here reads back
        // as set, a position-only child's too.
        mOCS parentFrame;
        GetParentFrame(&parentFrame);
        // The inverse of the Xform in UpdateLocalToWorld, so both must use the same parent frame.
        m_localToParent.XformInv(frame, parentFrame);
    }
    SetGeomFlagsOnOff(kGeomNeedsUpdate, 0);
}

void eDynamicGeom::UpdateLocalToWorld()
{
    if (m_pParent == nullptr) {
        StoreLocalToWorld(m_localToParent);
    } else {
        mOCS parentFrame;
        GetParentFrame(&parentFrame);
        mOCS world;
        world.Xform(m_localToParent, parentFrame);
        StoreLocalToWorld(world);
    }
    if ((GetGeomFlags() & kGeomNeedsUpdate) != 0) {
        PlaceAgain();
    } else {
        // Only a marked geometry belongs to the ring; leaving it anyway keeps a flush that
        // meets an unmarked one from spinning.
        RemoveFromNeedsUpdateList();
    }
}
