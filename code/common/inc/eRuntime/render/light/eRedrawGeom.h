#pragma once

// eRedrawGeom: what the redraw geometries (dynamic lights, shadows, projectors) share. Each
// queues itself once per cull pass, and its Draw culls the receiving geometry around it
// into a queue of its own with its template's redraw materials as override materials and
// draws that queue on top of the frame. Not a registered kind: each kind derives from it
// and registers under eDynamicGeom. Points at, never owns, its world and materials. Main
// thread only.

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/render/material/eMaterial.h"
#include "mAlgebra/mFrustum.h"

#include <cstdint>

class cMemPool;

// The redraw materials of a redraw template: handles of geometry materials, which belong
// to their groups.
using eRedrawMaterials = cArray<cHandleT<eGeomMtl>>;

class eRedrawGeom : public eDynamicGeom {
public:
    // How a kind queues itself.
    struct CullRule {
        uint32_t renderFlag; // of eCamera::s_nRenderFlags
        bool testsOpacity; // an own opacity of exactly 0 keeps it out
        uint16_t drawFlags; // of its record
        int layer; // the record's layer, which it is counted in
    };

    // Brings the world frame up to date when it is marked; nothing else.
    void Update(cTimeValue elapsed) override;
    // One record without material, once per cull pass, never in a reflection pass or
    // inside another geometry's redraw, only with a template and a visible opacity.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const final;

    // A queue of the kind's receivers (GetReceiverCullMask), filled by QueueReceivers and
    // drawn sorted.
    void Draw(const eDrawInfo& drawInfo) const override;
    // Culls into bins what the redraw of drawInfo draws: the world's receiving geometry
    // inside the kind's volume, seen from camera (a copy of the record's camera that the
    // queued records point at, so it outlives bins; the kind may adjust it), with the
    // template's redraw materials as overrides, after setting what those materials read.
    // False, with nothing queued, without a template or without materials (the kind's
    // warning logged each time).
    virtual bool QueueReceivers(const eDrawInfo& drawInfo, eCamera* camera, eCameraBins* bins) const = 0;
    // The draw-queue classes of the receivers' queue.
    virtual unsigned short GetReceiverCullMask() const = 0;

    // The "Materials" record of a redraw template's field.
    template <auto Member>
    static cPropertyDesc MaterialsProperty()
    {
        return cPropertyDesc::List<Member>(cPropertyKind_Material, "Materials", "List of materials used to during draw",
            kMaterialListLimit)
            .Accepts(eGeomMtl::Type());
    }

protected:
    static constexpr uint32_t kMaterialListLimit = 4; // entries an editor offers

    eRedrawGeom(cBase* owner, const CullRule& rule) : eDynamicGeom(owner), m_rule(rule) {}

    // With full, the base's reset; then the normal cull class and, as the volume radius,
    // templateRadius (-1 without a template).
    void ResetVolume(cMemPool* pool, bool full, float templateRadius);
    // The kind's own tests on top of the shared ones.
    virtual bool MayQueue() const { return true; }

    // False, with warning logged, when materials is empty: the kind draws nothing then.
    static bool HasMaterials(const eRedrawMaterials& materials, const char* warning);
    // localVolume carried into the world with the geometry's frame.
    mFrustum ToWorld(const mFrustum& localVolume) const;
    // When the geometry is in a world, culls the world from camera inside worldVolume into
    // bins with materials as overrides.
    void CullReceivers(const eCamera& camera, const mFrustum& worldVolume, const eRedrawMaterials& materials,
                       float opacity, eCameraBins* bins) const;
    // The projection of a redraw that maps a texture from the geometry's frame through
    // volume, for the projected materials, and the shadow fade the programs read: the
    // near plane of worldVolume, nearFade and farFade. camera is the drawing camera.
    void SetProjection(const eCamera& camera, const mFrustum& volume, const mFrustum& worldVolume, bool orthographic,
                       float nearFade, float farFade) const;

private:
    CullRule m_rule;
};
