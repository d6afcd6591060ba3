#pragma once

// eDynamicFluid: a moving body of fluid, a dynamic geometry made from an
// eDynamicFluidTemplate. The room's point-in-fluid test takes a point into its local space
// and asks the template's tree (ContainsLocal); bodies float in its fluid volume, which is
// placed by the fluid's frame and owned by the fluid. It queues no draw records. Main
// thread only.

#include "eRuntime/geom/eDynamicGeom.h"

#include "cFoundation/object/cBasePtr.h"

#include <atomic>

class eDynamicFluidTemplate;
class eFluidVolume;

class eDynamicFluid : public cReflected<eDynamicFluid, eDynamicGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eDynamicFluid", .friendlyName = "Dynamic Fluid", .id = 601};

    explicit eDynamicFluid(cBase* owner);
    eDynamicFluid(const eDynamicFluid&) = delete;
    ~eDynamicFluid() override;
    // The geometry and a copy of the fluid volume owned by this fluid.
    eDynamicFluid& operator=(const eDynamicFluid& source) = default;

    // Nothing is queued.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    void Draw(const eDrawInfo& drawInfo) const override;
    // Only brings the world frame up to date when it is pending.
    void Update(cTimeValue elapsed) override;

    const eDynamicFluidTemplate* GetFluidTemplate() const;
    // Whether the world point lies in the fluid: taken into the local frame (brought up to
    // date first) and located in the template's tree; false without template or tree.
    bool ContainsWorldPoint(const mVec3& point) const;

    // The fluid bodies float in, in the fluid's local space; null until set.
    const eFluidVolume* GetFluidVolume() const;
    // Destroys the old volume; volume becomes owned by this fluid.
    void SetFluidVolume(eFluidVolume* volume);

    // Moving fluids alive now, in any world: while there is none, a body need not walk the
    // geometry of its rooms and of its world looking for one.
    static int GetNumAlive() { return s_nAlive.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<int> s_nAlive {0};

    cBasePtrT<eFluidVolume> m_pFluidVolume; // owned
};

extern template class cReflected<eDynamicFluid, eDynamicGeom>;
