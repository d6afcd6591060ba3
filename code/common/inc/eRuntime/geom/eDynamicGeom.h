#pragma once

// eDynamicGeom: the base of geometry that moves and updates per frame. Adds the attachment
// tree (a frame relative to one sub-object of a parent, children in a ring), the opacity
// that fades with distance, the light colour and the per-frame Update. A geometry owns
// neither its parent nor its children; destroying it detaches both ways. Main thread only.

#include "cFoundation/container/cRing.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/view/eColor.h"

#include <cstdint>

class cName;
class cTimeValue;

class eDynamicGeom : public cReflected<eDynamicGeom, eGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eDynamicGeom", .friendlyName = "Dynamic Geom", .id = 23,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    // Bits of the dynamic geometry flags; 0x40 and 0x80 belong to the derived kinds.
    enum eDynamicGeomFlags : uint8_t {
        kDynGeomOwnPlacement = 0x01, // keeps its own kGeomPlaced when flags come down the tree
        kDynGeomPositionOnly = 0x04, // follows the parent's position, not its rotation
        kDynGeomFrameChanged = 0x10, // frame or pose changed since what depends on it was rebuilt
        kDynGeomCullAlone = 0x20, // CullAttached passes over it
    };

    explicit eDynamicGeom(cBase* owner);
    eDynamicGeom(const eDynamicGeom&) = delete;
    // Detaches from the parent and detaches every child, each keeping its world position.
    ~eDynamicGeom() override;
    // Copies the frame relative to the parent, flags, opacities and light colour. The copy
    // starts detached, with no children: the tree links describe the source's place, and a
    // copy that kept them would unlink the source from its parent's ring when it leaves.
    eDynamicGeom& operator=(const eDynamicGeom& source);

    // The base's change, then the same masks down the tree (kGeomPlaced left alone on
    // children with kDynGeomOwnPlacement).
    void SetGeomFlagsOnOff(unsigned int on, unsigned int off) override;

    virtual void Update(cTimeValue elapsed) = 0;
    // Own opacity x multiplier x distance fade x spawn opacity; a child of a geometry with a
    // template takes its parent's answer instead, a root without template gives 0.
    virtual float GetOpacity(const eCamera& camera, float multiplier) const;
    // The sub-object named name, searching from start; -1 when none.
    virtual int GetSubObjectIndex(cName name, int start) const;
    // The world frame of sub-object index; here the geometry's own for every index.
    virtual void GetSubObjectToWorld(int index, mOCS* out) const;

    eDynamicGeom* GetParent() const { return m_pParent; }
    bool HasChildren() const { return m_pFirstChild != nullptr; }
    // The topmost ancestor; the geometry itself without parent.
    eDynamicGeom* GetRoot();
    const mOCS& GetLocalToParent() const { return m_localToParent; }
    // Marks the geometry when any component differs (a component that is not a number does).
    void SetLocalToParent(const mOCS& frame);
    int GetAttachedSubIndex() const { return m_nAttachedSubIndex; }

    // Hangs child on this geometry's sub-object subIndex, after the other children, and
    // aligns its flags with this one's; the child's frame relative to the parent stays
    // as it was. A child already here changes nothing. False, with nothing changed, for
    // a child that is this geometry or one of its ancestors: the tree would become a loop.
    bool AddChild(eDynamicGeom* child, int subIndex);
    // Out of the parent's ring, keeping the world position with an orthonormal basis.
    void Detach();

    // Brings this geometry and then its subtree, in ring order, up to date.
    void UpdateLocalToWorldRecurse();
    // Culls this geometry when it has a template, is exactly of type and is not culled
    // alone, then does the same for the subtree.
    void CullAttached(const cType* type, unsigned int cullId, const eCamera& camera, const mFrustum& frustum,
                      eCameraBins* bins, unsigned int clipFlags, int overrideCount,
                      const cHandleT<eMaterial>* overrideMaterials, float opacity) const;

    float GetOwnOpacity() const { return m_fOpacity; }
    void SetOpacity(float opacity) { m_fOpacity = opacity; }
    void ModulateOpacity(float factor) { m_fOpacity *= factor; }
    float GetSpawnOpacity() const { return m_fSpawnOpacity; }
    void SetSpawnOpacity(float opacity) { m_fSpawnOpacity = opacity; }
    eColor GetLightColor() const { return m_lightColor; }
    unsigned int GetDynamicGeomFlags() const { return m_dynGeomFlags; }
    // No further effect.
    void SetDynamicGeomFlagsOnOff(unsigned int on, unsigned int off)
    {
        m_dynGeomFlags = static_cast<uint8_t>((m_dynGeomFlags | on) & ~off);
    }

protected:
    // Keeps frame as the frame relative to the parent's sub-object, and marks the subtree.
    void ApplyLocalToWorld(const mOCS& frame) override;
    // The world frame from the parent's sub-object, then the base's last steps when marked.
    void UpdateLocalToWorld() override;

    void DetachChildren();
    // The child's change with both masks, kGeomPlaced left out for a child with its own placement.
    static void UpdateChildFlags(eDynamicGeom* child, unsigned int on, unsigned int off);
    // Marks every child (not their children) for update and as changed.
    void InvalidateChildrenLocalToWorld();
    void SetLightColor(eColor color) { m_lightColor = color; }

private:
    // The parent's frame this geometry hangs on, its basis the identity for position only.
    void GetParentFrame(mOCS* out) const;
    // Runs visit(child) for each child in ring order.
    template <class Visit>
    void ForEachChild(Visit&& visit) const;

    mOCS m_localToParent;
    int16_t m_nAttachedSubIndex = -1; // -1: the parent's own frame
    uint8_t m_dynGeomFlags = kDynGeomFrameChanged;
    float m_fOpacity = 1.0f;
    float m_fSpawnOpacity = 1.0f;
    eColor m_lightColor {0xFFFFFFFFu};
    eDynamicGeom* m_pParent = nullptr; // not owned
    eDynamicGeom* m_pFirstChild = nullptr; // ring of children, not owned
    eDynamicGeom* m_pPrevSibling = nullptr;
    eDynamicGeom* m_pNextSibling = nullptr;

    using SiblingRing = cRing<eDynamicGeom, cRingFields<&eDynamicGeom::m_pNextSibling, &eDynamicGeom::m_pPrevSibling>>;
};

extern template class cReflected<eDynamicGeom, eGeom>;
